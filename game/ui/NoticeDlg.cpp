/*
 * Shows a message and takes it away again by a coroutine. OnShow sets the text and starts Display,
 * which fades in, waits, fades out and asks UIManager to hide the layer; isShowing tells the next
 * OnShow whether a running routine must be stopped first.
 */
#include "game/ui/NoticeDlg.h"

#include <algorithm>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/Tool.h"
#include "game/ui/UIManager.h"

namespace game {

// Negative times are clamped: -3 reads as 0 seconds.
std::string RetryNotice(int32_t seconds) { return "请" + std::to_string(std::max(0, seconds)) + "秒后重试"; }


ENGINE_REGISTER_CLASS(NoticeDlg);

void NoticeDlg::InitProperty() {
    if (engine::Transform* t = Tool::FindChild(transform(), "NoticeText"))
        noticeText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    selfImg = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
}

void NoticeDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The pointer form gives null on a type mismatch instead of throwing. A bare string literal
    // does not match, so callers wrap it in std::string.
    const std::string* text = std::any_cast<std::string>(&obj);
    if (engine::Text* label = noticeText.get()) label->SetText(text ? *text : std::string());
    if (isShowing) StopCoroutine(display);
    display = StartCoroutine(Display());
}

engine::Routine NoticeDlg::Display() {
    isShowing = true;
    engine::Text* label = noticeText.get();
    engine::Image* back = selfImg.get();
    // A replaced notice's fades must not fight the new ones.
    if (label) engine::Tweens::Kill(label);
    if (back) engine::Tweens::Kill(back);
    if (label) engine::DOFade(label, 1.0f, 0.2f);
    if (back) engine::DOFade(back, 0.8f, 0.2f);
    co_yield engine::WaitForSeconds(1.8f);
    // Both references are read again, since either component may have been destroyed during the
    // wait.
    if ((label = noticeText.get())) engine::DOFade(label, 0.0f, 0.2f);
    if ((back = selfImg.get())) engine::DOFade(back, 0.0f, 0.2f);
    co_yield engine::WaitForSeconds(0.2f);
    isShowing = false;
    UIManager::Instance()->HideLayer<NoticeDlg>();
}

}  // namespace game

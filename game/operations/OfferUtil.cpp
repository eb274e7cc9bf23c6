/*
 * Gives the offer dialogs shared helpers for clock, rewards, child lookup, texts, buttons and
 * animations. Lookups go through OfferChild, which logs a missing path, and the helpers built on
 * it then do nothing, so a template lacking a part still opens.
 */
#include "game/operations/OfferUtil.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UserCtrl.h"
#include "game/ui/Extend.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

DateTime OfferClockNow(bool isNetTime) { return isNetTime ? TimeManager::Instance()->CurNetTime() : DateTime::Now(); }

void OfferFly(ResEnum type, engine::Transform* from, int32_t count, int32_t pieces, bool isCanExceed) {
    // Without a source element the flight starts at the world origin; the resource is gained all
    // the same.
    UserCtrl::Instance()->GainRes(type, count, from ? from->position() : glm::vec3(0), false, pieces, isCanExceed);
}

engine::Transform* OfferChild(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    if (!t && root) engine::Log::Warn(root->gameObject()->name() + ": no child \"" + path + "\"");
    return t;
}

void OfferShow(engine::Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

void OfferSetText(engine::Transform* root, const std::string& path, const std::string& text) {
    if (auto* label = OfferPart<engine::Text>(root, path)) label->SetText(text);
}

void OfferBind(engine::Button* button, engine::Behaviour* owner, Action action) {
    if (button) button->onClick().AddListener(owner, std::move(action));
}

void OfferBind(engine::Transform* root, const std::string& path, engine::Behaviour* owner, Action action) {
    OfferBind(OfferPart<engine::Button>(root, path), owner, std::move(action));
}

std::string OfferFormat(std::string format, const std::string& a, const std::string& b) {
    const std::pair<const char*, const std::string*> args[] = {{"{0}", &a}, {"{1}", &b}};
    // Only the first occurrence of each mark is replaced, "{0}" before "{1}"; 3 is the length of a
    // mark. "{0}x{1}" with "Coin" and "5" gives "Coinx5".
    for (const auto& [key, value] : args)
        if (size_t at = format.find(key); at != std::string::npos) format.replace(at, 3, *value);
    return format;
}

void OfferNotice(const std::string& text) { UIManager::Instance()->ShowLayer<NoticeDlg>(text); }

float OfferOpenAni(engine::Transform* dlg, float length) {
    SoundManager::Instance()->Play("ShowWindow");
    // The coroutine runs on the dialog's own layer component. Without one there is no animation,
    // but the sound plays and the length is still returned.
    if (auto* owner = dlg ? dlg->gameObject()->GetComponent<BaseLayer>() : nullptr)
        owner->StartCoroutine(Extend::OpenAni(dlg));
    return length;
}

float OfferCloseAni(engine::Transform* dlg, float length) {
    if (auto* owner = dlg ? dlg->gameObject()->GetComponent<BaseLayer>() : nullptr)
        owner->StartCoroutine(Extend::CloseAni(dlg));
    return length;
}

}  // namespace game

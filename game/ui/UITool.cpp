/*
 * Converts points between world, screen and UI space, plays dialog and widget tweens, and turns
 * amounts and durations into display text. The only state kept between calls is a small cache of
 * canvas lookups, which the world-to-UI conversion reads through CanvasCamera. The dialog
 * animations find their parts by name among the direct children, queue a tween sequence and return
 * at once; the later steps run in callbacks that hold Refs. Opening and closing form a pair:
 * opening collects the buttons that are active, so closing has to leave them active again. Amounts
 * are cut to their last shown digit, not rounded up.
 */
#include "game/ui/UITool.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/core/TimeManager.h"

namespace game {

namespace {

// Looks one level down and compares exact names; the first match wins, and an inactive child is
// found too. The parent must not be null.
engine::Transform* DirectChild(engine::Transform* parent, const std::string& name) {
    for (engine::Transform* child : parent->Children())
        if (child->gameObject()->name() == name) return child;
    return nullptr;
}

// Passes null through, so it can wrap DirectChild for parts that a dialog may lack.
template <class C>
C* ComponentOf(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<C>() : nullptr;
}

// Accepts null, which lets callbacks pass Ref::get() straight in.
void SetActive(engine::Transform* t, bool active) {
    if (t) t->gameObject()->SetActive(active);
}

// Reads the whole scale first so that the other two axes keep their values; t must not be null.
void SetScaleX(engine::Transform* t, float x) {
    glm::vec3 s = t->localScale();
    t->SetLocalScale({x, s.y, s.z});
}

void SetScaleY(engine::Transform* t, float y) {
    glm::vec3 s = t->localScale();
    t->SetLocalScale({s.x, y, s.z});
}

// The active direct children that carry a button.
std::vector<engine::Ref<engine::Transform>> ActiveButtons(engine::Transform* ui) {
    // Held as Refs because the list is copied into tween callbacks that run after the caller has
    // returned.
    std::vector<engine::Ref<engine::Transform>> buttons;
    for (engine::Transform* child : ui->Children())
        if (child->gameObject()->activeSelf() && ComponentOf<engine::Button>(child)) buttons.emplace_back(child);
    return buttons;
}

// Pads to at least two digits and does not cut longer numbers: 5 gives "05", 120 gives "120". The
// value must not be negative, which ConvertSeconds ensures by clamping first.
std::string Pad2(int32_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

}  // namespace

// ---- positions ----

glm::vec2 UITool::WorldPosToUIPos(const glm::vec3& worldPos, engine::RectTransform* containRect,
                                  engine::Camera* uiCamera) {
    return WorldPosToUIPos(worldPos, containRect, uiCamera, engine::Camera::main());
}

glm::vec2 UITool::WorldPosToUIPos(const glm::vec3& worldPos, engine::RectTransform* containRect,
                                  engine::Camera* uiCamera, engine::Camera* camera3D) {
    // Without a 3D camera the answer is the fixed point (0, -1), while a null containRect further
    // down gives (0, 0).
    if (!camera3D) return {0.0f, -1.0f};
    glm::vec3 screen = camera3D->WorldToScreenPoint(worldPos);
    glm::vec2 local(0.0f);
    // The screen point comes from the 3D camera, but mapping it into the rectangle needs the
    // camera that draws the canvas, or null for an overlay canvas; CanvasCamera picks between
    // them.
    if (containRect)
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            containRect, {screen.x, screen.y}, CanvasCamera(containRect, uiCamera), local);
    return local;
}

namespace {
// The nearest canvas may be nested in another, so the render mode is taken from its root canvas.
// No rectangle or no canvas counts as not overlay.
bool UnderOverlayCanvas(const engine::RectTransform* rect) {
    engine::Canvas* canvas = rect ? rect->GetComponentInParent<engine::Canvas>() : nullptr;
    if (canvas) canvas = canvas->rootCanvas();
    return canvas && canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay;
}

// The answers for the last few rectangles asked (every header asks for its
// parent's every frame), until an object, a canvas or the hierarchy changes.
struct OverlayAnswers {
    struct Entry {
        const engine::RectTransform* rect = nullptr;
        bool overlay = false;
    };
    Entry entries[4];
    size_t next = 0;
    uint64_t hierarchy = 0, state = 0, canvases = 0;

    // Must not be asked about null: unused entries hold a null rect and would match it with a
    // false answer. CanvasCamera returns before that can happen.
    bool Get(const engine::RectTransform* rect) {
        // A change in any one of the three counters drops all the answers, since reparenting, an
        // object's state or a canvas change could each alter the result for a rectangle.
        if (hierarchy != engine::Transform::HierarchyVersion() || state != engine::Object::StateVersion() ||
            canvases != engine::Canvas::Generation()) {
            for (Entry& e : entries) e = {};
            hierarchy = engine::Transform::HierarchyVersion();
            state = engine::Object::StateVersion();
            canvases = engine::Canvas::Generation();
        }
        for (const Entry& e : entries)
            if (e.rect == rect) return e.overlay;
        // A miss overwrites the slots in turn, so a fifth rectangle replaces the one stored first.
        Entry& e = entries[next];
        next = (next + 1) % std::size(entries);
        e = {rect, UnderOverlayCanvas(rect)};
        return e.overlay;
    }
};
}  // namespace

// An overlay canvas is drawn straight to the screen without a camera, so the rectangle conversions
// need null for it and uiCamera otherwise. The cache is shared by all calls.
engine::Camera* UITool::CanvasCamera(const engine::RectTransform* rect, engine::Camera* uiCamera) {
    static OverlayAnswers answers;
    if (!rect) return uiCamera;
    return answers.Get(rect) ? nullptr : uiCamera;
}

glm::vec3 UITool::UIPosToWorldPos(const glm::vec3& uiPostion, engine::Camera* uiCamera) {
    glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(uiCamera, uiPostion);
    // The point is placed at depth 1 of the main camera. With no main camera the screen point
    // itself is returned, with z set to 1.
    if (engine::Camera* main = engine::Camera::main()) return main->ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {screen.x, screen.y, 1.0f};
}

// ---- animations ----

void UITool::DoTotalFade(engine::Transform* ui, float targetAlpha, float time, Action handle) {
    if (!ui) return;
    std::vector<engine::GameObject*> done;
    for (engine::Graphic* graphic : ui->gameObject()->GetComponentsInChildren<engine::Graphic>(false)) {
        engine::GameObject* go = graphic->gameObject();
        bool seen = false;
        // An object that carries several graphics turns up once for each of them; it is handled
        // once, so the same image or text does not get two competing fades.
        for (auto* d : done) seen = seen || d == go;
        if (seen) continue;
        done.push_back(go);
        // The image on a scroll view's own object keeps its alpha; a text on that object would
        // still fade.
        if (auto* image = go->GetComponent<engine::Image>(); image && !go->GetComponent<engine::ScrollRect>())
            engine::DOFade(image, targetAlpha, time);
        if (auto* text = go->GetComponent<engine::Text>()) engine::DOFade(text, targetAlpha, time);
    }
    // Runs on a timer of the same length instead of on a tween's completion, so it is called even
    // when nothing was there to fade. With a null ui it is not called.
    if (handle) TimeManager::Instance()->InvokeMethod(std::move(handle), time);
}

void UITool::DoOpenDlgAni(engine::Transform* ui, Action /*handle*/) {
    if (!ui) return;
    engine::Transform* frame = DirectChild(ui, "frame");
    engine::Transform* frameTemp = DirectChild(ui, "frame_temp");
    engine::Transform* content = DirectChild(ui, "Content");
    if (!frame || !frameTemp || !content) {
        engine::Log::Error("UITool.DoOpenDlgAni: " + ui->GetPath() + " lacks \"frame\", \"frame_temp\" or \"Content\"");
        return;
    }
    engine::Text* title = ComponentOf<engine::Text>(DirectChild(ui, "TitleText"));
    engine::Transform* bgTrans = DirectChild(ui, "Bg");
    engine::Image* bg = ComponentOf<engine::Image>(bgTrans);

    // The buttons have to be collected before the next line hides all children, because only
    // active ones count. A child that is neither a collected button nor one of the parts named
    // above stays hidden after the opening.
    std::vector<engine::Ref<engine::Transform>> buttons = ActiveButtons(ui);
    for (engine::Transform* child : ui->Children()) child->gameObject()->SetActive(false);

    engine::Ref<engine::Transform> frameRef(frame), tempRef(frameTemp), contentRef(content);
    engine::Ref<engine::Text> titleRef(title);
    // Taken before the tweens squash frame_temp, so that it can be widened back to its own size.
    const float tempScaleX = frameTemp->localScale().x;

    // Runs when the frame has reached full size. It captures copies, because this function has
    // returned long before then.
    auto reveal = [buttons, titleRef, frameRef, contentRef] {
        for (const auto& b : buttons) {
            engine::Ref<engine::Transform> button = b;
            if (!button) continue;
            // The button is shrunk to nothing while still hidden and shown only then, so it does
            // not flash at full size before popping to 1.1 and settling at 1.
            engine::DOScale(button.get(), 0.0f, 0.01f).OnComplete([button] {
                if (!button) return;
                button->gameObject()->SetActive(true);
                engine::Sequence pop = engine::Tweens::NewSequence();
                pop.Append(engine::DOScale(button.get(), 1.1f, 0.15f)).Append(engine::DOScale(button.get(), 1.0f, 0.15f));
            });
        }
        if (engine::Text* t = titleRef.get()) {
            engine::Transform* tt = t->transform();
            // The resting height is read before the title is lifted by 10, so the 0.2 s drop ends
            // exactly where the layout had it.
            const float restY = tt->localPosition().y;
            engine::Ref<engine::Transform> titleTrans(tt);
            engine::DOLocalMoveY(tt, restY + 10.0f, 0.0f).OnComplete([titleTrans, restY] {
                if (!titleTrans) return;
                titleTrans->gameObject()->SetActive(true);
                engine::DOLocalMoveY(titleTrans.get(), restY, 0.2f);
            });
            // Runs through the colours in 0.2 s and leaves the title white, whatever colour it had
            // before.
            engine::Sequence colours = engine::Tweens::NewSequence();
            colours.Append(engine::DOColor(t, engine::Color::red(), 0.0f))
                .Append(engine::DOColor(t, engine::Color(1.0f, 0.92f, 0.016f, 1.0f), 0.05f))
                .Append(engine::DOColor(t, engine::Color::green(), 0.05f))
                .Append(engine::DOColor(t, engine::Color(0.0f, 0.0f, 1.0f, 1.0f), 0.05f))
                .Append(engine::DOColor(t, engine::Color::white(), 0.05f));
        }
        // The body flickers in over 0.2 s, timed on the frame.
        engine::Sequence flicker = engine::Tweens::NewSequence();
        flicker.SetTarget(frameRef.get());
        // Each timer below lasts as long as the fade started in the step before it: down to half
        // in 0.04 s, full in 0.06 s, out in 0.06 s and back to full in 0.04 s.
        flicker.Append(engine::Tweens::Timer(0.0f)).AppendCallback([contentRef] {
            engine::Transform* c = contentRef.get();
            if (!c) return;
            for (int32_t i = 0; i < c->childCount(); ++i) c->gameObject()->SetActive(true);
            DoTotalFade(c, 1.0f, 0.0f);
            DoTotalFade(c, 0.5f, 0.04f);
        });
        flicker.Append(engine::Tweens::Timer(0.04f)).AppendCallback([contentRef] {
            if (contentRef) DoTotalFade(contentRef.get(), 1.0f, 0.06f);
        });
        flicker.Append(engine::Tweens::Timer(0.06f)).AppendCallback([contentRef] {
            if (contentRef) DoTotalFade(contentRef.get(), 0.0f, 0.06f);
        });
        flicker.Append(engine::Tweens::Timer(0.06f)).AppendCallback([contentRef] {
            if (contentRef) DoTotalFade(contentRef.get(), 1.0f, 0.04f);
        });
    };

    // The steps run one after another: 0.3 s for the background if there is one, 0.2 s for
    // frame_temp and 0.3 s for the frame, so the reveal starts after 0.8 s, or 0.5 s without a
    // background.
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetTarget(ui);
    if (bg) {
        // The background is shown while it fades in, and stays.
        bgTrans->gameObject()->SetActive(true);
        bg->SetAlpha(0.0f);
        s.Append(engine::DOFade(bg, 1.0f, 0.3f));
    }
    // Narrowed to zero while still hidden and shown at the end, so the next step is seen to open
    // from a line.
    s.Append(engine::DOScaleX(frameTemp, 0.0f, 0.1f).OnComplete([tempRef] { SetActive(tempRef.get(), true); }));
    s.Append(engine::DOScaleX(frameTemp, tempScaleX, 0.1f).OnComplete([tempRef, frameRef, tempScaleX] {
        if (engine::Transform* t = tempRef.get()) {
            t->gameObject()->SetActive(false);
            SetScaleX(t, tempScaleX);
        }
        SetActive(frameRef.get(), true);
    }));
    // Flattens the frame before its vertical tween starts, so it unfolds from a thin strip,
    // overshoots to 1.1 and settles at 1.
    s.AppendCallback([frameRef] {
        if (frameRef) SetScaleY(frameRef.get(), 0.05f);
    });
    s.Append(engine::DOScaleY(frame, 1.1f, 0.15f));
    s.Append(engine::DOScaleY(frame, 1.0f, 0.15f).OnComplete(reveal));
}

void UITool::DoCloseDlgAni(engine::Transform* ui, Action callBack) {
    if (!ui) return;
    engine::Transform* frame = DirectChild(ui, "frame");
    engine::Transform* frameTemp = DirectChild(ui, "frame_temp");
    engine::Transform* content = DirectChild(ui, "Content");
    if (!frame || !frameTemp || !content) {
        engine::Log::Error("UITool.DoCloseDlgAni: " + ui->GetPath() +
                           " lacks \"frame\", \"frame_temp\" or \"Content\"");
        // The callback still runs when parts are missing, so a caller that waits for it to finish
        // closing is not left hanging. A null ui returns without calling it.
        if (callBack) callBack();
        return;
    }
    engine::Image* bg = ComponentOf<engine::Image>(DirectChild(ui, "Bg"));

    std::vector<engine::Ref<engine::Transform>> buttons = ActiveButtons(ui);
    for (const auto& b : buttons) b->gameObject()->SetActive(false);
    SetActive(DirectChild(ui, "Title_text"), false);
    content->gameObject()->SetActive(false);
    frameTemp->gameObject()->SetActive(false);

    engine::Ref<engine::Transform> tempRef(frameTemp);
    const float tempScaleX = frameTemp->localScale().x;
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetTarget(ui);
    // The opening in reverse: the frame folds flat, then frame_temp takes over and narrows to
    // nothing.
    s.Append(engine::DOScaleY(frame, 0.0f, 0.3f).OnComplete([tempRef] { SetActive(tempRef.get(), true); }));
    s.Append(engine::DOScaleX(frameTemp, 0.0f, 0.1f).OnComplete([tempRef] { SetActive(tempRef.get(), false); }));
    // Widens frame_temp again while it is hidden, because the next opening reads its width from
    // the current scale.
    s.Append(engine::DOScaleX(frameTemp, tempScaleX, 0.1f));
    if (bg) s.Append(engine::DOFade(bg, 0.0f, 0.3f));
    s.AppendCallback([buttons, callBack] {
        // The buttons were hidden for the animation only. They are switched on again before the
        // callback, since DoOpenDlgAni would skip inactive ones the next time.
        for (const auto& b : buttons)
            if (b) b->gameObject()->SetActive(true);
        if (callBack) callBack();
    });
}

void UITool::BreatheAni(engine::Transform* uiTrans, float maxScale, float minScale, int32_t loop, float aniTime) {
    if (!uiTrans) return;
    // One cycle goes to maxScale and then to minScale and lasts twice aniTime. A loop of -1 also
    // turns off auto-kill for the sequence.
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::DOScale(uiTrans, maxScale, aniTime)).Append(engine::DOScale(uiTrans, minScale, aniTime));
    s.SetLoops(loop, engine::LoopType::Restart);
    if (loop == -1) s.SetAutoKill(false);
}

void UITool::PlayAnchorAni(engine::RectTransform* rect, const glm::vec2& startPos, const glm::vec2& endPos,
                           float aniTime, Action onComplete) {
    if (!rect) return;
    // Stops tweens already running on this rectangle first, so that an earlier move does not pull
    // against the new one. InOutBack overshoots a little at both ends.
    engine::Tweens::Kill(rect);
    rect->SetAnchoredPosition(startPos);
    engine::DOAnchorPos(rect, endPos, aniTime).SetEase(engine::Ease::InOutBack).OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
}

void UITool::PlayAnchorAniX(engine::RectTransform* rect, const glm::vec2& startPos, const glm::vec2& endPos,
                            float aniTime, Action onComplete) {
    if (!rect) return;
    engine::Tweens::Kill(rect);
    // Only x is set and moved; y stays as it is, and the y of startPos and endPos is ignored.
    rect->SetAnchoredPosition({startPos.x, rect->anchoredPosition().y});
    engine::DOAnchorPosX(rect, endPos.x, aniTime).SetEase(engine::Ease::InOutBack).OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
}

// ---- amounts ----

std::string UITool::FloatText(float value) {
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 1.2f gives "1.2". It adds no terminating zero, hence the string is built up to r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), value);
    std::string s(buf, r.ptr);
    if (s == "-0") s = "0";
    return s;
}

std::string UITool::ConvertNumToStr(int32_t num) {
    if (num > 999999) {
        // Multiplying by ten, truncating and dividing again cuts to one decimal: 1990000 becomes
        // 1.99, then 19.9, 19 and "1.9M". Cutting also keeps 999999 at "999.9K" in the branch
        // below. A whole result has no decimal: 1000 gives "1K".
        float v = std::trunc(static_cast<float>(num) / 1000000.0f * 10.0f) / 10.0f;
        return FloatText(v) + "M";
    }
    if (num >= 1000) {
        float v = std::trunc(static_cast<float>(num) / 1000.0f * 10.0f) / 10.0f;
        return FloatText(v) + "K";
    }
    return std::to_string(num);
}

namespace {
// Shows about three digits. first is the whole units and second the hundredths of a unit: 1234
// with 1000 gives 1 and 23, so "1.23K". targetInt must be at least 100, because targetInt / 100 is
// a divisor.
std::string TwiceText(float value, int32_t targetInt, const std::string& unit) {
    const float target = static_cast<float>(targetInt);
    const int32_t first = static_cast<int32_t>(value / target);
    const int32_t second = static_cast<int32_t>(std::fmod(value, target) / static_cast<float>(targetInt / 100));
    // Three-digit wholes drop the decimals, and so does a remainder under one hundredth: 123456
    // gives "123K", 1005 gives "1K".
    if (first > 99 || second <= 0) return std::to_string(first) + unit;
    // Two-digit wholes keep only the tenths: 12345 gives 12 and 34, so "12.3K".
    if (first >= 10) return std::to_string(first) + "." + std::to_string(second / 10) + unit;
    if (second >= 10) return std::to_string(first) + "." + std::to_string(second) + unit;
    // A single hundredths digit needs its leading zero: 1050 gives 1 and 5, so "1.05K" and not
    // "1.5K".
    return std::to_string(first) + ".0" + std::to_string(second) + unit;
}
}  // namespace

std::string UITool::DisPoseString(float value) {
    if (value >= 1000000.0f) return TwiceText(value, 1000000, "M");
    if (value >= 1000.0f) return TwiceText(value, 1000, "K");
    // Below 1000 the fraction is dropped: 999.9 gives "999".
    return std::to_string(static_cast<int64_t>(value));
}

void UITool::DisPoseText(engine::Text* tex, float value) {
    if (tex) tex->SetText(DisPoseString(value));
}

void UITool::TwiceDispose(engine::Text* tex, float value, int32_t targetInt, const std::string& unit) {
    if (tex) tex->SetText(TwiceText(value, targetInt, unit));
}

// ---- durations ----

std::string UITool::ConvertSeconds(int32_t seconds, bool isShowHour) {
    if (seconds < 0) seconds = 0;
    const int32_t h = seconds / 3600;
    const int32_t s = seconds % 60;
    // Without the hour field the minutes are not capped at 59 but take in the hours: 3725 gives
    // "62:05", and "01:02:05" with hours.
    const int32_t m = isShowHour ? (seconds % 3600) / 60 : seconds / 60;
    if (isShowHour) return Pad2(h) + ":" + Pad2(m) + ":" + Pad2(s);
    return Pad2(m) + ":" + Pad2(s);
}

std::string UITool::ConvertSecondsChinese(int32_t seconds) {
    if (seconds < 0) seconds = 0;
    const int32_t h = seconds / 3600;
    const int32_t m = (seconds % 3600) / 60;
    const int32_t s = seconds % 60;
    // Leading zero units are left out but inner ones stay: 3605 gives "1时0分5秒", 65 gives "1分5秒".
    if (h > 0) return std::to_string(h) + "时" + std::to_string(m) + "分" + std::to_string(s) + "秒";
    if (m > 0) return std::to_string(m) + "分" + std::to_string(s) + "秒";
    return std::to_string(s) + "秒";
}

std::string UITool::ConvertLittleNumToChinese(int32_t num) {
    static const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    // Guards the table index; anything but a single digit gives an empty string.
    if (num < 0 || num > 9) return "";
    return kDigits[num];
}

std::string UITool::ConvertNumToChinese(int32_t num) {
    if (num < 0 || num > 99) return "";
    if (num < 10) return ConvertLittleNumToChinese(num);
    // Spells the two digits side by side without a character for ten: 25 gives "二五".
    return ConvertLittleNumToChinese(num / 10) + ConvertLittleNumToChinese(num % 10);
}

}  // namespace game

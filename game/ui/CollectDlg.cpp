/*
 * Pays out collected goods and plays the show for it: a rising tip with the amount, and icons that
 * scatter and fly to a target. Both entry points convert the origin to the dialog's local space
 * and hand over to CollectObj, which pays first, then shows the tip, then launches icons. Each
 * landing goes through Arrive, which plays an effect on the target and returns the icon to
 * objPools. Icons, tips and effects are reused, so whatever an earlier use changed has to be set
 * again before the next one.
 */
#include "game/ui/CollectDlg.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/economy/EconomyDlgs.h"
#include "game/exploration/LevelDlgs.h"
#include "game/ui/MainLayer.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseCollect);
ENGINE_REGISTER_CLASS(CollectDlg);

// ---- one icon ----

void BaseCollect::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("type", type);
}

std::string BaseCollect::GetSprite() const {
    auto* image = gameObject()->GetComponent<engine::Image>();
    return image ? image->sprite() : std::string();
}

// The caller must set the icon's position and target first, since both ends of the path are read
// here. The target's position is taken once, in the parent's local space because the tween is
// local; a target that moves later is not followed. Without a target the icon scatters and returns
// to where it started.
void BaseCollect::MoveToTarget(Action callBack, int32_t radius) {
    engine::Transform* t = transform();
    engine::Transform* parent = t->parent();
    glm::vec3 end = t->localPosition();
    if (engine::Transform* aim = target.get())
        end = parent ? parent->InverseTransformPoint(aim->position()) : aim->position();
    gameObject()->SetActive(true);
    t->SetSiblingIndex(2);
    const glm::vec3 scatter =
        t->localPosition() +
        glm::vec3(engine::Random::Range(-radius, radius), engine::Random::Range(-radius, radius), 0);
    // Scatter takes 0.2 s, the pause 0.1 to 0.2 s and the flight 0.3 to 0.7 s, so an icon lands
    // after 0.6 to 1.1 s. The random parts keep the icons of one batch from landing together.
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::DOLocalPath(t, {scatter}, 0.2f, engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
                 .SetEase(engine::Ease::Linear));
    s.AppendInterval(engine::Random::Range(0.1f, 0.2f));
    s.Append(engine::DOLocalPath(t, {end}, engine::Random::Range(0.3f, 0.7f), engine::PathType::CatmullRom,
                                 engine::PathMode::Full3D, 10)
                 .SetEase(engine::Ease::Linear));
    s.AppendCallback([this, callBack] {
        SoundManager::Instance()->Play("GetCoins");
        // The icon is switched off before the callback, because the callback puts it back into the
        // pool.
        gameObject()->SetActive(false);
        if (callBack) callBack();
    });
    s.SetTarget(t).SetOwner(this);
}

// ---- the dialog ----

void CollectDlg::VisitFields(engine::Visitor& v) {
    BaseLayer::VisitFields(v);
    v("originTip", originTip);
}

void CollectDlg::InitProperty() {
    BaseLayer::InitProperty();
    if (UIManager::HasInstance()) uiCamera = UIManager::Instance()->uiCamera;
    rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    // The first icon of a type becomes the template for copies, and a second one is logged. Both
    // still enter the pool, so the template itself flies like any other icon.
    for (BaseCollect* icon : gameObject()->GetComponentsInChildren<BaseCollect>(false)) {
        if (collectDic.count(icon->type))
            engine::Log::Error("CollectDlg: two icon templates of the resource " +
                               std::to_string(static_cast<int32_t>(icon->type)));
        else
            collectDic[icon->type] = engine::Ref<BaseCollect>(icon);
        objPools.emplace_back(icon);
    }
    for (const auto& icon : objPools) icon->gameObject()->SetActive(false);
    if (engine::Transform* tip = originTip.get()) {
        tip->gameObject()->SetActive(false);
        // The original tip is also the first one used; copies are made only when the pool has none
        // left.
        tipPools.push_back(originTip);
    }
    flyTarget = engine::Ref<engine::Transform>(transform()->Find("Target"));
}

bool CollectDlg::IsAnyHudShown() {
    UIManager* ui = UIManager::Instance();
    return ui->IsShowLayer<MainLayer>() || ui->IsShowLayer<OfflineOrderLayer>() || ui->IsShowLayer<LevelWarLayer>() ||
           ui->IsShowLayer<ResTopLayer>();
}

// The origin is a world position in the dialog's own space. The number of icons follows the goods,
// not the count passed in: 3 goods give 3 icons, 500 give 10, and 0 still gives 1 through the
// clamp in CollectObj.
void CollectDlg::ShowCollect2D(ResEnum type, const glm::vec3& originPos, int32_t goodsCount, int32_t /*collectCount*/,
                               CollectHandler onCollect, engine::Transform* target, bool /*showTop*/, int32_t radius) {
    const glm::vec3 local = transform()->InverseTransformPoint(originPos);
    CollectObj(type, {local.x, local.y, 0}, goodsCount, std::min(goodsCount, 10), std::move(onCollect), target, false,
               radius);
}

void CollectDlg::ShowCollect3D(ResEnum type, const glm::vec3& originPos, int32_t goodsCount, int32_t /*collectCount*/,
                               CollectHandler onCollect, engine::Transform* target, bool /*showTop*/, int32_t radius) {
    // The origin lies in the scene, so it is projected to the dialog's rectangle through the UI
    // camera.
    const glm::vec2 local = UITool::WorldPosToUIPos(originPos, rectTransform.get(), uiCamera.get());
    CollectObj(type, {local.x, local.y, 0}, goodsCount, std::min(goodsCount, 10), std::move(onCollect), target, false,
               radius);
}

void CollectDlg::CollectObj(ResEnum type, const glm::vec3& localPos, int32_t goodsCount, int32_t collectCount,
                            CollectHandler onCollect, engine::Transform* target, bool /*showTop*/, int32_t radius) {
    gameObject()->SetActive(true);
    auto flight = std::make_shared<Flight>();
    flight->collectCount = std::clamp(collectCount, 1, 20);
    // The whole amount is the player's now: a quit or a focus loss while the
    // icons fly stores it, and their landing pays nothing more.
    if (onCollect) onCollect(goodsCount, true);
    ShowCollectTip(localPos, goodsCount, type);
    // From here on everything is show: with no HUD layer up or no template, the icons are skipped
    // but the payment above stands.
    if (!IsAnyHudShown()) return;
    SoundManager::Instance()->Play("PickCoins");
    flight->target = engine::Ref<engine::Transform>(target ? target : flyTarget.get());
    auto templ = collectDic.find(type);
    if (templ == collectDic.end() || !templ->second) {
        engine::Log::Error("CollectDlg: no icon template of the resource " + std::to_string(static_cast<int32_t>(type)));
        return;
    }
    for (int32_t i = 0; i < flight->collectCount; ++i) {
        BaseCollect* icon = GetCollectObj(type);
        if (!icon) break;
        // A pooled icon still stands where its last flight ended, so it must be moved to the
        // origin before MoveToTarget reads its position.
        icon->transform()->SetLocalPosition(localPos);
        icon->target = flight->target;
        // The flight is the icon's: its landing runs only while the icon, a child of this dialog, lives.
        icon->MoveToTarget([this, flight, icon] { Arrive(flight, icon); }, radius);
    }
}

// Runs once per icon, so a batch of 10 asks for 10 effects. Only now is the icon free for another
// flight.
void CollectDlg::Arrive(const std::shared_ptr<Flight>& flight, BaseCollect* icon) {
    PlayTargetAni(flight->target.get());
    if (icon) objPools.emplace_back(icon);
}

// Takes a parked icon of the type out of the pool, so that one in flight cannot be handed out
// twice, or copies the template when none is parked. Returns null when the type has no template or
// the copy fails.
BaseCollect* CollectDlg::GetCollectObj(ResEnum type) {
    for (auto it = objPools.begin(); it != objPools.end(); ++it) {
        BaseCollect* icon = it->get();
        if (icon && icon->type == type) {
            objPools.erase(it);
            return icon;
        }
    }
    auto found = collectDic.find(type);
    if (found == collectDic.end() || !found->second) return nullptr;
    engine::GameObject* copy = engine::Instantiate(found->second->gameObject(), transform());
    if (!copy) return nullptr;
    copy->SetName(std::to_string(static_cast<int32_t>(type)));
    return copy->GetComponent<BaseCollect>();
}

void CollectDlg::ShowCollectTip(const glm::vec3& localPos, int32_t goodsCount, ResEnum type) {
    engine::Transform* tip = nullptr;
    // Empty references are dropped on the way to the first usable tip.
    while (!tipPools.empty() && !tip) {
        tip = tipPools.front().get();
        tipPools.pop_front();
    }
    if (!tip) {
        if (!originTip) return;
        engine::GameObject* copy = engine::Instantiate(originTip->gameObject(), transform());
        if (!copy) return;
        tip = copy->transform();
    }
    const glm::vec3 start{localPos.x, localPos.y + 30, localPos.z};
    tip->SetLocalPosition(start);
    UIManager* ui = UIManager::Instance();
    // Narrower than IsAnyHudShown: with only one of the other two layers up, icons fly but the tip
    // stays hidden.
    tip->gameObject()->SetActive(ui->IsShowLayer<MainLayer>() || ui->IsShowLayer<OfflineOrderLayer>());
    auto park = [this, tip] {
        tip->gameObject()->SetActive(false);
        tipPools.emplace_back(tip);
    };
    if (auto* group = tip->gameObject()->GetComponent<engine::CanvasGroup>()) {
        // The last fade left a reused tip at alpha 0. The 1.2 s delay and 0.8 s fade add up to the
        // 2 s of the timer below, so either way the tip is parked after the same time.
        group->SetAlpha(1);
        engine::DOFade(group, 0.0f, 0.8f).SetDelay(1.2f).SetOwner(this).OnComplete(park);
    } else {
        engine::Tweens::Timer(2.0f).SetTarget(tip).SetOwner(this).OnComplete(park);
    }
    if (engine::Transform* t = tip->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->SetText("x" + std::to_string(goodsCount));
    if (engine::Transform* t = tip->Find("Image"))
        if (auto* image = t->gameObject()->GetComponent<engine::Image>()) {
            auto found = collectDic.find(type);
            const std::string sprite = found != collectDic.end() && found->second ? found->second->GetSprite() : "";
            image->SetSprite(sprite);
            // Without a sprite the image is made transparent. White is set in the other case
            // because an earlier use may have cleared it.
            image->SetColor(sprite.empty() ? engine::Color{0, 0, 0, 0} : engine::Color{1, 1, 1, 1});
        }
    // The tip rises from 30 to 100 above the origin in 1 s, then rests 0.2 s before a fade begins.
    engine::DOLocalMove(tip, {localPos.x, localPos.y + 100, localPos.z}, 1.0f);
}

engine::GameObject* CollectDlg::CreateEffect() {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(KnockPath);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("CollectDlg: the effect template \"") + KnockPath + "\" is missing");
        return nullptr;
    }
    engine::GameObject* effect = engine::Instantiate(*asset->prefab);
    if (effect) effect->SetName(KnockSign);
    return effect;
}

// CreateEffect is handed to the pool as the maker of new effects; it gives null when the prefab
// cannot be loaded, and PlayTargetAni then stops.
engine::GameObject* CollectDlg::GetCollectEffect() {
    return PoolManager::Instance()->GetItem(KnockSign, [this] { return CreateEffect(); });
}

void CollectDlg::PlayTargetAni(engine::Transform* target) {
    if (!target) return;
    engine::GameObject* effect = GetCollectEffect();
    if (!effect) return;
    // The effect may have served another target, so its parent, position and scale are all set
    // anew.
    effect->transform()->SetParent(target, false);
    effect->transform()->SetLocalPosition(glm::vec3(0));
    effect->transform()->SetLocalScale(glm::vec3(6));
    if (gameObject()->activeSelf()) RecycleEffect(effect);
}

void CollectDlg::RecycleEffect(engine::GameObject* effect) { PoolManager::Instance()->PushItem(KnockSign, effect, 1.0f); }

}  // namespace game

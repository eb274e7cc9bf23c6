/*
 * Presents one station building in a small panel and starts its build on a button press. Init
 * reads the building's data from a scene object and fills in the icon and name, while
 * CheckExpendGoods fills the container with pooled cost items. Sprites and the item template come
 * through resource callbacks, which hold references and check them before use. OnBuildBt advances
 * the teaching step, announces the build and closes the panel after a short delay.
 */
#include "game/guide/TeachBuildPanel.h"

#include "engine/assets/Asset.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/BuildingRows.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/core/res/ResManager.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(TeachBuildPanel);

namespace {
constexpr const char* kGoodsPool = "Goods";
constexpr const char* kGoodsTemplate = "Prefabs/UI/Goods/Goods.prefab";
}  // namespace

void TeachBuildPanel::Start() {
    FindParts();
    if (engine::Transform* t = transform()->Find("BuildBt"))
        if (auto* button = t->gameObject()->GetComponent<engine::Button>())
            button->onClick().AddListener(this, [this] { OnBuildBt(); });
}

// Fills in only the references that are still empty, so Start and every Init can call it in either
// order.
void TeachBuildPanel::FindParts() {
    if (!icon)
        if (engine::Transform* t = transform()->Find("Content/IconImage"))
            icon = engine::Ref<engine::Image>(t->gameObject()->GetComponent<engine::Image>());
    if (!nameText)
        if (engine::Transform* t = transform()->Find("Content/NameText"))
            nameText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
}

void TeachBuildPanel::Init(engine::Transform* trans) {
    gameObject()->SetActive(true);
    FindParts();
    BaseBuilding* building = trans ? trans->gameObject()->GetComponent<BaseBuilding>() : nullptr;
    // Stays null when the object or its building is missing; the icon and name then keep their
    // earlier content.
    showBuildingData = building ? building->GetBuildingInfo() : nullptr;
    if (!showBuildingData) {
        engine::Log::Error("TeachBuildPanel: no station building at " + (trans ? trans->gameObject()->name() : "null"));
        return;
    }
    // The panel's sprite is named after the building's icon with a 1 appended, so an icon "abc"
    // loads "abc1".
    SetGoodsIcon(showBuildingData->icon + "1", icon.get());
    if (engine::Text* t = nameText.get()) t->SetText(showBuildingData->chinaName);
}

void TeachBuildPanel::CheckExpendGoods(const std::vector<GoodsInfo>& goodsInfo) {
    engine::Transform* parent = container.get();
    if (!parent) return;
    // Counting down keeps the remaining indices valid if returning an item to the pool takes it
    // out of the container.
    for (int32_t i = parent->childCount() - 1; i >= 0; --i)
        PoolManager::Instance()->PushItem(kGoodsPool, parent->GetChild(i)->gameObject());
    // The callback may run after the panel is destroyed, so it holds a checked reference instead
    // of this.
    engine::Ref<TeachBuildPanel> self(this);
    for (const GoodsInfo& info : goodsInfo) {
        // Goods with a zero or negative count cost nothing and get no item.
        if (info.count <= 0) continue;
        ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
            kGoodsTemplate, [self, info](std::shared_ptr<engine::PrefabAsset> asset) {
                engine::Transform* at = self ? self->container.get() : nullptr;
                if (!at || !asset || !asset->prefab) return;
                // The lambda is how the pool makes a new item; since a reused one may hang
                // elsewhere, the parent is set again below in both cases.
                engine::GameObject* item = PoolManager::Instance()->GetItem(
                    kGoodsPool, [&] { return engine::Instantiate(*asset->prefab, at); });
                if (!item) return;
                item->transform()->SetParent(at, false);
                engine::Transform* img = item->transform()->Find("GoodsImg");
                const auto sprite = self->goodsSpInfos.find(static_cast<GoodsType>(info.type));
                if (img && sprite != self->goodsSpInfos.end())
                    self->SetGoodsIcon(sprite->second, img->gameObject()->GetComponent<engine::Image>());
                if (engine::Transform* t = item->transform()->Find("GoodsImg/Text"))
                    UITool::DisPoseText(t->gameObject()->GetComponent<engine::Text>(), static_cast<float>(info.count));
            });
    }
}

void TeachBuildPanel::SetGoodsIcon(const std::string& name, engine::Image* image) {
    // Holding a reference lets the callback notice that the image was destroyed while the sprite
    // was loading.
    engine::Ref<engine::Image> target(image);
    ResManager::Instance()->GetAssetByName<engine::SpriteAsset>(name, [target](std::shared_ptr<engine::SpriteAsset> s) {
        if (engine::Image* img = target.get(); img && s) img->SetSprite(s->path);
    });
}

void TeachBuildPanel::OnBuildBt() {
    // Raised before the event is triggered, so its handlers already read the new step.
    AppData::Instance()->teachStep += 1;
    EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildStart, showBuildingData);
    UITool::DoCloseDlgAni(transform());
    StartCoroutine(CloseCurrent());
}

engine::Routine TeachBuildPanel::CloseCurrent() {
    // Leaves the closing animation 0.3 seconds to be seen before the panel is switched off,
    // together with its sibling GuideAni.
    co_yield engine::WaitForSeconds(0.3f);
    gameObject()->SetActive(false);
    if (engine::Transform* parent = transform()->parent())
        if (engine::Transform* finger = parent->Find("GuideAni")) finger->gameObject()->SetActive(false);
}

void TeachBuildPanel::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    // Only the container comes from the template; icon and nameText are looked up by path in
    // FindParts.
    v("container", container);
}

}  // namespace game

/*
 * Fills a small panel with a building's icon and name and gives its button the caller's action.
 * Awake looks the parts up by path and keeps references, so the setters do nothing for a part that
 * was not found. ShowBuildingConfig replaces the button's listeners on each call, so the panel can
 * be used again for another building.
 */
#include "game/guide/GuideBuildPanel.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/BuildingRows.h"
#include "game/core/SoundManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(GuideBuildPanel);

namespace {

// Gives an empty reference when either the path or the component is missing, so callers test only
// the result.
template <class T>
engine::Ref<T> PanelPart(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

}  // namespace

GuideBuildPanel::GuideBuildPanel()
    : goodsSpInfos{{GoodsType::Metal, "jinshi"}, {GoodsType::Diamond, "zuanshi"}, {GoodsType::Energy, "tu_nengyuan"},
                   {GoodsType::Food, "tu_shiwu"}} {}

void GuideBuildPanel::Awake() {
    icon = PanelPart<engine::Image>(transform(), "Content/IconImage");
    nameText = PanelPart<engine::Text>(transform(), "Content/NameText");
    buildBtn = PanelPart<engine::Button>(transform(), "BuildBt");
    if (engine::Button* button = buildBtn.get()) button->onClick().AddListener(this, [this] { OnBuildBt(); });
}

void GuideBuildPanel::SetGoodsIcon(const std::string& spName, engine::Image* image) {
    if (image) image->SetSprite(spName);
}

void GuideBuildPanel::SetIconSprite(const std::string& value) {
    engine::Log::Info("value:" + value);
    if (engine::Image* image = icon.get()) image->SetSprite(value);
}

void GuideBuildPanel::SetButtonText(const std::string& text) {
    engine::Button* button = buildBtn.get();
    if (auto* label = button ? PanelPart<engine::Text>(button->transform(), "BtnText").get() : nullptr) label->SetText(text);
}

void GuideBuildPanel::ShowBuildingConfig(const BuildingConfigData& row, Action callBack) {
    // The sprite's name is the row's icon with "1" added: an icon "shop" loads "shop1".
    if (engine::Image* image = icon.get()) image->SetSprite(row.icon + "1");
    if (engine::Text* text = nameText.get()) text->SetText(row.chinaName);
    if (engine::Button* button = buildBtn.get()) {
        // Drops the listener from Awake and those of earlier calls, or an earlier building's
        // action would run along with this one.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, [this, callBack] {
            engine::Ref<engine::GameObject> panel(gameObject());
            UITool::DoCloseDlgAni(transform(), [panel] {
                if (panel) panel->SetActive(false);
            });
            // Called right after the closing animation is requested, not from its end callback.
            if (callBack) callBack();
        });
    }
    SetButtonText("维修");
    SoundManager::Instance()->Play("ShowWindow");
}

}  // namespace game

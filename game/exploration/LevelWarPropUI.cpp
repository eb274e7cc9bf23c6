/*
 * Shows a list of prop rows by reusing the children already under its transform and cloning the
 * template only for the shortfall. Init has to run before Show can add items, because it looks up
 * the child that Show clones. Show first settles which children are visible, then grows the list,
 * then fills each row through UpdateItem.
 */
#include "game/exploration/LevelWarPropUI.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/exploration/PropManager.h"
#include "game/ui/Extension.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelWarPropUI);

void LevelWarPropUI::Init() { itemTemplate = engine::Ref<engine::Transform>(transform()->Find("PropItem")); }

void LevelWarPropUI::Show(const std::vector<std::shared_ptr<PropConfigData>>& propDataArr) {
    engine::Transform* root = transform();
    const int32_t rows = static_cast<int32_t>(propDataArr.size());
    // With 5 children and 3 rows, children 0 to 2 turn on and 3 and 4 turn off, kept for a longer
    // list later.
    for (int32_t i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(i < rows);
    engine::Transform* model = itemTemplate.get();
    // Without the template no items can be made: the rows beyond the children stay unshown.
    while (model && root->childCount() < rows) {
        engine::GameObject* made = engine::Instantiate(model->gameObject(), root);
        made->SetActive(true);
    }
    for (int32_t i = 0; i < rows && i < root->childCount(); ++i)
        if (propDataArr[i]) UpdateItem(root->GetChild(i), *propDataArr[i]);
}

void LevelWarPropUI::UpdateItem(engine::Transform* item, const PropConfigData& data) {
    if (!item) return;
    if (auto* icon = Extension::CsGetComponent<engine::Image>(item, "IconImg"))
        icon->SetSprite(PropManager::GetPropIconPath(data));
    if (auto* text = Extension::CsGetComponent<engine::Text>(item, "EffectText"))
        text->SetText(PropManager::GetPropEffectStr(data));
}

}  // namespace game

/*
 * Fills in one galaxy entry: Awake finds its parts and hooks up the button, Start looks up the row
 * by id and writes the name, and Refresh then checks for a tutorial step on the same object. The
 * row found in Start also names the galaxy in the click statistic.
 */
#include "game/exploration/GalaxyItem.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/guide/BaseGuideStep.h"
#include "game/ui/Decorations.h"
#include "game/ui/Extension.h"

namespace game {

ENGINE_REGISTER_CLASS(GalaxyItem);

void GalaxyItem::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("id", id);
}

void GalaxyItem::Awake() {
    engine::Transform* root = transform();
    nextLine = Extension::CsGetComponent<engine::Image>(root, "NextLine");
    nameText = Extension::CsGetComponent<engine::Text>(root, "Image/Text");
    unlockTip = Extension::CsGetComponent<engine::Text>(root, "UnlockTip");
    nameBackSwap = Extension::CsGetComponent<SpriteSwap>(root, "Image");
    mask = root->Find("Mask");
    // The connecting line starts hidden, whatever the template shows.
    if (engine::Image* line = nextLine.get()) line->gameObject()->SetActive(false);
    // The button sits on the item's own object; without one the item does not react to taps.
    if (auto* bt = gameObject()->GetComponent<engine::Button>()) bt->onClick().AddListener(this, [this] { OnClick(); });
}

// Needs nameText from Awake. The number in the label is the id modulo 10000 without leading zeros,
// so id 10003 gives "3-" and the name.
void GalaxyItem::Start() {
    if (auto table = ConfigManager::Instance().GetDatabase<GalaxyConfigDatabase>()) {
        const int32_t key = id;
        // The row stays null when no id matches, which the label and OnClick both check for.
        galaxyConfigData = table->GetConfigData([key](const GalaxyConfigData& row) { return row.id == key; });
    }
    // An id without a row keeps the template's text.
    if (galaxyConfigData)
        if (engine::Text* t = nameText.get()) t->SetText(std::to_string(id % 10000) + "-" + galaxyConfigData->name);
    Refresh();
}

void GalaxyItem::Refresh() {
    auto* step = gameObject()->GetComponent<BaseGuideStep>();
    // Most of the work is in CheckTrigger: an item without a step, or whose step does not trigger,
    // sends no event.
    if (step && step->CheckTrigger())
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", step->mainId, step->stepIndex);
}

void GalaxyItem::OnClick() {
    // An item without a row still reports the tap, with an empty name.
    GameMgr::Instance()->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy37,
                                            galaxyConfigData ? galaxyConfigData->name : std::string());
}

}  // namespace game

/*
 * Shows the world level with its experience bar, lists buildings that can be built or raised, and
 * updates the display when a flying item lands. Refresh is the way in: it initialises the widget
 * on the first call and on later ones rewrites the texts and tweens the bar. UpdateData pairs the
 * buildings from GetBuildGroup with the MachineInfo entries by position. A pressed entry asks for
 * the build panel through an event and then closes the explanation through the WorldProgress above
 * it.
 */
#include "game/station/buildings/WorldProgress.h"

#include <cmath>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/WorldData.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(MachineInfo);
ENGINE_REGISTER_CLASS(WorldProgress);
ENGINE_REGISTER_CLASS(ExpCollect);

namespace {
template <class T>
engine::Ref<T> WidgetAt(engine::Transform* root, const char* path) {
    // A missing path and a missing component give the same result, an empty reference, which the
    // helpers below accept.
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}
void SetWidgetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}
void ShowWidget(engine::Component* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}
}  // namespace

// ---- MachineInfo ----

void MachineInfo::Init() {
    machineName = engine::Ref<engine::Text>(gameObject()->GetComponent<engine::Text>());
    // Each call adds another listener, so this must run once per entry. WorldProgress::Init sees
    // to that, guarded by isInit.
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->onClick().AddListener(this, [this] { OnClick(); });
}

void MachineInfo::UpdateData(BaseBuilding* tempBuilding) {
    // The reference is replaced before the null test, so passing null also forgets the former
    // building.
    building = engine::Ref<BaseBuilding>(tempBuilding);
    if (!tempBuilding) return;
    const auto& row = tempBuilding->GetBuildingInfo();
    if (engine::Text* name = machineName.get()) {
        name->SetFontSize(21);
        // A level of -1 marks a building that does not stand yet, so its name follows "建造"; from
        // level 0 up it follows "升级".
        name->SetText((tempBuilding->GetConstructInfo()->level == -1 ? "建造" : "升级") + row->chinaName);
    }
    SetWidgetText(expText, std::to_string(tempBuilding->GetExp()));
    gameObject()->SetActive(true);
    // The experience text is switched separately, here and in Hide, so it follows the entry even
    // when it is not one of its children.
    ShowWidget(expText.get(), true);
}

void MachineInfo::OnClick() {
    SoundManager::Instance()->Play("Button");
    // An entry never filled holds no building: its press only closes the panel.
    if (BaseBuilding* b = building.get()) {
        const auto& row = b->GetBuildingInfo();
        // A row whose id and type are both 0 counts as blank and opens nothing. An id of 0 with
        // any other type is still a real building.
        if (row && (row->id != 0 || row->type != 0)) EventManager::Instance()->TriggerEvent("showBuildPanel", row);
    }
    engine::Transform* up = transform();
    // Four steps lead from an entry through NeedLevelUpMachine, GuideImage and WorldImg to the
    // object holding WorldProgress. This depth has to match the paths used in WorldProgress::Init;
    // with another level in between, the press would no longer close the panel.
    for (int i = 0; i < 4 && up; ++i) up = up->parent();
    if (up)
        if (auto* progress = up->gameObject()->GetComponent<WorldProgress>()) progress->OnClickBg();
    SDKControl::Instance()->DoStatisticsEvent("user_action", "点击建筑索引");
}

void MachineInfo::Hide() {
    gameObject()->SetActive(false);
    ShowWidget(expText.get(), false);
}

void MachineInfo::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("expText", expText);
}

// ---- WorldProgress ----

void WorldProgress::Init() {
    engine::Transform* root = transform();
    worldLevelText = WidgetAt<engine::Text>(root, "WorldImg/levelText");
    progressImg = WidgetAt<engine::RectTransform>(root, "ProgressImg");
    worldText = WidgetAt<engine::Text>(root, "WorldText");
    progressText = WidgetAt<engine::Text>(root, "ProgressText");
    titleText = WidgetAt<engine::Text>(root, "WorldImg/GuideImage/TitleText");
    needExpText = WidgetAt<engine::Text>(root, "WorldImg/GuideImage/NeedExpText");
    endText = WidgetAt<engine::Text>(root, "WorldImg/GuideImage/EndText");
    guide = engine::Ref<engine::Transform>(root->Find("WorldImg/GuideImage"));
    bg = engine::Ref<engine::Transform>(root->Find("Bg"));
    needLevelUpMachine = engine::Ref<engine::Transform>(root->Find("WorldImg/GuideImage/NeedLevelUpMachine"));
    // Entries are initialised from here, since only the children carrying a MachineInfo have a
    // button to connect.
    if (engine::Transform* list = needLevelUpMachine.get())
        for (engine::Transform* child : list->Children())
            if (auto* info = child->gameObject()->GetComponent<MachineInfo>()) info->Init();
    if (auto* img = WidgetAt<engine::Button>(root, "WorldImg").get())
        img->onClick().AddListener(this, [this] { OnClickWorldImg(); });
    if (auto* bgButton = WidgetAt<engine::Button>(root, "Bg").get())
        bgButton->onClick().AddListener(this, [this] { OnClickBg(); });
    EventManager::Instance()->AddEvent("AddWorldExp", this, &WorldProgress::AddWorldExp, EventOrderEnum::First);
    EventManager::Instance()->AddEvent("Add2DWorldExp", this, &WorldProgress::Add2DWorldExp, EventOrderEnum::First);
    // Must be set before Refresh, which would otherwise call Init again without end.
    isInit = true;
    Refresh();
}

void WorldProgress::Refresh() {
    // Init ends by calling Refresh itself, so the first call has already drawn everything when it
    // returns here.
    if (!isInit) {
        Init();
        return;
    }
    WorldData* world = WorldData::Instance();
    const float rate = world->GetRate();
    SetWidgetText(worldLevelText, std::to_string(world->worldLevel + 1));
    SetWidgetText(worldText, "文明等级 Lv." + std::to_string(world->worldLevel + 1));
    // The rate is a fraction and is cut, not rounded: 0.567 gives 56.7 and shows "56%".
    SetWidgetText(progressText, std::to_string(static_cast<int32_t>(std::trunc(rate * 100))) + "%");
    SetWidgetText(titleText, "文明等级升级需要");
    SetWidgetText(endText, "升级后科研室可提升至" + std::to_string(BuildGlobal::technologyLevel + 2) + "级");
    SetWidgetText(needExpText, UITool::FloatText(world->GetNextLevelExp()));
    // A full bar is 134 wide and 26 high, so a rate of 0.5 tweens it to a width of 67.
    if (engine::RectTransform* img = progressImg.get())
        engine::DOSizeDelta(img, glm::vec2(rate * 134, 26), 1.0f, false).SetOwner(this);
}

std::vector<BaseBuilding*> WorldProgress::GetBuildGroup() {
    std::vector<BaseBuilding*> group;
    for (const auto& info : BuildData::Instance()->constructInfos) {
        // Records with an id of 1000 or more are left out, and so is the BuildShip record with id
        // 0 below.
        if (info->id >= 1000) continue;
        if (info->type == BuildType::BuildShip && info->id == 0) continue;
        BaseBuilding* b = BuildManager::Instance()->GetBuilding(info->type, info->id);
        if (!b) continue;
        const auto& record = b->GetConstructInfo();
        // A building qualifies when it may rise a level or has not been built, but only while its
        // progressRate is 0. One with progress on record is left out even if its level condition
        // holds.
        if ((b->LevelAchieved() || record->level == -1) && record->progressRate == 0) group.push_back(b);
        if (group.size() >= 3) break;
    }
    return group;
}

void WorldProgress::UpdateData() {
    engine::Transform* list = needLevelUpMachine.get();
    if (!list) return;
    const std::vector<BaseBuilding*> group = GetBuildGroup();
    size_t i = 0;
    for (engine::Transform* child : list->Children()) {
        if (auto* info = child->gameObject()->GetComponent<MachineInfo>()) {
            // With two buildings in the group, the children at positions 0 and 1 are filled and an
            // entry at position 2 is hidden, so no building from an earlier call stays visible.
            if (i < group.size()) info->UpdateData(group[i]);
            else info->Hide();
        }
        ++i;
    }
}

void WorldProgress::AddWorldExp(engine::Transform*, int32_t, bool) {}

void WorldProgress::Add2DWorldExp(engine::Transform*, int32_t) {}

void WorldProgress::OnClickWorldImg() {}

void WorldProgress::OnClickBg() {
    SoundManager::Instance()->Play("Button");
    if (engine::Transform* g = guide.get()) g->gameObject()->SetActive(false);
    if (engine::Transform* b = bg.get()) b->gameObject()->SetActive(false);
}

void WorldProgress::OnDestroy() {
    // The subscriptions are made in Init, so a widget that was never refreshed has none to remove.
    if (!isInit) return;
    EventManager::Instance()->DelEvent("AddWorldExp", this, &WorldProgress::AddWorldExp);
    EventManager::Instance()->DelEvent("Add2DWorldExp", this, &WorldProgress::Add2DWorldExp);
}

// ---- ExpCollect ----

void ExpCollect::MoveToTarget(Action callBack, int32_t) {
    engine::Transform* t = transform();
    engine::Transform* parent = t->parent();
    engine::Transform* aim = target.get();
    // Without a target the end is the present position: the item stays where it is, but the tween
    // still completes and the callback still runs.
    glm::vec3 end = t->localPosition();
    // The target's position is in world space while the tween works in the parent's space, so it
    // is converted. Without a parent the two are the same.
    if (aim) end = parent ? parent->InverseTransformPoint(aim->position()) : aim->position();
    gameObject()->SetActive(true);
    t->SetSiblingIndex(2);
    engine::DOLocalMove(t, end, 1.0f).SetOwner(this).OnComplete([this, callBack] {
        gameObject()->SetActive(false);
        // The target is looked up again on arrival because it may have been destroyed during the
        // flight. The callback comes last, after the widget has been refreshed.
        if (engine::Transform* to = target.get())
            if (auto* progress = to->gameObject()->GetComponent<WorldProgress>()) progress->Refresh();
        if (callBack) callBack();
    });
}

}  // namespace game

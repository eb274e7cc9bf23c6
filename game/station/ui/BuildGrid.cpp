/*
 * Drives the panel of one station building: it joins a config row with the building's construct
 * record and shows the matching icon, label, content block and buttons. Init finds the widgets and
 * binds the presses, SetData fills data and info, and UpdateGrid draws from both, so they have to
 * run in that order. The button handlers read the same info, write progress and task flags into it
 * and call ShowBts again, which picks the buttons from that state. Other systems are reached
 * through events, the build manager and the game singletons.
 */
#include "game/station/ui/BuildGrid.h"

#include <charconv>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/res/ResManager.h"
#include "game/hangar/EnemyManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/ui/UserAction.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/station/roles/RoleEventKey.h"
#include "game/station/ui/BaseBuildUIContent.h"
#include "game/station/ui/BuildInfoDlg.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/CameraManager.h"
#include "game/ui/Extend.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildGrid);

namespace {

// Ties a machine type to the component class that fills its block. The class is attached by name,
// so className must match a class the engine can create.
struct BlockKind {
    MachineType type;
    const char* className;
    // True picks TechnologyContentPath as the prefab, false CommonContentPath; a turret, for
    // instance, puts TurretContent on the common prefab.
    bool technology;
};
// Big farms have no block.
constexpr BlockKind kBlocks[] = {
    {MachineType::Technology, "TechnologyContent", true}, {MachineType::RestRoom, "RestRoomContent", false},
    {MachineType::Granary, "GranaryContent", false},      {MachineType::MineField, "MineFieldContent", false},
    {MachineType::Bunker, "BunkerContent", false},        {MachineType::Turret, "TurretContent", false},
    {MachineType::Accumulator, "AccumulatorContent", false}, {MachineType::Crop, "CropContent", false},
    {MachineType::Graziery, "GrazieryContent", false},    {MachineType::Floor, "FloorContent", false},
    {MachineType::ShipPart, "ShipPartContent", false},    {MachineType::Weapon, "WeaponContent", false},
    {MachineType::Shield, "ShieldContent", false},
};

// For the log only. The name is picked by the numeric value of the type, so the array has to keep
// the order of MachineType. Values outside the array, negative ones included after the cast to
// size_t, give "Unknown".
const char* MachineTypeName(MachineType t) {
    static const char* names[] = {"Technology", "RestRoom", "Granary",  "MineField", "Bunker",   "Turret", "Accumulator",
                                  "Crop",       "Graziery", "Floor",    "ShipPart",  "Weapon",   "Shield", "BigFarm"};
    const auto i = static_cast<size_t>(t);
    return i < std::size(names) ? names[i] : "Unknown";
}

// A missing node or component gives an empty Ref instead of an error, which is why widgets are
// tested with get() before use.
template <class T>
engine::Ref<T> Widget(engine::Transform* root, const char* path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

// Switches the whole game object, so children such as a button's caption go with it. An empty Ref
// is skipped.
template <class T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
    if (T* w = widget.get()) w->gameObject()->SetActive(shown);
}


}  // namespace

void BuildGrid::Init(bool isInMain) {
    isInMainLayer = isInMain;
    engine::Transform* root = transform();
    buildBt = Widget<engine::Button>(root, "BtContainer/BuildBt");
    infoBt = Widget<engine::Button>(root, "BtContainer/InfoBt");
    iconImg = Widget<engine::Image>(root, "Icon");
    nameLevelText = Widget<engine::Text>(root, "NameLevelText");
    cancelBt = Widget<engine::Button>(root, "CancelBt");
    immediatelyBuildBt = Widget<engine::Button>(root, "ImmediatelyBt");
    repairBt = Widget<engine::Button>(root, "RepairBtContainer/RepairBt");
    cancelRepairBt = Widget<engine::Button>(root, "RepairBtContainer/CancelRepairBt");
    closeBt = Widget<engine::Button>(root, "CloseBt");
    buildBtText = Widget<engine::Text>(root, "BtContainer/BuildBt/BtnText");
    diamondText = Widget<engine::Text>(root, "ImmediatelyBt/DiamondImg/Text");
    lockImg = Widget<engine::Image>(root, "LockImg");
    content = engine::Ref<engine::Transform>(root->Find("Content"));
    // Pairs each button with its handler. Pointers to the Ref members are stored, so this table
    // has to come after the lookups above.
    const std::pair<engine::Ref<engine::Button>*, void (BuildGrid::*)()> binds[] = {
        {&infoBt, &BuildGrid::OnInfoBtClick},         {&buildBt, &BuildGrid::OnBuildBtClick},
        {&cancelBt, &BuildGrid::OnCancelBtClick},     {&immediatelyBuildBt, &BuildGrid::OnImmediatelyBtClick},
        {&repairBt, &BuildGrid::OnRepairBtClick},     {&cancelRepairBt, &BuildGrid::OnCancelRepairBtClick},
        {&closeBt, &BuildGrid::OnCloseBtClick},
    };
    // The init-capture copies the member pointer into the listener, because a structured binding
    // cannot be captured by name in C++17 and the loop variable is gone when the press comes.
    for (const auto& [button, action] : binds)
        if (engine::Button* b = button->get()) b->onClick().AddListener(this, [this, action = action] { (this->*action)(); });
    // A build-list cell has no close button of its own; only the standalone panel does.
    SetShown(closeBt, isInMainLayer);
    HideLockImg();
    // Forgets the blocks but does not destroy their game objects; UpdateGrid then makes new ones
    // on demand.
    contentDictionary.clear();
}

// Looked up afresh on each call rather than kept, so the handlers see the building that stands
// now. Null means no row, no build manager or no such building, and callers test for it.
BaseBuilding* BuildGrid::Building() const {
    if (!data || !BuildManager::HasInstance()) return nullptr;
    return BuildManager::Instance()->GetBuilding(static_cast<BuildType>(data->type), data->id);
}

// Asks the saved build data, not the build manager: GetOrder uses it to tell a locked row from one
// that has a record.
bool BuildGrid::HasRecord() const {
    return data && BuildData::Instance()->GetConstructInfoByTypeAndId(static_cast<BuildType>(data->type), data->id);
}

// Binds the panel to a row. After this call info is set, either from the building or as a fresh
// record, and the other methods rely on that.
void BuildGrid::SetData(std::shared_ptr<BuildingConfigData> buildingConfigData) {
    data = std::move(buildingConfigData);
    BaseBuilding* b = Building();
    info = b ? b->GetConstructInfo() : nullptr;
    if (!info) {
        // No building stands for the row: an unbuilt record keeps the panel readable.
        info = std::make_shared<ConstructInfo>();
        if (data) {
            info->type = static_cast<BuildType>(data->type);
            info->id = data->id;
        }
    }
    // Levels count from 0, with -1 for not built, so a bestLevel of 3 is reached at level 3, shown
    // as the fourth level. UpdateGrid does not work this out again: after a level change SetData
    // has to run first for the label and buttons to follow.
    isMaxLevel = data && info->level >= data->bestLevel;
}

void BuildGrid::UpdateGrid() {
    if (!data) return;
    UpdateIcon();
    UpdateNameLevelText();
    const auto type = static_cast<MachineType>(data->machineType);
    engine::Log::Info(std::string("buildEnum ") + MachineTypeName(type));
    // Blocks are made on first need and kept by type, so a panel rebound to a type it has shown
    // before reuses the old block. A failed AddContent leaves no entry, and the next update tries
    // again.
    if (!contentDictionary.count(type)) {
        for (const auto& kind : kBlocks) {
            if (kind.type != type) continue;
            if (type == MachineType::ShipPart) engine::Log::Info("ShipPart 1111111111111");
            AddContent(kind.className, kind.technology ? TechnologyContentPath : CommonContentPath, type);
        }
    }
    // Only the building's own block shows; a big farm has none.
    curContent = nullptr;
    // Blocks of earlier types stay alive but hidden. The matching block gets its data before
    // UpdateContent, which draws from it.
    for (auto& [blockType, block] : contentDictionary) {
        BaseBuildUIContent* c = block.get();
        if (!c) continue;
        if (blockType == type) {
            c->gameObject()->SetActive(true);
            c->SetDataAndInfo(data, info);
            c->UpdateContent();
            curContent = block;
        } else {
            c->gameObject()->SetActive(false);
        }
    }
    ShowBts(info->progressRate);
}

// Instantiates the prefab, attaches the block class by name and files the result under its type.
// The entry is made last, so the dictionary holds only blocks that were fully set up; each failure
// is logged and returns null.
BaseBuildUIContent* BuildGrid::AddContent(const std::string& className, const std::string& path, MachineType buildEnum) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!prefab || !prefab->prefab) {
        engine::Log::Error("BuildGrid: no block template at " + path);
        return nullptr;
    }
    // Without a Content node the block hangs directly under the panel.
    engine::GameObject* go = engine::Instantiate(*prefab->prefab, content.get() ? content.get() : transform());
    auto* block = dynamic_cast<BaseBuildUIContent*>(go->AddComponent(className));
    if (!block) {
        engine::Log::Error("BuildGrid: no block class " + className);
        // The prefab copy is already in the scene here, so it has to go when its class cannot be
        // attached.
        engine::Object::Destroy(go);
        return nullptr;
    }
    block->Init();
    block->SetGrid(this);
    contentDictionary[buildEnum] = engine::Ref<BaseBuildUIContent>(block);
    return block;
}

// Energy buildings and crops have one picture per level, numbered from 1: level 2 gives the icon
// name plus "3". An unbuilt energy building borrows picture 1, while a crop at level -1 gets the
// suffix "0". Other build types use the plain icon name.
std::string BuildGrid::IconName() const {
    switch (static_cast<BuildType>(data->type)) {
        case BuildType::BuildEnergy: return data->icon + std::to_string(info->level < 0 ? 1 : info->level + 1);
        case BuildType::BuildCrop: return data->icon + std::to_string(info->level + 1);
        default: return data->icon;
    }
}

// The callback holds a Ref to the image rather than the panel, so a sprite that arrives after the
// image is gone is dropped, and a failed load leaves the old picture.
void BuildGrid::UpdateIcon() {
    engine::Ref<engine::Image> target = iconImg;
    ResManager::Instance()->GetAssetByName<engine::SpriteAsset>(IconName(), [target](std::shared_ptr<engine::SpriteAsset> s) {
        if (engine::Image* img = target.get(); img && s) img->SetSprite(s->path);
    });
}

// Shown levels are one above the stored ones: level 2 reads "LV.3", and both -1 and 0 read "LV.1".
// At the best level a fixed caption replaces the number.
void BuildGrid::UpdateNameLevelText() {
    const std::string level = isMaxLevel ? "LV.满级" : "LV." + std::to_string(info->level < 0 ? 1 : info->level + 1);
    if (engine::Text* t = nameLevelText.get()) t->SetText(data->chinaName + "  <size=20>" + level + "</size>");
    engine::Log::Info(data->chinaName + " level " + std::to_string(info->level) + " bestLevel " +
                      std::to_string(data->bestLevel));
}

// Leaves closeBt alone, so a standalone panel can be closed in each state.
void BuildGrid::HideBts() {
    for (auto* b : {&infoBt, &buildBt, &cancelBt, &immediatelyBuildBt, &repairBt, &cancelRepairBt}) SetShown(*b, false);
}

// Hides the action buttons and then shows the set for the current state. Damage is tested first,
// then the best level, then the rate: 0 offers build and details, 0.4 offers cancel and finish
// now, and 1 shows none of them.
void BuildGrid::ShowBts(float rate) {
    HideBts();
    // The station ship is upgraded from this panel like any building: its
    // level-up marker opens it.
    if (!data || !info) return;
    // Damage wins over everything else, so a damaged building offers only repair, or cancel repair
    // once a task has been sent.
    if (info->machineState == MachineState::Badly) {
        SetShown(info->isSendTask ? cancelRepairBt : repairBt, true);
        return;
    }
    if (isMaxLevel) {
        SetShown(infoBt, true);
        return;
    }
    // A big farm has no block: its panel offers no build.
    const bool hasBlock = static_cast<MachineType>(data->machineType) != MachineType::BigFarm;
    if (rate <= 0) {
        SetShown(buildBt, hasBlock);
        SetShown(infoBt, true);
    } else if (rate < 1) {
        SetShown(cancelBt, true);
        SetShown(immediatelyBuildBt, true);
        if (engine::Button* b = cancelBt.get()) b->SetInteractable(true);
        if (engine::Button* b = immediatelyBuildBt.get()) b->SetInteractable(true);
    }
    // Level -1 is the unbuilt state and reads as build; other levels read as upgrade.
    if (engine::Text* t = buildBtText.get()) t->SetText(info->level == -1 ? "建造" : "升级");
}

// ShowBts does not look at the lock and would bring buttons back, so for a locked cell GetOrder
// has to run after UpdateGrid.
void BuildGrid::ShowLockImg() {
    SetShown(lockImg, true);
    HideBts();
}

void BuildGrid::HideLockImg() { SetShown(lockImg, false); }

// Gives the list key of the cell and sets its lock image on the way, so calling it changes what is
// shown. SetData must have run. Unfinished jobs give 0 to 3, with 0 for full progress and 1 for a
// running one; upgradable buildings give 4, floors 2.
int32_t BuildGrid::GetOrder() {
    HideLockImg();
    if (!HasRecord()) {
        ShowLockImg();
        return 7;
    }
    const bool floor = static_cast<MachineType>(data->machineType) == MachineType::Floor;
    if (!info->isComplete) {
        if (info->progressRate >= 1) return 0;
        if (info->progressRate > 0) return 1;
        return floor ? 2 : 3;
    }
    // Tested before the technology level, so a building at its best level gets 8 and no lock.
    if (info->level == data->bestLevel) return 8;
    // The level must be below the technology level: at technology level 2 a level 1 building gives
    // 4, while a level 2 one is locked and gives 6.
    if (info->level < BuildGlobal::technologyLevel) return floor ? 2 : 4;
    ShowLockImg();
    return 6;
}

// Clears the host, so the closing step of a panel shown this way hides the panel itself.
void BuildGrid::Show() {
    SoundManager::Instance()->Play("ShowWindow");
    dlg = nullptr;
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform(), Action([] {})));
}

// The callback belongs to the animated path; an immediate hide switches the object off and returns
// without calling it.
void BuildGrid::Hide(bool isImmediately, Action callBack) {
    if (isImmediately) {
        gameObject()->SetActive(false);
        return;
    }
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(transform(), Action([callBack] {
        if (callBack) callBack();
    })));
}

// OnImmediatelyBtClick reads its price back from this text, so it has to stay a plain number
// without unit or separators.
void BuildGrid::UpdateImmediatelyBtText(int32_t diamondNum) {
    if (engine::Text* t = diamondText.get()) t->SetText(std::to_string(diamondNum));
}

// Returns true when a host dialog is set, after asking it to close, and false when there is none.
bool BuildGrid::CheckDlgIsNull() {
    BaseLayer* host = dlg.get();
    if (!host) return false;
    if (auto* h = dynamic_cast<BuildGridHost*>(host)) h->OnCloseBtn();
    return true;
}

// List cells stay as they are. In a standalone panel the host closes if there is one, otherwise
// the panel hides with its animation.
void BuildGrid::CloseStep() {
    if (isInMainLayer && !CheckDlgIsNull()) Hide(false, nullptr);
}

void BuildGrid::OnInfoBtClick() {
    GameMgr::Instance()->DoBuildStatistics(*data, *info, StatisticsEnum::BuildGridInfoBt);
    ReportUserAction(isInMainLayer ? "点击查看详情" : "点击选择“建造列表目录”建筑查看详情");
    SoundManager::Instance()->Play("Button");
    BuildInfoDlgParam param;
    param.data = data;
    param.isOnlyCurLevel = false;
    UIManager::Instance()->ShowLayer<BuildInfoDlg>(param);
    CloseStep();
}

// Reports the press first, so refused presses are counted too; LevelUpIng is counted only once the
// checks have passed.
void BuildGrid::OnBuildBtClick() {
    GameMgr* mgr = GameMgr::Instance();
    mgr->DoBuildStatistics(*data, *info, StatisticsEnum::BuildGridBuildBt);
    ReportUserAction(isInMainLayer ? "点击建造"
           : info->level == -1 ? "点击选择“建造列表目录”建筑建造"
                               : "点击选择“建造列表目录”建筑升级");
    SoundManager::Instance()->Play("Button");
    const auto type = static_cast<MachineType>(data->machineType);
    if (type == MachineType::RestRoom && info->machineState == MachineState::Working) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("太空舱正在工作中，无法升级"));
        return;
    }
    // Only upgrades are refused during an assault: at level -1 the turret is not built yet and may
    // be started.
    if (type == MachineType::Turret && info->level >= 0 && EnemyManager::Instance()->isInAssaultEvent) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("正在战斗期间，无法升级"));
        return;
    }
    // Without a block of its own (a big farm) there is nothing to build here.
    BaseBuildUIContent* block = curContent.get();
    if (!block) return;
    // The technology check comes first and stops the second one, so the goods are looked at only
    // when the level is high enough.
    if (!block->CheckTechnologyLevel() || !block->CheckGoods()) return;
    mgr->DoBuildStatistics(*data, *info, StatisticsEnum::LevelUpIng);
    EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildStart, data);
    // Lifts the rate just above 0, for example from 0 to 0.001, so ShowBts takes the running
    // branch at once and finish now accepts a press.
    info->progressRate += 0.001f;
    ShowBts(info->progressRate);
    if (BaseBuilding* b = Building(); b && CameraManager::HasInstance())
        CameraManager::Instance()->SetTarget(b->transform(), false, nullptr, true);
}

void BuildGrid::OnCancelBtClick() {
    GameMgr::Instance()->DoBuildStatistics(*data, *info, StatisticsEnum::BuildGridCancelBuildBt);
    ReportUserAction(isInMainLayer ? "点击取消建造" : "点击“建造列表目录”取消建造");
    SoundManager::Instance()->Play("Button");
    // Goods are handed back only for a building that has a task, and by the current block, which
    // knows the price of the step.
    if (BaseBuilding* b = Building(); b && b->buildTask) {
        EventManager::Instance()->TriggerEvent(RoleEventKey::DeleteSpacemanTask, b->buildTask->id);
        EventManager::Instance()->TriggerEvent(BuildingEvent::EventCancelBuild, data);
        if (BaseBuildUIContent* block = curContent.get()) block->ReturnBuildGoods();
        b->OnCancelBuild();
    }
    // Runs with or without a task, so the record and the buttons return to the idle state either
    // way.
    info->progressRate = 0;
    info->isSendTask = false;
    ShowBts(0);
    CloseStep();
}

void BuildGrid::OnImmediatelyBtClick() {
    GameMgr* mgr = GameMgr::Instance();
    mgr->DoBuildStatistics(*data, *info, StatisticsEnum::BuildGridImmediatelyBt);
    ReportUserAction(isInMainLayer ? "点击立即完成" : "点击“建造列表目录”立即完成");
    SoundManager::Instance()->Play("Button");
    // Only a running job can be finished; otherwise the press takes nothing.
    if (!(info->progressRate > 0 && info->progressRate < 1)) return;
    // The price is the number UpdateImmediatelyBtText last wrote to the label.
    int32_t price = 0;
    if (engine::Text* t = diamondText.get()) {
        const std::string& s = t->text();
        std::from_chars(s.data(), s.data() + s.size(), price);
    }
    // A balance equal to the price is enough: 30 diamonds pay for a price of 30.
    if (AppData::Instance()->diamond < price) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("钻石不足"));
        return;
    }
    mgr->UpdateDiamond(-price);
    if (BaseBuilding* b = Building(); b && b->buildTask) {
        // The spaceman's task is dropped before the construction is set to 1, which is full
        // progress; UpdateGrid then redraws from the new state.
        EventManager::Instance()->TriggerEvent(RoleEventKey::DeleteSpacemanTask, b->buildTask->id);
        b->OnUpdateConstruct(1);
        UpdateGrid();
    }
    CloseStep();
}

// Counted before the assault check, so refused repairs are in the statistics as well.
void BuildGrid::OnRepairBtClick() {
    SoundManager::Instance()->Play("Button");
    GameMgr::Instance()->DoBattleStatistics(BattleStatisticsEnum::Battle8);
    if (EnemyManager::Instance()->isInAssaultEvent) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("战斗事件中无法维修！"));
        return;
    }
    if (BaseBuilding* b = Building()) {
        b->RepairTask();
        // For a building still damaged, ShowBts reads isSendTask again and so chooses between
        // repair and cancel repair.
        ShowBts(info->progressRate);
    }
}

void BuildGrid::OnCancelRepairBtClick() {
    SoundManager::Instance()->Play("Button");
    GameMgr::Instance()->DoBattleStatistics(BattleStatisticsEnum::Battle9);
    if (BaseBuilding* b = Building(); b && b->buildTask)
        EventManager::Instance()->TriggerEvent(RoleEventKey::DeleteSpacemanTask, b->buildTask->id);
    // With isSendTask cleared, ShowBts offers the repair button again as long as the building is
    // still damaged.
    info->progressRate = 0;
    info->isSendTask = false;
    ShowBts(0);
    CloseStep();
}

// Hides the panel directly instead of going through CloseStep, so a host dialog is not asked to
// close. The camera lets go of the target that a build press may have set.
void BuildGrid::OnCloseBtClick() {
    GameMgr::Instance()->DoBuildStatistics(*data, *info, StatisticsEnum::BuildGridCloseBt);
    SoundManager::Instance()->Play("CloseButton");
    EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildPanelClose, data);
    if (CameraManager::HasInstance()) CameraManager::Instance()->UnSetTarget();
    if (info->machineState == MachineState::Badly) GameMgr::Instance()->DoBattleStatistics(BattleStatisticsEnum::Battle10);
    Hide(false, nullptr);
}

}  // namespace game

/*
 * Runs the building info dialog from the moment it is asked for until its closing callback. OnShow
 * stores the argument and either shows at once or waits, and ShowNow then loads the building's row
 * and record, fills in title and icon, and hands both to a content part picked by machine type.
 * Contents are created on first use and kept in contentDictionary. The button handlers work on the
 * shared info record and call ShowBts to match the buttons to its progress. showSerial ties the
 * delayed coroutines to the showing that started them, and OnHide either runs the callback or
 * passes it to the world level dialog.
 */
#include "game/station/ui/BuildInfoDlg.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/StatisticsEnums.h"
#include "game/core/res/ResManager.h"
#include "game/hangar/TurretContents.h"
#include "game/operations/SDKControl.h"
#include "game/station/ui/UserAction.h"
#include "game/station/BuildData.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/station/buildings/WorldLevelUpDlg.h"
#include "game/station/roles/RoleEventKey.h"
#include "game/station/ui/BuildInfoContents.h"
#include "game/ui/CameraManager.h"
#include "game/ui/Extend.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildInfoDlg);

namespace {
// Gives a null Ref when the path or the component is missing, so a template lacking a part still
// loads; users of the fields test for null before touching them.
template <class T>
engine::Ref<T> InfoDlgChild(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}
void InfoDlgShow(engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}
// One binding routine serves the five buttons through a member function pointer. A button absent
// from the template is skipped.
void InfoDlgBind(BuildInfoDlg* dlg, engine::Button* button, void (BuildInfoDlg::*handler)()) {
    if (button) button->onClick().AddListener(dlg, [dlg, handler] { (dlg->*handler)(); });
}
// The live building behind a row, looked up by type and id. Null when there is no row or no
// BuildManager instance, so callers test the result.
BaseBuilding* ShownBuilding(const BuildingConfigData* data) {
    if (!data || !BuildManager::HasInstance()) return nullptr;
    return BuildManager::Instance()->GetBuilding(static_cast<BuildType>(data->type), data->id);
}

// Ties a machine type to its template path and to a function that adds the matching component. A
// plain function pointer lets the table hold a different class per row.
struct ContentKind {
    MachineType type;
    const char* path;
    BaseBuildInfoContent* (*add)(engine::GameObject*);
};
// T must derive from BaseBuildInfoContent, because the new component is returned as a pointer to
// that base.
template <class T>
BaseBuildInfoContent* AddAs(engine::GameObject* go) {
    return go->AddComponent<T>();
}
// The hangar's machines bring their own contents.
const ContentKind kContentKinds[] = {
    {MachineType::Technology, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Technology", &AddAs<TechnologyInfoContent>},
    {MachineType::RestRoom, "Prefabs/UI/Dlg/BuildInfoDlg/Content/RestRoom", &AddAs<RestRoomInfoContent>},
    {MachineType::Granary, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Granary", &AddAs<GranaryInfoContent>},
    {MachineType::MineField, "Prefabs/UI/Dlg/BuildInfoDlg/Content/MineField", &AddAs<MineFieldInfoContent>},
    {MachineType::Bunker, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Bunker", &AddAs<BunkerInfoContent>},
    {MachineType::Accumulator, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Accumulator", &AddAs<AccumulatorInfoContent>},
    {MachineType::Turret, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Turret", &AddAs<TurretInfoContent>},
    {MachineType::Crop, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Crop", &AddAs<CropInfoContent>},
    {MachineType::Graziery, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Graziery", &AddAs<GrazieryInfoContent>},
    {MachineType::Floor, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Floor", &AddAs<FloorInfoContent>},
};
// The station ship's and the research rooms' contents, by their registered class.
struct NamedContentKind {
    MachineType type;
    const char* path;
    // The class is created by this name through the component registry, so its header is not
    // needed here; AddContent then casts the result to the content base.
    const char* className;
};
const NamedContentKind kHangarContentKinds[] = {
    {MachineType::ShipPart, "Prefabs/UI/Dlg/BuildInfoDlg/Content/ShipPart", "ShipPartInfoContent"},
    {MachineType::Weapon, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Weapon", "WeaponInfoContent"},
    {MachineType::Shield, "Prefabs/UI/Dlg/BuildInfoDlg/Content/Shield", "ShieldInfoContent"},
};
}  // namespace

// Finds the child widgets, connects the buttons and starts with an empty content cache. The
// content transform found here is the parent under which AddContent places its instances.
void BuildInfoDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    titleText = InfoDlgChild<engine::Text>(root, "Bg/TitleText");
    closeBt = InfoDlgChild<engine::Button>(root, "Bg/CloseBt");
    icon = InfoDlgChild<engine::Image>(root, "Icon");
    buildBt = InfoDlgChild<engine::Button>(root, "BuildBt");
    buildBtText = InfoDlgChild<engine::Text>(root, "BuildBt/BtnText");
    cancelBt = InfoDlgChild<engine::Button>(root, "CancelBt");
    immediatelyBt = InfoDlgChild<engine::Button>(root, "ImmediatelyBt");
    knowBt = InfoDlgChild<engine::Button>(root, "KnowBt");
    diamondText = InfoDlgChild<engine::Text>(root, "ImmediatelyBt/DiamondImg/Text");
    content = engine::Ref<engine::Transform>(root->Find("Content"));
    // Records the world level as a baseline. OnHide compares against it to tell whether the level
    // has risen in the meantime.
    BuildGlobal::recodeLevel = WorldData::Instance()->worldLevel;
    InfoDlgBind(this, buildBt.get(), &BuildInfoDlg::OnBuildBtClick);
    InfoDlgBind(this, cancelBt.get(), &BuildInfoDlg::OnCancelBtClick);
    InfoDlgBind(this, immediatelyBt.get(), &BuildInfoDlg::OnImmediatelyBtClick);
    InfoDlgBind(this, closeBt.get(), &BuildInfoDlg::OnCloseBtClick);
    InfoDlgBind(this, knowBt.get(), &BuildInfoDlg::OnKnowBtClick);
    contentDictionary.clear();
}

// An argument of another type is ignored and leaves the previous showing's state as it was.
// Otherwise the argument is stored before any delay, since ShowAni and OnHide read showParam
// without waiting for ShowNow.
void BuildInfoDlg::OnShow(const std::any& obj) {
    const auto* p = std::any_cast<BuildInfoDlgParam>(&obj);
    if (!p) return;
    showParam = *p;
    param = obj;
    // The new number makes a coroutine still waiting from an earlier showing fail its comparison,
    // so that one ends without drawing.
    const uint32_t serial = ++showSerial;
    if (!p->isOnlyCurLevel) {
        ShowNow(*p);
        return;
    }
    engine::Ref<BuildInfoDlg> self(this);
    BuildInfoDlgParam arg = *p;
    // The lambda captures nothing and takes its values as parameters: a coroutine copies by-value
    // parameters into its own frame, while captures would vanish with the temporary lambda during
    // the wait.
    CoroutineManager::Instance()->ExecuteOnce([](engine::Ref<BuildInfoDlg> dlg, uint32_t serial, BuildInfoDlgParam arg) -> engine::Routine {
        co_yield engine::WaitForSeconds(kCurLevelDelay);
        // Another show or a hide came first: this one is stale.
        if (BuildInfoDlg* d = dlg.get(); d && d->showSerial == serial) d->ShowNow(arg);
    }(self, serial, std::move(arg)));
}

// The base OnShow is called here rather than in OnShow, so in the current-level view it too comes
// after the delay. SetData must precede UpdateDlg, which reads data, info and isMaxLevel.
void BuildInfoDlg::ShowNow(const BuildInfoDlgParam& p) {
    BaseLayer::OnShow(std::any(p));
    SetData(p.data);
    UpdateDlg(p.isOnlyCurLevel);
    if (p.isOnlyCurLevel && data && info) GameMgr::Instance()->DoBuildStatistics(*data, *info, StatisticsEnum::BuildInfoDlgShow);
    ReportUserAction("弹出“建筑详情界面”");
}

// Returns the delay plus one for the opening animation: 1 for the full view, 2 for the
// current-level view. It relies on OnShow having set showParam and showSerial for this showing.
float BuildInfoDlg::ShowAni() {
    if (!showParam) return 1;
    const float delay = showParam->isOnlyCurLevel ? kCurLevelDelay : 0;
    engine::Ref<BuildInfoDlg> self(this);
    CoroutineManager::Instance()->ExecuteOnce([](engine::Ref<BuildInfoDlg> dlg, uint32_t serial, float delay) -> engine::Routine {
        if (delay > 0) co_yield engine::WaitForSeconds(delay);
        BuildInfoDlg* d = dlg.get();
        // A hide or a newer show during the wait has changed showSerial, so neither the sound nor
        // the animation starts for a dialog that is gone.
        if (!d || d->showSerial != serial) co_return;
        SoundManager::Instance()->Play("ShowWindow");
        CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(d->transform()));
    }(self, showSerial, delay));
    return delay + 1;
}

float BuildInfoDlg::HideAni() {
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(transform()));
    return 1;
}

void BuildInfoDlg::OnHide() {
    BaseLayer::OnHide();
    // Invalidates the delayed show and the delayed opening animation that may still be waiting.
    ++showSerial;
    // The callback is copied into the step, so it no longer depends on showParam, which a later
    // showing may overwrite.
    Action callBack = showParam ? showParam->callBack : nullptr;
    auto step = [callBack] {
        if (callBack) callBack();
    };
    WorldData* world = WorldData::Instance();
    // With a baseline of 2 and a world level of 3, the baseline becomes 3 and the level-up dialog
    // receives the callback instead of it running here. Raising the baseline first keeps the next
    // hide from announcing the same level again.
    if (BuildGlobal::recodeLevel < world->worldLevel) {
        BuildGlobal::recodeLevel = world->worldLevel;
        UIManager::Instance()->ShowLayer<WorldLevelUpDlg>(WorldLevelUpDlg::WorldLevelUpArgs{step});
        return;
    }
    step();
}

// The number written here is also what OnImmediatelyBtClick reads back as the price, so the label
// must hold a bare integer.
void BuildInfoDlg::UpdateImmediatelyBtText(int32_t num) {
    if (engine::Text* t = diamondText.get()) t->SetText(std::to_string(num));
}

// Clears the four action buttons before ShowBts picks from them. The close button is left alone
// and stays usable in both views.
void BuildInfoDlg::HideBts() {
    InfoDlgShow(buildBt.get(), false);
    InfoDlgShow(cancelBt.get(), false);
    InfoDlgShow(immediatelyBt.get(), false);
    InfoDlgShow(knowBt.get(), false);
}

void BuildInfoDlg::SetData(const std::shared_ptr<BuildingConfigData>& buildingConfigData) {
    data = buildingConfigData;
    BaseBuilding* building = ShownBuilding(data.get());
    // This shares the building's own record, so progress changed by the button handlers is seen by
    // the building as well.
    info = building ? building->constructInfo : nullptr;
    // A row whose building is not bound (yet) reads its saved record.
    if (!info && data) info = BuildData::Instance()->GetConstructInfoByTypeAndId(static_cast<BuildType>(data->type), data->id);
    if (!info) {
        // No record either: an unbuilt one stands in so the dialog still reads.
        info = std::make_shared<ConstructInfo>();
        if (data) {
            info->type = static_cast<BuildType>(data->type);
            info->id = data->id;
        }
    }
    // Stored levels count from 0, with -1 for unbuilt, and bestLevel is compared on that same
    // scale without adding one.
    isMaxLevel = data && info->level == data->bestLevel;
}

void BuildInfoDlg::UpdateDlg(bool isOnlyCurLevel) {
    UpdateTitleText(false);
    UpdateIcon(false);
    UpdateContent(isOnlyCurLevel);
}

void BuildInfoDlg::UpdateTitleText(bool) {
    if (!data) return;
    // The shown level is one above the stored one, and unbuilt also reads as 1: -1 and 0 both give
    // LV.1, while 2 gives LV.3. At the top level the number is replaced by the word for full
    // level.
    const int32_t shown = info->level == -1 ? 1 : info->level + 1;
    const std::string level = isMaxLevel ? "LV.满级" : "LV." + std::to_string(shown);
    if (engine::Text* t = titleText.get()) t->SetText(data->chinaName + "  <size=20>" + level + "</size>");
}

void BuildInfoDlg::UpdateIcon(bool) {
    if (!data) return;
    std::string name = data->icon;
    const int32_t shown = info->level == -1 ? 1 : info->level + 1;
    // These building types have a separate sprite per shown level, so the number is appended:
    // stored level 1 adds "2" to the icon name. Other types use the name unchanged.
    switch (static_cast<BuildType>(data->type)) {
        case BuildType::BuildCrop:
            engine::Log::Info("是农作物类型");
            [[fallthrough]];
        case BuildType::BuildShip:
        case BuildType::BuildEnergy:
            name += std::to_string(shown);
            break;
        default:
            break;
    }
    // The callback holds a Ref to the image rather than the dialog, and checks it again on arrival
    // because the image may be gone by the time the sprite is loaded.
    engine::Ref<engine::Image> target = icon;
    ResManager::Instance()->GetAssetByName<engine::SpriteAsset>(name, [target](std::shared_ptr<engine::SpriteAsset> sprite) {
        if (engine::Image* img = target.get(); img && sprite) img->SetSprite(sprite->path);
    });
}

// Searches both tables, loads the template and instantiates it under the content transform. A
// failed load is not cached, so the next UpdateContent for that type tries again.
BaseBuildInfoContent* BuildInfoDlg::AddContent(MachineType buildEnum) {
    const ContentKind* kind = nullptr;
    for (const ContentKind& k : kContentKinds)
        if (k.type == buildEnum) kind = &k;
    const NamedContentKind* named = nullptr;
    for (const NamedContentKind& k : kHangarContentKinds)
        if (k.type == buildEnum) named = &k;
    if (!kind && !named) return nullptr;
    const char* path = kind ? kind->path : named->path;
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("BuildInfoDlg: the content template \"") + path + "\" cannot be loaded");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*asset->prefab, content.get());
    if (!go) return nullptr;
    BaseBuildInfoContent* made =
        kind ? kind->add(go) : dynamic_cast<BaseBuildInfoContent*>(go->AddComponent(named->className));
    if (!made) {
        engine::Log::Error(std::string("BuildInfoDlg: no content class ") + named->className);
        engine::Object::Destroy(go);
        return nullptr;
    }
    // Init comes before the entry is stored, so UpdateContent finds contents in the dictionary
    // that are already set up.
    made->Init(this);
    contentDictionary[buildEnum] = engine::Ref<BaseBuildInfoContent>(made);
    return made;
}

void BuildInfoDlg::UpdateContent(bool isOnlyCurLevel) {
    if (!data || !info) return;
    const auto type = static_cast<MachineType>(data->machineType);
    if (!contentDictionary.count(type)) AddContent(type);
    // A building without a content (the big farm) shows none, never the last one's.
    curContent = engine::Ref<BaseBuildInfoContent>();
    for (auto& [kind, c] : contentDictionary) {
        BaseBuildInfoContent* shown = c.get();
        if (!shown) continue;
        // Contents of other machine types stay instantiated but hidden, ready for reuse when such
        // a building is shown again.
        if (kind != type) {
            shown->gameObject()->SetActive(false);
            continue;
        }
        shown->gameObject()->SetActive(true);
        // The content must receive the current row and record before it redraws, since a cached
        // one still holds those of the building shown before.
        shown->SetDataAndInfo(data, info);
        shown->UpdateContent(isOnlyCurLevel);
        curContent = c;
    }
    // Comes after the loop because ShowBts looks at curContent to decide whether building is
    // possible.
    ShowBts(isOnlyCurLevel, info->progressRate);
}

// Picks buttons from the view and the progress rate. The current-level view gets just the
// acknowledge button; otherwise 0 offers build, 0.4 offers cancel and finish-now, and 1 or more
// offers none of them.
void BuildInfoDlg::ShowBts(bool isOnlyCurLevel, float rate) {
    HideBts();
    if (isOnlyCurLevel) {
        InfoDlgShow(knowBt.get(), true);
        return;
    }
    // Nothing to build without a content to check and refund the step.
    if (isMaxLevel || !curContent) return;
    if (rate <= 0) InfoDlgShow(buildBt.get(), true);
    else if (rate < 1) {
        InfoDlgShow(cancelBt.get(), true);
        InfoDlgShow(immediatelyBt.get(), true);
    }
    if (engine::Text* t = buildBtText.get()) t->SetText(info->level == -1 ? "建造" : "升级");
}

void BuildInfoDlg::OnBuildBtClick() {
    if (!data || !info) return;
    GameMgr::Instance()->DoBuildStatistics(*data, *info, StatisticsEnum::BuildInfoDlgBuildBt);
    ReportUserAction(std::string("点击“建筑详情界面”") + (info->level == -1 ? "建造" : "升级"));
    SoundManager::Instance()->Play("Button");
    // A rest room at work is refused before costs are checked, so the player sees this notice
    // rather than a shortage tip.
    if (static_cast<MachineType>(data->machineType) == MachineType::RestRoom && info->machineState == MachineState::Working) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("太空舱正在工作中，无法升级"));
        return;
    }
    BaseBuildInfoContent* c = curContent.get();
    if (!c) return;
    // Goods are tested first, and a failure there skips the technology test, so one click does not
    // raise both complaints.
    if (!c->CheckGoods() || !c->CheckTechnologyLevel()) return;
    EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildStart, data);
    // Lifts the rate just above zero, for example from 0 to 0.001. ShowBts then swaps build for
    // cancel and finish-now, and OnImmediatelyBtClick accepts the job as running.
    info->progressRate += 0.001f;
    ShowBts(false, info->progressRate);
    if (BaseBuilding* building = ShownBuilding(data.get()); building && CameraManager::HasInstance())
        CameraManager::Instance()->SetTarget(building->transform(), false, true);
}

void BuildInfoDlg::OnCancelBtClick() {
    if (!data || !info) return;
    GameMgr::Instance()->DoBuildStatistics(*data, *info, StatisticsEnum::BuildInfoDlgCancelBt);
    ReportUserAction("点击“建筑详情界面”取消建造");
    SoundManager::Instance()->Play("Button");
    // Goods are refunded just when the building holds a build task; without one, the handler
    // merely resets the record and the buttons.
    if (BaseBuilding* building = ShownBuilding(data.get()); building && building->buildTask) {
        EventManager* events = EventManager::Instance();
        // The task id is read and sent out before OnCancelBuild is called, while the building
        // still holds the task.
        events->TriggerEvent(RoleEventKey::DeleteSpacemanTask, building->buildTask->id);
        events->TriggerEvent(BuildingEvent::EventCancelBuild, data);
        if (BaseBuildInfoContent* c = curContent.get()) c->ReturnBuildGoods();
        building->OnCancelBuild();
    }
    // The reset also happens when no task was found, so the record returns to zero progress and
    // the build button comes back.
    info->progressRate = 0;
    info->isSendTask = false;
    ShowBts(false, 0);
}

void BuildInfoDlg::OnImmediatelyBtClick() {
    if (!data || !info) return;
    GameMgr::Instance()->DoBuildStatistics(*data, *info, StatisticsEnum::BuildInfoDlgImmediatelyBt);
    ReportUserAction("点击“建筑详情界面”立即完成");
    SoundManager::Instance()->Play("CloseButton");
    // Only a running job can be finished; otherwise nothing is paid.
    if (!(info->progressRate > 0 && info->progressRate < 1)) return;
    int32_t price = 0;
    if (engine::Text* t = diamondText.get()) {
        try {
            price = std::stoi(t->text());
        } catch (const std::exception&) {
            price = 0;
        }
    }
    // Having exactly the price is enough: 20 diamonds pay for a price of 20, while 19 bring up the
    // notice.
    if (AppData::Instance()->diamond < price) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("钻石不足"));
        return;
    }
    GameMgr::Instance()->UpdateDiamond(-price);
    if (BaseBuilding* building = ShownBuilding(data.get()); building && building->buildTask) {
        EventManager::Instance()->TriggerEvent(RoleEventKey::DeleteSpacemanTask, building->buildTask->id);
        // Passes 1, the rate at which ShowBts no longer treats a job as running. The spaceman's
        // task is withdrawn first, while its id can still be read from the building.
        building->OnUpdateConstruct(1);
        UIManager::Instance()->HideLayer<BuildInfoDlg>();
    }
}

void BuildInfoDlg::OnCloseBtClick() {
    // The two views are counted under separate statistics. If the dialog is closed before data and
    // info are set, the count is skipped but the layer is still hidden.
    if (showParam && data && info)
        GameMgr::Instance()->DoBuildStatistics(*data, *info,
                                               showParam->isOnlyCurLevel ? StatisticsEnum::BuildInfoDlgCloseBtOnLevelUp
                                                                         : StatisticsEnum::BuildInfoDlgCloseBt);
    ReportUserAction("点击关闭按钮关闭“建筑详情界面”界面");
    SoundManager::Instance()->Play("CloseButton");
    UIManager::Instance()->HideLayer<BuildInfoDlg>();
}

// Reached from the button that ShowBts offers in the current-level view alone. It changes nothing
// in the record and just closes the dialog.
void BuildInfoDlg::OnKnowBtClick() {
    if (data && info) GameMgr::Instance()->DoBuildStatistics(*data, *info, StatisticsEnum::BuildInfoDlgKnowBt);
    SoundManager::Instance()->Play("CloseButton");
    UIManager::Instance()->HideLayer<BuildInfoDlg>();
}

}  // namespace game

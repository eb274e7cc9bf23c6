/*
 * Runs the build dialog: a list of grids, one per architecture type, beside a panel for the chosen
 * type. The first OnShow creates the grids and later ones refresh them; both then sort them and
 * choose a type. A choice, from OnShow or from a grid's toggle, goes through CutArchitecture,
 * which stores the type and the place to build before it refreshes the figures and the button. A
 * press on the button announces the build by an event and closes the dialog, unless another build
 * is still running. InitProperty must run before OnShow, since it finds the list node and the
 * controls.
 */
#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/ArchitectureBuildLayer.h"

#include <algorithm>
#include <optional>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureFigures.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/guide/BuildProductionGuide.h"
#include "game/guide/GuideManager.h"
#include "game/guide/MaterialCollectionStep.h"
#include "game/ui/CameraManager.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ArchitectureBuildLayer);
ENGINE_REGISTER_CLASS(ArchitectureBuildDlgGrid);

namespace {

// A null root, a missing node or a missing component ends in an empty Ref instead of a crash, so
// callers test get() before they use a part.
template <class T>
engine::Ref<T> BuildPart(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

engine::Ref<engine::GameObject> BuildNode(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}

// Uses the level 1 picture, whatever level the places of this type have reached.
std::string TypeIcon(ArchitectureType type) { return LevelPicturePath(type, 1); }

std::string FirstRowName(ArchitectureType type) {
    auto row = ArchitectureManager::Instance()->GetArchitectureConfigData(type);
    return row ? row->name : std::string();
}



}  // namespace

// ---- grid ----

void ArchitectureBuildDlgGrid::Init(ArchitectureType type, ArchitectureBuildLayer* owner) {
    // The type and the dialog are stored first because RefreshUI and the toggle's listener below
    // read them.
    architectureType = type;
    layer = engine::Ref<ArchitectureBuildLayer>(owner);
    engine::Transform* root = transform();
    toggle = engine::Ref<engine::Toggle>(gameObject()->GetComponent<engine::Toggle>());
    selectImage = BuildNode(root, "SelectImage");
    blackMask = BuildNode(root, "BlackMask");
    unLockLevelText = BuildPart<engine::Text>(root, "BlackMask/UnLockLevelText");
    iconImage = BuildPart<engine::Image>(root, "IconImage");
    countText = BuildPart<engine::Text>(root, "CountText");
    nameText = BuildPart<engine::Text>(root, "NameText");
    if (engine::Toggle* t = toggle.get()) {
        // The ToggleGroup is looked up on the parent, so the grid must already hang under the list
        // node when Init runs, as it does in OnShow.
        if (engine::Transform* parent = root->parent())
            t->SetGroup(parent->gameObject()->GetComponent<engine::ToggleGroup>());
        t->onValueChanged().AddListener(this, [this](bool isOn) { OnValueChanged(isOn); });
    }
    // Comes last, as it writes into the parts found above.
    RefreshUI();
}

void ArchitectureBuildDlgGrid::RefreshUI() {
    const auto list = ArchitectureManager::Instance()->GetAllArchitectureData(static_cast<int32_t>(architectureType));
    int32_t built = 0;
    // A place counts as built once its level is above 0, or while its first build is still
    // running. Four places with level 2, level 0 unfinished, level 0 complete and level -1 show
    // "2/4".
    for (BaseArchitecture* a : list)
        if (a->architectureInfo->level > 0 || !a->architectureInfo->isComplete) ++built;
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(built) + "/" + std::to_string(list.size()));
    if (engine::Image* img = iconImage.get()) img->SetSprite(TypeIcon(architectureType));
    if (engine::Text* t = nameText.get()) t->SetText(FirstRowName(architectureType));
    CheckUnlockText(list);
}

// Looks for a free place, meaning level 0 with no build running, and sets the mask, the count
// text, the toggle and sortType to match. Returns true if there is one; OnValueChanged uses that
// answer to decide whether the choice may go on.
bool ArchitectureBuildDlgGrid::CheckUnlockText(const std::vector<BaseArchitecture*>& architectures) {
    for (BaseArchitecture* a : architectures)
        if (a->architectureInfo->level == 0 && a->architectureInfo->isComplete) {
            if (engine::GameObject* mask = blackMask.get()) mask->SetActive(false);
            if (engine::Text* t = countText.get()) t->gameObject()->SetActive(true);
            // A kind that has a free place again (a technology level, a
            // finished build) can be chosen again; the chosen one stays fixed.
            if (engine::Toggle* t = toggle.get()) t->SetInteractable(!t->isOn());
            sortType = 0;
            return true;
        }
    if (engine::GameObject* mask = blackMask.get()) mask->SetActive(true);
    // The veil's line takes the count's row.
    if (engine::Text* t = countText.get()) t->gameObject()->SetActive(false);
    if (engine::Toggle* t = toggle.get()) t->SetInteractable(false);
    // No place is free at this point. Level -1 marks a locked place, and the first one in list
    // order supplies the technology level shown in the text.
    const BaseArchitecture* locked = nullptr;
    for (BaseArchitecture* a : architectures)
        if (a->architectureInfo->level == -1) {
            locked = a;
            break;
        }
    std::string text = "已建完";
    sortType = 2;
    // A locked place takes precedence over "all built": levels 1 and -1 give sortType 1, and with
    // technologyUnlock 3 the text names level 3. Only without a locked place does sortType stay 2.
    if (locked) {
        sortType = 1;
        text = "科技等级" + std::to_string(locked->architectureData ? locked->architectureData->technologyUnlock : 0) + "级解锁";
    }
    if (engine::Text* t = unLockLevelText.get()) t->SetText(text);
    return false;
}

void ArchitectureBuildDlgGrid::OnValueChanged(bool isOn) {
    if (!CheckUnlockText(ArchitectureManager::Instance()->GetAllArchitectureData(static_cast<int32_t>(architectureType))))
        return;
    if (engine::GameObject* select = selectImage.get()) select->SetActive(isOn);
    if (engine::Toggle* t = toggle.get()) t->SetInteractable(!isOn);
    // Only the grid being switched on changes the panel; the one being switched off must not
    // overwrite the new choice with its own type.
    if (isOn)
        if (ArchitectureBuildLayer* owner = layer.get()) owner->CutArchitecture(architectureType);
}

// ---- dialog ----

void ArchitectureBuildLayer::InitProperty() {
    ClosableDlg::InitProperty();
    engine::Transform* root = transform();
    iconBg = BuildNode(root, "IconBg");
    iconImg = BuildPart<engine::Image>(root, "IconBg/Icon");
    productText = BuildPart<engine::Text>(root, "IconBg/ProductText");
    storageText = BuildPart<engine::Text>(root, "IconBg/StorageText");
    titleText = BuildPart<engine::Text>(root, "IconBg/TitleText");
    decText = BuildPart<engine::Text>(root, "IconBg/DecText");
    engine::Transform* list = root->Find("Scroll View/Viewport/Content");
    content = engine::Ref<engine::Transform>(list);
    bottom = BuildNode(root, "Bottom");
    sparText = BuildPart<engine::Text>(root, "Bottom/Spar/Text");
    levelUpBtn = BuildPart<engine::Button>(root, "Bottom/LevelUpBt");
    // Bound to the dialog as owner, so the listener is dropped once the dialog is destroyed and
    // never runs on a dead this.
    if (engine::Button* b = levelUpBtn.get()) b->onClick().AddListener(this, [this] { OnLevelUpBtn(); });
    // Lets other code have the button judged again while the dialog exists. OnDestroy removes it
    // with the same name, object and method, so the three must stay alike in both places.
    EventManager::Instance()->AddEvent("EventUpdateLevelUpBtn", this, &ArchitectureBuildLayer::RefreshButton);
}

void ArchitectureBuildLayer::OnDestroy() {
    // The manager may already be gone when the dialog is destroyed, so its existence is checked
    // before it is used.
    if (EventManager::HasInstance())
        EventManager::Instance()->DelEvent("EventUpdateLevelUpBtn", this, &ArchitectureBuildLayer::RefreshButton);
    ClosableDlg::OnDestroy();
}

// obj may hold a type to preselect, as an int32_t or as an ArchitectureType; with anything else,
// the first grid after sorting is chosen unless a guide step names one.
void ArchitectureBuildLayer::OnShow(const std::any& obj) {
    ClosableDlg::OnShow(obj);
    engine::Transform* list = content.get();
    // The grids are created only while the vector is empty, so they survive from one show to the
    // next and later shows only refresh them.
    if (grids.empty() && list) {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(ArchitectureBuildDlgGrid::TemplatePath);
        // The loop runs through ExhibitionHallCounter inclusive, so a type added after it gets no
        // grid until this bound moves. A missing prefab ends the loop at once and leaves grids
        // empty.
        for (int32_t t = 0; t <= static_cast<int32_t>(ArchitectureType::ExhibitionHallCounter) && asset && asset->prefab; ++t) {
            engine::GameObject* go = engine::Instantiate(*asset->prefab, list);
            // Named after its type, so that a script can find it.
            go->SetName(ArchitectureTypeName(static_cast<ArchitectureType>(t)));
            auto* grid = go->AddComponent<ArchitectureBuildDlgGrid>();
            grid->Init(static_cast<ArchitectureType>(t), this);
            grids.emplace_back(grid);
        }
    } else {
        for (auto& g : grids)
            if (ArchitectureBuildDlgGrid* grid = g.get()) grid->RefreshUI();
    }
    // Buildable types come first, then locked ones, then finished ones; grids that no longer exist
    // count as 3 and go last. Equal keys keep their order: A, B, C, D with sortType 2, 0, 1, 0
    // become B, D, C, A.
    std::stable_sort(grids.begin(), grids.end(), [](const auto& a, const auto& b) {
        return (a.get() ? a.get()->sortType : 3) < (b.get() ? b.get()->sortType : 3);
    });
    // Sorting the vector does not move the nodes, so each grid's sibling index is set to its place
    // in the vector.
    for (size_t i = 0; i < grids.size(); ++i)
        if (ArchitectureBuildDlgGrid* grid = grids[i].get()) grid->transform()->SetSiblingIndex(static_cast<int32_t>(i));
    // On the first show nothing is chosen yet, so this disables the button, and it stays so if the
    // return for empty grids below is taken.
    RefreshButton();

    std::optional<ArchitectureType> type;
    // The pointer form of any_cast gives null on a mismatch instead of throwing. It needs the
    // exact type, so a number and an enum value are tested separately.
    if (const auto* t = std::any_cast<int32_t>(&obj)) type = static_cast<ArchitectureType>(*t);
    else if (const auto* at = std::any_cast<ArchitectureType>(&obj)) type = *at;
    // A guide step that starts here replaces the type the caller asked for. Steel is tested after
    // the counter and so wins over it; production units are tried only if the steel step did not
    // start.
    if (GuideStepStart(GuideMainStep::BuildCounter, 1, false)) type = ArchitectureType::Counter;
    if (GuideStepStart(GuideMainStep::BuildSteel, 4, true)) type = ArchitectureType::RolledSteelProduct;
    else if (GuideStepStart(GuideMainStep::BuildProductionUnits, 4, false)) type = ArchitectureType::ProductionUnits;
    if (grids.empty()) return;
    // After the sort the front grid has the lowest sortType, so a buildable type is preselected if
    // there is one.
    if (!type) type = grids.front().get()->architectureType;
    // Called directly as well as through the toggle, because OnValueChanged returns early for a
    // type without a free place and would leave the panel unfilled.
    CutArchitecture(*type);
    for (auto& g : grids)
        if (ArchitectureBuildDlgGrid* grid = g.get(); grid && grid->architectureType == *type) {
            if (engine::Toggle* t = grid->toggle.get()) t->SetIsOn(true);
            return;
        }
}

// Both fields are set before the refreshes at the end: RefreshFigures reads architectureType and
// RefreshButton reads architecture.
void ArchitectureBuildLayer::CutArchitecture(ArchitectureType type) {
    architectureType = type;
    BaseArchitecture* target = ArchitectureManager::Instance()->GetBuildArchitectureData(static_cast<int32_t>(type));
    architecture = engine::Ref<BaseArchitecture>(target);
    if (engine::Image* img = iconImg.get()) img->SetSprite(TypeIcon(type));
    if (engine::Text* t = titleText.get()) t->SetText(FirstRowName(type));
    if (target) {
        // A first build at level 0 costs its own row's goods; otherwise GetExpendRes gives the
        // cost. RefreshButton picks by the same rule, so change both together or the price shown
        // and the price tested will differ.
        const auto cost = target->architectureInfo->level == 0 && target->architectureData ? target->architectureData->expendGoods
                                                                                          : target->GetExpendRes();
        // Shows only the first entry: counts 500 and 20 read "500", though RefreshButton passes
        // the whole list to its test. An empty list reads "0".
        if (engine::Text* t = sparText.get()) t->SetText(cost.empty() ? std::string("0") : std::to_string(cost[0].count));
    }
    RefreshFigures();
    RefreshButton();
}

// Takes its figures from a separate lookup rather than from the place to build, so a type with
// nothing left to build can still show them.
void ArchitectureBuildLayer::RefreshFigures() {
    BaseArchitecture* first = ArchitectureManager::Instance()->GetRandomArchitectureData(static_cast<int32_t>(architectureType));
    // A type without architectures keeps its row on the list; its figures are hidden.
    const BuildFigures f = first ? BuildFiguresOf(architectureType, first) : BuildFigures{};
    if (f.setDescription)
        if (engine::Text* t = decText.get()) t->SetText("建筑说明：" + f.description);
    // Both lines have the same child nodes, so one loop fills them. The pairs point into f, which
    // must outlive the loop.
    const std::pair<engine::Text*, const FigureLine*> lines[] = {{productText.get(), &f.product}, {storageText.get(), &f.storage}};
    for (const auto& [text, line] : lines) {
        if (!text) continue;
        text->gameObject()->SetActive(line->shown);
        if (!line->shown) continue;
        text->SetText(line->label);
        if (engine::Transform* cur = text->transform()->Find("CurText"))
            if (auto* value = cur->gameObject()->GetComponent<engine::Text>()) value->SetText(line->value);
        if (engine::Transform* icon = text->transform()->Find("MetalImage")) {
            // A negative icon means the line has none: the node is hidden, and the number is not
            // cast to a ResEnum.
            icon->gameObject()->SetActive(line->icon >= 0);
            if (auto* img = icon->gameObject()->GetComponent<engine::Image>(); img && line->icon >= 0)
                img->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(line->icon)));
        }
    }
}

// Without a data row, district 0 is looked up; a district that is not in the list counts as
// closed. A status of 1 gives false, 2 or more gives true.
bool ArchitectureBuildLayer::IsDistrictOpen(const BaseArchitecture* architecture) {
    if (!architecture) return false;
    const int32_t district = architecture->architectureData ? architecture->architectureData->unlockDistrict : 0;
    bool open = false;
    for (const auto& info : UnlockDistrictData::Instance()->UnlockDistrictInfos)
        if (info.id == district) open = info.status >= 2;
    return open;
}

// The first test that fails decides the state: no target, then a closed district, then the cost. A
// closed district is therefore named even if the player could pay.
void ArchitectureBuildLayer::RefreshButton() {
    engine::Button* button = levelUpBtn.get();
    if (!button) return;
    engine::Text* caption = BuildPart<engine::Text>(button->transform(), "Text").get();
    BaseArchitecture* target = architecture.get();
    if (!target || !target->architectureInfo) {
        button->SetInteractable(false);
        return;
    }
    if (!IsDistrictOpen(target)) {
        button->SetInteractable(false);
        if (caption) caption->SetText("区域未解锁");
        return;
    }
    const auto cost = target->architectureInfo->level == 0 && target->architectureData ? target->architectureData->expendGoods
                                                                                      : target->GetExpendRes();
    const bool enough = UserCtrl::Instance()->IsResAllEnough(cost, false, false);
    button->SetInteractable(enough);
    if (caption) caption->SetText(enough ? "建造" : "金币不足");
}

// District and cost are not tested here; RefreshButton settles both beforehand through the
// button's interactable state.
void ArchitectureBuildLayer::OnLevelUpBtn() {
    // Read once, before the guide calls, so that the guide handling and the refusal below act on
    // the same answer.
    const bool busy = ArchitectureData::Instance()->IsBuilding();
    GuideStepOver(GuideMainStep::BuildCounter, 1, false);
    if (!GuideStepOver(GuideMainStep::BuildSteel, 4, true)) {
        // A refused guided build must not leave the player behind the mask.
        if (busy && GuideManager::Instance()->CheckTriggerOver(GuideMainStep::BuildProductionUnits, 4, false))
            BuildProductionGuide::StepAsideUntilBuildsEnd();
        else
            GuideStepOver(GuideMainStep::BuildProductionUnits, 4, false);
    }
    if (busy) {
        // Steps 2 and 10 are the ones compared with a guided build type; the guide steps aside
        // only if the chosen type is that step's and its trigger check passes.
        for (int32_t step : {2, 10})
            if (architectureType == MaterialCollectionStep::GuidedBuildType(step) &&
                GuideManager::Instance()->CheckTriggerOver(GuideMainStep::MaterialCollection, step, false))
                MaterialCollectionStep::StepAsideUntilBuildsEnd(step);
        SoundManager::Instance()->Play("Button");
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("有建筑正在建造中"));
        return;
    }
    BaseArchitecture* target = architecture.get();
    if (!target) return;
    // Nothing in this method spends goods or changes the place; that is left to whoever listens to
    // this event.
    EventManager::Instance()->TriggerEvent("EventBuildStart", target->architectureData);
    if (CameraManager::HasInstance())
        CameraManager::Instance()->SetTarget(
            target->transform(), false,
            [] {
                // Captures nothing, so it does not depend on the dialog, which is closed right
                // after. Production units are tried only if the steel step did not start.
                if (!GuideStepStart(GuideMainStep::BuildSteel, 5, true)) GuideStepStart(GuideMainStep::BuildProductionUnits, 5, false);
            },
            true);
    OnCloseBtClick();
    // Only the guided build ends its sub-step: the player may build another
    // kind while the guide waits aside for coins.
    for (int32_t step : {2, 10})
        if (architectureType == MaterialCollectionStep::GuidedBuildType(step))
            GuideStepOver(GuideMainStep::MaterialCollection, step, false);
}

}  // namespace game

/*
 * Runs the building list, its tabs and the completion dialog. The list dialog attaches one view
 * per area and asks each to refresh whenever it is shown; a view creates its grids once, after its
 * prefab has loaded, then rebinds and sorts them on every refresh. Each tab switches the view of
 * its own area on and off as its toggle changes. The completion dialog gets the finished
 * building's config row as its show argument and looks up the level itself.
 */
#include "game/station/ui/BuildDlg.h"

#include "engine/assets/Asset.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"
#include "game/core/res/ResManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/ui/BuildGrid.h"
#include "game/ui/DlgBg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildDlgView);
ENGINE_REGISTER_CLASS(BuildDlg);
ENGINE_REGISTER_CLASS(ChooseToggle);
ENGINE_REGISTER_CLASS(BuildCompleteDlg);

namespace {
void ReportAction(const std::string& text) { SDKControl::Instance()->DoStatisticsEvent("user_action", text); }

template <class T>
engine::Ref<T> Under(engine::Transform* root, const char* path) {
    // A null root is accepted, so callers may pass on a failed lookup and get an empty reference.
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

void BindClick(engine::Transform* root, const char* path, engine::Behaviour* owner, std::function<void()> fn) {
    auto button = Under<engine::Button>(root, path);
    if (engine::Button* b = button.get()) b->onClick().AddListener(owner, std::move(fn));
}
}  // namespace

// Views

void BuildDlgView::Init(SpaceEnum space) {
    spaceEnum = space;
    content = engine::Ref<engine::Transform>(transform()->Find("Viewport/Content"));
    SetGridTemplate();
}

void BuildDlgView::SetGridTemplate() {
    // The load may finish after the view is gone, so the callback holds a reference and tests it
    // rather than using this.
    engine::Ref<BuildDlgView> self(this);
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(GridPath, [self](std::shared_ptr<engine::PrefabAsset> p) {
        if (!self) return;
        self->gridTemplate = std::move(p);
        // A refresh asked for before the prefab arrived was put off; it is made up for here.
        if (self->isWaitingTemplate) self->UpdateGrids();
    });
}

void BuildDlgView::CreatAllGrids() {
    if (!BuildManager::HasInstance()) return;
    engine::Transform* parent = content.get() ? content.get() : transform();
    for (BaseBuilding* b : BuildManager::Instance()->GetAllBaseBuild()) {
        const auto& row = b->GetBuildingInfo();
        // A building without a config row, or one of another area, gets no grid in this view.
        if (!row || row->energyType != static_cast<int32_t>(spaceEnum)) continue;
        engine::GameObject* go = engine::Instantiate(*gridTemplate->prefab, parent);
        auto* grid = go->GetComponent<BuildGrid>();
        if (!grid) grid = go->AddComponent<BuildGrid>();
        grid->Init(false);
        // The row and its grid are added together, so both lists have the same length and the
        // refresh can pair them by index.
        dataList.push_back(row);
        gridList.emplace_back(grid);
    }
}

void BuildDlgView::UpdateGrids() {
    if (!isCreatGrid) {
        // Creation needs the prefab. Until it is there, only the wish to refresh is noted, and the
        // load callback calls this method again.
        isWaitingTemplate = !gridTemplate || !gridTemplate->prefab;
        if (isWaitingTemplate) return;
        CreatAllGrids();
        isCreatGrid = true;
    }
    // Rows are bound again on every refresh, because the sort below reorders gridList but not
    // dataList. A grid may therefore show a different building than before.
    for (size_t i = 0; i < gridList.size() && i < dataList.size(); ++i) {
        if (BuildGrid* g = gridList[i].get()) {
            g->SetData(dataList[i]);
            g->UpdateGrid();
        }
    }
    // Exchange sort: neighbours swap only on a strictly smaller key, so equal
    // keys keep the order the buildings were found in.
    std::vector<int32_t> keys;
    keys.reserve(gridList.size());
    // Keys are read once, after the grids have their new data, and are swapped along with the
    // grids. An empty reference counts as 0.
    for (auto& g : gridList) keys.push_back(g ? g->GetOrder() : 0);
    // Keys 3, 1, 2 become 1, 2, 3 in the first pass. Writing pass + 1 on the left keeps an empty
    // list from wrapping the unsigned size below zero.
    for (size_t pass = 0; pass + 1 < gridList.size(); ++pass)
        for (size_t j = 0; j + 1 < gridList.size() - pass; ++j)
            if (keys[j + 1] < keys[j]) {
                std::swap(keys[j], keys[j + 1]);
                std::swap(gridList[j], gridList[j + 1]);
            }
    // The sort only changed the vector; the sibling index carries the order over to the objects
    // under the content node.
    for (size_t i = 0; i < gridList.size(); ++i)
        if (BuildGrid* g = gridList[i].get()) g->transform()->SetSiblingIndex(static_cast<int32_t>(i));
}

// The list

void BuildDlg::InitProperty() {
    BaseLayer::InitProperty();
    // Pairs each member with its node and area. A node that isn't found leaves its member empty,
    // and UpdateGrids passes over it.
    const std::pair<engine::Ref<BuildDlgView>*, std::pair<const char*, SpaceEnum>> views[] = {
        {&metalView, {"Bg/MetalView", SpaceEnum::MetalSpace}},
        {&liveView, {"Bg/LiveView", SpaceEnum::LiveSpace}},
        {&shipView, {"Bg/ShipView", SpaceEnum::ShipSpace}},
        {&technologyView, {"Bg/TechnologyView", SpaceEnum::TechnologySpace}},
    };
    for (const auto& [field, where] : views) {
        engine::Transform* t = transform()->Find(where.first);
        if (!t) continue;
        auto* view = t->gameObject()->AddComponent<BuildDlgView>();
        view->Init(where.second);
        *field = engine::Ref<BuildDlgView>(view);
    }
    BindClick(transform(), "Bg/CloseBt", this, [this] { OnCloseBt(); });
    dlgBg = engine::Ref<DlgBg>(gameObject()->GetComponentInChildren<DlgBg>());
    if (DlgBg* b = dlgBg.get()) b->Init();
}

void BuildDlg::UpdateGrids() {
    for (auto* view : {&metalView, &liveView, &shipView, &technologyView})
        if (BuildDlgView* v = view->get()) v->UpdateGrids();
}

void BuildDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Refreshes on each showing, so the grids and their order follow what has changed since the
    // last one.
    UpdateGrids();
    ReportAction("弹出“建造列表目录”");
}

float BuildDlg::ShowAni() {
    if (DlgBg* b = dlgBg.get()) b->PlayEnterAni();
    return 2;
}

float BuildDlg::HideAni() {
    engine::Ref<BuildDlg> self(this);
    // The object stays active until the exit animation calls back, as switching it off at once
    // would cut the animation short. The reference covers a dialog destroyed in between.
    if (DlgBg* b = dlgBg.get()) b->PlayExitAni(Action([self] {
        if (self) self->gameObject()->SetActive(false);
    }));
    return 0.5f;
}

void BuildDlg::OnCloseBt() {
    // The main layer is shown from the callback of the hide, not right beside it.
    UIManager::Instance()->HideLayer<BuildDlg>(Action([] { UIManager::Instance()->ShowLayer<MainLayer>(); }));
    ReportAction("点击关闭按钮关闭“建造列表目录”界面");
}

// Tabs

void ChooseToggle::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("viewEnum", viewEnum);
}

void ChooseToggle::Awake() {
    // A view assigned beforehand is kept; only an empty one is looked up.
    if (!showView) {
        // The view of the tab's area, beside the tabs' row.
        static const char* names[] = {"MetalView", "LiveView", "ShipView", "TechnologyView"};
        engine::Transform* row = transform()->parent();
        engine::Transform* bg = row ? row->parent() : nullptr;
        // The area's value is the index into names, so their order must match SpaceEnum; the
        // modulo keeps the index inside the array.
        if (bg) showView = engine::Ref<engine::Transform>(bg->Find(names[static_cast<size_t>(viewEnum) % 4]));
    }
    if (auto* toggle = GetComponent<engine::Toggle>())
        toggle->onValueChanged().AddListener(this, [this](bool value) { OnValueChanged(value); });
}

void ChooseToggle::Start() {
    // The listener hears only changes, so the toggle's initial state is applied here once.
    if (auto* toggle = GetComponent<engine::Toggle>()) OnValueChanged(toggle->isOn());
}

void ChooseToggle::OnValueChanged(bool value) {
    if (engine::Transform* bg = transform()->Find("Bg")) bg->gameObject()->SetActive(value);
    if (engine::Transform* view = showView.get()) view->gameObject()->SetActive(value);
    // A tab being switched off only hides its parts; the sound and the report belong to the tab
    // being switched on.
    if (!value) return;
    SoundManager::Instance()->Play("Button");
    static const char* texts[] = {"点击“建造列表目录”晶矿区", "点击“建造列表目录”生活区", "点击“建造列表目录”飞船区",
                                  "点击“建造列表目录”科技区"};
    ReportAction(texts[static_cast<size_t>(viewEnum) % 4]);
}

// Completion

void BuildCompleteDlg::InitProperty() {
    BaseLayer::InitProperty();
    bg = engine::Ref<engine::Transform>(transform()->Find("Bg"));
    engine::Transform* b = bg.get();
    // If Bg is missing, all these lookups give empty references, and OnShow skips each one.
    machineImage = Under<engine::Image>(b, "MachineImage");
    titleText = Under<engine::Text>(b, "TitleText");
    descText = Under<engine::Text>(b, "DescText");
    nameText = Under<engine::Text>(b, "NameBg/NameText");
    for (const char* path : {"CloseBt", "YesBt"})
        BindClick(b, path, this, [] { UIManager::Instance()->HideLayer<BuildCompleteDlg>(); });
}

void BuildCompleteDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The argument must hold exactly this shared pointer type. With any other, or a null row, the
    // cast or the test fails and the texts and picture stay as they were.
    const auto* row = std::any_cast<std::shared_ptr<BuildingConfigData>>(&obj);
    if (!row || !*row) return;
    const BuildingConfigData& data = **row;
    auto record = BuildData::Instance()->GetConstructInfoByTypeAndId(static_cast<BuildType>(data.type), data.id);
    // A building without a record is treated like one at level -1.
    const int32_t level = record ? record->level : -1;
    // Level -1 reads as repaired, 0 as built and anything else as upgraded. The number shown is
    // the level plus 2: -1 gives LV.1, 0 gives LV.2.
    if (engine::Text* t = titleText.get()) t->SetText(level == -1 ? "修复成功" : level == 0 ? "建造完成" : "升级完成");
    if (engine::Text* t = nameText.get()) t->SetText("LV." + std::to_string(level + 2) + "     " + data.chinaName);
    if (engine::Text* t = descText.get()) t->SetText(data.desc);
    engine::Ref<engine::Image> target = machineImage;
    // The icon name ends in the same number as the label, so level 0 loads the icon with suffix 2.
    // The callback captures only the image reference, not the dialog, and leaves the picture alone
    // if the image is gone or no sprite came.
    ResManager::Instance()->GetAssetByName<engine::SpriteAsset>(
        data.icon + std::to_string(level + 2), [target](std::shared_ptr<engine::SpriteAsset> s) {
            if (engine::Image* img = target.get(); img && s) img->SetSprite(s->path);
        });
}

}  // namespace game

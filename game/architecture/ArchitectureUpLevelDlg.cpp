/*
 * Runs the dialog that offers an architecture's next level: pictures, compared figures, cost and,
 * for the production units, the goods of the next level. InitProperty finds the parts once, OnShow
 * takes the target, and OnRefreshData fills in the texts before RefreshTip and RefreshBottom do
 * the rest. Nothing is paid or built here: the upgrade button raises "EventBuildStart" with the
 * architecture's config row and closes the dialog. Repeated rows and slots are reused between
 * refreshes, with surplus ones hidden, and the counter guide is told when its own architecture is
 * shown and upgraded.
 */
#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/ArchitectureUpLevelDlg.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureFigures.h"
#include "game/architecture/ArchitectureParts.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/guide/GuideManager.h"
#include "game/guide/LevelUpCounterGuideStep.h"
#include "game/ui/Extend.h"
#include "game/ui/MainLayer.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ArchitectureUpLevelDlg);
ENGINE_REGISTER_CLASS(ArchitectureUpLevelDlgGrid);
ENGINE_REGISTER_CLASS(ProductionUnitsGoods);
ENGINE_REGISTER_CLASS(ProductionUnitsGrid);

namespace {

// A null object is accepted, so callers can pass on the result of a failed lookup and a layout
// lacking that part still works.
void UpShow(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

template <class T>
void UpShow(const engine::Ref<T>& part, bool active) {
    // Switches the whole object the component sits on, not just the component, so its children go
    // with it.
    if (T* p = part.get()) p->gameObject()->SetActive(active);
}

void UpWrite(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

// ---- comparison row ----

void ArchitectureUpLevelDlgGrid::FindParts() {
    // Has to run before Init and SetValue. Until then the references are empty and the texts are
    // dropped silently.
    engine::Transform* root = transform();
    titleText = ChildPart<engine::Text>(root, "Dot/Layout/Text");
    resImg = ChildPart<engine::Image>(root, "Dot/Layout/MetalImg");
    nextText = ChildPart<engine::Text>(root, "Dot/Layout/Count/NextText");
    curText = ChildPart<engine::Text>(root, "Dot/Layout/Count/CurText");
    upImg = ChildNode(root, "Dot/Layout/Count/Image");
}

void ArchitectureUpLevelDlgGrid::Init(BaseArchitecture* a, int32_t id) {
    const UpLevelFigures figures = UpLevelFiguresOf(a);
    // Without changed figures the row keeps its texts and its visibility from the last call.
    if (!figures.changed) return;
    // Both lines are worked out on each call and the id picks one: 0 takes the first, and any
    // other value the second.
    const CompareLine& line = id == 0 ? figures.tip1 : figures.tip2;
    gameObject()->SetActive(line.shown);
    if (!line.shown) return;
    UpWrite(titleText, line.title);
    if (engine::Image* img = resImg.get()) {
        // A negative icon stands for a line without a resource. The picture is hidden, and the
        // number is not cast to ResEnum.
        img->gameObject()->SetActive(line.icon >= 0);
        if (line.icon >= 0) img->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(line.icon)));
    }
    SetValue(line.cur, line.next);
    // At the maximum there is no next value to point to.
    const bool atMax = a->architectureInfo->iSMax;
    // The parts are set in both directions, since the same row may show an architecture at its
    // maximum now and another one later.
    UpShow(upImg.get(), !atMax);
    UpShow(nextText, !atMax);
}

void ArchitectureUpLevelDlgGrid::SetValue(const std::string& cur, const std::string& next) {
    UpWrite(curText, cur);
    UpWrite(nextText, next);
}

void ArchitectureUpLevelDlgGrid::SetTitle(int32_t id, const std::string& str1, const std::string& str2) {
    UpWrite(titleText, id != 0 ? str2 : str1);
}

// ---- production unit goods ----

void ProductionUnitsGrid::Init() {
    engine::Transform* root = transform();
    imgFlag = ChildPart<engine::Image>(root, "imgFlag");
    labFlag = ChildPart<engine::Text>(root, "labFlag");
    labName = ChildPart<engine::Text>(root, "labName");
    imgIcon = ChildPart<engine::Image>(root, "imgIcon");
    imgNew = ChildNode(root, "imgNew");
    // The frame picture sits on the item's own object, unlike the other parts, which are children.
    imgBg = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
    starBox = engine::Ref<engine::Transform>(root->Find("starBox"));
    resContent = engine::Ref<engine::Transform>(root->Find("ResContent"));
    paperText = ChildPart<engine::Text>(root, "PaperClip/Text");
}

void ProductionUnitsGrid::Show(const std::shared_ptr<GoodsConfigData>& row) {
    gameObject()->SetActive(true);
    config = row;
    // With a null row the item is visible but keeps its former content.
    if (!row) return;
    // The graded pictures stop at 4 while the label shows the real level: goods of level 6 use the
    // pictures ending in 4 and read "等级6".
    const std::string n = std::to_string(std::min(row->lv, 4));
    if (engine::Image* img = imgFlag.get()) img->SetSprite(std::string(ExhibitionFolder) + "shangpin_dengji" + n);
    if (engine::Image* img = imgBg.get()) img->SetSprite(std::string(ExhibitionFolder) + "shangpin_dikuang" + n);
    UpWrite(labFlag, "等级" + std::to_string(row->lv));
    UpWrite(labName, row->name);
    if (engine::Image* img = imgIcon.get()) img->SetSprite(row->icon);
    // Read before the branch, because UpdateUnlock takes the star count from it.
    paperInfo = WarehouseData::Instance()->GetUnlockPaperInfo(row->id);
    if (WarehouseData::Instance()->IsPaperUnlock(row->id))
        UpdateUnlock();
    else
        UpdateLock();
}

void ProductionUnitsGrid::UpdateUnlock() {
    // A missing paper record counts as 0 stars.
    UpdateStars(paperInfo ? paperInfo->star : 0);
    // Items are reused, so full colour has to be set again after the item has stood for locked
    // goods.
    if (engine::Image* img = imgIcon.get()) img->SetColor(engine::Color::white());
    UpShow(ChildNode(transform(), "PaperClip").get(), false);
    if (config) UpdateResContent(config->cost);
}

void ProductionUnitsGrid::UpdateLock() {
    UpdateStars(0);
    // Half opacity marks locked goods; the cost is still listed below.
    if (engine::Image* img = imgIcon.get()) img->SetColor({1, 1, 1, 0.5f});
    UpShow(ChildNode(transform(), "PaperClip").get(), false);
    if (config) UpdateResContent(config->cost);
}

void ProductionUnitsGrid::UpdateStars(int32_t n) {
    engine::Transform* box = starBox.get();
    if (!box) return;
    int32_t i = 0;
    // With n = 3 and five children, indices 0 to 2 are switched on and 3 and 4 off. An n above the
    // number of children lights them all.
    for (engine::Transform* star : box->Children()) star->gameObject()->SetActive(i++ < n);
}

void ProductionUnitsGrid::UpdateResContent(const std::vector<GoodsInfo>& goods) {
    engine::Transform* box = resContent.get();
    // The first child serves as the template for further slots, so an empty box cannot be filled.
    if (!box || box->childCount() == 0) return;
    box->gameObject()->SetActive(true);
    // Slots are only added, never removed. One slot and three goods make two clones; if the next
    // call brings one item, the two extra slots are hidden and kept.
    engine::GameObject* slotTemplate = box->Children().front()->gameObject();
    while (static_cast<size_t>(box->childCount()) < goods.size()) engine::Instantiate(slotTemplate, box);
    // Taken after the cloning, so that the new slots are included.
    const auto slots = box->Children();
    for (size_t i = 0; i < slots.size(); ++i) {
        engine::GameObject* slot = slots[i]->gameObject();
        // A cost of 0 is no cost: its slot stays hidden.
        const bool shown = i < goods.size() && goods[i].count != 0;
        slot->SetActive(shown);
        if (!shown) continue;
        if (auto* img = slot->GetComponent<engine::Image>())
            img->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(goods[i].type)));
        if (engine::Text* t = ChildPart<engine::Text>(slots[i], "Text").get()) t->SetText(std::to_string(goods[i].count));
    }
}

void ProductionUnitsGrid::Hide() { gameObject()->SetActive(false); }

void ProductionUnitsGoods::Init() {
    // The dialog calls this at setup and RefreshGoodsList calls it again; the flag keeps the
    // template from being loaded twice.
    if (mInit) return;
    mInit = true;
    content = engine::Ref<engine::Transform>(transform()->Find("Scroll View/Viewport/Content"));
    itemPrefab = engine::Resources::Load<engine::PrefabAsset>(ItemPath);
    if (!itemPrefab || !itemPrefab->prefab)
        engine::Log::Error(std::string("ProductionUnitsGoods: the item template \"") + ItemPath + "\" is missing");
}

void ProductionUnitsGoods::RefreshGoodsList() {
    Init();
    engine::Transform* list = content.get();
    if (!list) return;
    // Shows what the upgrade would bring: with the units at level 2, the rows with lv 3 are
    // listed.
    const int32_t level = UserData::Instance()->productionUnitsLevel + 1;
    std::vector<std::shared_ptr<GoodsConfigData>> rows;
    for (const auto& row : WarehouseMgr::Instance()->GetCfgAllGoods())
        if (row->lv == level) rows.push_back(row);
    // Items stay in the list between refreshes, so only the shortfall is created. Without a usable
    // template the loop is skipped and the existing items are filled.
    while (itemPrefab && itemPrefab->prefab && static_cast<size_t>(list->childCount()) < rows.size()) {
        engine::GameObject* item = engine::Instantiate(*itemPrefab->prefab, list);
        // The child count would not grow after a failed instantiation, and the loop would not end.
        if (!item) break;
        // The item gets its grid class here in code, and Init has to find the parts before Show
        // writes to them.
        item->AddComponent<ProductionUnitsGrid>()->Init();
    }
    size_t i = 0;
    for (engine::Transform* child : list->Children()) {
        auto* grid = child->gameObject()->GetComponent<ProductionUnitsGrid>();
        // A child without a grid is skipped before i advances, so it does not use up a row.
        if (!grid) continue;
        if (i < rows.size())
            grid->Show(rows[i]);
        else
            grid->Hide();
        ++i;
    }
}

// ---- dialog ----

void ArchitectureUpLevelDlg::InitProperty() {
    ClosableDlg::InitProperty();
    engine::Transform* root = transform();
    // These two containers come first, since many lookups below start from them. If one is
    // missing, ChildPart takes the null root and yields an empty reference.
    littleBg = engine::Ref<engine::Transform>(root->Find("Bg/LittleBg"));
    middle = engine::Ref<engine::Transform>(root->Find("Bg/Middle"));
    nameLevelText = ChildPart<engine::Text>(root, "Bg/NameLevelText");
    nextLevelText = ChildPart<engine::Text>(littleBg.get(), "Max/NextLevelIcon/NextLevelText");
    curLevelText = ChildPart<engine::Text>(littleBg.get(), "CurLevelIcon/CurLevelText");
    nextLevelIcon = ChildPart<engine::Image>(littleBg.get(), "Max/NextLevelIcon");
    curLevelIcon = ChildPart<engine::Image>(littleBg.get(), "CurLevelIcon");
    curLevelDecText = ChildPart<engine::Text>(littleBg.get(), "CurLevelDecText");
    goodsText = ChildPart<engine::Text>(root, "Bg/Bottom/Goods/Goods1/Text");
    goodsImg = ChildPart<engine::Image>(root, "Bg/Bottom/Goods/Goods1");
    upBtn = ChildPart<engine::Button>(root, "Bg/Bottom/UpBtn");
    productTip = ChildNode(middle.get(), "ProductTip");
    // The pairs hold the addresses of the members, so that one loop body can fill both references.
    for (auto [tip, path] : {std::pair{&tip1, "Tip1"}, std::pair{&tip2, "Tip2"}}) {
        engine::Transform* t = middle.get() ? middle.get()->Find(path) : nullptr;
        if (!t) continue;
        auto* grid = t->gameObject()->GetComponent<ArchitectureUpLevelDlgGrid>();
        // A grid that already sits on the object is kept, so there are never two on it through
        // this path.
        if (!grid) grid = t->gameObject()->AddComponent<ArchitectureUpLevelDlgGrid>();
        grid->FindParts();
        *tip = engine::Ref<ArchitectureUpLevelDlgGrid>(grid);
    }
    if (engine::Transform* t = middle.get() ? middle.get()->Find("ProductionUnits") : nullptr) {
        auto* goods = t->gameObject()->GetComponent<ProductionUnitsGoods>();
        if (!goods) goods = t->gameObject()->AddComponent<ProductionUnitsGoods>();
        goods->Init();
        productionUnits = engine::Ref<ProductionUnitsGoods>(goods);
    }
    // The icon's place in the layout is noted before any refresh, because RefreshBottom moves it
    // at the maximum level and needs this value to put it back.
    if (auto* rect = curLevelIcon.get() ? dynamic_cast<engine::RectTransform*>(curLevelIcon.get()->transform()) : nullptr)
        mCurIconPos = rect->anchoredPosition();
    if (engine::Button* b = upBtn.get()) b->onClick().AddListener(this, [this] { OnBuildBtn(); });
    if (auto close = ChildPart<engine::Button>(root, "Bg/CloseBtn"); close.get())
        close.get()->onClick().AddListener(this, [this] { OnCloseBtClick(); });
}

void ArchitectureUpLevelDlg::OnShow(const std::any& obj) {
    ClosableDlg::OnShow(obj);
    // The pointer form of any_cast gives null for another type instead of throwing. The dialog
    // then keeps its former target and refreshes that.
    if (const auto* target = std::any_cast<engine::Ref<BaseArchitecture>>(&obj)) architecture = *target;
    OnRefreshData();
}

void ArchitectureUpLevelDlg::OnRefreshData() {
    BaseArchitecture* a = architecture.get();
    if (!a || !a->architectureInfo) return;
    const ArchitectureInfo& info = *a->architectureInfo;
    UpWrite(nameLevelText, a->GetName());
    // An architecture at level 3 reads "等级4" for the next level and "等级3" for the current one; at
    // the maximum both texts say "已满级".
    UpWrite(nextLevelText, info.iSMax ? "已满级" : "等级" + std::to_string(info.level + 1));
    UpWrite(curLevelText, info.iSMax ? "已满级" : "等级" + std::to_string(info.level));
    UpWrite(curLevelDecText, a->GetDecText());
    // Only the first cost entry is displayed, though RefreshBottom tests the whole list. The
    // button can thus stay grey while the cost shown is covered.
    const auto cost = a->GetExpendRes();
    if (!cost.empty()) {
        UpWrite(goodsText, std::to_string(cost[0].count));
        if (engine::Image* img = goodsImg.get())
            img->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(cost[0].type)));
    }
    // GetMaxLevel turns a level into a picture stage. For the technology centre at level 9, both
    // calls give 9, so the two pictures are the same.
    if (engine::Image* img = curLevelIcon.get())
        img->SetSprite(LevelPicturePath(info.architectureType, a->GetMaxLevel(info.level)));
    if (engine::Image* img = nextLevelIcon.get())
        img->SetSprite(LevelPicturePath(info.architectureType, a->GetMaxLevel(info.level + 1)));
    RefreshTip();
    RefreshBottom();
}

void ArchitectureUpLevelDlg::RefreshTip() {
    // Relies on OnRefreshData having checked the architecture and its entry; both are read here
    // without a test.
    BaseArchitecture* a = architecture.get();
    UpShow(productTip.get(), false);
    for (const auto& [tip, id] : {std::pair{&tip1, 0}, std::pair{&tip2, 1}})
        if (ArchitectureUpLevelDlgGrid* grid = tip->get()) {
            grid->Init(a, id);
            // Must follow Init: the new texts have other widths, and the row would otherwise be
            // drawn with the old layout for a frame.
            RebuildLayoutOf(grid->transform()->Find("Dot/Layout"));
        }
    if (ProductionUnitsGoods* goods = productionUnits.get()) {
        const bool units = a->architectureInfo->architectureType == ArchitectureType::ProductionUnits;
        // Set for each target, so the goods list disappears when the dialog moves from the
        // production units to another kind.
        goods->gameObject()->SetActive(units);
        if (units) goods->RefreshGoodsList();
    }
}

void ArchitectureUpLevelDlg::RefreshBottom() {
    engine::Button* button = upBtn.get();
    BaseArchitecture* a = architecture.get();
    if (!button || !a || !a->architectureInfo) return;
    auto* image = button->gameObject()->GetComponent<engine::Image>();
    engine::Text* caption = ChildPart<engine::Text>(button->transform(), "Text").get();
    // The button starts out grey and locked, and only the last branch opens it. Each early return
    // below therefore leaves it blocked, with a caption giving the reason.
    if (image) image->SetSprite(GreyButton);
    button->SetInteractable(false);
    engine::Transform* goods = transform()->Find("Bg/Bottom/Goods");
    engine::Transform* max = littleBg.get() ? littleBg.get()->Find("Max") : nullptr;
    auto* curIcon = curLevelIcon.get() ? dynamic_cast<engine::RectTransform*>(curLevelIcon.get()->transform()) : nullptr;
    const bool atMax = a->architectureInfo->iSMax;
    UpShow(max ? max->gameObject() : nullptr, !atMax);
    UpShow(goods ? goods->gameObject() : nullptr, !atMax);
    // At the maximum the next level's part is hidden and the current icon moves to its anchor
    // point; otherwise it returns to the place noted in InitProperty.
    if (curIcon) curIcon->SetAnchoredPosition(atMax ? glm::vec2(0.0f) : mCurIconPos);
    if (atMax) {
        if (caption) caption->SetText("已满级");
        return;
    }
    const auto unlock = a->GetUnlock();
    // The second number is the technology level needed. With 4 there and a player at 3, the
    // caption reads "科技4级解锁". A list shorter than two sets no such condition.
    if (unlock.size() >= 2 && UserData::Instance()->technologyLevel < unlock[1]) {
        if (caption) caption->SetText("科技" + std::to_string(unlock[1]) + "级解锁");
        return;
    }
    // Set before the cost check, so a player who lacks resources sees the normal caption on a grey
    // button.
    if (caption) caption->SetText("升级");
    // The whole next cost must be covered, whatever its resources.
    if (UserCtrl::Instance()->IsResAllEnough(a->GetExpendRes(), false, false)) {
        if (image) image->SetSprite(BlueButton);
        button->SetInteractable(true);
    }
}

void ArchitectureUpLevelDlg::OnBuildBtn() {
    SoundManager::Instance()->Play("Button");
    // Listeners get the config row, not the component, and have to find the architecture through
    // it.
    if (BaseArchitecture* a = architecture.get()) EventManager::Instance()->TriggerEvent("EventBuildStart", a->architectureData);
    UIManager::Instance()->HideLayer(this);
    // The guide has two upgrades at the counter step; each is closed only if this dialog's target
    // is the architecture it points to.
    for (int32_t step : {2, 6})
        if (IsGuidedUpgrade(step)) GuideStepOver(GuideMainStep::LevelUpCounter, step, true);
}

bool ArchitectureUpLevelDlg::IsGuidedUpgrade(int32_t step) const {
    // The guide waits aside while the player upgrades another architecture.
    BaseArchitecture* a = architecture.get();
    // The null test comes first, since an empty target would otherwise equal a guide that has no
    // architecture to point to.
    return a && a == LevelUpCounterGuideStep::GuidedArchitecture(step);
}

float ArchitectureUpLevelDlg::ShowAni() {
    SoundManager::Instance()->Play("ShowWindow");
    // The callback runs when the animation is over and may outlive the dialog, so it holds a Ref
    // and tests it instead of capturing this.
    engine::Ref<ArchitectureUpLevelDlg> self(this);
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(transform(), [self] {
        // The guide step begins only after the opening animation, when the dialog's parts are in
        // their final place.
        for (int32_t step : {2, 6})
            if (self && self->IsGuidedUpgrade(step)) GuideStepStart(GuideMainStep::LevelUpCounter, step, true);
    }));
    return 1;
}

float ArchitectureUpLevelDlg::HideAni() {
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(transform()));
    return 0.4f;
}

void ArchitectureUpLevelDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager* ui = UIManager::Instance();
    ui->HideLayer(this);
    // Closing by this button brings the resource bar and the main layer back; OnBuildBtn hides the
    // dialog without showing them.
    ui->ShowLayer<ResTopLayer>();
    ui->ShowLayer<MainLayer>();
}

}  // namespace game

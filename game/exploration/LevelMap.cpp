/*
 * Draws one chapter of level buttons and decides which of them can be played. LevelMap binds its
 * widgets once; each showing then fills curMapBtArr with the chapter's buttons and refreshes them
 * through LevelMapBt::Show, which settles isPass, IsUnlock, unlockReason and StarNum. The
 * selection, the star totals and the click handling read those values, so a refresh has to come
 * before them. A click on a playable button opens the level detail, and closing the map leads back
 * to the main layer.
 */
#include "game/exploration/LevelMap.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/OrderManager.h"
#include "game/exhibition/ExhibitionHeaders.h"
#include "game/exploration/LevelDetail.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/LevelManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/Extension.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelMap);
ENGINE_REGISTER_CLASS(LevelMapBt);
ENGINE_REGISTER_CLASS(LevelMapStar);

namespace {

// A missing path gives an empty reference, so users of these parts test them before touching them.
engine::Ref<engine::GameObject> MapChild(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}

void Notice(const std::string& text) { UIManager::Instance()->ShowLayer<NoticeDlg>(text); }

}  // namespace

// ---- a level button ----

void LevelMapBt::VisitFields(engine::Visitor& v) {
    // Only these three values come from the template; the widget references are looked up by name
    // in Init.
    Behaviour::VisitFields(v);
    v("levelIdx", levelIdx);
    v("lastLevelIdx", lastLevelIdx);
    v("line", line);
}

void LevelMapBt::Init() {
    // The guard keeps a second call from adding the click listener again, which would run OnClick
    // twice for one press.
    if (mInit) return;
    mInit = true;
    engine::Transform* root = transform();
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick().AddListener(this, [this] { OnClick(); });
    resImg = engine::Ref<engine::Image>(Extension::CsGetComponent<engine::Image>(root, "ResImg"));
    levelIdxText = engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(root, "LevelIdxText"));
    stars = engine::Ref<engine::Transform>(root->Find("Stars"));
    choose = engine::Ref<engine::Transform>(root->Find("Choose"));
    special = engine::Ref<engine::Transform>(root->Find("Special"));
    chooseLight = MapChild(root, "ChooseLightImg");
    lockGo = MapChild(root, "Lock");
}

void LevelMapBt::Show() {
    // UpdateLock may have hidden this button on an earlier refresh, so it is switched on first and
    // hidden again only if it is still a locked branch.
    gameObject()->SetActive(true);
    if (engine::Transform* c = choose.get()) c->gameObject()->SetActive(false);
    if (engine::GameObject* g = chooseLight.get()) g->SetActive(false);
    LevelManager* levels = LevelManager::Instance();
    // The row is kept once found and looked up again on the next refresh while it is missing.
    // Without it the button stops here, with its flags unchanged.
    if (!configData) configData = levels->GetLevelConfigData(levelIdx);
    if (!configData) return;
    UpdateResImg();
    if (engine::Text* t = levelIdxText.get()) t->SetText(IdxText(levelIdx));
    isPass = false;
    StarNum = 0;
    // A saved result alone counts as won, whatever the technology level is now. This path returns
    // before IsUnlock is written, which is why OnClick accepts either flag.
    if (const LevelTarget* result = levels->GetLevelResult(levelIdx)) {
        isPass = true;
        UpdatePass(*result);
        return;
    }
    IsUnlock = false;
    // Level 1-1 has no level before it and skips both checks. For the others the order matters:
    // with the previous level not won and the technology too low, unlockReason is 0 and the player
    // is told about the level first.
    if (!(levelIdx.bigIdx == 1 && levelIdx.smallIdx == 1)) {
        if (!levels->GetLevelResult(lastLevelIdx)) {
            unlockReason = 0;
            UpdateLock();
            return;
        }
        if (UserData::Instance()->technologyLevel < configData->scienveLevel) {
            unlockReason = 1;
            UpdateLock();
            return;
        }
    }
    IsUnlock = true;
    UpdateUnlock();
}

void LevelMapBt::OnSelect() {
    if (engine::Transform* c = choose.get()) {
        c->gameObject()->SetActive(true);
        if (auto* t = Extension::CsGetComponent<engine::Text>(c, "IdxText")) t->SetText(IdxText(levelIdx));
    }
    if (engine::GameObject* g = chooseLight.get()) g->SetActive(true);
}

void LevelMapBt::OnNotSelect() {
    if (engine::Transform* c = choose.get()) c->gameObject()->SetActive(false);
    if (engine::GameObject* g = chooseLight.get()) g->SetActive(false);
}

void LevelMapBt::OnClick() {
    SoundManager::Instance()->Play("Button");
    UIManager* ui = UIManager::Instance();
    if (isPass || IsUnlock) {
        // This limit holds for every level, on top of the scienveLevel of the level's own row, so
        // even an unlocked 1-1 only gives a notice at technology level 2.
        if (UserData::Instance()->technologyLevel < 3) {
            Notice("请先将科研室提升到3级");
            return;
        }
        // A level without a template opens nothing; GetLevelData gives the notice itself.
        if (LevelManager::Instance()->GetLevelData(levelIdx)) {
            ui->ShowLayer<LevelDetail>(levelIdx);
            if (LevelMap* map = ui->GetLayer<LevelMap>()) map->SelectMapBt(this);
            // The detail layer is fetched after ShowLayer, so the flag is set on the layer just
            // shown.
            if (LevelDetail* detail = ui->GetLayer<LevelDetail>()) detail->IsThrowLevelResultDlg = false;
        }
        return;
    }
    if (unlockReason == 1 && configData) Notice("科技等级" + std::to_string(configData->scienveLevel) + "解锁");
    else Notice("请先通关上一个关卡");
}

void LevelMapBt::UpdateResImg() {
    engine::Image* image = resImg.get();
    // The icon stands for the first reward only; a row without rewards leaves the image as it is.
    if (!image || !configData || configData->rewardGoods.empty()) return;
    image->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(configData->rewardGoods.front().type)));
}

void LevelMapBt::UpdatePass(const LevelTarget& result) {
    if (engine::GameObject* g = lockGo.get()) g->SetActive(false);
    LevelManager* levels = LevelManager::Instance();
    std::shared_ptr<LevelDataFields> data = levels->GetLevelData(levelIdx);
    // One star per target that the saved result meets: two met targets give StarNum 2. Without
    // level data there is nothing to compare with, so it is 0.
    StarNum = data ? static_cast<int32_t>(LevelManager::GetCompleteSingleLevelTargets(&data->levelTarget, &result, true).size())
                   : 0;
    UpdateStars(StarNum);
    UpdateLine(true, false);
    UpdateSpecial(White);
}

void LevelMapBt::UpdateUnlock() {
    if (engine::GameObject* g = lockGo.get()) g->SetActive(false);
    UpdateStars(0);
    UpdateLine(true, false);
    UpdateSpecial(White);
}

void LevelMapBt::UpdateLock() {
    // A locked branch level vanishes together with its line, while a locked main level stays
    // visible with its lock and gray parts.
    if (levelIdx.branchIdx != 0) {
        gameObject()->SetActive(false);
        UpdateLine(false, true);
        return;
    }
    if (engine::GameObject* g = lockGo.get()) g->SetActive(true);
    UpdateStars(0);
    UpdateLine(true, true);
    UpdateSpecial(Gray);
}

void LevelMapBt::UpdateStars(int32_t count) {
    engine::Transform* slots = stars.get();
    if (!slots) return;
    // Each slot's first child is the lit star. A count of 2 lights slots 0 and 1 and turns off the
    // rest; slots without a child are skipped.
    for (int32_t i = 0; i < slots->childCount(); ++i) {
        engine::Transform* slot = slots->GetChild(i);
        if (slot->childCount() > 0) slot->GetChild(0)->gameObject()->SetActive(i < count);
    }
}

void LevelMapBt::UpdateLine(bool isShow, bool isGray) {
    // The line is a separate object set on the template, so hiding the button does not by itself
    // settle the line; UpdateLock does both.
    engine::GameObject* l = line.get();
    if (!l) return;
    l->SetActive(isShow);
    if (auto* image = l->GetComponent<engine::Image>()) image->SetColor(isGray ? Gray : White);
}

void LevelMapBt::UpdateSpecial(const engine::Color& color) {
    engine::Transform* s = special.get();
    if (!s) return;
    for (int32_t i = 0; i < s->childCount(); ++i)
        if (auto* g = s->GetChild(i)->gameObject()->GetComponent<engine::Graphic>()) g->SetColor(color);
}

// ---- a backdrop star ----

void LevelMapStar::OnEnable() { randomRot = {0, 0, engine::Random::Range(-0.1f, 0.1f)}; }

// The turn drawn in OnEnable is applied once per frame about z; its sign sets the direction, so
// neighbouring stars may turn opposite ways.
void LevelMapStar::Update() { transform()->Rotate(randomRot); }

// ---- the map ----

void LevelMap::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    // The cast gives null when the child is missing or has another transform type;
    // OnScrollViewSlide checks for that.
    stars = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(root->Find("Star")));
    scrollContent =
        engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(root->Find("Scroll View/Viewport/Content")));
    if (auto* scroll = Extension::CsGetComponent<engine::ScrollRect>(root, "Scroll View"))
        scroll->onValueChanged().AddListener(this, [this](glm::vec2 value) { OnScrollViewSlide(value); });
    if (auto* close = Extension::CsGetComponent<engine::Button>(root, "CloseBt"))
        close->onClick().AddListener(this, [this] { OnCloseBtClick(); });
    // Must follow the lookup of scrollContent, since InitMapBts does nothing without it.
    InitMapBts();
}

void LevelMap::InitMapBts() {
    engine::Transform* content = scrollContent.get();
    if (!content) return;
    // Passing true includes inactive objects, so the buttons of hidden chapters are bound here as
    // well.
    for (LevelMapBt* bt : content->gameObject()->GetComponentsInChildren<LevelMapBt>(true)) bt->Init();
}

void LevelMap::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // ShowChapter comes first because it fills curMapBtArr and refreshes the unlock flags that
    // GetNewestUnlockBt reads.
    ShowChapter(AppData::Instance()->chapterIdx);
    selectMapBt = engine::Ref<LevelMapBt>(GetNewestUnlockBt());
    SelectMapBt(selectMapBt.get());
    if (LevelTopLayer* top = UIManager::Instance()->GetLayer<LevelTopLayer>()) top->UpdateStar();
}

void LevelMap::ShowChapter(int32_t chapterIdx) {
    curMapBtArr.clear();
    engine::Transform* content = scrollContent.get();
    if (!content) return;
    for (int32_t i = 0; i < content->childCount(); ++i) {
        engine::Transform* chapter = content->GetChild(i);
        // chapterIdx is the zero-based child index under the content. An index outside the
        // children hides every chapter and leaves curMapBtArr empty.
        chapter->gameObject()->SetActive(i == chapterIdx);
        if (i != chapterIdx) continue;
        for (LevelMapBt* bt : chapter->gameObject()->GetComponentsInChildren<LevelMapBt>(true))
            curMapBtArr.emplace_back(bt);
    }
    UpdateMapBts();
}

void LevelMap::UpdateMapBts() {
    for (const auto& bt : curMapBtArr)
        if (LevelMapBt* b = bt.get()) b->Show();
}

LevelMapBt* LevelMap::GetNewestUnlockBt() const {
    if (curMapBtArr.empty()) return nullptr;
    LevelMapBt* newest = nullptr;
    // The last unlocked button in list order wins: with 1-2 and 1-3 both unlocked, 1-3 is chosen.
    // If none is unlocked the first button is returned, and null only for an empty chapter.
    for (const auto& bt : curMapBtArr)
        if (bt && bt->IsUnlock) newest = bt.get();
    return newest ? newest : curMapBtArr.front().get();
}

void LevelMap::SelectMapBt(LevelMapBt* bt) {
    // Null falls back to the first button; in an empty chapter it stays null and selectMapBt
    // becomes empty.
    if (!bt && !curMapBtArr.empty()) bt = curMapBtArr.front().get();
    for (const auto& other : curMapBtArr)
        if (other && other.get() != bt) other->OnNotSelect();
    if (bt) bt->OnSelect();
    selectMapBt = engine::Ref<LevelMapBt>(bt);
}

int32_t LevelMap::GetCurStarNum() const {
    if (!UserData::Instance()->isChangeRiskGuide) return 0;
    int32_t sum = 0;
    for (const auto& bt : curMapBtArr)
        if (bt) sum += bt->StarNum;
    return sum;
}

int32_t LevelMap::GetMaxStarNum() const {
    if (!UserData::Instance()->isChangeRiskGuide) return 0;
    // Three stars for each button of the chapter, hidden branch buttons included: 8 buttons give
    // 24. Like the current sum, it reads 0 until isChangeRiskGuide is set.
    return 3 * static_cast<int32_t>(curMapBtArr.size());
}

void LevelMap::OnScrollViewSlide(glm::vec2 /*value*/) {
    engine::RectTransform* backdrop = stars.get();
    engine::RectTransform* content = scrollContent.get();
    if (!backdrop || !content) return;
    // The backdrop follows at half the content's height, which gives depth: content at y 300 puts
    // the stars at 150. Its x is kept.
    backdrop->SetAnchoredPosition({backdrop->anchoredPosition().x, content->anchoredPosition().y * 0.5f});
}

void LevelMap::OnCloseBtClick() {
    LevelManager* levels = LevelManager::Instance();
    // The map can also be closed while a level scene is in place; only then is the station scene
    // loaded.
    if (levels->IsInLevelScene) levels->LoadGameScene(nullptr);
    UIManager* ui = UIManager::Instance();
    ui->HideLayer<LevelMap>();
    ui->HideLayer<LevelTopLayer>();
    ui->ShowLayer<MainLayer>();
    CameraManager::Instance()->BackFromCloseLook(
        [] {
            // HasInstance is asked first so that closing the map does not reach for an order
            // manager that is absent.
            if (OrderManager::HasInstance())
                if (PersonManager* persons = OrderManager::Instance()->personManager.get()) persons->ShowAllCustomerBubble();
        },
        true);
    ui->ShowLayer<ExhibitionHeaderDlg>();
}

}  // namespace game

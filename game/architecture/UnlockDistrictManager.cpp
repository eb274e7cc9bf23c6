/*
 * Opens the station's districts: it keeps a cover over each closed one and takes it away when the
 * player unlocks it. The manager fills the saved list from the table, creates the covers and marks
 * those that may be opened. A tap on a cover's button then runs OnClickUnlock, the camera's close
 * look, OnCloseLookEnd, which saves status 2, and a fade in Update that hides the cover. The saved
 * list is the shared state, and EventCheckUnlockDistrict tells UnlockDistrictHideObj to read it
 * again and show the scene objects of open districts.
 */
#include "game/architecture/UnlockDistrictManager.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/UserData.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/StrangerPersonMgr.h"
#include "game/guide/MaterialCollectionStep.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(UnlockDistrictManager);
ENGINE_REGISTER_CLASS(UnlockDistrictObj);
ENGINE_REGISTER_CLASS(UnlockDistrictHideObj);

namespace {

// Null when the district has no entry. The pointer leads into the vector itself, so it must not be
// kept across anything that adds entries.
UnlockDistrictInfo* SavedDistrict(int32_t id) {
    for (auto& info : UnlockDistrictData::Instance()->UnlockDistrictInfos)
        if (info.id == id) return &info;
    return nullptr;
}

// Accepts a null header, so callers can pass their reference's content without testing it first.
engine::Button* ButtonOf(BaseHeaderBtn* header) {
    return header ? header->gameObject()->GetComponentInChildren<engine::Button>(true) : nullptr;
}

// A close look on the station camera; without one the look ends at once, so
// an opening never waits for a camera that is not there.
void CloseLookOr(const glm::vec3& pos, int32_t fov, Action next) {
    // The next step may run before this function returns, so a caller must finish its own
    // preparations before the call.
    CameraManager* camera = CameraManager::HasInstance() ? CameraManager::Instance() : nullptr;
    if (camera && camera->mainCamera)
        camera->CloseLook(pos, fov, std::move(next));
    else if (next)
        next();
}

void BackFromCloseLookOr(Action next) {
    CameraManager* camera = CameraManager::HasInstance() ? CameraManager::Instance() : nullptr;
    if (camera && camera->mainCamera && camera->isCameraCloseLook) {
        camera->BackFromCloseLook(std::move(next), true);
        return;
    }
    // With no close look to come back from, the main layer is shown here, and the next step
    // follows before the return.
    UIManager::Instance()->ShowLayer<MainLayer>();
    if (next) next();
}

}  // namespace

// ---- manager ----

void UnlockDistrictManager::Init() {
    // The order matters: InitData needs the rows, each cover looks up its saved entry while it is
    // set up, and CheckUnlockDistrict can only mark covers that already exist.
    configDatabase = ConfigManager::Instance().GetDatabase<UnlockDistrictConfigDatabase>();
    dataList = configDatabase ? configDatabase->GetAllDataArray() : decltype(dataList){};
    InitData();
    InitDistrictScripts();
    CheckUnlockDistrict();
}

void UnlockDistrictManager::InitData() {
    auto& infos = UnlockDistrictData::Instance()->UnlockDistrictInfos;
    // A list already filled is left as it is, even when the table has grown.
    if (infos.size() > 1) return;
    // Starts at 1 because the first row is district 0, which the list holds from its construction.
    // The added districts are closed (status 0).
    for (size_t i = 1; i < dataList.size(); ++i) infos.push_back({dataList[i]->id, 0});
}

void UnlockDistrictManager::InitDistrictScripts() {
    // A scene set up again without being torn down keeps one set of covers.
    if (engine::GameObject* old = unlockDistrict.get()) engine::Object::DestroyImmediate(old);
    unlockDistrict = {};
    auto asset = engine::Resources::Load<engine::PrefabAsset>(CoversTemplatePath);
    engine::GameObject* root = asset && asset->prefab ? engine::Instantiate(*asset->prefab) : nullptr;
    if (!root) {
        engine::Log::Error(std::string("UnlockDistrictManager: the covers template \"") + CoversTemplatePath +
                           "\" is missing");
    } else {
        unlockDistrict = engine::Ref<engine::GameObject>(root);
        // Children without the cover component are passed over. Init hides the covers of districts
        // that are already open.
        for (engine::Transform* child : root->transform()->Children())
            if (auto* cover = child->gameObject()->GetComponent<UnlockDistrictObj>()) cover->Init();
    }
    // Sent even when the template is missing, so that the scene objects of open districts are
    // still brought up to date.
    EventManager::Instance()->TriggerEvent("EventCheckUnlockDistrict");
}

void UnlockDistrictManager::CheckUnlockDistrict() {
    const int32_t level = UserData::Instance()->technologyLevel;
    // The tutorial opens districts 1 to 4 itself; the mine's stays openable
    // once its lesson has begun, so a quit in the middle of it locks nothing.
    const bool mineDue = GuideManager::Instance()->IsMaterialGuideBegun();
    for (const auto& row : dataList) {
        // A district whose required level equals the current one passes: a row with
        // technologyUnlock 6 is handled from level 6 on.
        if (row->technologyUnlock > level) continue;
        if (row->id < 5 && !(row->id == MaterialCollectionStep::MineDistrict && mineDue)) continue;
        const UnlockDistrictInfo* info = SavedDistrict(row->id);
        // This only makes the cover ready for a tap. The saved status stays 0 until
        // OnCloseLookEnd, so a later call marks the same cover again without harm to the saved
        // state.
        if (info && info->status == 0) UnlockDistrict(row->id, false);
    }
}

// Null when the covers were not created or none carries this id; both callers then do nothing.
UnlockDistrictObj* UnlockDistrictManager::Cover(int32_t id) const {
    engine::GameObject* root = unlockDistrict.get();
    if (!root) return nullptr;
    for (engine::Transform* child : root->transform()->Children())
        if (auto* cover = child->gameObject()->GetComponent<UnlockDistrictObj>(); cover && cover->id == id) return cover;
    return nullptr;
}

void UnlockDistrictManager::UnlockDistrict(int32_t id, bool isMoveCamera) {
    if (UnlockDistrictObj* cover = Cover(id)) cover->Unlock(isMoveCamera);
}

void UnlockDistrictManager::MoveCameraToUnlockDistrict(int32_t id) {
    UnlockDistrictObj* cover = Cover(id);
    if (cover && CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(cover->transform(), false, true);
}

// ---- cover ----

void UnlockDistrictObj::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    // The id ties a cover to its saved entry and its table row, so it has to be loaded before Init
    // runs.
    v("id", id);
}

// Looked up on each call instead of being stored, because a kept pointer would be left dangling
// when the list grows.
UnlockDistrictInfo* UnlockDistrictObj::info() const { return SavedDistrict(id); }

void UnlockDistrictObj::Init() {
    configData = nullptr;
    if (auto table = ConfigManager::Instance().GetDatabase<UnlockDistrictConfigDatabase>())
        configData = table->GetDataByKey(std::to_string(id));
    const UnlockDistrictInfo* saved = info();
    // A cover without an entry or row is reported and still set up. Without an entry it counts as
    // closed; without a row its label shows level 0 and a tap skips the level test.
    if (!saved || !configData) {
        engine::Log::Warn("UnlockDistrictObj: the cover of district " + std::to_string(id) +
                          " has no saved entry or table row");
    }
    const bool open = saved && saved->status == 2;
    gameObject()->SetActive(!open);
    if (!open) ShowHeader();
}

void UnlockDistrictObj::ShowHeader() {
    UIManager::Instance()->ShowLayer<HeaderDlg>();
    HeaderDlg* headers = UIManager::Instance()->GetLayer<HeaderDlg>();
    if (!headers) return;
    // The button lives on the header layer and not under the cover, so its callback goes through a
    // reference that is tested when the tap comes.
    engine::Ref<UnlockDistrictObj> self(this);
    BaseHeaderBtn* btn = headers->ShowClickStateHeader(HeaderState::UnlockBtn, transform(), Action(this, [self] {
        if (UnlockDistrictObj* cover = self.get()) cover->OnClickUnlock();
    }));
    header = engine::Ref<BaseHeaderBtn>(btn);
    if (!btn) return;
    // On an overlay canvas the header layer's camera would leave the button at
    // the middle of the screen, over the station; placed in screen pixels it
    // stands over its cover, and off screen while the cover is.
    auto* layer = dynamic_cast<engine::RectTransform*>(btn->transform()->parent());
    engine::Canvas* canvas = layer ? layer->GetCanvas() : nullptr;
    if (canvas && canvas->rootCanvas()->renderMode() == engine::RenderMode::ScreenSpaceOverlay) btn->uiCamera = {};
    const int32_t level = configData ? configData->technologyUnlock : 0;
    btn->SetText("科技" + std::to_string(level) + "级解锁");
    // The buttons of districts 1 to 4 stay locked until Unlock is called for them. The others can
    // be tapped from the start, and a tap at too low a level brings the notice in OnClickUnlock.
    if (engine::Button* button = ButtonOf(btn)) button->SetInteractable(id < 1 || id > 4);
}

// Paints the direct children with one color; a child without a renderer or material is skipped.
void UnlockDistrictObj::SetTint(const engine::Color& c) {
    for (engine::Transform* child : transform()->Children())
        if (auto* r = child->gameObject()->GetComponent<engine::Renderer>(); r && r->material())
            r->material()->SetColor("_TintColor", c);
}

// Turns a waiting cover into one that invites a tap, with an active button, new text and the ready
// tint. The district itself stays closed.
void UnlockDistrictObj::Unlock(bool isMoveCamera) {
    if (BaseHeaderBtn* btn = header.get()) {
        if (engine::Button* button = ButtonOf(btn)) button->SetInteractable(true);
        btn->SetText("点击解锁");
        if (engine::Transform* image = btn->transform()->Find("Image/unlockImage")) image->gameObject()->SetActive(true);
    }
    SetTint(ReadyTint);
    if (!isMoveCamera || !CameraManager::HasInstance()) return;
    // The guide steps start when the camera calls back. BuildProductionUnits is tried only if the
    // LevelUpTechnology step did not start. The callback captures nothing, so it does not need the
    // cover.
    CameraManager::Instance()->SetTarget(
        transform(), false,
        Action([] {
            GuideStepStart(GuideMainStep::BuildSteel, 2, true);
            if (!GuideStepStart(GuideMainStep::LevelUpTechnology, 2, true))
                GuideStepStart(GuideMainStep::BuildProductionUnits, 2, false);
        }),
        false);
}

void UnlockDistrictObj::OnClickUnlock() {
    // Reaching the required level exactly is enough. The refusal comes before the button is
    // locked, so the player can tap again later.
    if (configData && UserData::Instance()->technologyLevel < configData->technologyUnlock) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("科技等级不满足"));
        return;
    }
    // The button goes with its own animation, so a second tap cannot start a second opening.
    if (engine::Button* button = ButtonOf(header.get())) button->SetInteractable(false);
    // The close look may end after the cover has gone, so the callback holds a reference and tests
    // it.
    engine::Ref<UnlockDistrictObj> self(this);
    CloseLookOr(transform()->position(), 50, Action(this, [self] {
        if (UnlockDistrictObj* cover = self.get()) cover->OnCloseLookEnd();
    }));
}

void UnlockDistrictObj::OnCloseLookEnd() {
    // Set before the fade begins, so a reader of the list finds the district open from here on.
    // The scene objects still wait for the event at the end of Update.
    if (UnlockDistrictInfo* saved = info()) saved->status = 2;
    for (engine::Transform* child : transform()->Children())
        if (auto* r = child->gameObject()->GetComponent<engine::Renderer>(); r && r->material()) {
            // Each child overwrites the color of the one before, so the last one with a material
            // sets the start of the fade for all of them. tempColor_a keeps its alpha, because
            // Update changes tempColor.a in each frame.
            tempColor = r->material()->GetColor("_TintColor");
            tempColor_a = tempColor.a;
        }
    // The button's animation takes it away when it ends; a button without one goes now.
    if (BaseHeaderBtn* btn = header.get()) {
        if (auto* animator = btn->gameObject()->GetComponent<engine::Animator>())
            animator->Play("UnlockBtnAni");
        else
            btn->RecycleSelf();
    }
    StartCoroutine(WaitFade());
    GuideStepOver(GuideMainStep::BuildSteel, 2, true);
    // The lessons are tried in turn and the first one whose step ends here stops the search. The
    // BuildSteel result above is not tested, so the search goes on after it in either case.
    if (GuideStepOver(GuideMainStep::LevelUpTechnology, 3, true)) return;
    if (GuideStepOver(GuideMainStep::BuildProductionUnits, 2, false)) return;
    if (GuideManager::Instance()->CheckTriggerOver(GuideMainStep::MaterialCollection, 0, false)) {
        engine::Log::Info("结束晶石收集器第0步");
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::MaterialCollection, 0);
    }
}

engine::Routine UnlockDistrictObj::WaitFade() {
    // The fade waits for this delay; until the flag is set, Update returns at once and the cover
    // keeps its tint.
    co_yield engine::WaitForSeconds(FadeDelay);
    isShaderShow = true;
}

void UnlockDistrictObj::Update() {
    if (!isShaderShow) return;
    recodeTime += engine::Time::deltaTime();
    // Worked from the starting alpha and not from the last frame's, so the fall is linear: from
    // 0.8 it is 0.6 after 0.5 s and 0.4 after 1 s. From FadeTime on it is set to 0, whatever the
    // formula gives.
    tempColor.a = tempColor_a * (1 - 0.5f * recodeTime);
    if (recodeTime >= FadeTime) tempColor.a = 0;
    SetTint(tempColor);
    if (recodeTime < FadeTime) return;
    // Timer and flag are cleared before the cover is hidden, so the fade ends once and would start
    // from zero if it were run again.
    recodeTime = 0;
    isShaderShow = false;
    gameObject()->SetActive(false);
    engine::Ref<UnlockDistrictObj> self(this);
    // If there is no close look to leave, CheckUnlockAfter runs inside this call, before the event
    // below; otherwise the camera decides when it runs.
    BackFromCloseLookOr(Action(this, [self] {
        if (UnlockDistrictObj* cover = self.get()) cover->CheckUnlockAfter();
    }));
    EventManager::Instance()->TriggerEvent("EventCheckUnlockDistrict");
}

void UnlockDistrictObj::LateUpdate() {
    BaseHeaderBtn* btn = header.get();
    if (!btn) return;
    // A button over a cover out of the camera's view would stand somewhere on
    // the screen all the same, over the station; it shows while its cover is seen.
    const bool seen = InView();
    // Compared first, so SetActive is called only when the button's state has to change.
    if (btn->gameObject()->activeSelf() != seen) btn->gameObject()->SetActive(seen);
}

bool UnlockDistrictObj::InView() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return true;
    const int32_t camera = cam->GetInstanceID();
    const uint64_t view = cam->ViewVersion(), version = transform()->version();
    // The last answer holds while the camera, its view and the cover's transform are the same. The
    // three are stored together with the result, since a change in one of them can move the point
    // on screen.
    if (mInViewValid && camera == mInViewCamera && view == mInViewCameraView && version == mInViewVersion)
        return mInView;
    const glm::vec3 v = cam->WorldToViewportPoint(transform()->position());
    // Only the cover's own position is tested, not its extent. The depth test is needed because a
    // point behind the camera can still fall within 0 to 1: (0.5, 0.5, -3) is not in view.
    mInView = v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    mInViewValid = true;
    mInViewCamera = camera;
    mInViewCameraView = view;
    mInViewVersion = version;
    return mInView;
}

void UnlockDistrictObj::OnDestroy() {
    // The covers go with the scene; their buttons live on the header layer.
    if (BaseHeaderBtn* btn = header.get()) btn->RecycleSelf();
}

// Runs after an opening has been played to its end, not for districts that Init finds open.
// Districts 1 to 3 start the next guide step, 5 refreshes the exhibition's unlock display and 8
// sets up the persons; the rest need nothing.
void UnlockDistrictObj::CheckUnlockAfter() {
    switch (id) {
        case 1: GuideStepStart(GuideMainStep::BuildSteel, 3, true); break;
        case 2: GuideStepStart(GuideMainStep::LevelUpTechnology, 4, true); break;
        case 3: GuideStepStart(GuideMainStep::BuildProductionUnits, 3, false); break;
        case 5:
            engine::Log::Info("展厅区域已解锁");
            ExhibitionMgr::Instance()->RefrishUnlockUi();
            break;
        case 8: StrangerPersonMgr::Instance()->InitPerson(); break;
        default: break;
    }
}

// ---- scene objects of closed districts ----

void UnlockDistrictHideObj::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("hideObj1", hideObj1);
    v("hideObj3", hideObj3);
    v("hideObj4", hideObj4);
    v("hideObj6", hideObj6);
    v("hideObj7", hideObj7);
    v("hideObj8", hideObj8);
}

// Districts 2 and 5 have no list, and neither has district 0. They give null, which ShowList takes
// as nothing to do.
std::vector<engine::Ref<engine::GameObject>>* UnlockDistrictHideObj::ListOf(int32_t id) {
    switch (id) {
        case 1: return &hideObj1;
        case 3: return &hideObj3;
        case 4: return &hideObj4;
        case 6: return &hideObj6;
        case 7: return &hideObj7;
        case 8: return &hideObj8;
        default: return nullptr;
    }
}

void UnlockDistrictHideObj::ShowList(int32_t id, bool show) {
    if (auto* list = ListOf(id))
        for (auto& go : *list)
            if (engine::GameObject* g = go.get()) g->SetActive(show);
}

void UnlockDistrictHideObj::Start() {
    // Everything is hidden first and the open districts are shown again from the saved list. This
    // also makes up for an event sent before this object began to listen.
    for (int32_t id = 1; id <= 8; ++id) ShowList(id, false);
    CheckUnlockDistrict();
    mListening = true;
    EventManager::Instance()->AddEvent("EventCheckUnlockDistrict", this, &UnlockDistrictHideObj::CheckUnlockDistrict);
}

void UnlockDistrictHideObj::CheckUnlockDistrict() {
    // This only shows and does not hide, so it can run on each event, however often, with the same
    // result.
    for (const auto& info : UnlockDistrictData::Instance()->UnlockDistrictInfos)
        if (info.status > 1) ShowList(info.id, true);
}

void UnlockDistrictHideObj::OnDestroy() {
    // mListening is set in Start, so an object that was destroyed before starting removes nothing.
    // HasInstance avoids asking for the event manager when it is already gone.
    if (mListening && EventManager::HasInstance())
        EventManager::Instance()->DelEvent("EventCheckUnlockDistrict", this, &UnlockDistrictHideObj::CheckUnlockDistrict);
}

}  // namespace game

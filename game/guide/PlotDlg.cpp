/*
 * Drives a dialog whose parts are switched on and off by the step being taught. OnShow turns its
 * argument into a row index, OnStepStart shows that row, and OnStepOver goes on to the next row or
 * hides the dialog. The prompts share one finger and one ring mask, so a new prompt takes them
 * over from the last. CloseAllUI is the common reset and has to run before a prompt is shown,
 * since it hides every direct child. A routine kept in guideHandle re-places finger and ring each
 * frame until it is stopped.
 */
#include "game/guide/PlotDlg.h"

#include <cstdio>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/guide/TeachBuildPanel.h"
#include "game/ui/CameraManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(PlotDlg);

namespace {

constexpr const char* kPlotFingerTap = "jiaoxue";

void ShowPart(engine::Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}

engine::Ref<engine::Transform> PlotPart(engine::Transform* root, const char* path) {
    return engine::Ref<engine::Transform>(root->Find(path));
}

template <class T>
engine::Ref<T> PartComponent(engine::Transform* root, const char* path) {
    // A missing child and a child without the component both give an empty Ref, so users of these
    // parts test them before use.
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

std::string PointText(const glm::vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace

engine::Transform* TeachSceneObject(const std::string& name, const char* who) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) engine::Log::Warn(std::string(who) + ": no scene object \"" + name + "\"");
    return go ? go->transform() : nullptr;
}

engine::Transform* TeachChild(engine::Transform* parent, const std::string& path, const char* who) {
    engine::Transform* t = parent ? parent->Find(path) : nullptr;
    if (!t)
        engine::Log::Warn(std::string(who) + ": no \"" + path + "\" under " +
                          (parent ? "\"" + parent->gameObject()->name() + "\"" : std::string("a missing object")));
    return t;
}

void PlotDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    leftTalkImg = PlotPart(root, "LeftTalkImg");
    rightTalkImg = PlotPart(root, "RightTalkImg");
    leftTalkText = PartComponent<engine::Text>(root, "LeftTalkImg/TalkAni/TalkTex/TalkText");
    rightTalkText = PartComponent<engine::Text>(root, "RightTalkImg/TalkAni/TalkTex/TalkText");
    bg = PlotPart(root, "Bg");
    bubbleImg = PlotPart(root, "BubbleImg");
    guideAni = PartComponent<engine::Animator>(root, "GuideAni");
    circleImg = PlotPart(root, "CircleImg");
    maskBg = PlotPart(root, "MaskBg");
    maskBg2 = PlotPart(root, "MaskBg2");
    clickImg = PlotPart(root, "ClickImg");
    taskContainer = PlotPart(root, "TaskContainer");
    buildPanel = PartComponent<TeachBuildPanel>(root, "BuildPanel");
    if (engine::GameObject* cam = engine::GameObject::Find("UICamera"))
        uiCamera = engine::Ref<engine::Camera>(cam->GetComponent<engine::Camera>());
    // The scene's "UICamera" object comes first; the UI manager's camera fills in when that object
    // is missing or carries no camera.
    if (!uiCamera && UIManager::HasInstance()) uiCamera = UIManager::Instance()->uiCamera;
    if (auto* button = clickImg ? clickImg->gameObject()->GetComponent<engine::Button>() : nullptr)
        button->onClick().AddListener(this, [this] { OnClickBg(); });
    if (auto* button = bubbleImg ? bubbleImg->gameObject()->GetComponent<engine::Button>() : nullptr)
        button->onClick().AddListener(this, [this] { OnClickBubbleImg(); });
    ReadXlsx();
    EventManager* events = EventManager::Instance();
    events->AddEvent("EventTeach", this, &PlotDlg::OnTeach, EventOrderEnum::First);
    events->AddEvent("EventTeachComplete", this, &PlotDlg::OnShowComplete);
}

void PlotDlg::OnDestroy() {
    // At shutdown the event manager may already be gone, and asking for its instance could then
    // bring up a new one. The two removals must match the registrations in InitProperty.
    if (!EventManager::HasInstance()) return;
    EventManager* events = EventManager::Instance();
    events->DelEvent("EventTeach", this, &PlotDlg::OnTeach);
    events->DelEvent("EventTeachComplete", this, &PlotDlg::OnShowComplete);
}

void PlotDlg::ReadXlsx() {
    auto db = ConfigManager::Instance().GetDatabase<PlotConfigDatabase>();
    if (!db) return;
    for (const auto& row : db->GetAllDataList())
        if (row) plotConfigData.push_back(*row);
}

void PlotDlg::OnShow(const std::any& obj) {
    // Tried at each show, because the station is looked up only from teachStep 3 on and an earlier
    // show may have come too soon.
    BuildManager2Create();
    BaseLayer::OnShow(obj);
    if (CameraManager::HasInstance()) CameraManager::Instance()->isBanCamera = true;
    CloseAllUI();
    // Without an argument the dialog opens with its parts hidden and waits for a prompt from
    // elsewhere.
    if (!obj.has_value()) return;
    std::string text;
    if (const auto* s = std::any_cast<std::string>(&obj)) text = *s;
    else if (const auto* c = std::any_cast<const char*>(&obj)) text = *c;
    else if (const auto* i = std::any_cast<int32_t>(&obj)) text = std::to_string(*i);
    try {
        // An int32_t 5 and the text "5" both start row 5. An argument of another type leaves the
        // text empty, which makes stoi throw and ends in the log line below.
        OnStepStart(std::stoi(text));
    } catch (const std::exception&) {
        engine::Log::Error("PlotDlg: the talk step \"" + text + "\" is not a number");
    }
}

void PlotDlg::BuildManager2Create() {
    // buildManager doubles as the "already looked up" mark: it is set only when the station was
    // found, so a failed search is repeated at the next show.
    if (AppData::Instance()->teachStep < 3 || buildManager) return;
    engine::Transform* station = TeachSceneObject("BuildManager2", "PlotDlg");
    if (!station) return;
    engine::Log::Info("Find buildManager");
    // A child that is not found is stored as an empty Ref without a message here; the script logs
    // it when it needs the object.
    auto find = [station](const char* path) { return engine::Ref<engine::Transform>(station->Find(path)); };
    carriageShip = find("Ship/ship1");
    buildManager = engine::Ref<engine::Transform>(station);
    technologyRoom = find("Energy/keyanshi");
    mineField = find("Energy/kuangchang0");
    teachObj = find("TeachObj");
    accumulator = find("Energy/xudianchi0");
    turret = find("Energy/paota0");
    crop = find("Crop/Crop_0");
    granary = find("Energy/liangcang0");
    // Runs once per dialog, on the pass that finds the station, because the guard at the top
    // returns on later calls.
    if (AppData::Instance()->teachStep >= 8)
        if (engine::Transform* room = technologyRoom.get()) room->SetLocalPosition(glm::vec3(32.3f, -42.49f, 103.49f));
}

void PlotDlg::CloseAllUI() {
    engine::Transform* root = transform();
    // Only direct children are switched off. Parts nested deeper keep their own active flag and
    // come back with their parent.
    for (int32_t i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(false);
    // Hiding alone would not last: UpdateGuide switches the finger and the ring mask on again
    // every frame. The handle is cleared so that it is not stopped twice.
    if (guideHandle) {
        StopCoroutine(guideHandle);
        guideHandle = {};
    }
}

// ---- talk steps ----

void PlotDlg::OnStepStart(int32_t index) {
    // A bad index leaves stepIndex and the parts on screen as they were, so the next tap still
    // acts on the previous row.
    if (index < 0 || index >= static_cast<int32_t>(plotConfigData.size())) {
        engine::Log::Error("PlotDlg: no plot row " + std::to_string(index));
        return;
    }
    stepIndex = index;
    ShowPart(bg.get(), true);
    ShowFinger(false);
    // A copy, so the row stays valid for ShowTalkImg whatever the listeners of the event do to the
    // table.
    const PlotConfigData row = plotConfigData[static_cast<size_t>(index)];
    EventManager::Instance()->TriggerEvent("EventPlotShowRole", row);
    ShowTalkImg(row);
}

void PlotDlg::ShowTalkImg(const PlotConfigData& data) {
    ShowPart(clickImg.get(), true);
    engine::Transform* talk = nullptr;
    // Role 1 speaks on the right and role 0 on the left, each hiding the other side. Another value
    // leaves both sides as they are and plays neither animation nor sound, though the tap area is
    // already on.
    if (data.roleType == 1) {
        ShowPart(leftTalkImg.get(), false);
        ShowPart(rightTalkImg.get(), true);
        if (engine::Text* t = rightTalkText.get()) t->SetText(data.desc);
        talk = rightTalkImg.get();
    } else if (data.roleType == 0) {
        ShowPart(rightTalkImg.get(), false);
        ShowPart(leftTalkImg.get(), true);
        if (engine::Text* t = leftTalkText.get()) t->SetText(data.desc);
        talk = leftTalkImg.get();
    } else {
        return;
    }
    if (engine::Transform* ani = talk ? talk->Find("TalkAni") : nullptr)
        if (auto* animator = ani->gameObject()->GetComponent<engine::Animator>()) animator->Play("duihuakuang", 0, 0);
    SoundManager::Instance()->Play("Talk");
}

void PlotDlg::OnStepOver() {
    // With 10 rows, row 8 can lead on to row 9 when its autoNextStep is set, while row 9 hides the
    // dialog whatever its flag says, because 9 + 1 is not below 10.
    const bool hasRow = stepIndex >= 0 && stepIndex < static_cast<int32_t>(plotConfigData.size());
    // A talk whose last row asks for a next one that the table lacks ends there.
    if (hasRow && plotConfigData[static_cast<size_t>(stepIndex)].autoNextStep &&
        stepIndex + 1 < static_cast<int32_t>(plotConfigData.size())) {
        OnStepStart(stepIndex + 1);
        return;
    }
    UIManager::Instance()->HideLayer<PlotDlg>();
}

// ---- prompts ----

glm::vec3 PlotDlg::LocalUiPos(const glm::vec3& world, engine::Camera* camera3D) const {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    // Without a camera the shorter overload is called, instead of passing null on to the one that
    // takes a scene camera.
    const glm::vec2 p = camera3D ? UITool::WorldPosToUIPos(world, rect, uiCamera.get(), camera3D)
                                 : UITool::WorldPosToUIPos(world, rect, uiCamera.get());
    return {p.x, p.y, 0.0f};
}

void PlotDlg::ShowFinger(bool shown) {
    engine::Animator* finger = guideAni.get();
    if (!finger) return;
    finger->gameObject()->SetActive(shown);
    if (shown) finger->Play(kPlotFingerTap);
}

void PlotDlg::SetMaskBgCenter(float scale, engine::Transform* trans, bool isGuide) {
    // The camera is sent to the object now, while the mask appears at its old place and is centred
    // by ShowMaskBg 2 s later. The object goes there as a Ref because it may be destroyed during
    // that wait.
    if (CameraManager::HasInstance() && trans) CameraManager::Instance()->SetTarget(trans, false, true);
    if (engine::Transform* mask = maskBg.get()) {
        mask->gameObject()->SetActive(true);
        mask->SetLocalScale(glm::vec3(scale));
    }
    StartCoroutine(ShowMaskBg(engine::Ref<engine::Transform>(trans), isGuide));
}

engine::Routine PlotDlg::ShowMaskBg(engine::Ref<engine::Transform> trans, bool isGuide) {
    // The projection depends on where the camera looks, so it is taken after the camera has had
    // time to turn to the object. It is taken once: a camera that moves afterwards leaves the mask
    // behind.
    co_yield engine::WaitForSeconds(2.0f);
    engine::Transform* mask = maskBg.get();
    if (!mask || !trans) co_return;
    mask->SetLocalPosition(LocalUiPos(trans->position()));
    ShowFinger(isGuide);
    if (engine::Animator* finger = guideAni.get()) {
        finger->transform()->SetLocalPosition(mask->localPosition());
        finger->Play(kPlotFingerTap);
    }
}

void PlotDlg::SetMaskBg2(const glm::vec3& pos, float scale) {
    engine::Transform* mask = maskBg2.get();
    if (!mask) return;
    // Compared exactly, so scales such as 0.9, 1.3 and 2 hide the centre piece. The position is in
    // world space, unlike that of maskBg, which is local to the dialog.
    ShowPart(mask->Find("center"), scale == 1.0f);
    mask->SetPosition(pos);
    mask->gameObject()->SetActive(true);
    mask->SetLocalScale(glm::vec3(scale));
}

void PlotDlg::FullCover() { SetMaskBg2(glm::vec3(0), 1); }

void PlotDlg::SetGuide(const glm::vec3& pos, float scale, bool is3D) {
    engine::Log::Info("SetGuide  123:" + PointText(pos));
    // The routine it replaces would otherwise keep pulling the finger back.
    if (guideHandle) StopCoroutine(guideHandle);
    guideHandle = StartCoroutine(UpdateGuide(pos, scale, is3D));
}

// Has no end of its own and runs until guideHandle is stopped. `pos` is a fixed point: with is3D
// it is projected anew each frame, so the finger stays on it while the camera moves, but an object
// that moves away is not followed.
engine::Routine PlotDlg::UpdateGuide(glm::vec3 pos, float scale, bool is3D) {
    for (;;) {
        if (engine::Animator* finger = guideAni.get()) {
            engine::Transform* f = finger->transform();
            if (is3D) f->SetLocalPosition(LocalUiPos(pos));
            else f->SetPosition(pos);
            ShowFinger(true);
            // Read back from the finger after it was placed, so the ring gets a world position in
            // both the scene and the UI case.
            SetMaskBg2(f->position(), scale);
        }
        co_yield nullptr;
    }
}

engine::Routine PlotDlg::SetBubblePos(engine::Transform* trans, std::string desc, float tempTime,
                                      engine::Camera* camera3D) {
    // The dialog, the target and the camera may each be destroyed during the wait, so they are
    // held as Refs and tested afterwards. A camera that is gone reads as null and the main camera
    // is used instead. With tempTime 0 there is no wait at all.
    engine::Ref<PlotDlg> self(this);
    engine::Ref<engine::Transform> target(trans);
    engine::Ref<engine::Camera> camera(camera3D);
    if (tempTime > 0) co_yield engine::WaitForSeconds(tempTime);
    if (!self) co_return;
    if (!target) {
        engine::Log::Warn("PlotDlg: no object to place the bubble \"" + desc + "\" over");
        co_return;
    }
    engine::Transform* bubble = bubbleImg.get();
    if (!bubble) co_return;
    bubble->SetLocalPosition(LocalUiPos(target->position(), camera.get()) + glm::vec3(0, 50, 0));
    bubble->gameObject()->SetActive(true);
    if (engine::Transform* t = bubble->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(desc);
    if (engine::Animator* finger = guideAni.get()) {
        // Bubble and finger are both direct children of the dialog, so a local position can be
        // copied from one to the other. The ring takes the finger's world position.
        finger->transform()->SetLocalPosition(bubble->localPosition());
        ShowFinger(true);
        SetMaskBg2(finger->transform()->position(), 2);
    }
}

void PlotDlg::SetBuildPanel(engine::Transform* trans) {
    // Comes before Init and the opening animation, since it hides the build panel along with the
    // other parts.
    CloseAllUI();
    TeachBuildPanel* panel = buildPanel.get();
    if (!panel) return;
    panel->Init(trans);
    UITool::DoOpenDlgAni(panel->transform());
    SoundManager::Instance()->Play("ShowWindow");
    engine::Transform* button = panel->transform()->Find("BuildBt");
    engine::Animator* finger = guideAni.get();
    if (!button || !finger) return;
    // Placed once, without UpdateGuide, because CloseAllUI above has stopped the tracking and
    // nothing would pull the finger elsewhere.
    finger->transform()->SetPosition(button->position());
    ShowFinger(true);
    SetMaskBg2(button->position(), 2);
}

void PlotDlg::OnShowComplete(engine::Transform* trans) {
    CloseAllUI();
    // A null `trans` still clears the prompts and handles the smoke below; it just points at
    // nothing.
    if (engine::Animator* finger = guideAni.get(); finger && trans) {
        finger->transform()->SetPosition(trans->position());
        ShowFinger(true);
        SetMaskBg2(trans->position(), 2);
    }
    // BuildManager2Create fills this only from teachStep 3 on and only when the station is there,
    // so the object is also searched for by its own name.
    if (!teachObj) teachObj = engine::Ref<engine::Transform>(TeachSceneObject("TeachObj", "PlotDlg"));
    const int32_t teachStep = AppData::Instance()->teachStep;
    if (engine::Transform* obj = teachObj.get()) {
        if (teachStep == 7) ShowPart(obj->Find("Smoke6"), false);
        if (teachStep == 12) ShowPart(obj->Find("Smoke12"), false);
    }
}

engine::Transform* PlotDlg::UiElement(const std::string& path) const {
    // Climbs two levels, from the dialog to its layer and on to the UI root, which is why the
    // paths begin with a layer such as "BackLayer". With no layer the lookup gets a null parent,
    // logs it and returns null.
    engine::Transform* layerRoot = transform()->parent();
    return TeachChild(layerRoot ? layerRoot->parent() : nullptr, path, "PlotDlg");
}

void PlotDlg::GuideOnUi(const std::string& path, float scale) {
    // The element's position is read now and passed as a UI world point, so a button that moves
    // later is not followed.
    if (engine::Transform* t = UiElement(path)) SetGuide(t->position(), scale, false);
}

}  // namespace game

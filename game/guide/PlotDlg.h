#pragma once
// The teaching sequence's overlay: talk rows from the plot table with a
// speaking role, a mask centred on a scene object, a ring mask, a finger, a
// text bubble over a scene object and a small build panel. Its taps run the
// teaching script, which moves AppData.teachStep on and hands over to the
// teaching station's objects. Nothing in the shipped game opens it.

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/config/TaskRows.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Animator;
class Camera;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TeachBuildPanel;

class PlotDlg : public BaseLayer {
public:
    engine::Ref<engine::Transform> leftTalkImg, rightTalkImg;
    engine::Ref<engine::Text> leftTalkText, rightTalkText;
    engine::Ref<engine::Transform> bg, bubbleImg;
    // The finger.
    engine::Ref<engine::Animator> guideAni;
    engine::Ref<engine::Transform> circleImg, maskBg, maskBg2, clickImg, taskContainer;
    engine::Ref<TeachBuildPanel> buildPanel;
    // The teaching station's objects, under the scene object "BuildManager2".
    engine::Ref<engine::Transform> carriageShip, buildManager, technologyRoom, mineField, teachObj, accumulator, turret,
        crop, granary;
    engine::Ref<engine::Camera> uiCamera;
    int32_t stepIndex = 0;
    std::vector<PlotConfigData> plotConfigData;
    // The finger-tracking routine last started.
    engine::RoutineHandle guideHandle;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnDestroy() override;
    void ReadXlsx();
    void BuildManager2Create();
    // Hides every part and stops the finger tracking.
    void CloseAllUI();

    // ---- talk steps ----
    void OnStepStart(int32_t index);
    void ShowTalkImg(const PlotConfigData& data);
    void OnStepOver();

    // ---- prompts ----
    void SetMaskBgCenter(float scale, engine::Transform* trans, bool isGuide);
    // The ring mask; its centre piece shows only at scale 1.
    void SetMaskBg2(const glm::vec3& pos, float scale);
    // The finger and the ring mask follow `pos` every frame (a scene point
    // with `is3D`, else a UI world point) until the next CloseAllUI or SetGuide.
    void SetGuide(const glm::vec3& pos, float scale, bool is3D);
    // Run by the caller: after `tempTime` s the bubble with `desc` 50 units
    // above `trans`, seen through `camera3D` (the main camera when null).
    engine::Routine SetBubblePos(engine::Transform* trans, std::string desc, float tempTime, engine::Camera* camera3D);
    void SetBuildPanel(engine::Transform* trans);
    void OnShowComplete(engine::Transform* trans);
    void OnTeach() {}
    void BreakLine() {}

    // ---- the teaching script ----
    void OnClickBg();
    void OnClickBubbleImg();
    engine::Routine WaitPlayerOut();
    engine::Routine WaitClickPlayer();
    engine::Routine WaitClickCrop(glm::vec3 pos);
    engine::Routine WaitClickQuickBt();
    engine::Routine WaitClickKnowBt();
    engine::Routine WaitStarMapBt();
    engine::Routine WaitShowAni();
    engine::Routine WaitShowStep9();
    void TeachStep16(int32_t step);
    void TeachStep17(int32_t /*step*/) {}
    void TeachStep40(int32_t step);
    void TeachStep42(int32_t step);
    void TeachStep43(int32_t step);
    void TeachStep44(int32_t step);
    void TeachStep45();

    // The dialog-local UI point over a world position, seen through `camera3D` (the main camera when null).
    glm::vec3 LocalUiPos(const glm::vec3& world, engine::Camera* camera3D = nullptr) const;
    void ShowFinger(bool shown);

private:
    engine::Routine ShowMaskBg(engine::Ref<engine::Transform> trans, bool isGuide);
    engine::Routine UpdateGuide(glm::vec3 pos, float scale, bool is3D);
    // SetMaskBg2 at the world origin with scale 1.
    void FullCover();
    // Clears the prompts and shows the full cover.
    void Cover();
    // A build phase pointing at the main screen's build button: start, done, closed.
    void BuildPhase(int32_t step, float scale);
    // A UI element by path from the UI root; logged when missing.
    engine::Transform* UiElement(const std::string& path) const;
    // SetGuide on a UI element, nothing when it is missing.
    void GuideOnUi(const std::string& path, float scale);
};

// The teaching lookups: a missing scene object or child is logged and yields null.
engine::Transform* TeachSceneObject(const std::string& name, const char* who);
engine::Transform* TeachChild(engine::Transform* parent, const std::string& path, const char* who);

}  // namespace game

#pragma once
// The districts of the station and their covers. District 0 is open from the
// start; every other one lies under a tinted cover with a floating button
// until the player opens it. Districts 1 to 4 are made tappable by the
// tutorial, 5 and above by themselves once the technology level is reached.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

struct UnlockDistrictInfo;
class BaseHeaderBtn;

// One district cover: a child of the covers template with the district's id.
class UnlockDistrictObj : public engine::Behaviour {
public:
    static constexpr engine::Color ReadyTint{6 / 255.0f, 72 / 255.0f, 104 / 255.0f, 180 / 255.0f};
    static constexpr float FadeDelay = 0.7f;
    static constexpr float FadeTime = 2.0f;

    int32_t id = 0;
    std::shared_ptr<UnlockDistrictConfigData> configData;
    engine::Ref<BaseHeaderBtn> header;
    engine::Color tempColor;
    float tempColor_a = 0;
    bool isShaderShow = false;
    float recodeTime = 0;

    // The saved entry of this district; none for an id without one.
    UnlockDistrictInfo* info() const;

    void Init();
    void ShowHeader();
    // Makes the button tappable and tints the cover; the district stays closed.
    void Unlock(bool isMoveCamera);
    void OnClickUnlock();
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void CheckUnlockAfter();
    void VisitFields(engine::Visitor& v) override;

private:
    void OnCloseLookEnd();
    void SetTint(const engine::Color& c);
    engine::Routine WaitFade();
    // Whether the cover is in the main camera's view, kept while neither the
    // cover nor the camera's view changed: asked every frame.
    bool InView();
    bool mInView = true, mInViewValid = false;
    int32_t mInViewCamera = 0;
    uint64_t mInViewVersion = 0, mInViewCameraView = 0;
};

// Scene objects that show only once their district is open.
class UnlockDistrictHideObj : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> hideObj1, hideObj3, hideObj4, hideObj6, hideObj7, hideObj8;

    void Start() override;
    void OnDestroy() override;
    void CheckUnlockDistrict();
    void VisitFields(engine::Visitor& v) override;

private:
    // The list of that district; none for districts 2 and 5.
    std::vector<engine::Ref<engine::GameObject>>* ListOf(int32_t id);
    void ShowList(int32_t id, bool show);
    bool mListening = false;
};

class UnlockDistrictManager : public MonoSingleton<UnlockDistrictManager> {
public:
    static constexpr const char* CoversTemplatePath = "Prefabs/Scene/Architecture/UnlockDistrict";

    std::shared_ptr<UnlockDistrictConfigDatabase> configDatabase;
    std::vector<std::shared_ptr<UnlockDistrictConfigData>> dataList;
    engine::Ref<engine::GameObject> unlockDistrict;

    // Run whenever the station scene has loaded, after the architectures.
    void Init();
    // On a new game, a closed entry for every district after the first.
    void InitData();
    void InitDistrictScripts();
    // Districts 5 and above whose level is reached become tappable.
    void CheckUnlockDistrict();
    void UnlockDistrict(int32_t id, bool isMoveCamera);
    void UnlockOneDistrict(int32_t id) { UnlockDistrict(id, true); }
    void MoveCameraToUnlockDistrict(int32_t id);

    // The cover of that district, or none.
    UnlockDistrictObj* Cover(int32_t id) const;
};

}  // namespace game

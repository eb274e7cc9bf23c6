#pragma once
// The architectures of both districts over the shipped tables, templates and
// models, under a UI root with the notice, build and upgrade dialogs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UserData.h"
#include "game/ui/NoticeDlg.h"
#include "tests/game/ui/HudFixture.h"

namespace architecture_test {

using namespace game;
namespace fs = std::filesystem;

// The shipped templates, meshes and looks of the architectures, into `install`.
inline void CopyArchitectureResources(const fs::path& install) {
    for (const char* folder : {"Prefabs/Scene/Architecture", "Prefabs/UI/HeaderPrefab", "Prefabs/UI/Architecture",
                               "Prefabs/UI/MakeLayer", "Materials", "Meshes", "Animators"})
        fs::create_directories(install / "Resources" / folder),
            fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources" / folder, install / "Resources" / folder,
                     fs::copy_options::recursive);
}

class ArchitectureTest : public ui_test::HudFixture {
protected:
    UIManager* ui = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        CopyArchitectureResources(install);
        Bundles({{"NoticeDlg", 3}}, {{"ArchitectureBuildLayer", Shipped("architecturebuildlayer_prefab", "ArchitectureBuildLayer")},
                                        {"ArchitectureUpLevelDlg", Shipped("architectureupleveldlg_prefab", "ArchitectureUpLevelDlg")},
                                        {"SpeedUpDlg", Shipped("speedupdlg_prefab", "SpeedUpDlg")},
                                        {"TechnologyUpperPreviewDlg",
                                         Shipped("technologyupperpreviewdlg_prefab", "TechnologyUpperPreviewDlg")}});
        StartRes();
        ui = UiRoot();
        PlaceLayers();
        UserData::Instance()->technologyLevel = 1;
        Away(0);
        Frame();
    }

    // Layers a test places under the UI root before the first frame registers them.
    virtual void PlaceLayers() {}

    static std::string Shipped(const std::string& bundle, const std::string& name) {
        std::ifstream in(fs::path(STATION_SOURCE_DIR) / "data/bundles" / (bundle + ".assetbundle") / (name + ".prefab.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The stored exit time lies `seconds` before the game clock.
    static void Away(double seconds) {
        AppData::Instance()->outLineTime = TimeManager::Instance()->CurNetTime().AddSeconds(-seconds);
    }
    static ArchitectureManager* Manager() { return ArchitectureManager::Instance(); }
    // The station scene set up again: the old objects go, Init rebinds.
    static void Reload() {
        if (engine::GameObject* root = Manager()->architectureParent.get()) engine::Object::DestroyImmediate(root);
        Manager()->Init();
    }
    static std::shared_ptr<ArchitectureInfo> Entry(ArchitectureType type, int32_t id) {
        return ArchitectureData::Instance()->GetArchitectureInfo(static_cast<int32_t>(type), id);
    }
    // A saved entry put in before the scene is set up.
    static std::shared_ptr<ArchitectureInfo> Saved(ArchitectureType type, int32_t id, DistrictType d, int32_t level) {
        auto info = std::make_shared<ArchitectureInfo>();
        info->architectureType = type;
        info->id = id;
        info->districtType = d;
        info->level = level;
        ArchitectureData::Instance()->architectureInfos.push_back(info);
        return info;
    }
    static engine::Transform* Under(BaseArchitecture* a, const std::string& header) {
        for (auto* t : a->GetComponentsInChildren<engine::Transform>(false))
            if (t->gameObject()->name() == header) return t;
        return nullptr;
    }
    std::string Notice() const {
        auto* dlg = ui->GetLayer<NoticeDlg>();
        if (!dlg || !UIManager::IsShowLayer(dlg)) return "";
        const auto* text = std::any_cast<std::string>(&dlg->param);
        return text ? *text : "";
    }
    static void StartBuild(BaseArchitecture* a) {
        EventManager::Instance()->TriggerEvent("EventBuildStart", a->architectureData);
        Frames(3);
    }
};

}  // namespace architecture_test

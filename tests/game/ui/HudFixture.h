#pragma once
// Dialogs built in code under a UI root: a path of UI objects, components on them.

#include <string>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace ui_test {

class HudFixture : public UiFixture {
protected:
    // The object at `path` under `parent`, each missing part made with a UI rectangle.
    static engine::GameObject* Node(engine::Transform* parent, const std::string& path) {
        engine::Transform* at = parent;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            engine::Transform* next = at ? at->Find(part) : nullptr;
            if (!next) {
                engine::GameObject* go = engine::GameObject::Create(part);
                go->AddComponent<engine::RectTransform>();
                if (at) go->transform()->SetParent(at, false);
                next = go->transform();
            }
            at = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at->gameObject();
    }
    template <class T>
    static T* Add(engine::Transform* parent, const std::string& path) {
        engine::GameObject* go = Node(parent, path);
        T* c = go->GetComponent<T>();
        return c ? c : go->AddComponent<T>();
    }
    // A dialog object with a UI rectangle, placed under its layer root before the first frame.
    template <class T>
    T* PlaceDlg(game::UIManager* ui, game::LayerEnum layer, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->transform()->SetParent(ui->rootList[static_cast<size_t>(layer)].get(), false);
        T* dlg = go->AddComponent<T>();
        dlg->layerEnum = layer;
        return dlg;
    }
    static std::string TextAt(engine::Transform* root, const std::string& path) {
        engine::Transform* t = root->Find(path);
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "(none)";
    }
    static void Press(engine::Transform* root, const std::string& path) {
        engine::Transform* t = root->Find(path);
        auto* b = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
        ASSERT_NE(b, nullptr) << path;
        b->onClick().Invoke();
    }
    // The shipped tables, which a new player record reads.
    void Tables() {
        std::filesystem::create_directories(install / "Resources");
        std::filesystem::copy(std::filesystem::path(STATION_INSTALL_DIR) / "Resources" / "Config",
                              install / "Resources" / "Config", std::filesystem::copy_options::recursive);
    }
    // The build's shipped bundles and built-in resources.
    void ShippedData() {
        namespace fs = std::filesystem;
        fs::copy(fs::path(STATION_INSTALL_DIR) / "AssetBundles", install / "AssetBundles",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources", install / "Resources",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    // The light template the dialog animations take from the built-in resources.
    void LightTemplate() {
        Write(install / "Resources/Prefabs/UI/Dlg/DlgOpenLight.prefab.json",
              R"({"root": {"name": "DlgOpenLight", "components": [{"class": "RectTransform"}]}})");
    }
};

}  // namespace ui_test

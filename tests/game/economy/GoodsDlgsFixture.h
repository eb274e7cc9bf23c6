/*
 * Lets tests drive the real goods dialogs while the data under them stays the small table of the
 * economy fixture. Item templates are copied and dialog prefabs packed into bundles before the
 * resource system starts, so that it finds them. Tests then open a dialog, which waits until it is
 * on screen, and inspect its nodes by path.
 */
#pragma once
// The goods dialogs from their shipped templates, over the economy fixture's
// own goods table.

#include <any>
#include <filesystem>
#include <fstream>
#include <string>

#include "EconomyFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ui/UIManager.h"

namespace economy_test {

class GoodsDlgsFixture : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        namespace fs = std::filesystem;
        for (const char* item : {"Prefabs/UI/MakeLayer/MakeGoodsItem.prefab.json", "Prefabs/UI/Warehouse/WarehouseItem.prefab.json",
                                 "Materials/GoodsParticle.json"}) {
            const fs::path to = install / "Resources" / item;
            fs::create_directories(to.parent_path());
            fs::copy_file(fs::path(STATION_SOURCE_DIR) / "data/resources" / item, to, fs::copy_options::overwrite_existing);
        }
        // Pairs of dialog name and prefab text, the form in which Bundles takes them.
        std::vector<std::pair<std::string, std::string>> shipped;
        for (const char* name : {"MakeLayer", "MakeBarLayer", "GetPaperLayer", "PaperDetailsDig", "WarehouseDig",
                                 "GoodsDetailsDig", "RecoveryDig"})
            shipped.emplace_back(name, Shipped(name));
        Bundles({}, shipped);
        StartRes();
    }

    static std::string Shipped(const std::string& name) {
        std::string lower = name;
        // Just the folder name is lower case: MakeLayer is read from
        // makelayer_prefab.assetbundle/MakeLayer.prefab.json. The cast is needed because tolower
        // is undefined for negative values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::ifstream in(std::filesystem::path(STATION_SOURCE_DIR) / "data/bundles" / (lower + "_prefab.assetbundle") /
                         (name + ".prefab.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Shows the dialog and waits until it is on screen.
    template <class T>
    T* Open(const std::any& arg = {}) {
        ui->ShowLayer<T>(arg);
        // A timeout is recorded as a failure but does not stop the test, so the layer is still
        // returned.
        EXPECT_TRUE(FramesUntil([this] { return ui->IsShowLayer<T>(); }));
        Frame();
        return ui->GetLayer<T>();
    }
    static bool Shown(engine::Transform* root, const std::string& path) {
        engine::Transform* t = root->Find(path);
        // A node under a hidden parent counts as hidden, and so does a path that does not exist.
        return t && t->gameObject()->activeInHierarchy();
    }
    static std::string SpriteAt(engine::Transform* root, const std::string& path) {
        engine::Transform* t = root->Find(path);
        auto* image = t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
        // "(none)" tells a missing node or image apart from an image whose sprite name is empty.
        return image ? image->sprite() : "(none)";
    }
};

}  // namespace economy_test

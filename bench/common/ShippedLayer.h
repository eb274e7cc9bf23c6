#pragma once
// A dialog made from its shipped template under its layer root and
// registered with the layer manager, as the first scene would hold it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/ui/UIManager.h"

namespace bench {

// `file`: the template's path under data/bundles.
template <class T>
T* ShippedLayer(game::UIManager* ui, const char* file, game::LayerEnum layer) {
    std::ifstream in(std::filesystem::path(STATION_SOURCE_DIR) / "data/bundles" / file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto prefab = engine::Prefab::Parse(text, file);
    engine::GameObject* go = engine::Instantiate(*prefab, ui->rootList[static_cast<size_t>(layer)].get());
    T* dlg = go->GetComponent<T>();
    ui->layerDictList[static_cast<size_t>(layer)].Set(std::type_index(typeid(T)), dlg);
    dlg->InitProperty();
    return dlg;
}

}  // namespace bench

#pragma once
// A loader that is done the moment it is taken.

#include <memory>

#include "game/core/res/BaseLoader.h"

namespace game {

class EditorLoader : public BaseLoader {
public:
    static std::shared_ptr<EditorLoader> Get();
    void Dispose() override;
};

}  // namespace game

#pragma once
// A district group of the architecture group template: each child of the
// template carries one and sets its district up when the manager starts.

#include "engine/core/Component.h"

namespace game {

class BaseArchitectureGroup : public engine::Behaviour {
public:
    virtual void Init() {}
    virtual void ReadXlsxData() {}
};

}  // namespace game

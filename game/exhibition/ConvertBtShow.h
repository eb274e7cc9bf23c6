#pragma once
// The main screen's converter button: shown from technology level 5 on, and
// for good once "ConvertBt_Show" arrives.

#include "engine/core/Component.h"

namespace game {

class ConvertBtShow : public engine::Behaviour {
public:
    static constexpr const char* Local_key = "ConvertBt_Show";

    void OnEnable() override;
    void OnDestroy() override;
    void ShowBtn();

private:
    bool mSubscribed = false;
};

}  // namespace game

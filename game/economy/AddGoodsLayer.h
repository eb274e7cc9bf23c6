#pragma once
// The resource-shortage popup.

#include "game/core/Callback.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace game {

// The popup's argument.
class AddGoodsClass {
public:
    ResEnum resEnum = ResEnum::Coin;
    Action callBack;
};

class AddGoodsLayer : public BaseLayer {};

}  // namespace game

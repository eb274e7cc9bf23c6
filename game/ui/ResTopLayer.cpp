#include "game/ui/ResTopLayer.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"

namespace game {

ENGINE_REGISTER_CLASS(ResTopLayer);

engine::Transform* ResTopLayer::GetResFlyTarget(ResEnum resEnum) const {
    const char* path = "HeadBg/ResGroup/HeadIcon";
    switch (resEnum) {
        case ResEnum::Coin: path = "HeadBg/Coin/Icon"; break;
        case ResEnum::Diamond: path = "HeadBg/Diamond/Icon"; break;
        case ResEnum::Steel: path = "HeadBg/ResGroup/Steel/Icon"; break;
        case ResEnum::Spar: path = "HeadBg/ResGroup/Spar/Icon"; break;
        case ResEnum::Titanium: path = "HeadBg/ResGroup/Titanium/Icon"; break;
        case ResEnum::Magnesium: path = "HeadBg/ResGroup/Magnesium/Icon"; break;
        case ResEnum::ConverterMaterial: path = "HeadBg/ResGroup/ConverterMaterial/Icon"; break;
        case ResEnum::PaperChip: path = "HeadBg/ResGroup/PaperChip/Icon"; break;
        default: break;
    }
    return transform()->Find(path);
}

}  // namespace game

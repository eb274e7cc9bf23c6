#pragma once
// Stateless helpers of every dialog, header and HUD element: UI over world
// positions, the framed-panel open and close animations, a whole-subtree
// fade, a breathing pulse, anchored slide-ins, and the text forms in which
// the game writes amounts and durations.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "game/core/Callback.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UITool {
public:
    // The local point of `containRect` over a world position, seen through
    // `uiCamera`; the scene's main camera projects the world position.
    static glm::vec2 WorldPosToUIPos(const glm::vec3& worldPos, engine::RectTransform* containRect,
                                     engine::Camera* uiCamera);
    // (0, -1) when there is no 3D camera.
    static glm::vec2 WorldPosToUIPos(const glm::vec3& worldPos, engine::RectTransform* containRect,
                                     engine::Camera* uiCamera, engine::Camera* camera3D);
    // The camera a rectangle's canvas is seen through: none for an overlay
    // canvas, whose units are screen pixels, whatever UI camera the scene
    // keeps beside it; else `uiCamera`.
    static engine::Camera* CanvasCamera(const engine::RectTransform* rect, engine::Camera* uiCamera);
    // The world point 1 unit in front of the main camera under a UI position;
    // without a main camera, the screen point with z 1.
    static glm::vec3 UIPosToWorldPos(const glm::vec3& uiPostion, engine::Camera* uiCamera);

    // Fades every image and text on the active objects of the subtree; `handle`
    // runs once, `time` seconds later.
    static void DoTotalFade(engine::Transform* ui, float targetAlpha, float time, Action handle = nullptr);
    // The framed panel's opening: needs the children "frame", "frame_temp" and
    // "Content"; "TitleText" and "Bg" are optional.
    static void DoOpenDlgAni(engine::Transform* ui, Action handle = nullptr);
    // The closing: the frame collapses, the buttons come back, then `callBack`.
    static void DoCloseDlgAni(engine::Transform* ui, Action callBack = nullptr);
    // Scales up and down `loop` times (-1: for ever).
    static void BreatheAni(engine::Transform* uiTrans, float maxScale, float minScale, int32_t loop, float aniTime);
    static void PlayAnchorAni(engine::RectTransform* rect, const glm::vec2& startPos, const glm::vec2& endPos,
                              float aniTime, Action onComplete = nullptr);
    static void PlayAnchorAniX(engine::RectTransform* rect, const glm::vec2& startPos, const glm::vec2& endPos,
                               float aniTime, Action onComplete = nullptr);

    // Amounts: 1.2K, 12.3M.
    static std::string ConvertNumToStr(int32_t num);
    // Writes 1.23K, 12.3K, 123K, or the whole number below 1000.
    static void DisPoseText(engine::Text* tex, float value);
    static void TwiceDispose(engine::Text* tex, float value, int32_t targetInt, const std::string& unit);
    // The text DisPoseText writes.
    static std::string DisPoseString(float value);

    // Durations: 01:02:05, or 62:05 without hours.
    static std::string ConvertSeconds(int32_t seconds, bool isShowHour);
    // 1时2分5秒, 2分5秒, 5秒.
    static std::string ConvertSecondsChinese(int32_t seconds);
    // Digit by digit: 23 is 二三; outside 0..99 empty.
    static std::string ConvertNumToChinese(int32_t num);
    static std::string ConvertLittleNumToChinese(int32_t num);

    // The shortest decimal form of a float, without a trailing ".0".
    static std::string FloatText(float value);
};

}  // namespace game

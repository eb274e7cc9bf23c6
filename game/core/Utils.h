#pragma once
// Small helpers: the upper-case MD5 text and screen-to-canvas positions.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game {

class Utils {
public:
    // What GetUIPosByScreen scales by: the screen in pixels and the UI
    // reference size of the layer manager.
    struct ScreenMetrics {
        int32_t width = 1920;
        int32_t height = 1080;
        float referenceWidth = 1920;
        float referenceHeight = 1080;
    };

    // 32 upper-case hexadecimal digits.
    static std::string GetMD5(const std::string& str);
    // Two lower-case hexadecimal digits per byte, in order.
    static std::string GetbyteToString(const std::vector<uint8_t>& data);

    // A screen position in pixels to a position on the UI canvas, the screen
    // centre being (0, 0); pos.z is ignored.
    static glm::vec2 GetUIPosByScreen(const glm::vec3& pos);
    static glm::vec2 GetUIPosByScreen(const glm::vec3& pos, const ScreenMetrics& metrics);

    // The UI layer installs the live screen and reference size here.
    static void SetScreenMetricsSource(std::function<ScreenMetrics()> source);
};

}  // namespace game

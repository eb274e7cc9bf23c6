/*
 * Turns bytes into hexadecimal text and screen pixels into canvas positions. The canvas conversion
 * gets its sizes from an installed callback, which is asked anew on each call, so a resized screen
 * takes effect at once. Until a callback is installed, the default ScreenMetrics apply.
 */
#include "game/core/Utils.h"

#include <cctype>

#include "game/core/StringEncrypt.h"

namespace game {

namespace {
std::function<Utils::ScreenMetrics()>& MetricsSource() {
    static std::function<Utils::ScreenMetrics()> source;
    return source;
}
}  // namespace

std::string Utils::GetMD5(const std::string& str) {
    auto digest = StringEncrypt::Md5Bytes(str);
    std::string text = GetbyteToString(std::vector<uint8_t>(digest.begin(), digest.end()));
    // The shared hex helper writes lower case, so the digits are raised here.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Utils::GetbyteToString(const std::vector<uint8_t>& data) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (uint8_t b : data) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0xF]);
    }
    return out;
}

glm::vec2 Utils::GetUIPosByScreen(const glm::vec3& pos) {
    auto& source = MetricsSource();
    return GetUIPosByScreen(pos, source ? source() : ScreenMetrics{});
}

glm::vec2 Utils::GetUIPosByScreen(const glm::vec3& pos, const ScreenMetrics& m) {
    // A screen without size (no window yet) maps everything to the centre.
    if (m.width <= 0 || m.height <= 0) return {0.0f, 0.0f};
    // With a 1280 pixel wide screen and a reference width of 1920, pos.x = 960 gives (960 - 640) *
    // 1.5 = 480. The halving is done on integers, so an odd width of 1281 also has its centre at
    // 640.
    float x = (pos.x - static_cast<float>(m.width / 2)) * (m.referenceWidth / static_cast<float>(m.width));
    float y = (pos.y - static_cast<float>(m.height / 2)) * (m.referenceHeight / static_cast<float>(m.height));
    return {x, y};
}

void Utils::SetScreenMetricsSource(std::function<ScreenMetrics()> source) { MetricsSource() = std::move(source); }

}  // namespace game

#pragma once
// A picture in memory, RGBA 8 bits a channel, rows from the top, and its
// PNG form (screenshots, atlas pages).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app::window {

struct Pixels {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, the top row first

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x, row y counted from the top.
    const uint8_t* At(int32_t x, int32_t y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// Writes the whole file or nothing (a temporary renamed over the name).
bool WritePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error);
std::optional<Pixels> ReadPng(const std::filesystem::path& file, std::string& error);

}  // namespace app::window

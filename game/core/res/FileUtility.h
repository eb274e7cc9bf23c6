#pragma once
// Scrambles bytes in place with a one-byte key; doing it twice restores them.

#include <cstdint>
#include <vector>

namespace game {

class FileUtility {
public:
    static constexpr uint8_t m_key = 0x5A;
    // A key for scrambling bundle files; nothing reads it.
    static constexpr const char* bundleKey = "Orbita";

    static void Encypt(std::vector<uint8_t>& data);
};

}  // namespace game

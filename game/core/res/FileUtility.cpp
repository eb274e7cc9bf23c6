/*
 * Applies the XOR key to the bytes; length and order stay the same.
 */
#include "game/core/res/FileUtility.h"

namespace game {

void FileUtility::Encypt(std::vector<uint8_t>& data) {
    for (auto& b : data) b = static_cast<uint8_t>(b ^ m_key);
}

}  // namespace game

#pragma once
// Texts one byte away from a seed: each byte dropped, replaced by each of
// `bytes`, or each of `bytes` put before it (and at the end).

#include <string>
#include <string_view>
#include <vector>

namespace test {

inline std::vector<std::string> NearMisses(const std::string& seed, std::string_view bytes) {
    std::vector<std::string> out;
    for (size_t i = 0; i <= seed.size(); ++i) {
        if (i < seed.size()) out.push_back(seed.substr(0, i) + seed.substr(i + 1));
        for (char c : bytes) {
            if (i < seed.size()) out.push_back(seed.substr(0, i) + c + seed.substr(i + 1));
            out.push_back(seed.substr(0, i) + c + seed.substr(i));
        }
    }
    return out;
}

}  // namespace test

// station-bundles pack <source folder> <out folder>

#include <iostream>

#include "tools/bundles/BundlePacker.h"

// Exits with 2 on wrong usage, 1 when packing recorded errors and 0 otherwise. The errors go to
// stderr, one per line.
int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "pack") {
        std::cerr << "usage: station-bundles pack <source folder> <out folder>\n";
        return 2;
    }
    auto r = tools::PackBundles(argv[2], argv[3]);
    for (auto& e : r.errors) std::cerr << "station-bundles: " << e << "\n";
    return r.ok ? 0 : 1;
}

#pragma once
// Packs folders of authored assets into bundle files and the manifest bundle.
//
// Source layout: one folder per bundle, named after the bundle
// (e.g. "resmap_bytes.assetbundle"); its files, in sub-folders as they like,
// are the assets; an optional "bundle.json" {"dependencies": [...]} names the
// bundles it needs. Output: one file per bundle plus "AssetBundles".

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct PackResult {
    bool ok = true;
    std::vector<std::string> errors;
    std::vector<std::string> bundles;
};

PackResult PackBundles(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir);

}  // namespace tools

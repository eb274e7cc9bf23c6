/*
 * Turns the index text into a flat vector of shared entries and answers lookups by scanning it
 * from the front. Initialize cuts the text into lines, ParseLine makes an entry of each
 * well-formed one, and AddResInfo appends it. The scans read that same vector, so a lookup made
 * while Initialize is still yielding finds only what has been parsed so far. Paths match without
 * regard to case or to the request's slash direction; names, bundles and types have to match
 * exactly.
 */
#include "game/core/res/ResMap.h"

#include <cctype>
#include <charconv>

#include "game/core/res/AssetBundleUtility.h"

namespace game {

namespace {

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Slashes(std::string p) {
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

// Keeps empty pieces, so n separators give n + 1 pieces: "|*|ui/a|*|a|*|T|*|Resources" yields
// five, the first one empty for a built-in resource.
std::vector<std::string> SplitPattern(const std::string& line) {
    std::vector<std::string> out;
    const std::string pat = ResInfo::Pattern;
    size_t from = 0;
    for (;;) {
        size_t at = line.find(pat, from);
        if (at == std::string::npos) {
            out.push_back(line.substr(from));
            return out;
        }
        out.push_back(line.substr(from, at - from));
        from = at + pat.size();
    }
}

// A number must fill the whole text: "+2" gives 2, the plus being skipped because from_chars does
// not take one, while "2x", empty text and values beyond int32 fall back to Resources. The number
// is cast as it is, without a check against the enumerators.
ResInfo::ResType ParseResType(const std::string& text) {
    if (text == "Resources") return ResInfo::ResType::Resources;
    if (text == "Streaming") return ResInfo::ResType::Streaming;
    int32_t value = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') ++b;
    auto [ptr, ec] = std::from_chars(b, e, value);
    if (b == e || ec != std::errc() || ptr != e) return ResInfo::ResType::Resources;
    return static_cast<ResInfo::ResType>(value);
}

// An entry's bundle matches a requested one: exactly, or any when none is asked.
bool BundleMatches(const std::string& wanted, const ResInfo& info) {
    return wanted.empty() || info.assetBundle == wanted;
}

}  // namespace

std::string ResMap::AssetBundleName() { return AssetBundleUtility::GetAssetBundleNameByAssetName(FileName); }

std::string ResMap::GenerateAssetMap() { return {}; }

ResMap::Entry ResMap::ParseLine(const std::string& line) {
    if (line.empty()) return nullptr;
    auto pieces = SplitPattern(line);
    if (pieces.size() != 5) return nullptr;
    auto info = std::make_shared<ResInfo>();
    info->assetBundle = Trim(pieces[0]);
    info->assetPath = Trim(pieces[1]);
    info->assetName = Trim(pieces[2]);
    info->assetType = Trim(pieces[3]);
    // Trimming also drops the '\r' that a CRLF file leaves on this last field; with it,
    // "Streaming" would fall through to Resources.
    info->resType = ParseResType(Trim(pieces[4]));
    return info;
}

engine::Routine ResMap::Initialize(std::string content) {
    if (content.empty()) content = GenerateAssetMap();
    if (content.empty()) co_return;
    int32_t count = 0;
    size_t from = 0;
    // A text ending in '\n' brings one last pass with from equal to the size, where substr gives
    // an empty line that ParseLine turns down.
    while (from <= content.size()) {
        size_t nl = content.find('\n', from);
        size_t end = nl == std::string::npos ? content.size() : nl;
        Entry info = ParseLine(content.substr(from, end - from));
        from = end + 1;
        if (info) {
            AddResInfo(std::move(info));
            // Only accepted entries count, so 120 of them yield after the 50th and the 100th.
            if (++count % EntriesPerFrame == 0) co_yield nullptr;
        }
        if (nl == std::string::npos) break;
    }
}

// Null is dropped here because the lookups dereference the entries unchecked.
void ResMap::AddResInfo(Entry entry) {
    if (entry) resInfos.push_back(std::move(entry));
}

ResMap::Entry ResMap::GetResInfoByPath(const std::string& bundle, const std::string& path) const {
    const std::string want = Slashes(path);
    if (!bundle.empty()) {
        for (auto& r : resInfos)
            if (r->assetBundle == bundle && EqualsIgnoreCase(r->assetPath, want)) return r;
        return nullptr;
    }
    // With no bundle asked, a built-in entry wins even if a bundled one with the same path stands
    // earlier; only when there is none does the second pass take an entry from whichever bundle
    // comes first.
    for (auto& r : resInfos)
        if (r->assetBundle.empty() && EqualsIgnoreCase(r->assetPath, want)) return r;
    for (auto& r : resInfos)
        if (EqualsIgnoreCase(r->assetPath, want)) return r;
    return nullptr;
}

ResMap::Entry ResMap::GetResInfoByPath(const std::string& bundle, const std::string& path,
                                       const std::type_info& type) const {
    return FindByPathTyped(bundle, path, FullTypeName(type));
}

// One pass serves both cases: unlike in the untyped lookup, an empty bundle gives built-in entries
// no precedence, and file order decides.
ResMap::Entry ResMap::FindByPathTyped(const std::string& bundle, const std::string& path,
                                      const std::string& typeName) const {
    const std::string want = Slashes(path);
    for (auto& r : resInfos)
        if (BundleMatches(bundle, *r) && EqualsIgnoreCase(r->assetPath, want) && r->assetType == typeName) return r;
    return nullptr;
}

ResMap::Entry ResMap::GetResInfoByName(const std::string& bundle, const std::string& name) const {
    if (!bundle.empty()) {
        for (auto& r : resInfos)
            if (r->assetBundle == bundle && r->assetName == name) return r;
        return nullptr;
    }
    for (auto& r : resInfos)
        if (r->assetBundle.empty() && r->assetName == name) return r;
    for (auto& r : resInfos)
        if (r->assetName == name) return r;
    return nullptr;
}

ResMap::Entry ResMap::GetResInfoByName(const std::string& bundle, const std::string& name,
                                       const std::type_info& type) const {
    return FindByNameTyped(bundle, name, FullTypeName(type));
}

ResMap::Entry ResMap::FindByNameTyped(const std::string& bundle, const std::string& name,
                                      const std::string& typeName) const {
    for (auto& r : resInfos)
        if (BundleMatches(bundle, *r) && r->assetName == name && r->assetType == typeName) return r;
    return nullptr;
}

}  // namespace game

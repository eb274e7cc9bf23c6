/*
 * Reads, writes and hashes whole files for callers that want a result instead of an exception, and
 * compares dotted version numbers. Both writers go through WriteWhole, which throws on failure;
 * the public methods catch that, log it and return false. The readers report failure as an empty
 * optional in the same spirit. No state is kept between calls.
 */
#include "game/core/GameUtility.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"
#include "game/core/StringEncrypt.h"

namespace game {
namespace fs = std::filesystem;

namespace {

// Makes an existing file writable, as clearing its attributes does.
void ClearAttributes(const fs::path& file) {
    // Errors are dropped on purpose: if the permissions cannot be changed, the open or rename that
    // follows decides the outcome.
    std::error_code ec;
    if (fs::exists(file, ec))
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

// Writes beside the file and renames over it, so a failure leaves the old file.
void WriteWhole(const std::string& outFile, const char* data, size_t size) {
    fs::path path(outFile);
    // A bare file name has no parent and needs no folder. A failure here throws and ends up in the
    // caller's catch.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    ClearAttributes(path);
    fs::path temp = path;
    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems. The process id keeps two processes writing the same file from sharing one
    // temporary.
    temp += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot open " + temp.string() + " for writing");
        out.write(data, static_cast<std::streamsize>(size));
        // Pushes the buffered bytes out now, so that a full disk shows up in the check below and
        // not in the destructor, where it would go unnoticed. The enclosing block closes the
        // stream before the rename.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(temp, ec);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot replace " + path.string() + ": " + ec.message());
    }
}

// There is at least one part: an empty text gives one empty part, and "1." gives "1" and an empty
// one.
std::vector<std::string> SplitVersion(const std::string& v) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = v.find('.', start);
        parts.push_back(v.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// The whole part must be a number that fits 32 bits. An empty part, "3a" or a number too large
// counts as 0.
int32_t PartNumber(const std::string& s) {
    int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return v;
}

}  // namespace

std::string GameUtility::FormatToSlashPath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool GameUtility::SafeWriteAllBytes(const std::string& outFile, const std::vector<uint8_t>& outBytes) {
    // An empty path is refused without a log entry; failures past this point are logged.
    if (outFile.empty()) return false;
    try {
        WriteWhole(outFile, reinterpret_cast<const char*>(outBytes.data()), outBytes.size());
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("SafeWriteAllBytes failed! path = " + outFile + " with err = " + e.what());
        return false;
    }
}

bool GameUtility::SafeWriteAllText(const std::string& outFile, const std::string& text) {
    if (outFile.empty()) return false;
    try {
        WriteWhole(outFile, text.data(), text.size());
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("SafeWriteAllText failed! path = " + outFile + " with err = " + e.what());
        return false;
    }
}

std::optional<std::string> GameUtility::SafeReadAllText(const std::string& inFile) {
    if (inFile.empty()) return std::nullopt;
    std::error_code ec;
    // A folder also counts as missing here, and the error code overload keeps a failed check from
    // throwing.
    if (!fs::is_regular_file(inFile, ec)) return std::nullopt;
    try {
        // Also adds the owner's read permission, so a file that lacks it can be opened. The file
        // stays writable afterwards.
        ClearAttributes(inFile);
        std::ifstream in(inFile, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open the file for reading");
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw std::runtime_error("cannot read the file");
        return text;
    } catch (const std::exception& e) {
        engine::Log::Error("SafeReadAllText failed! path = " + inFile + " with err = " + e.what());
        return std::nullopt;
    }
}

// Unlike SafeReadAllText, this logs a missing file and leaves the permissions alone. The whole
// file is held in memory for the hash.
std::optional<std::string> GameUtility::SafeGetMD5(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        engine::Log::Error("SafeGetMD5 failed! path = " + filePath + " with err = Could not find or open the file");
        return std::nullopt;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        engine::Log::Error("SafeGetMD5 failed! path = " + filePath + " with err = cannot read the file");
        return std::nullopt;
    }
    return StringEncrypt::MD5(data);
}

// Compares part by part as numbers, the shorter version padded with "0". From "1.2" to "1.10" the
// result is 1, because 10 is above 2, and "1.2" equals "1.2.0". The first differing part decides.
int32_t GameUtility::CompareVersion(const std::string& sourceVersion, const std::string& targetVersion) {
    std::vector<std::string> a = SplitVersion(sourceVersion), b = SplitVersion(targetVersion);
    while (a.size() < b.size()) a.push_back("0");
    while (b.size() < a.size()) b.push_back("0");
    for (size_t i = 0; i < a.size(); ++i) {
        int32_t x = PartNumber(a[i]), y = PartNumber(b[i]);
        if (y > x) return 1;
        if (y < x) return -1;
    }
    return 0;
}

}  // namespace game

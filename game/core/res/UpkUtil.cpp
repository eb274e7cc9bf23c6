/*
 * Writes a folder's regular files into one archive and restores them, in both directions through a
 * ".part" file that takes its final name once it is fully written. Pack lists and sorts the files,
 * writes the table, then the bytes. UnPack reads and checks the whole table before it creates
 * anything, then copies the bytes out in table order. Both return failures as a Result; the
 * blocking wrappers log it, and the Async forms run the same two functions on a detached thread.
 */
#include "game/core/res/UpkUtil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'U', 'P', 'K', '1'};

// Little-endian whole numbers of the archive's header and entries.
template <class U>
void PutLE(std::ostream& out, U v) {
    // The low byte goes first: a u32 of 258 (0x102) is written as 02 01 00 00.
    for (size_t i = 0; i < sizeof(U); ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
template <class U>
bool GetLE(std::istream& in, U& v) {
    unsigned char b[sizeof(U)];
    // On a short read `v` keeps its old value.
    if (!in.read(reinterpret_cast<char*>(b), sizeof(U))) return false;
    v = 0;
    // Runs from the last byte down, so 02 01 00 00 builds 0, 0, 1 and then 1 * 256 + 2 = 258.
    for (size_t i = sizeof(U); i-- > 0;) v = static_cast<U>((v << 8) | b[i]);
    return true;
}

UpkUtil::Result Fail(std::string why) { return UpkUtil::Result{false, std::move(why)}; }

// Compares whole path pieces rather than text, so "/a/bc" is not within "/a/b", and ".." pieces
// are folded away first. It never looks at the disk and follows no links, which is why UnPack
// checks again with canonical paths.
bool Within(const fs::path& root, const fs::path& p) {
    auto r = root.lexically_normal();
    auto q = p.lexically_normal();
    auto [ri, qi] = std::mismatch(r.begin(), r.end(), q.begin(), q.end());
    // A trailing separator leaves an empty last piece in `r`.
    return ri == r.end() || (std::next(ri) == r.end() && ri->empty());
}

// The future is taken before the promise moves into the thread. Nothing joins that thread, and
// dropping the future does not wait for it. A std::exception from the work becomes a failed
// Result, so get() does not rethrow it.
std::shared_future<UpkUtil::Result> RunOnWorker(std::function<UpkUtil::Result()> work) {
    std::promise<UpkUtil::Result> promise;
    std::shared_future<UpkUtil::Result> future = promise.get_future().share();
    std::thread([work = std::move(work), promise = std::move(promise)]() mutable {
        try {
            promise.set_value(work());
        } catch (const std::exception& e) {
            promise.set_value(Fail(e.what()));
        }
    }).detach();
    return future;
}

// The worker's reports go to the main thread, which runs them in its next frame.
UpkUtil::Progress OnMainThread(UpkUtil::Progress progress) {
    // An absent callback stays absent, so Pack and UnPack skip their reports and no empty task is
    // posted.
    if (!progress) return nullptr;
    return [progress](float p) { engine::World::Get().Post([progress, p] { progress(p); }); };
}

}  // namespace

float UpkUtil::ProgressOf(int64_t all, int64_t now) {
    if (all <= 0) return 1.0f;  // nothing to do is all done
    // Divided as doubles, because a float holds whole numbers exactly only up to 2^24, about 16 MB
    // when counting bytes.
    return static_cast<float>(static_cast<double>(now) / static_cast<double>(all));
}

bool UpkUtil::IsSafeEntryPath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    size_t from = 0;
    // Takes the pieces between slashes one by one: "a/b.txt" gives "a" and "b.txt" and passes,
    // while "a//b" and "a/" each give an empty piece and fail.
    for (;;) {
        size_t at = path.find('/', from);
        std::string piece = path.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (piece.empty() || piece == "." || piece == "..") return false;
        if (at == std::string::npos) return true;
        from = at + 1;
    }
}

UpkUtil::Result UpkUtil::Pack(const std::string& inPath, const std::string& outPath, const Progress& progress) {
    std::error_code ec;
    if (!fs::is_directory(inPath, ec)) return Fail(inPath + ": not a folder");
    const fs::path out = fs::absolute(outPath, ec);
    struct Item {
        fs::path file;
        std::string rel;
        uint64_t size;
    };
    std::vector<Item> items;
    for (auto it = fs::recursive_directory_iterator(inPath, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // symlink_status does not follow links, so a link is left out even when it points to a
        // regular file.
        if (it->symlink_status().type() != fs::file_type::regular) continue;
        // An archive from an earlier run may lie inside the folder; it must not be packed into its
        // own successor.
        if (fs::absolute(it->path()).lexically_normal() == out.lexically_normal()) continue;
        std::string rel = fs::relative(it->path(), inPath).generic_string();
        std::error_code sizeError;
        auto size = fs::file_size(it->path(), sizeError);
        if (sizeError) return Fail(it->path().string() + ": " + sizeError.message());
        items.push_back({it->path(), rel, static_cast<uint64_t>(size)});
    }
    if (ec) return Fail(inPath + ": " + ec.message());
    // Directory iteration has no fixed order; sorting by relative path gives the same tree the
    // same table each time.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.rel < b.rel; });

    int64_t all = 0, now = 0;
    for (auto& i : items) all += static_cast<int64_t>(i.size);
    fs::path temp = out;
    // Appended to the whole name, so "ui.upk" is written as "ui.upk.part" and an older archive
    // stays intact until the rename.
    temp += ".part";
    {
        if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        if (!o) return Fail(outPath + ": cannot be written");
        o.write(kMagic, 4);
        PutLE<uint32_t>(o, static_cast<uint32_t>(items.size()));
        for (auto& i : items) {
            PutLE<uint32_t>(o, static_cast<uint32_t>(i.rel.size()));
            o.write(i.rel.data(), static_cast<std::streamsize>(i.rel.size()));
            PutLE<uint64_t>(o, i.size);
        }
        std::vector<char> buffer(1 << 16);
        for (auto& i : items) {
            std::ifstream in(i.file, std::ios::binary);
            if (!in) {
                o.close();
                fs::remove(temp, ec);
                return Fail(i.file.string() + ": cannot be read");
            }
            // The table already states this size, so exactly that many bytes must follow: a file
            // that has shrunk fails the read, and bytes added since are left out. A file of 150000
            // bytes goes in pieces of 65536, 65536 and 18928.
            uint64_t left = i.size;
            while (left > 0) {
                auto n = static_cast<std::streamsize>(std::min<uint64_t>(left, buffer.size()));
                if (!in.read(buffer.data(), n)) {
                    o.close();
                    fs::remove(temp, ec);
                    return Fail(i.file.string() + ": changed while it was packed");
                }
                o.write(buffer.data(), n);
                left -= static_cast<uint64_t>(n);
            }
            now += static_cast<int64_t>(i.size);
            if (progress) progress(ProgressOf(all, now));
        }
        // Buffered bytes can still fail to reach the file, so the stream is judged after the
        // flush; a failed write earlier also shows here.
        o.flush();
        if (!o) {
            o.close();
            fs::remove(temp, ec);
            return Fail(outPath + ": cannot be written");
        }
    }
    // The block above has closed the stream, which matters because some platforms refuse to rename
    // an open file.
    fs::rename(temp, out, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Fail(outPath + ": " + ec.message());
    }
    // The loop made no report for an empty folder; ProgressOf(0, 0) gives 1.
    if (items.empty() && progress) progress(ProgressOf(all, now));
    return Result{true, {}};
}

UpkUtil::Result UpkUtil::UnPack(const std::string& inPath, const std::string& outPath, const Progress& progress) {
    std::error_code ec;
    std::ifstream in(inPath, std::ios::binary);
    if (!in) return Fail(inPath + ": cannot be read");
    const uint64_t fileSize = fs::file_size(inPath, ec);
    if (ec) return Fail(inPath + ": " + ec.message());
    char magic[4];
    uint32_t count = 0;
    if (!in.read(magic, 4) || !std::equal(magic, magic + 4, kMagic) || !GetLE(in, count))
        return Fail(inPath + ": not a packed folder");
    struct Item {
        std::string rel;
        uint64_t size;
    };
    std::vector<Item> items;
    uint64_t payload = 0;
    const fs::path root = fs::absolute(outPath, ec).lexically_normal();
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t len = 0;
        uint64_t size = 0;
        // A length beyond the file's own size is refused before a string of that length is
        // allocated.
        if (!GetLE(in, len) || len > fileSize) return Fail(inPath + ": entry " + std::to_string(n + 1) + " is cut short");
        std::string rel(len, '\0');
        if (!in.read(rel.data(), len) || !GetLE(in, size))
            return Fail(inPath + ": entry " + std::to_string(n + 1) + " is cut short");
        if (!IsSafeEntryPath(rel) || !Within(root, root / rel))
            return Fail(inPath + ": the entry \"" + rel + "\" would land outside " + outPath + "; nothing was unpacked");
        // `size` is tested alone first, so that a huge value cannot make the sum wrap round and
        // slip under fileSize.
        if (size > fileSize || payload + size > fileSize)
            return Fail(inPath + ": the entry \"" + rel + "\" is larger than the file");
        payload += size;
        items.push_back({std::move(rel), size});
    }
    const auto dataStart = static_cast<uint64_t>(in.tellg());
    // Table and data must fill the file exactly, with nothing left over: an archive without
    // entries is 4 + 4 = 8 bytes long.
    if (dataStart + payload != fileSize) return Fail(inPath + ": the entries' sizes do not match the file");

    fs::create_directories(root, ec);
    if (ec) return Fail(outPath + ": " + ec.message());
    // An existing link inside the target must not carry a file elsewhere.
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    const auto all = static_cast<int64_t>(payload);
    int64_t now = 0;
    std::vector<char> buffer(1 << 16);
    // Entries carry no offsets; each one starts where the last ended, so this loop must keep the
    // table's order. A failure from here on leaves the files already finished in place.
    for (auto& i : items) {
        fs::path target = root / i.rel;
        fs::create_directories(target.parent_path(), ec);
        fs::path realParent = fs::weakly_canonical(target.parent_path(), ec);
        if (ec || !Within(realRoot, realParent))
            return Fail(inPath + ": the entry \"" + i.rel + "\" would land outside " + outPath);
        fs::path temp = target;
        temp += ".part";
        {
            std::ofstream o(temp, std::ios::binary | std::ios::trunc);
            if (!o) return Fail(target.string() + ": cannot be written");
            uint64_t left = i.size;
            while (left > 0) {
                auto n = static_cast<std::streamsize>(std::min<uint64_t>(left, buffer.size()));
                if (!in.read(buffer.data(), n)) {
                    o.close();
                    fs::remove(temp, ec);
                    return Fail(inPath + ": cut short inside \"" + i.rel + "\"");
                }
                o.write(buffer.data(), n);
                left -= static_cast<uint64_t>(n);
            }
            o.flush();
            if (!o) {
                o.close();
                fs::remove(temp, ec);
                return Fail(target.string() + ": cannot be written");
            }
        }
        // A file already at the target keeps its old content until this point.
        fs::rename(temp, target, ec);
        if (ec) {
            fs::remove(temp, ec);
            return Fail(target.string() + ": " + ec.message());
        }
        now += static_cast<int64_t>(i.size);
        if (progress) progress(ProgressOf(all, now));
    }
    if (items.empty() && progress) progress(ProgressOf(all, now));
    return Result{true, {}};
}

// Logging sits in this wrapper and not in Pack, which the Async form calls from its worker.
bool UpkUtil::PackFolder(const std::string& inPath, const std::string& outPath, Progress progress) {
    Result r = Pack(inPath, outPath, progress);
    if (!r) engine::Log::Error("UpkUtil: " + r.error);
    return r.ok;
}

bool UpkUtil::UnPackFolder(const std::string& inPath, const std::string& outPath, Progress progress) {
    Result r = UnPack(inPath, outPath, progress);
    if (!r) engine::Log::Error("UpkUtil: " + r.error);
    return r.ok;
}

std::shared_future<UpkUtil::Result> UpkUtil::PackFolderAsync(const std::string& inPath, const std::string& outPath,
                                                             Progress progress) {
    // The paths are captured by value, since the caller's strings may be gone before the worker
    // reads them.
    return RunOnWorker([=, progress = OnMainThread(progress)] { return Pack(inPath, outPath, progress); });
}

std::shared_future<UpkUtil::Result> UpkUtil::UnPackFolderAsync(const std::string& inPath, const std::string& outPath,
                                                               Progress progress) {
    return RunOnWorker([=, progress = OnMainThread(progress)] { return UnPack(inPath, outPath, progress); });
}

}  // namespace game

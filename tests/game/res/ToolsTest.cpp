/*
 * Exercises the folder packer, the file copier and the byte scrambler on files in the fixture's
 * temporary folder. Progress arrives in different ways: blocking calls report while they run, the
 * asynchronous unpacker hands its reports to the main thread's next frame, and the copy routine
 * moves on by one chunk a frame. The tests therefore step the world at chosen points and compare
 * the exact sequence of fractions.
 */
#include "ResTestUtil.h"

#include <fstream>

#include "engine/core/World.h"
#include "game/core/res/CopyFiles.h"
#include "game/core/res/FileUtility.h"
#include "game/core/res/UpkUtil.h"

using namespace game;
using res_test::ResFixture;
namespace fs = std::filesystem;

namespace {

class ToolsTest : public ResFixture {};

// Writes the low byte first whatever the machine's own byte order, so 5 becomes the bytes 5, 0, 0,
// 0.
void PutU32(std::ostream& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>(v >> (8 * i)));
}
void PutU64(std::ostream& o, uint64_t v) {
    for (int i = 0; i < 8; ++i) o.put(static_cast<char>(v >> (8 * i)));
}

// A packed file holding these entries, written by hand.
void Packed(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::ofstream o(file, std::ios::binary);
    // After the mark and the entry count comes a table with name length, name and body size for
    // each entry; the bodies follow in the same order. Name lengths take four bytes and body sizes
    // eight, and a wrong width would shift all that follows. Writing by hand allows names that no
    // real folder could yield, such as ../evil.txt.
    o.write("UPK1", 4);
    PutU32(o, static_cast<uint32_t>(entries.size()));
    for (auto& [path, body] : entries) {
        PutU32(o, static_cast<uint32_t>(path.size()));
        o << path;
        PutU64(o, body.size());
    }
    for (auto& e : entries) o << e.second;
}

}  // namespace

TEST_F(ToolsTest, AFolderPacksAndUnpacksReportingTheFractionDoneAfterEachFile) {
    Write(dir / "in/a.txt", "alpha");
    // The length is needed because the text begins with a zero byte and would otherwise end up
    // empty.
    Write(dir / "in/sub/b.bin", std::string("\0\1\2", 3));
    std::vector<float> seen;
    ASSERT_TRUE(UpkUtil::PackFolder((dir / "in").string(), (dir / "in.upk").string(), [&](float p) { seen.push_back(p); }));
    EXPECT_EQ(seen, (std::vector<float>{5.0f / 8.0f, 1.0f}));  // 5 of 8 bytes after a.txt
    seen.clear();
    auto done = UpkUtil::UnPackFolderAsync((dir / "in.upk").string(), (dir / "out").string(),
                                           [&](float p) { seen.push_back(p); });
    // Waiting for the result runs no frame, so reports already made by the worker are still queued
    // afterwards.
    ASSERT_TRUE(done.get().ok) << done.get().error;
    // The worker hands its reports to the main thread, which takes them in its next frame.
    EXPECT_TRUE(seen.empty());
    engine::World::Get().Step(0.1f);
    EXPECT_EQ(seen, (std::vector<float>{5.0f / 8.0f, 1.0f}));
    EXPECT_EQ(Read(dir / "out/a.txt"), "alpha");
    EXPECT_EQ(Read(dir / "out/sub/b.bin"), std::string("\0\1\2", 3));
}

TEST_F(ToolsTest, TheUnpackerRefusesEntriesThatEscapeItsFolder) {
    // The second name goes down before it climbs out, sub//x has an empty piece, and the last one
    // climbs where a backslash separates folders.
    for (std::string bad : {"../evil.txt", "sub/../../evil.txt", "/tmp/evil.txt", "sub//x", "..\\evil.txt"}) {
        SCOPED_TRACE(bad);
        engine::Log::ClearLines();
        // The harmless entry comes first, so an unpacker that checked names while writing would
        // leave good.txt behind.
        Packed(dir / "bad.upk", {{"good.txt", "fine"}, {bad, "gotcha"}});
        EXPECT_FALSE(UpkUtil::UnPackFolder((dir / "bad.upk").string(), (dir / "out").string()));
        EXPECT_TRUE(engine::Log::Contains("would land outside"));
        // Nothing at all was written, not even the harmless entry.
        EXPECT_FALSE(fs::exists(dir / "out/good.txt"));
        // From the out folder, ../evil.txt leads here.
        EXPECT_FALSE(fs::exists(dir / "evil.txt"));
    }
}

TEST_F(ToolsTest, CopyAsyncCopiesOnceAndDestroyingCancels) {
    Write(dir / "from.txt", "payload");
    auto* go = engine::GameObject::Create("copier");
    auto* copier = go->AddComponent<CopyFiles>();
    int calls = 0;
    // Differs from the empty text that means success, so a callback that never ran cannot pass for
    // one.
    std::string error = "unset";
    auto done = [&](const CopyFiles::Request& r) {
        ++calls;
        error = r.error();
    };
    copier->CopyAsync((dir / "from.txt").string(), "file://" + (dir / "to.txt").string(), nullptr, done);
    // Comes while the first copy is under way and is dropped: it writes no file and never calls
    // back.
    copier->CopyAsync((dir / "from.txt").string(), (dir / "again.txt").string(), nullptr, done);
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    // One more frame gives a second callback the chance to show before the calls are counted.
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Read(dir / "to.txt"), "payload");
    EXPECT_FALSE(fs::exists(dir / "again.txt"));

    copier->CopyAsync((dir / "from.txt").string(), (dir / "late.txt").string(), nullptr, done);
    // Destroyed before a frame has run, so the copy leaves no file and makes no call. The five
    // frames let any work still pending come to light.
    engine::Object::DestroyImmediate(go);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fs::exists(dir / "late.txt"));

    std::vector<uint8_t> data{1, 2, 3}, copy = data;
    // Works in place and is its own inverse: the first call changes the bytes and the second
    // restores them.
    FileUtility::Encypt(copy);
    EXPECT_NE(copy, data);
    FileUtility::Encypt(copy);
    EXPECT_EQ(copy, data);
}

TEST_F(ToolsTest, ACopyReportsTheFractionOfItsFileCopied) {
    // Two and a half chunks: the copy moves on by one chunk a step.
    std::string body(CopyFiles::Request::kChunkBytes * 5 / 2, 'x');
    // With a single repeated letter, chunks written in the wrong order would go unnoticed.
    for (size_t i = 0; i < body.size(); i += 4096) body[i] = static_cast<char>('a' + i % 26);
    Write(dir / "big.bin", body);
    std::vector<float> seen;
    std::string error = "unset";
    CopyFiles::Copy((dir / "big.bin").string(), (dir / "out/blocking.bin").string(), [&](float p) { seen.push_back(p); },
                    [&](const CopyFiles::Request& r) { error = r.error(); });
    // One chunk of two and a half is 0.4, two are 0.8, and the last half chunk completes the file.
    EXPECT_EQ(seen, (std::vector<float>{0.4f, 0.8f, 1.0f}));
    EXPECT_EQ(error, "");
    EXPECT_EQ(Read(dir / "out/blocking.bin"), body);

    // The routine reports at the end of each frame until the callback runs.
    seen.clear();
    bool done = false;
    auto* copier = engine::GameObject::Create("copier")->AddComponent<CopyFiles>();
    copier->CopyAsync((dir / "big.bin").string(), (dir / "out/async.bin").string(), [&](float p) { seen.push_back(p); },
                      [&](const CopyFiles::Request&) { done = true; });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
    // The first report comes before a chunk is done, hence 0. The step that finishes the file runs
    // the callback instead of a report, so 1 does not appear here, unlike in the blocking copy.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.4f, 0.8f}));
    EXPECT_EQ(Read(dir / "out/async.bin"), body);
    EXPECT_FALSE(fs::exists(dir / "out/async.bin.part"));
}

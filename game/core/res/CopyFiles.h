#pragma once
// Copies a file (or downloads one from an http(s) address) to a path, as a
// routine on this component or blocking. The finished request goes to the
// callback, which reads what it needs while it runs.

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace engine {
class WebRequest;
}

namespace game {

class CopyFiles : public engine::Behaviour {
public:
    // One copy: its body goes straight into the target file.
    class Request {
    public:
        // A deferred request copies a local file in a later frame, as a web request would.
        Request(std::string url, std::string savePath, bool deferred = false);
        ~Request();
        void Send();
        // A local file is copied this much per Poll, so a large one reports its progress.
        static constexpr uint64_t kChunkBytes = 1 << 20;

        // Moves the copy on without waiting: a download by what has arrived,
        // a local file by one chunk (written beside the target, renamed over
        // it once whole).
        void Poll();
        void Abort();
        bool isDone() const { return mDone; }
        // The fraction of this file copied: of a local file by its bytes; a
        // download shows 0 until it is done. 1 once done.
        float downloadProgress() const;
        const std::string& url() const { return mUrl; }
        const std::string& savePath() const { return mSavePath; }
        // Empty when the file was written.
        const std::string& error() const { return mError; }
        long responseCode() const { return mStatus; }

    private:
        void Finish(const std::string& body);
        void Fail(std::string why);
        void CopyChunk();
        std::string mUrl, mSavePath, mError;
        long mStatus = 0;
        bool mDone = false, mSent = false, mDeferred = false;
        int32_t mSentFrame = 0;
        std::unique_ptr<engine::WebRequest> mWeb;
        std::unique_ptr<std::ifstream> mIn;
        std::unique_ptr<std::ofstream> mOut;
        std::string mTemp;
        uint64_t mSize = 0, mCopied = 0;
    };

    using Progress = std::function<void(float)>;
    using Finished = std::function<void(const Request&)>;

    std::map<std::string, std::shared_ptr<Request>> downReqMap;
    std::map<std::string, engine::RoutineHandle> coroutines;

    // Nothing happens while a copy from the same source is in flight.
    void CopyAsync(const std::string& inPath, const std::string& savePath, Progress progress = nullptr,
                   Finished callback = nullptr);
    // Blocks the calling thread until the copy is done.
    static void Copy(const std::string& url, const std::string& outPath, Progress progress = nullptr,
                     Finished callback = nullptr);
    engine::Routine CoroutineCopyAsync(std::string url, std::string savePath, Progress progress, Finished callback);
    // Stops and cancels the copy from that source; its callbacks never run.
    void Dispose(const std::string& url);
    void DisposeAll();

    void OnDestroy() override { DisposeAll(); }

    // A plain path gets "file://" in front; an address keeps its scheme.
    static std::string PrepareSource(const std::string& inPath);
    // Every "file://" removed.
    static std::string PrepareTarget(const std::string& savePath);
};

}  // namespace game

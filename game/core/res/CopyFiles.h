#pragma once
// Copies a file (or downloads one from an http(s) address) to a path, as a
// routine on this component or blocking. The finished request goes to the
// callback, which reads what it needs while it runs.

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
        // Moves the copy on without waiting; a local file is copied in one go.
        void Poll();
        void Abort();
        bool isDone() const { return mDone; }
        // 0 until done, then 1.
        float downloadProgress() const { return mDone ? 1.0f : 0.0f; }
        const std::string& url() const { return mUrl; }
        const std::string& savePath() const { return mSavePath; }
        // Empty when the file was written.
        const std::string& error() const { return mError; }
        long responseCode() const { return mStatus; }

    private:
        void Finish(const std::string& body);
        std::string mUrl, mSavePath, mError;
        long mStatus = 0;
        bool mDone = false, mSent = false, mDeferred = false;
        int32_t mSentFrame = 0;
        std::unique_ptr<engine::WebRequest> mWeb;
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

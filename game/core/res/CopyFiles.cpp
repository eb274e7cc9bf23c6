/*
 * Copies local files in chunks and downloads web files whole, with Request as the state machine
 * behind both ways of copying. Send starts a request, and repeated Poll calls carry it to done,
 * with the error text telling success from failure. CopyAsync polls from a routine and records it
 * in two maps keyed by the prepared source address; Copy polls in a blocking loop. Dispose uses
 * the same key to stop the routine and abort its request.
 */
#include "game/core/res/CopyFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "game/core/GameUtility.h"

namespace game {

ENGINE_REGISTER_CLASS(CopyFiles);

namespace {
bool IsWeb(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
}  // namespace

CopyFiles::Request::Request(std::string url, std::string savePath, bool deferred)
    : mUrl(std::move(url)), mSavePath(std::move(savePath)), mDeferred(deferred) {}
CopyFiles::Request::~Request() {
    // A copy dropped midway leaves no part file behind.
    if (!mDone) Fail("aborted");
}

void CopyFiles::Request::Send() {
    if (mSent) return;
    mSent = true;
    mSentFrame = engine::Time::frameCount();
    if (IsWeb(mUrl)) {
        engine::HttpRequest r;
        r.url = mUrl;
        mWeb = std::make_unique<engine::WebRequest>(std::move(r));
        mWeb->Send();
    }
}

void CopyFiles::Request::Finish(const std::string& body) {
    mDone = true;
    // A failed write still counts as done; only the error text tells the difference.
    if (!GameUtility::SafeWriteAllBytes(mSavePath, std::vector<uint8_t>(body.begin(), body.end())))
        mError = "cannot write " + mSavePath;
}

float CopyFiles::Request::downloadProgress() const {
    if (mDone) return 1.0f;
    // The size is unknown until the local file is opened, and stays 0 for a download, so this also
    // avoids a division by zero.
    if (mSize == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(mCopied) / static_cast<double>(mSize));
}

void CopyFiles::Request::Fail(std::string why) {
    mDone = true;
    mError = std::move(why);
    // Both streams are closed before the part file is removed, since some platforms refuse to
    // delete an open file.
    mIn.reset();
    mOut.reset();
    if (!mTemp.empty()) {
        std::error_code ec;
        std::filesystem::remove(mTemp, ec);
    }
}

// Opens the files on the first call, copies one chunk per call and renames the part file in the
// call that copies the last byte. A file of 2.5 MiB takes three calls: 1, 1 and 0.5 MiB.
void CopyFiles::Request::CopyChunk() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!mIn) {
        std::string path = mUrl.substr(7);
        mIn = std::make_unique<std::ifstream>(path, std::ios::binary);
        const auto size = fs::file_size(path, ec);
        if (!*mIn || ec) return Fail("cannot read " + path);
        // The size is fixed now: bytes appended later are not copied, and a file that shrinks
        // makes a read fail.
        mSize = static_cast<uint64_t>(size);
        fs::path target(mSavePath);
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
        mTemp = mSavePath + ".part";
        mOut = std::make_unique<std::ofstream>(mTemp, std::ios::binary | std::ios::trunc);
        if (!*mOut) {
            // The part file was not opened, so its name is forgotten and Fail does not try to
            // remove it.
            mTemp.clear();
            return Fail("cannot write " + mSavePath);
        }
    }
    std::vector<char> buffer(static_cast<size_t>(std::min(kChunkBytes, mSize - mCopied)));
    // An empty source skips reading and writing and goes straight on to the rename, which leaves
    // an empty target.
    if (!buffer.empty()) {
        if (!mIn->read(buffer.data(), static_cast<std::streamsize>(buffer.size())))
            return Fail("cannot read " + mUrl.substr(7) + " (it changed while it was copied)");
        if (!mOut->write(buffer.data(), static_cast<std::streamsize>(buffer.size())))
            return Fail("cannot write " + mSavePath);
        mCopied += buffer.size();
    }
    if (mCopied < mSize) return;
    mIn.reset();
    mOut->flush();
    // Buffered data may fail to reach the disk only at the flush, so the state is read after it
    // and before the stream is destroyed.
    const bool written = static_cast<bool>(*mOut);
    mOut.reset();
    if (!written) return Fail("cannot write " + mSavePath);
    // Until this point an older target file is untouched, so a failed copy does not damage it.
    fs::rename(mTemp, mSavePath, ec);
    if (ec) return Fail("cannot replace " + mSavePath + ": " + ec.message());
    mTemp.clear();
    mDone = true;
}

void CopyFiles::Request::Poll() {
    if (mDone || !mSent) return;
    if (mWeb) {
        mWeb->Poll();
        if (!mWeb->IsDone()) return;
        const auto& r = mWeb->Response();
        mStatus = r.status;
        if (r.Failed()) {
            mDone = true;
            mError = !r.error.empty() ? r.error : "HTTP status " + std::to_string(r.status);
            return;
        }
        Finish(r.body);
        return;
    }
    if (mUrl.rfind("file://", 0) != 0) {
        mDone = true;
        mError = "unsupported address: " + mUrl;
        return;
    }
    // A deferred request sent in frame 10 copies its first chunk in frame 11 at the earliest.
    if (mDeferred && engine::Time::frameCount() <= mSentFrame) return;
    CopyChunk();
}

void CopyFiles::Request::Abort() {
    mWeb.reset();
    // A request that is already done keeps its result; one still running ends with the error
    // "aborted".
    if (!mDone) Fail("aborted");
}

std::string CopyFiles::PrepareSource(const std::string& inPath) {
    if (engine::Application::platform() == "Android") return inPath;
    if (inPath.find("://") != std::string::npos) return inPath;
    return "file://" + inPath;
}

std::string CopyFiles::PrepareTarget(const std::string& savePath) {
    std::string out = savePath;
    const std::string scheme = "file://";
    for (size_t at; (at = out.find(scheme)) != std::string::npos;) out.erase(at, scheme.size());
    return out;
}

void CopyFiles::CopyAsync(const std::string& inPath, const std::string& savePath, Progress progress,
                          Finished callback) {
    std::string url = PrepareSource(inPath);
    std::string target = PrepareTarget(savePath);
    // The check looks at the source alone: a second call with another target is dropped as well,
    // and its callbacks do not run.
    if (downReqMap.count(url)) return;
    auto handle = StartCoroutine(CoroutineCopyAsync(url, target, std::move(progress), std::move(callback)));
    // A copy that finished within the call has forgotten itself already.
    if (downReqMap.count(url)) coroutines[url] = handle;
}

// The texts and callbacks are taken by value because the routine outlives the call that started
// it.
engine::Routine CopyFiles::CoroutineCopyAsync(std::string url, std::string savePath, Progress progress,
                                              Finished callback) {
    auto request = std::make_shared<Request>(url, savePath, true);
    request->Send();
    downReqMap[url] = request;
    for (;;) {
        request->Poll();
        if (request->isDone()) {
            // The callback runs before the entry is removed, so a CopyAsync from the same source
            // made inside it is ignored.
            if (callback) callback(*request);
            Dispose(url);
            co_return;
        }
        co_yield engine::WaitForEndOfFrame();
        // Only an unfinished copy gets here, so this callback sees no final 1, unlike the one
        // given to Copy.
        if (progress) progress(request->downloadProgress());
        co_yield nullptr;
    }
}

void CopyFiles::Copy(const std::string& url, const std::string& outPath, Progress progress, Finished callback) {
    // The request is not deferred: a deferred one waits for the frame count to rise, which cannot
    // happen while this loop blocks the frame loop.
    Request request(PrepareSource(url), PrepareTarget(outPath));
    request.Send();
    for (;;) {
        request.Poll();
        if (progress) progress(request.downloadProgress());
        if (request.isDone()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (callback) callback(request);
}

void CopyFiles::Dispose(const std::string& url) {
    std::string key = PrepareSource(url);
    if (auto it = coroutines.find(key); it != coroutines.end()) {
        // The routine is stopped before the request is aborted, so it cannot see the aborted
        // request as done and run the callback.
        StopCoroutine(it->second);
        coroutines.erase(it);
    }
    if (auto it = downReqMap.find(key); it != downReqMap.end()) {
        it->second->Abort();
        downReqMap.erase(it);
    }
}

void CopyFiles::DisposeAll() {
    for (auto& [url, handle] : coroutines) StopCoroutine(handle);
    coroutines.clear();
    for (auto& [url, request] : downReqMap) request->Abort();
    downReqMap.clear();
}

}  // namespace game

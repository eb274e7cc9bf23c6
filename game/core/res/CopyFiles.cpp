#include "game/core/res/CopyFiles.h"

#include <chrono>
#include <fstream>
#include <sstream>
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
CopyFiles::Request::~Request() = default;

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
    if (!GameUtility::SafeWriteAllBytes(mSavePath, std::vector<uint8_t>(body.begin(), body.end())))
        mError = "cannot write " + mSavePath;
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
    if (mDeferred && engine::Time::frameCount() <= mSentFrame) return;
    std::string path = mUrl.substr(7);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        mDone = true;
        mError = "cannot read " + path;
        return;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    Finish(ss.str());
}

void CopyFiles::Request::Abort() {
    mWeb.reset();
    if (!mDone) {
        mDone = true;
        mError = "aborted";
    }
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
    if (downReqMap.count(url)) return;
    auto handle = StartCoroutine(CoroutineCopyAsync(url, target, std::move(progress), std::move(callback)));
    // A copy that finished within the call has forgotten itself already.
    if (downReqMap.count(url)) coroutines[url] = handle;
}

engine::Routine CopyFiles::CoroutineCopyAsync(std::string url, std::string savePath, Progress progress,
                                              Finished callback) {
    auto request = std::make_shared<Request>(url, savePath, true);
    request->Send();
    downReqMap[url] = request;
    for (;;) {
        request->Poll();
        if (request->isDone()) {
            if (callback) callback(*request);
            Dispose(url);
            co_return;
        }
        co_yield engine::WaitForEndOfFrame();
        if (progress) progress(request->downloadProgress());
        co_yield nullptr;
    }
}

void CopyFiles::Copy(const std::string& url, const std::string& outPath, Progress progress, Finished callback) {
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

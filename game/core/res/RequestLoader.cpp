/*
 * Loads one resource from a local file or a web address and turns it into the kind asked for. Get
 * takes a loader from the pool and runs Start, which checks the address and opens either a file
 * request or a web request. Update looks after whichever one exists and passes the received text
 * to Finish, which builds the asset. Success and failure both set isDone, so a caller must look at
 * the error before using the asset. Dispose clears the results, so they have to be taken before
 * it.
 */
#include "game/core/res/RequestLoader.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "game/core/res/AssetBundleUtility.h"

namespace game {

namespace {
bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
// A text without any scheme counts as a plain local path.
bool IsLocalAddress(const std::string& url) {
    return url.rfind("file://", 0) == 0 || url.find("://") == std::string::npos;
}
}  // namespace

// The name is cut from the address: "files/a/b.json" gives "b.json".
std::string RequestLoader::RequestParams::name() const { return AssetBundleUtility::LastPiece(url); }

RequestLoader::RequestLoader() = default;
RequestLoader::~RequestLoader() = default;

std::shared_ptr<RequestLoader> RequestLoader::Get(std::optional<RequestParams> params) {
    auto l = LoaderPool<RequestLoader>::Take();
    l->requestParams = std::move(params);
    l->isUse = true;
    // The flags are set before Start, because Start may fail at once and set isDone; clearing it
    // afterwards would leave the loader waiting with no request.
    l->isDone = false;
    l->Start();
    return l;
}

// Ends the load with a reason and no asset, so no earlier result stays beside the error. The
// loader remains in use until Dispose.
void RequestLoader::Fail(std::string why) {
    error = std::move(why);
    asset = std::monostate{};
    isDone = true;
}

void RequestLoader::Start() {
    if (!requestParams || requestParams->url.empty()) {
        Fail("requestParams == null 或者 url 为空");
        return;
    }
    const std::string& url = requestParams->url;
    // Bundles are handled before the web check, so a web address for one is an error and not a
    // download.
    if (requestParams->type == ContentKind::AssetBundle) {
        if (!IsLocalAddress(url)) {
            Fail("asset bundles are read from local files only: " + url);
            return;
        }
        fileRequest = engine::FileRequest::Get(url, engine::FileRequest::Kind::Bundle);
        return;
    }
    if (IsWebAddress(url)) {
        engine::HttpRequest req;
        req.url = url;
        webRequest = std::make_unique<engine::WebRequest>(std::move(req));
        webRequest->Send();
        return;
    }
    if (!IsLocalAddress(url)) {
        Fail("unsupported address: " + url);
        return;
    }
    fileRequest = engine::FileRequest::Get(url, engine::FileRequest::Kind::Text);
}

// Builds the asset from the received text according to the requested kind. Bundles do not come
// through here, since Update takes them from the file request directly.
void RequestLoader::Finish(const std::string& body) {
    const std::string& url = requestParams->url;
    switch (requestParams->type) {
        case ContentKind::Text:
            asset = body;
            break;
        case ContentKind::TextAsset: {
            auto t = std::make_shared<engine::TextAsset>();
            t->text = body;
            t->name = engine::AssetNameOf(requestParams->name());
            t->path = url;
            asset = std::shared_ptr<engine::Asset>(std::move(t));
            break;
        }
        case ContentKind::AudioClip:
        case ContentKind::Texture: {
            const char* kind = requestParams->type == ContentKind::AudioClip ? "clip" : "sprite";
            engine::Json content;
            // Malformed content becomes this loader's error instead of an exception that leaves
            // Update.
            try {
                content = engine::Json::parse(body);
            } catch (const std::exception& e) {
                Fail(url + ": " + e.what());
                return;
            }
            // The parsed content must also make an asset of the expected kind; a null result is
            // reported as a failure.
            auto a = engine::MakeAsset(kind, content, engine::AssetNameOf(requestParams->name()), url, url);
            if (!a) {
                Fail(url + ": not a " + std::string(kind));
                return;
            }
            asset = std::move(a);
            break;
        }
        // Other kinds get the body as raw bytes, unchanged.
        default:
            asset = std::vector<uint8_t>(body.begin(), body.end());
            break;
    }
    isDone = true;
}

void RequestLoader::Update() {
    BaseLoader::Update();
    if (isDone) return;
    if (fileRequest) {
        // Start opens at most one of the two requests, so a pending file request means there is no
        // download to look at.
        if (!fileRequest->isDone()) return;
        if (!fileRequest->error.empty()) {
            Fail(fileRequest->error);
        } else if (requestParams->type == ContentKind::AssetBundle) {
            // A request can end without an error and still hold no bundle, which counts as a
            // failure here.
            if (!fileRequest->assetBundle) {
                Fail("no asset bundle in " + requestParams->url);
                return;
            }
            asset = fileRequest->assetBundle;
            isDone = true;
        } else {
            Finish(fileRequest->text);
        }
        return;
    }
    if (webRequest) {
        webRequest->Poll();
        if (!webRequest->IsDone()) return;
        const auto& r = webRequest->Response();
        if (r.Failed()) {
            // The request's own error text is preferred; without one, the message is built from
            // the status, such as "HTTP status 404".
            Fail(!r.error.empty() ? r.error : "HTTP status " + std::to_string(r.status));
            return;
        }
        Finish(r.body);
    }
}

void RequestLoader::Dispose() {
    if (!isUse) return;
    BaseLoader::Dispose();
    // Everything from this load is dropped before the loader enters the pool, so the next Get does
    // not start with an old error, asset or request.
    requestParams.reset();
    error.clear();
    asset = std::monostate{};
    fileRequest.reset();
    webRequest.reset();
    LoaderPool<RequestLoader>::Give(std::static_pointer_cast<RequestLoader>(shared_from_this()));
}

}  // namespace game

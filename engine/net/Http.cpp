/*
 * Sends a request and blocks until its outcome is known, by driving a single CurlTransfer from
 * setup to completion, and looks up reply headers by name.
 */
#include "engine/net/Http.h"

#include <cctype>

#include "engine/net/CurlTransfer.h"

namespace engine {

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return std::nullopt;
}

HttpResponse Http::Send(const HttpRequest& request) {
    detail::CurlTransfer transfer(request);
    // When Prepare fails, the response already holds the reason and nothing is sent.
    if (transfer.Prepare()) transfer.Complete(detail::Curl()->easy_perform(transfer.Easy()));
    return std::move(transfer.Response());
}

}  // namespace engine

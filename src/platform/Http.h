#pragma once
// A small general-purpose helper for asynchronous web requests, driven by the frame loop:
// download a text, download a picture, or send a request whose answer is ignored, with
// optional post data (a POST) and headers. The game's own downloads do not use it, and
// nothing in the game calls it: it is kept for features that will need a plain request.
//
//   Http::DownloadStringAsync(url, [](const std::optional<HttpError>& error,
//                                     const std::optional<std::string>& text) { ... });
//
// Per request, on the helper node "Http" (created under the first top-level node, again
// after that one was destroyed):
//   | frame       | what happens                                                      |
//   |-------------|-------------------------------------------------------------------|
//   | the call    | a record with a new GUID joins the registry; the request starts  |
//   | later       | the request ended: out of the registry, then the callback with   |
//   |             | (no error, content) or (error with the platform's text, none)    |
// A request whose helper is destroyed first (scene load) is dropped without a callback.
// Time limits are the engine's request defaults; answers are bounded by its body limit.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
class WebRequest;
} // namespace engine

namespace QuennUtilities {

struct HttpError {
    std::string Message;
};

using DownloadStringCompleted =
    std::function<void(const std::optional<HttpError>& error, const std::optional<std::string>& content)>;
using DownloadImageCompleted =
    std::function<void(const std::optional<HttpError>& error, std::shared_ptr<const engine::Sprite> picture)>;

// One pending request.
struct HttpRequest {
    using Headers = std::map<std::string, std::string>;

    std::string Id;                         // a new random GUID, 36 characters
    std::string Url;
    std::optional<std::string> PostData;    // a POST when set
    std::optional<Headers> Header;
    DownloadStringCompleted StringCompleted;
    DownloadImageCompleted ImageCompleted;
    std::shared_ptr<engine::WebRequest> Www;  // set when the request starts

    HttpRequest();
};

class Http : public engine::Component {
public:
    using Headers = HttpRequest::Headers;
    // Query parameters in the order they are written.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // False for none; otherwise whether the text starts with "http://" or "https://",
    // in any letter case.
    static bool IsAbsoluteUri(std::optional<std::string_view> url);
    // The URL in absolute form (scheme and host lower-cased, default port dropped, empty
    // path "/", dot segments resolved, characters a URI may not hold percent-encoded),
    // its query replaced by key=value pairs joined with '&' when parameters are given
    // (not escaped beyond that). "" with one log line when url is not an absolute URI.
    static std::string CreateUrl(std::string_view url, const Parameters& parameters = {});

    // Each returns the request's id.
    static std::string DownloadStringAsync(std::string url, DownloadStringCompleted completed,
                                           std::optional<std::string> postData = std::nullopt,
                                           std::optional<Headers> headers = std::nullopt);
    // The answer must be a PNG or SVG picture; anything else reaches the callback as an
    // error ("not a picture").
    static std::string DownloadImageAsync(std::string url, DownloadImageCompleted completed,
                                          std::optional<std::string> postData = std::nullopt,
                                          std::optional<Headers> headers = std::nullopt);
    // The same request without a callback.
    static std::string GuestLogin(std::string url, std::optional<std::string> postData = std::nullopt,
                                  std::optional<Headers> headers = std::nullopt);
    // Forgets a pending request (an absent id is ignored); its request still runs.
    static void RemoveRequest(const std::string& id);

    // Ids of the requests not yet finished (tests, diagnostics).
    static std::vector<std::string> PendingIds();
    // A new random GUID in its 36-character form (version 4).
    static std::string NewGuid();

    static inline Http* _current = nullptr;

    void OnDestroy() override;

private:
    static void Initialize();
    static std::string Start(std::shared_ptr<HttpRequest> request);
    static engine::Routine Send(std::shared_ptr<HttpRequest> request);

    static std::mutex& RequestsLock();
    static std::map<std::string, std::shared_ptr<HttpRequest>>& _requests();
};

} // namespace QuennUtilities

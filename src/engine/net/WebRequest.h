#pragma once
// Web requests that complete in a later frame and never block the frame loop.
//
//   auto req = WebRequest::Get(url);            // starts at once, returns a handle
//   co_await WaitForDone{req.get()};            // a frame at a time (Routine.h)
//   if (!req->isNetworkError() && !req->isHttpError()) Use(req->text());
//
// http and https go through libcurl's multi interface, polled once a frame by a Late
// system that is installed on first use. file URLs are read by our own code in the
// frame after the request: the path is the URL's path, percent-decoded; a query or
// fragment is dropped; only regular files are read. Any other scheme fails.
//
// The result, per frame:
//   | state        | isDone | isNetworkError | isHttpError | error             |
//   |--------------|--------|----------------|-------------|-------------------|
//   | in flight    | false  | false          | false       | ""                |
//   | 2xx / 3xx    | true   | false          | false       | ""                |
//   | 4xx / 5xx    | true   | false          | true        | "HTTP 404 ..."    |
//   | failed       | true   | true           | false       | what went wrong   |
// A failure is any transport fault: refused, timed out, truncated, body over the size
// limit, unsupported scheme, unreadable file, aborted. A request never completes in
// the frame that started it, and the completion callback (if any) runs on the main
// thread from the poll, after the fields above are set.
//
// Ownership: the caller keeps the handle. A request whose handles are all dropped is
// cancelled at the next poll. Engine::Reset aborts every request in flight (their
// callbacks are not called).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebRequestSettings {
    float connectTimeout = 10;                 // seconds until connected; <= 0: no limit
    float timeout = 30;                        // seconds for the whole request; <= 0: no limit
    size_t maxBodyBytes = 32u * 1024 * 1024;   // larger response bodies (and files) fail
};

class WebRequest;

struct WebRequestOptions {
    std::optional<WebRequestSettings> settings = std::nullopt;  // none: DefaultSettings()
    std::function<void(WebRequest&)> onComplete = nullptr;      // called once, when the result is in
};

class WebRequest {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(WebRequest&)>;
    using Options = WebRequestOptions;

    static std::shared_ptr<WebRequest> Get(std::string url, Headers headers = {}, Options options = {});
    // contentType is sent unless headers already hold a Content-Type.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, Headers headers = {},
                                            std::string contentType = "application/x-www-form-urlencoded",
                                            Options options = {});

    // Settings for requests that bring none of their own; restored by Engine::Reset.
    static WebRequestSettings& DefaultSettings();
    // Requests started and not yet finished or cancelled (for tests and diagnostics).
    static int InFlightCount();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    bool isDone() const { return done_; }
    bool isNetworkError() const { return networkError_; }
    bool isHttpError() const { return httpError_; }
    // HTTP status; 200 for a file that was read; 0 when nothing was answered.
    long responseCode() const { return responseCode_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    // The body as received (also kept for HTTP errors); empty while in flight.
    const std::string& text() const { return body_; }
    std::span<const uint8_t> data() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }

    // Ends the request now as a failure ("aborted"); no callback. Nothing once done.
    void Abort();

    // Public for make_shared; use Get or Post.
    struct Token {};
    WebRequest(Token, std::string method, std::string url);

private:
    friend class WebRequestPump;
    static std::shared_ptr<WebRequest> Begin(std::string method, std::string url, const Headers& headers,
                                             const std::string* body, const std::string& contentType,
                                             Options& options);
    std::string method_;
    std::string url_;
    bool done_ = false;
    bool networkError_ = false;
    bool httpError_ = false;
    long responseCode_ = 0;
    std::string error_;
    std::string body_;
    Callback onComplete_;
};

} // namespace engine

/*
 * Creates request handles and routes each one to the pump by the scheme of its URL. Get and Post
 * both go through Begin, which hands the request to an http, file or failed start. Even a refused
 * URL becomes a transfer, so its error arrives from a later poll like any other result. The pump,
 * as a friend, fills in the result fields; only Abort sets them from this side.
 */
#include "engine/net/WebRequest.h"

#include "engine/net/FileUrl.h"
#include "engine/net/WebRequestPump.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Begin(std::string method, std::string url, const Headers& headers,
                                              const std::string* body, const std::string& contentType,
                                              Options& options) {
    auto req = std::make_shared<WebRequest>(Token{}, std::move(method), std::move(url));
    req->onComplete_ = std::move(options.onComplete);
    // Taken by value, so changing the defaults later does not affect a request already started.
    const WebRequestSettings settings = options.settings ? *options.settings : DefaultSettings();
    auto& pump = WebRequestPump::Get();
    const std::string scheme = UrlScheme(req->url());
    bool control = false;
    // Read as unsigned char, since UTF-8 bytes would be negative in a signed char and count as
    // below 0x20. The test precedes the scheme checks and so covers every kind of URL.
    for (unsigned char c : req->url()) control = control || c < 0x20 || c == 0x7f;
    if (control) {
        pump.StartFailed(req, "URL contains control characters");
    } else if (scheme == "http" || scheme == "https") {
        pump.StartHttp(req, headers, body, contentType, settings);
#ifdef __EMSCRIPTEN__
    } else if (scheme.empty() && !req->url().empty()) {
        pump.StartHttp(req, headers, body, contentType, settings);  // the browser resolves it against the page
#endif
    } else if (scheme == "file") {
        if (body) pump.StartFailed(req, "POST is not supported for file URLs");
        else pump.StartFile(req, settings);
    } else if (scheme.empty()) {
        pump.StartFailed(req, "not a URL");
    } else {
        pump.StartFailed(req, "unsupported URL scheme: " + scheme);
    }
    return req;
}

WebRequest::WebRequest(Token, std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Headers headers, Options options) {
    return Begin("GET", std::move(url), headers, nullptr, {}, options);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, Headers headers,
                                             std::string contentType, Options options) {
    return Begin("POST", std::move(url), headers, &body, contentType, options);
}

WebRequestSettings& WebRequest::DefaultSettings() {
    static WebRequestSettings settings;
    WebRequestPump::Get();  // so that Engine::Reset restores them
    return settings;
}

// An aborted request still counts until the next poll drops its transfer.
int WebRequest::InFlightCount() { return WebRequestPump::Get().InFlight(); }

// Only marks the handle; the next poll sees done_ and drops the transfer. Clearing the callback
// also releases whatever it captured.
void WebRequest::Abort() {
    if (done_) return;
    done_ = true;
    networkError_ = true;
    error_ = "aborted";
    onComplete_ = nullptr;
}

} // namespace engine

// The desktop's http transport of the request pump: libcurl's multi interface, moved on
// once a frame. The rest of the pump is WebRequestPumpCommon.cpp.
#include "engine/net/WebRequestPump.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace engine {

// The libcurl side of one transfer. The easy handle holds raw pointers to the header list,
// postBody and errbuf, so these must stay in place until Drop has cleaned the handle up.
struct WebRequestPump::HttpTransfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    std::string body;
    bool tooLarge = false;
    CURLcode result = CURLE_OK;
    char errbuf[CURL_ERROR_SIZE] = {};
};

WebRequestPump::Transfer::Transfer() = default;
WebRequestPump::Transfer::~Transfer() = default;

namespace {

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

// Seconds to curl's milliseconds; <= 0 (or not a number) means no limit of our own.
long Millis(float seconds) {
    if (!(seconds > 0)) return 0;
    // The cap keeps the product at 1e9 at most, which fits a 32-bit long; 2.5 seconds become 2500.
    return static_cast<long>(std::min(seconds, 1.0e6f) * 1000.0f);
}

// Called by curl from within curl_multi_perform for each piece of the body, with the Transfer set
// as CURLOPT_WRITEDATA.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebRequestPump::Transfer*>(user);
    auto& h = *t->http;
    const size_t n = size * count;
    // Compares with the room left rather than adding sizes, which could overflow. With a limit of
    // 100 and 90 bytes held, 10 more are taken and 11 are refused.
    if (n > t->maxBody - std::min(t->maxBody, h.body.size())) {
        h.tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    h.body.append(data, n);
    return n;
}

} // namespace

// Every easy handle has to leave the multi handle before that is cleaned up, so the transfers are
// dropped first. Without multi_ no http request ever got curl running, and there is nothing to
// undo.
WebRequestPump::~WebRequestPump() {
    for (auto& t : transfers_) Drop(*t);
    transfers_.clear();
    if (multi_) {
        curl_multi_cleanup(Multi(multi_));
        curl_global_cleanup();
    }
}

// Sets up an easy handle and adds it to the shared multi handle; the transfer itself advances in
// MoveHttp. Failures to start go through StartFailed, so the caller sees them as an ordinary
// network error in a later frame.
void WebRequestPump::StartHttp(const std::shared_ptr<WebRequest>& owner, const WebRequest::Headers& headers,
                               const std::string* postBody, const std::string& contentType,
                               const WebRequestSettings& settings) {
    // The multi handle is made by the first http request and then shared by all later ones.
    if (!multi_) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        StartFailed(owner, "could not start the HTTP client");
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->owner = owner;
    t->kind = TransferKind::Http;
    t->maxBody = settings.maxBodyBytes;
    t->http = std::make_unique<HttpTransfer>();
    HttpTransfer& h = *t->http;
    h.easy = easy;

    curl_easy_setopt(easy, CURLOPT_URL, owner->url().c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get the same restriction as the first URL, so a server cannot send the request on
    // to another scheme.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // Keeps curl from using signals for its timeouts, as they would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment still applies, but never to this machine.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A sixth redirect ends the transfer with a curl error, which is reported as a network error.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(settings.connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(settings.timeout));
    // An announced length over the limit fails before any body arrives; WriteBody
    // catches bodies without a length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(
        std::min<size_t>(settings.maxBodyBytes, static_cast<size_t>(INT64_MAX))));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    // Lets MoveHttp get from a finished easy handle back to its Transfer. The pointer stays valid
    // while the pump's vectors shuffle, because they move only the unique_ptr.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, h.errbuf);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Cardmere/1.0");

    // The filter has removed values with line breaks, so one entry cannot turn into several header
    // lines.
    for (const auto& [name, value] : SendableHeaders(headers, postBody != nullptr, contentType))
        h.headers = curl_slist_append(h.headers, (name + ": " + value).c_str());
    if (postBody) {
        h.headers = curl_slist_append(h.headers, "Expect:");  // no 100-continue round trip
        // curl does not copy CURLOPT_POSTFIELDS, and the caller's string may be gone before the
        // transfer ends, so the copy lives in the transfer. The explicit size lets the body
        // contain NUL bytes.
        h.postBody = *postBody;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(h.postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, h.postBody.data());
    }
    if (h.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, h.headers);

    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        Drop(*t);
        StartFailed(owner, "could not start the HTTP client");
        return;
    }
    Add(std::move(t));
}

// Frees the curl objects of a transfer; file and failed ones have none. Poll, ResetAll and the
// destructor rely on it, and the nulled pointers make a second call harmless.
void WebRequestPump::Drop(Transfer& t) {
    if (!t.http) return;
    HttpTransfer& h = *t.http;
    if (h.easy) {
        // The handle must leave the multi handle before its cleanup, and the header list goes last
        // because the handle still refers to it.
        curl_multi_remove_handle(Multi(multi_), h.easy);
        curl_easy_cleanup(h.easy);
        h.easy = nullptr;
    }
    if (h.headers) {
        curl_slist_free_all(h.headers);
        h.headers = nullptr;
    }
}

// Moves all http transfers on without waiting and marks those that are over. Poll calls it after
// cancelling and before it picks what to finish.
void WebRequestPump::MoveHttp() {
    bool anyHttp = false;
    for (auto& t : transfers_) anyHttp = anyHttp || t->kind == TransferKind::Http;
    // Also guards multi_, which may still be null when only file or failed transfers are waiting.
    if (!anyHttp) return;
    int running = 0;
    const CURLMcode mc = curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* p = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &p);
        auto* t = reinterpret_cast<Transfer*>(p);
        // Only recorded here: the easy handle stays alive, since FinishHttp still asks it for the
        // response code. The result is copied because the message does not outlive the handle's
        // removal.
        t->finished = true;
        t->http->result = msg->data.result;
    }
    if (mc != CURLM_OK) {
        // The client itself broke: fail what it holds rather than wait forever.
        for (auto& t : transfers_)
            if (t->kind == TransferKind::Http && !t->finished) {
                t->finished = true;
                t->http->result = CURLE_FAILED_INIT;
                // FinishHttp appends this text to the error, so the request reports why the multi
                // handle failed.
                std::snprintf(t->http->errbuf, sizeof t->http->errbuf, "%s", curl_multi_strerror(mc));
            }
    }
}

// Turns the curl result into the request's fields; Poll drops the transfer afterwards. A 404 is a
// completed transfer, so it keeps its body and sets httpError_, while a transport fault leaves the
// body empty.
void WebRequestPump::FinishHttp(Transfer& t, WebRequest& req) {
    HttpTransfer& h = *t.http;
    long code = 0;
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &code);
    // Set before the outcome is known, so a transfer that broke off after the status line still
    // shows its code.
    req.responseCode_ = code;
    if (h.result == CURLE_OK) {
        req.body_ = std::move(h.body);
        if (code >= 400) {
            req.httpError_ = true;
            req.error_ = "HTTP " + std::to_string(code);
        }
    } else {
        req.networkError_ = true;
        // Checked first because a body stopped by WriteBody would otherwise be reported as a mere
        // write error.
        if (h.tooLarge || h.result == CURLE_FILESIZE_EXCEEDED) req.error_ = TooLarge(t.maxBody);
        else if (h.errbuf[0]) req.error_ = std::string(curl_easy_strerror(h.result)) + ": " + h.errbuf;
        else req.error_ = curl_easy_strerror(h.result);
    }
}

} // namespace engine

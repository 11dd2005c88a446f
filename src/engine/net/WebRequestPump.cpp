#include "engine/net/WebRequestPump.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "engine/core/BoundedFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/FileUrl.h"
#include "engine/time/Time.h"

namespace engine {

enum class TransferKind { Http, File, Failed };

struct WebRequestPump::Transfer {
    std::weak_ptr<WebRequest> owner;
    TransferKind kind = TransferKind::Failed;
    int startFrame = 0;
    size_t maxBody = 0;
    std::string body;
    std::string failure;  // Failed: the error to report
    // Http
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    bool finished = false;
    bool tooLarge = false;
    CURLcode result = CURLE_OK;
    char errbuf[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

// Seconds to curl's milliseconds; <= 0 (or not a number) means no limit of our own.
long Millis(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<long>(std::min(seconds, 1.0e6f) * 1000.0f);
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebRequestPump::Transfer*>(user);
    const size_t n = size * count;
    if (n > t->maxBody - std::min(t->maxBody, t->body.size())) {
        t->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

bool IsHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c >= 0x7f || c == ':') return false;
    return true;
}

bool IsHeaderValue(std::string_view value) {
    for (unsigned char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string TooLarge(size_t limit) { return "response body exceeds " + std::to_string(limit) + " bytes"; }

} // namespace

WebRequestPump& WebRequestPump::Get() {
    static WebRequestPump pump;
    if (!pump.hookAdded_) {
        pump.hookAdded_ = true;
        Engine::Get().AddResetHook([] { Get().ResetAll(); });
    }
    return pump;
}

WebRequestPump::~WebRequestPump() {
    for (auto& t : transfers_) Drop(*t);
    transfers_.clear();
    if (multi_) {
        curl_multi_cleanup(Multi(multi_));
        curl_global_cleanup();
    }
}

void WebRequestPump::Install() {
    if (systemId_ == 0) systemId_ = Engine::Get().AddSystem(SystemPhase::Late, [] { Get().Poll(); });
}

void WebRequestPump::Add(std::unique_ptr<Transfer> t) {
    Install();
    t->startFrame = Time::frameCount;
    transfers_.push_back(std::move(t));
}

void WebRequestPump::StartFailed(const std::shared_ptr<WebRequest>& owner, std::string error) {
    auto t = std::make_unique<Transfer>();
    t->owner = owner;
    t->kind = TransferKind::Failed;
    t->failure = std::move(error);
    Add(std::move(t));
}

void WebRequestPump::StartFile(const std::shared_ptr<WebRequest>& owner, const WebRequestSettings& settings) {
    auto t = std::make_unique<Transfer>();
    t->owner = owner;
    t->kind = TransferKind::File;
    t->maxBody = settings.maxBodyBytes;
    Add(std::move(t));
}

void WebRequestPump::StartHttp(const std::shared_ptr<WebRequest>& owner, const WebRequest::Headers& headers,
                               const std::string* postBody, const std::string& contentType,
                               const WebRequestSettings& settings) {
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
    t->easy = easy;

    curl_easy_setopt(easy, CURLOPT_URL, owner->url().c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment still applies, but never to this machine.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(settings.connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(settings.timeout));
    // An announced length over the limit fails before any body arrives; WriteBody
    // catches bodies without a length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(
        std::min<size_t>(settings.maxBodyBytes, static_cast<size_t>(INT64_MAX))));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errbuf);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Cardmere/1.0");

    bool hasContentType = false;
    for (const auto& [name, value] : headers) {
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            Log::Warning("web request: header dropped (bad name or value): " + name);
            continue;
        }
        hasContentType = hasContentType || SameName(name, "Content-Type");
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    }
    if (postBody) {
        if (!hasContentType && !contentType.empty() && IsHeaderValue(contentType))
            t->headers = curl_slist_append(t->headers, ("Content-Type: " + contentType).c_str());
        t->headers = curl_slist_append(t->headers, "Expect:");  // no 100-continue round trip
        t->postBody = *postBody;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->postBody.data());
    }
    if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        Drop(*t);
        StartFailed(owner, "could not start the HTTP client");
        return;
    }
    Add(std::move(t));
}

void WebRequestPump::Drop(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(Multi(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
}

void WebRequestPump::ResetAll() {
    auto list = std::move(transfers_);
    transfers_.clear();
    for (auto& t : list) {
        if (auto req = t->owner.lock(); req && !req->done_) {
            req->done_ = true;
            req->networkError_ = true;
            req->error_ = "cancelled";
            req->onComplete_ = nullptr;
        }
        Drop(*t);
    }
    if (systemId_ != 0) Engine::Get().RemoveSystem(systemId_);
    systemId_ = 0;
    WebRequest::DefaultSettings() = {};
}

namespace {

// The whole file, or the reason it cannot be read. Only regular files: a FIFO or a
// device could block the frame, a folder has no body.
bool ReadFile(const std::string& path, size_t limit, std::string& out, std::string& error) {
    BoundedRead r = ReadBoundedFile(path, limit);
    switch (r.failure) {
    case BoundedRead::Failure::None: out = std::move(r.bytes); return true;
    case BoundedRead::Failure::Missing: error = "file not found: " + path; break;
    case BoundedRead::Failure::Folder:
    case BoundedRead::Failure::NotRegular: error = "not a regular file: " + path; break;
    case BoundedRead::Failure::TooLarge: error = TooLarge(limit); break;
    case BoundedRead::Failure::Unreadable: error = "cannot open file: " + path; break;
    }
    return false;
}

} // namespace

void WebRequestPump::Finish(Transfer& t, WebRequest& req) {
    req.done_ = true;
    switch (t.kind) {
    case TransferKind::Failed:
        req.networkError_ = true;
        req.error_ = t.failure;
        break;
    case TransferKind::File: {
        std::string why;
        if (const auto path = FileUrlPath(req.url_, &why); !path) {
            req.networkError_ = true;
            req.error_ = why;
        } else if (std::string body; ReadFile(*path, t.maxBody, body, why)) {
            req.responseCode_ = 200;
            req.body_ = std::move(body);
        } else {
            req.networkError_ = true;
            req.error_ = why;
        }
        break;
    }
    case TransferKind::Http: {
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        req.responseCode_ = code;
        if (t.result == CURLE_OK) {
            req.body_ = std::move(t.body);
            if (code >= 400) {
                req.httpError_ = true;
                req.error_ = "HTTP " + std::to_string(code);
            }
        } else {
            req.networkError_ = true;
            if (t.tooLarge || t.result == CURLE_FILESIZE_EXCEEDED) req.error_ = TooLarge(t.maxBody);
            else if (t.errbuf[0]) req.error_ = std::string(curl_easy_strerror(t.result)) + ": " + t.errbuf;
            else req.error_ = curl_easy_strerror(t.result);
        }
        break;
    }
    }
    // A development line: the owner of the request logs the one line a player's log gets.
    if (!req.error_.empty()) Log::Info("web request " + req.method_ + " " + req.url_ + " failed: " + req.error_);
}

void WebRequestPump::Poll() {
    if (transfers_.empty()) return;

    std::vector<std::unique_ptr<Transfer>> keep, over;
    for (auto& t : transfers_) {
        auto req = t->owner.lock();
        if (!req || req->done_) { Drop(*t); continue; }  // dropped or aborted: cancel
        keep.push_back(std::move(t));
    }
    transfers_ = std::move(keep);
    keep.clear();

    bool anyHttp = false;
    for (auto& t : transfers_) anyHttp = anyHttp || t->kind == TransferKind::Http;
    if (anyHttp) {
        int running = 0;
        const CURLMcode mc = curl_multi_perform(Multi(multi_), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* p = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &p);
            auto* t = reinterpret_cast<Transfer*>(p);
            t->finished = true;
            t->result = msg->data.result;
        }
        if (mc != CURLM_OK) {
            // The client itself broke: fail what it holds rather than wait forever.
            for (auto& t : transfers_)
                if (t->kind == TransferKind::Http && !t->finished) {
                    t->finished = true;
                    t->result = CURLE_FAILED_INIT;
                    std::snprintf(t->errbuf, sizeof t->errbuf, "%s", curl_multi_strerror(mc));
                }
        }
    }

    // Nothing completes in the frame that started it.
    for (auto& t : transfers_) {
        const bool ready = t->startFrame < Time::frameCount && (t->kind != TransferKind::Http || t->finished);
        (ready ? over : keep).push_back(std::move(t));
    }
    transfers_ = std::move(keep);

    std::vector<std::shared_ptr<WebRequest>> completed;
    for (auto& t : over) {
        if (auto req = t->owner.lock(); req && !req->done_) {
            Finish(*t, *req);
            completed.push_back(std::move(req));
        }
        Drop(*t);
    }
    over.clear();
    // Callbacks last: they may start requests or drop handles.
    for (auto& req : completed) {
        auto cb = std::move(req->onComplete_);
        req->onComplete_ = nullptr;
        if (cb) cb(*req);
    }
}

} // namespace engine

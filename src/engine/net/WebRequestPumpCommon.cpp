// The part of the request pump that is the same on every transport: refused requests,
// file URLs, the poll and the reset. The http transport is WebRequestPump.cpp (libcurl)
// or web/WebRequestPumpFetch.cpp (the browser).
#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/core/BoundedFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/FileUrl.h"
#include "engine/net/WebRequestPump.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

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

// The whole file, or the reason it cannot be read. Only regular files: a FIFO or a
// device could block the frame, a folder has no body.
bool ReadFile(const std::string& path, size_t limit, std::string& out, std::string& error) {
    BoundedRead r = ReadBoundedFile(path, limit);
    switch (r.failure) {
    case BoundedRead::Failure::None: out = std::move(r.bytes); return true;
    case BoundedRead::Failure::Missing: error = "file not found: " + path; break;
    case BoundedRead::Failure::Folder:
    case BoundedRead::Failure::NotRegular: error = "not a regular file: " + path; break;
    case BoundedRead::Failure::TooLarge: error = WebRequestPump::TooLarge(limit); break;
    case BoundedRead::Failure::Unreadable: error = "cannot open file: " + path; break;
    }
    return false;
}

} // namespace

WebRequest::Headers WebRequestPump::SendableHeaders(const WebRequest::Headers& headers, bool post,
                                                    const std::string& contentType) {
    WebRequest::Headers out;
    bool hasContentType = false;
    for (const auto& [name, value] : headers) {
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            Log::Warning("web request: header dropped (bad name or value): " + name);
            continue;
        }
        hasContentType = hasContentType || SameName(name, "Content-Type");
        out.emplace_back(name, value);
    }
    if (post && !hasContentType && !contentType.empty() && IsHeaderValue(contentType))
        out.emplace_back("Content-Type", contentType);
    return out;
}

std::string WebRequestPump::TooLarge(size_t limit) {
    return "response body exceeds " + std::to_string(limit) + " bytes";
}

WebRequestPump& WebRequestPump::Get() {
    static WebRequestPump pump;
    if (!pump.hookAdded_) {
        pump.hookAdded_ = true;
        Engine::Get().AddResetHook([] { Get().ResetAll(); });
    }
    return pump;
}

void WebRequestPump::Install() {
    if (systemId_ == 0) systemId_ = Engine::Get().AddSystem(SystemPhase::Late, [] { Get().Poll(); });
    // Transfers are polled once a frame, so a resting loop keeps frames coming meanwhile,
    // and for two more: what waited on an answer acts on it in the frames after it came.
    static const int wake = Engine::Get().AddWakeSource([] {
        static int lastBusyFrame = -100;
        if (Get().InFlight() > 0) lastBusyFrame = Time::frameCount;
        const int since = Time::frameCount - lastBusyFrame;  // negative after a reset of the clocks
        return since >= 0 && since < 3 ? 0.0 : std::numeric_limits<double>::infinity();
    });
    (void)wake;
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
    case TransferKind::Http: FinishHttp(t, req); break;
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

    MoveHttp();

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

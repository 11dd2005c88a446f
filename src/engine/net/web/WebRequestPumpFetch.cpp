// The browser's variant of the request pump: http and https (and addresses relative to
// the page) go through the browser's fetch; file URLs read the in-memory file system,
// as on the desktop. Same rules as WebRequestPump.cpp: results are taken in at the
// frame's poll, never in the frame that started the request, callbacks last.
//
// Limits: the connect limit runs until the answer's headers are in, the total limit over
// the whole request; a body over the size limit is cut off and fails. Both end the
// fetch through its AbortController.
#include "engine/net/WebRequestPump.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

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
    int id = 0;  // Http: the browser-side fetch
    int startFrame = 0;
    size_t maxBody = 0;
    std::string failure;
    bool finished = false;
    long status = 0;
    std::string body;
    std::string error;  // transport failure, empty on an answer
};

namespace {

// Http transfers by id, for the browser's completion callback.
std::map<int, WebRequestPump::Transfer*>& Pending() {
    static std::map<int, WebRequestPump::Transfer*> pending;
    return pending;
}
int g_nextId = 1;

int Millis(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::min(seconds, 1.0e6f) * 1000.0f);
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

// The whole file, or the reason it cannot be read (regular files only).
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

} // namespace engine

// Called by the browser when a fetch is over: an answer (status > 0, the body), or a
// failure (status 0, the reason as the body).
extern "C" EMSCRIPTEN_KEEPALIVE void cardmere_fetch_done(int id, int status, const char* data, int size) {
    auto& pending = engine::Pending();
    auto it = pending.find(id);
    if (it == pending.end()) return;  // cancelled meanwhile
    engine::WebRequestPump::Transfer& t = *it->second;
    pending.erase(it);
    t.finished = true;
    t.status = status;
    (status > 0 ? t.body : t.error).assign(data ? data : "", data ? static_cast<size_t>(size) : 0);
    if (status <= 0 && t.error.empty()) t.error = "request failed";
}

// headers: "name\nvalue\n" pairs, already checked.
EM_JS(void, cardmere_fetch_start, (int id, const char* method, const char* url, const char* headers,
                                   const char* body, int bodySize, int hasBody, int connectMs, int totalMs,
                                   double maxBytes), {
    const reply = (status, bytes) => {
        const p = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, p);
        _cardmere_fetch_done(id, status, p, bytes.length);
        _free(p);
    };
    const fail = (why) => reply(0, new TextEncoder().encode(why));
    const ctl = new AbortController();
    let reason = "aborted";
    const stop = (why) => { reason = why; ctl.abort(); };
    const totalTimer = totalMs > 0 ? setTimeout(() => stop("timed out after " + totalMs + " ms"), totalMs) : 0;
    let connectTimer = connectMs > 0 ? setTimeout(() => stop("no answer within " + connectMs + " ms"), connectMs) : 0;
    const done = () => { clearTimeout(totalTimer); clearTimeout(connectTimer); delete Module.cardmereFetches[id]; };
    Module.cardmereFetches = Module.cardmereFetches || {};
    Module.cardmereFetches[id] = () => { done(); ctl.abort(); };
    const list = UTF8ToString(headers).split("\n");
    const init = { method: UTF8ToString(method), headers: [], signal: ctl.signal, redirect: "follow",
                   credentials: "same-origin" };
    for (let i = 0; i + 1 < list.length; i += 2) init.headers.push([list[i], list[i + 1]]);
    if (hasBody) init.body = HEAPU8.slice(body, body + bodySize);
    // An address without a scheme is the page's own site; "//host/..." would leave it.
    const raw = UTF8ToString(url);
    let target;
    try { target = new URL(raw, document.baseURI); }
    catch (e) { done(); fail("not a URL"); return; }
    if (!/^[A-Za-z][A-Za-z0-9+.-]*:/.test(raw) && target.origin !== location.origin) {
        done(); fail("a relative address must stay on the page's site"); return;
    }
    fetch(target.href, init).then(async (response) => {
        clearTimeout(connectTimer);
        connectTimer = 0;
        const announced = Number(response.headers.get("Content-Length"));
        if (announced > maxBytes) { stop("too large"); throw new Error("too large"); }
        const parts = [];
        let got = 0;
        if (response.body) {
            const reader = response.body.getReader();
            for (;;) {
                const { done: end, value } = await reader.read();
                if (end) break;
                got += value.length;
                if (got > maxBytes) { stop("too large"); throw new Error("too large"); }
                parts.push(value);
            }
        }
        const all = new Uint8Array(got);
        let at = 0;
        for (const part of parts) { all.set(part, at); at += part.length; }
        if (!Module.cardmereFetches[id]) return;  // cancelled
        done();
        reply(Math.max(1, response.status), all);
    }).catch((e) => {
        if (!Module.cardmereFetches[id]) return;
        done();
        if (reason === "too large") fail("too large");
        else fail(ctl.signal.aborted ? reason : String((e && e.message) || e));
    });
});

EM_JS(void, cardmere_fetch_cancel, (int id), {
    const cancel = Module.cardmereFetches && Module.cardmereFetches[id];
    if (cancel) cancel();
});

namespace engine {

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
    auto t = std::make_unique<Transfer>();
    t->owner = owner;
    t->kind = TransferKind::Http;
    t->maxBody = settings.maxBodyBytes;
    t->id = g_nextId++;

    std::string list;
    bool hasContentType = false;
    for (const auto& [name, value] : headers) {
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            Log::Warning("web request: header dropped (bad name or value): " + name);
            continue;
        }
        hasContentType = hasContentType || SameName(name, "Content-Type");
        list += name + "\n" + value + "\n";
    }
    if (postBody && !hasContentType && !contentType.empty() && IsHeaderValue(contentType))
        list += "Content-Type\n" + contentType + "\n";

    Pending()[t->id] = t.get();
    const std::string empty;
    const std::string& body = postBody ? *postBody : empty;
    cardmere_fetch_start(t->id, owner->method().c_str(), owner->url().c_str(), list.c_str(), body.data(),
                         static_cast<int>(body.size()), postBody ? 1 : 0, Millis(settings.connectTimeout),
                         Millis(settings.timeout), static_cast<double>(settings.maxBodyBytes));
    Add(std::move(t));
}

void WebRequestPump::Drop(Transfer& t) {
    if (t.kind == TransferKind::Http && !t.finished) {
        Pending().erase(t.id);
        cardmere_fetch_cancel(t.id);
        t.finished = true;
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
    case TransferKind::Http:
        if (t.status > 0) {
            req.responseCode_ = t.status;
            req.body_ = std::move(t.body);
            if (t.status >= 400) {
                req.httpError_ = true;
                req.error_ = "HTTP " + std::to_string(t.status);
            }
        } else {
            req.networkError_ = true;
            req.error_ = t.error == "too large" ? TooLarge(t.maxBody) : t.error;
        }
        break;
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
    for (auto& req : completed) {
        auto cb = std::move(req->onComplete_);
        req->onComplete_ = nullptr;
        if (cb) cb(*req);
    }
}

} // namespace engine

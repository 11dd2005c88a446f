// The browser's http transport of the request pump: http and https (and addresses
// relative to the page) go through the browser's fetch. File URLs (the in-memory file
// system), the poll and the reset are WebRequestPumpCommon.cpp, as on the desktop:
// results are taken in at the frame's poll, never in the frame that started the
// request, callbacks last.
//
// Limits: the connect limit runs until the answer's headers are in, the total limit over
// the whole request; a body over the size limit is cut off and fails. Both end the
// fetch through its AbortController.
#include "engine/net/WebRequestPump.h"

#include <emscripten.h>

#include <algorithm>
#include <map>

namespace engine {

struct WebRequestPump::HttpTransfer {
    int id = 0;  // the browser-side fetch
    long status = 0;
    std::string body;
    std::string error;  // transport failure, empty on an answer
};

WebRequestPump::Transfer::Transfer() = default;
WebRequestPump::Transfer::~Transfer() = default;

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
    engine::WebRequestPump::HttpTransfer& h = *t.http;
    h.status = status;
    (status > 0 ? h.body : h.error).assign(data ? data : "", data ? static_cast<size_t>(size) : 0);
    if (status <= 0 && h.error.empty()) h.error = "request failed";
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

WebRequestPump::~WebRequestPump() {
    for (auto& t : transfers_) Drop(*t);
    transfers_.clear();
}

void WebRequestPump::StartHttp(const std::shared_ptr<WebRequest>& owner, const WebRequest::Headers& headers,
                               const std::string* postBody, const std::string& contentType,
                               const WebRequestSettings& settings) {
    auto t = std::make_unique<Transfer>();
    t->owner = owner;
    t->kind = TransferKind::Http;
    t->maxBody = settings.maxBodyBytes;
    t->http = std::make_unique<HttpTransfer>();
    const int id = t->http->id = g_nextId++;

    std::string list;
    for (const auto& [name, value] : SendableHeaders(headers, postBody != nullptr, contentType))
        list += name + "\n" + value + "\n";

    Pending()[id] = t.get();
    const std::string empty;
    const std::string& body = postBody ? *postBody : empty;
    cardmere_fetch_start(id, owner->method().c_str(), owner->url().c_str(), list.c_str(), body.data(),
                         static_cast<int>(body.size()), postBody ? 1 : 0, Millis(settings.connectTimeout),
                         Millis(settings.timeout), static_cast<double>(settings.maxBodyBytes));
    Add(std::move(t));
}

void WebRequestPump::Drop(Transfer& t) {
    if (t.kind == TransferKind::Http && !t.finished) {
        Pending().erase(t.http->id);
        cardmere_fetch_cancel(t.http->id);
        t.finished = true;
    }
}

// The browser hands results in between frames (cardmere_fetch_done).
void WebRequestPump::MoveHttp() {}

void WebRequestPump::FinishHttp(Transfer& t, WebRequest& req) {
    HttpTransfer& h = *t.http;
    if (h.status > 0) {
        req.responseCode_ = h.status;
        req.body_ = std::move(h.body);
        if (h.status >= 400) {
            req.httpError_ = true;
            req.error_ = "HTTP " + std::to_string(h.status);
        }
    } else {
        req.networkError_ = true;
        req.error_ = h.error == "too large" ? TooLarge(t.maxBody) : h.error;
    }
}

} // namespace engine

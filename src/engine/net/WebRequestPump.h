#pragma once
// The requests in flight and the once-a-frame poll that finishes them. Internal to
// engine_net: callers use WebRequest.
//
// Per poll (Late phase):
//   1. transfers whose owner dropped every handle, or aborted, are cancelled
//   2. the transport moves http transfers on without waiting (curl_multi_perform on
//      the desktop; the browser's fetch answers between frames)
//   3. transfers started before this frame that are over are taken out: finished http
//      transfers, file reads (done now), refused requests
//   4. their owners get the result, then the callbacks run, in start order
// A callback may start new requests; they are polled from the next frame on.
//
// WebRequestPumpCommon.cpp holds all but http; WebRequestPump.cpp (libcurl) or
// web/WebRequestPumpFetch.cpp (the browser) holds the http transport.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"

namespace engine {

class WebRequestPump {
public:
    static WebRequestPump& Get();
    ~WebRequestPump();

    void StartHttp(const std::shared_ptr<WebRequest>& owner, const WebRequest::Headers& headers,
                   const std::string* postBody, const std::string& contentType,
                   const WebRequestSettings& settings);
    void StartFile(const std::shared_ptr<WebRequest>& owner, const WebRequestSettings& settings);
    // Completes in a later frame with a network error.
    void StartFailed(const std::shared_ptr<WebRequest>& owner, std::string error);

    void Poll();
    int InFlight() const { return static_cast<int>(transfers_.size()); }

    struct Transfer;
    struct HttpTransfer;  // the transport's own part of an http transfer

    // For the transports: the headers that may be sent, in order (a post adds
    // contentType unless they hold a Content-Type already), and the error of a body
    // over the limit.
    static WebRequest::Headers SendableHeaders(const WebRequest::Headers& headers, bool post,
                                               const std::string& contentType);
    static std::string TooLarge(size_t limit);

private:
    WebRequestPump() = default;
    void Install();
    void Add(std::unique_ptr<Transfer> t);
    void ResetAll();
    void Finish(Transfer& t, WebRequest& req);
    // The transport's part.
    void MoveHttp();
    void FinishHttp(Transfer& t, WebRequest& req);
    void Drop(Transfer& t);

    std::vector<std::unique_ptr<Transfer>> transfers_;
    void* multi_ = nullptr;  // CURLM*, kept out of the header
    int systemId_ = 0;
    bool hookAdded_ = false;
};

enum class TransferKind { Http, File, Failed };

struct WebRequestPump::Transfer {
    Transfer();   // with the transport, where HttpTransfer is complete
    ~Transfer();
    std::weak_ptr<WebRequest> owner;
    TransferKind kind = TransferKind::Failed;
    int startFrame = 0;
    size_t maxBody = 0;
    std::string failure;    // Failed: the error to report
    bool finished = false;  // Http: the transport is done with it
    std::unique_ptr<HttpTransfer> http;
};

} // namespace engine

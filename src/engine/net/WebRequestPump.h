#pragma once
// The requests in flight and the once-a-frame poll that finishes them. Internal to
// engine_net: callers use WebRequest.
//
// Per poll (Late phase):
//   1. transfers whose owner dropped every handle, or aborted, are cancelled
//   2. curl moves every transfer on without waiting (curl_multi_perform)
//   3. transfers started before this frame that are over are taken out: finished curl
//      transfers, file reads (done now), refused requests
//   4. their owners get the result, then the callbacks run, in start order
// A callback may start new requests; they are polled from the next frame on.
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

private:
    WebRequestPump() = default;
    void Install();
    void Add(std::unique_ptr<Transfer> t);
    void Drop(Transfer& t);
    void ResetAll();
    void Finish(Transfer& t, WebRequest& req);

    std::vector<std::unique_ptr<Transfer>> transfers_;
    void* multi_ = nullptr;  // CURLM*, kept out of the header
    int systemId_ = 0;
    bool hookAdded_ = false;
};

} // namespace engine

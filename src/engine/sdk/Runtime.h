#pragma once
// The stand-ins' shared machinery (not for game code): the queue that delivers the
// SDK notifications in later frames, per-frame tickers, the overlay node the
// creatives are drawn under, and watches on nodes that may be destroyed under us.
//
// Timing: Post(fn, frames) runs fn at the stand-ins' pass (the engine's Late phase)
// of the first frame whose number is at least the current frame + frames. A load
// (frames >= 1) therefore always answers in a later frame; frames 0 answers in this
// frame's pass when posted before it, else in the next frame.
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Node;
}

namespace engine::sdk::detail {

class Runtime {
public:
    static Runtime& Get();

    void Post(std::function<void()> fn, int frames = 0);
    // Frames a load waits for its answer, from the settings (at least 1).
    static int LoadDelay();

    int AddTicker(std::function<void()> fn);
    void RemoveTicker(int id);

    // The top-most persistent node the creatives are drawn under; made when missing.
    Node* Overlay();
    Node* OverlayIfAny() const { return overlay_; }

    // Calls gone once when the node (or an ancestor) is destroyed.
    int Watch(Node* node, std::function<void()> gone);
    void Unwatch(int id);

    // Full-screen creatives report here, so that the game can ask whether one is up.
    void FullScreenChanged(int delta) { fullScreen_ += delta; }
    bool FullScreenVisible() const { return fullScreen_ > 0; }

    // What the back key does on the creative on top (the last one added): a phone hands
    // the key to the ad's own screen, not to the game. A creative added in this frame
    // waits for the next release. Returns an id for RemoveBackAction.
    int AddBackAction(std::function<void()> fn);
    void RemoveBackAction(int id);

    // Drops everything (engine reset between tests).
    void Reset();

private:
    Runtime();
    void Pump();
    void KeepOnTop();
    void NodeDestroyed(Node* n);

    struct Pending {
        long long seq;
        int due;
        std::function<void()> fn;
    };
    std::vector<Pending> queue_;
    long long seq_ = 0;
    struct Ticker {
        int id;
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Ticker> tickers_;
    int nextTicker_ = 1;
    struct Watcher {
        int id;
        Node* node;
        std::function<void()> gone;
    };
    std::vector<Watcher> watchers_;
    int nextWatch_ = 1;
    struct BackAction {
        int id;
        long long since;  // frame it was added in
        std::function<void()> fn;
    };
    std::vector<BackAction> backActions_;
    int nextBack_ = 1;
    Node* overlay_ = nullptr;
    int fullScreen_ = 0;
};

} // namespace engine::sdk::detail

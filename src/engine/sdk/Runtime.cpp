#include "engine/sdk/Runtime.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/Creatives.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/VideoAds.h"
#include "engine/sdk/StandInSettings.h"
#include "engine/time/Time.h"

namespace engine::sdk::detail {

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime() {
    Engine& e = Engine::Get();
    // Engine::Reset keeps systems and hooks, so they are installed once per process.
    e.AddSystem(SystemPhase::Input, [this] { KeepOnTop(); });
    e.AddSystem(SystemPhase::Late, [this] { Pump(); });
    e.AddDestroyListener([this](Node* n) { NodeDestroyed(n); });
    e.AddResetHook([this] { Reset(); });
    // Answers come frames later and tickers count frames: a resting loop keeps them coming.
    e.AddWakeSource([this] {
        return queue_.empty() && tickers_.empty() ? std::numeric_limits<double>::infinity() : 0.0;
    });
}

int Runtime::LoadDelay() { return std::max(1, StandInSettings::Current().loadDelayFrames); }

void Runtime::Post(std::function<void()> fn, int frames) {
    if (!fn) return;
    // Posted in frame 100 with 30 frames, an entry is due at 130 and runs in the first pass whose
    // frameCount has reached that; a negative wait counts as 0.
    queue_.push_back({seq_++, Time::frameCount + std::max(0, frames), std::move(fn)});
}

void Runtime::Pump() {
    KeepOnTop();
    // After the game's own Update: the back-key dispatcher has already seen the ad up
    // and left the key alone.
    if (Input::GetBackKeyUp() && !backActions_.empty() && backActions_.back().since < Time::frameCount) {
        // A copy, because the action may remove itself through RemoveBackAction, which would
        // destroy the stored function while it runs.
        auto fn = backActions_.back().fn;
        if (fn) fn();
    }
    // Only what is due now and was queued before this pass; answers posted by the
    // handlers wait for the next pass.
    const long long limit = seq_;
    std::vector<Pending> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->seq < limit && it->due <= Time::frameCount) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.fn();

    // Copying the list shares each function, so a ticker that removes itself stays alive until its
    // call returns. One removed by an earlier ticker still runs in this pass.
    auto tickers = tickers_;
    for (auto& t : tickers) (*t.fn)();
}

int Runtime::AddBackAction(std::function<void()> fn) {
    backActions_.push_back({nextBack_, Time::frameCount, std::move(fn)});
    return nextBack_++;
}

void Runtime::RemoveBackAction(int id) {
    std::erase_if(backActions_, [id](const BackAction& b) { return b.id == id; });
}

int Runtime::AddTicker(std::function<void()> fn) {
    tickers_.push_back({nextTicker_, std::make_shared<std::function<void()>>(std::move(fn))});
    return nextTicker_++;
}

void Runtime::RemoveTicker(int id) {
    std::erase_if(tickers_, [id](const Ticker& t) { return t.id == id; });
}

Node* Runtime::Overlay() {
    if (overlay_ && !overlay_->IsDestroying()) return overlay_;
    overlay_ = Engine::Get().CreateNode(std::string(AdOverlay::kNodeName));
    overlay_->DontDestroyOnLoad();
    creative::SetUpOverlay(*overlay_);
    return overlay_;
}

void Runtime::KeepOnTop() {
    if (!overlay_ || overlay_->IsDestroying()) return;
    Node& root = Engine::Get().SceneRoot();
    if (root.ChildCount() > 0 && root.GetChild(root.ChildCount() - 1) != overlay_) overlay_->SetAsLastSibling();
}

int Runtime::Watch(Node* node, std::function<void()> gone) {
    // Ids start at 1, so the 0 given for a null node matches no watcher in Unwatch.
    if (!node) return 0;
    watchers_.push_back({nextWatch_, node, std::move(gone)});
    return nextWatch_++;
}

void Runtime::Unwatch(int id) {
    std::erase_if(watchers_, [id](const Watcher& w) { return w.id == id; });
}

void Runtime::NodeDestroyed(Node* n) {
    if (n == overlay_) overlay_ = nullptr;
    std::vector<std::function<void()>> calls;
    for (auto it = watchers_.begin(); it != watchers_.end();) {
        if (it->node == n) {
            calls.push_back(std::move(it->gone));
            it = watchers_.erase(it);
        } else {
            ++it;
        }
    }
    // Called only after the loop, since a callback may use Watch or Unwatch and invalidate the
    // iterator.
    for (auto& c : calls)
        if (c) c();
}

void Runtime::Reset() {
    // The id counters and seq_ run on, so an id kept from before the reset cannot match a later
    // entry.
    queue_.clear();
    tickers_.clear();
    watchers_.clear();
    backActions_.clear();
    overlay_ = nullptr;
    fullScreen_ = 0;
    MobileAds::Reset();
    VideoAds::Reset();
}

} // namespace engine::sdk::detail

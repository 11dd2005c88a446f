#include "engine/core/CallbackPacer.h"

#include <algorithm>

namespace engine {

float CallbackPacer::BeginFrame(double now) {
    const double dt = std::max(0.0, (now - last_) / 1000.0);
    last_ = now;
    const double cut = rested_ ? kMaxRestSeconds : kMaxFrameSeconds;
    rested_ = false;
    return static_cast<float>(std::min(dt, cut));
}

double CallbackPacer::AfterFrame(double now, double waitMs) {
    due_ = now + std::max(0.0, waitMs);
    return Plan(now);
}

double CallbackPacer::AfterSkip(double now) { return Plan(now); }

double CallbackPacer::Plan(double now) {
    const double ms = due_ - now;
    // The next callback or the one after runs it: a timer would only add a display frame.
    if (ms < kDisplayFrameMs + kDueSoonMs) return 0;
    rested_ = true;
    return ms;
}

void CallbackPacer::Restart(double now) {
    last_ = now;
    due_ = now;
    rested_ = false;
}

} // namespace engine

#pragma once
// Easing curves: pure functions of the normalised time t in [0, 1], mapping 0 to 0
// and 1 to 1 exactly. OutBack overshoots past 1 before settling.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Default,    // the one default of the tween system: OutQuad
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    OutBack,    // overshoot 1.70158 (about 10 % past the target)
};

class Easing {
public:
    // Used whenever a tween sets no easing. OutQuad: starts fast, slows into the target,
    // which reads well for the short UI and card moves that leave the easing open.
    static constexpr Ease kDefault = Ease::OutQuad;
    static constexpr float kBackOvershoot = 1.70158f;

    // t is clamped to [0, 1].
    static float Evaluate(Ease ease, float t);
    // "Linear", "OutBack", ... as in the enum (template settings); nullopt when unknown.
    static std::optional<Ease> FromName(std::string_view name);
    static const char* Name(Ease ease);
};

} // namespace engine

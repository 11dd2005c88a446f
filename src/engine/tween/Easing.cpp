/*
 * Turns normalised time into eased progress with short polynomials, and maps curves to and from
 * their names through one table. Evaluate settles the ends and the default before it picks a
 * curve, so the formulas see only 0 < t < 1.
 */
#include "engine/tween/Easing.h"

namespace engine {

float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::Default) ease = kDefault;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: {
        if (t < 0.5f) return 2.0f * t * t;
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * 0.5f;
    }
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    // At t = 0.5, u is -0.5 and the result about 1.088, already past the target.
    case Ease::OutBack: {
        const float c1 = kBackOvershoot;
        const float c3 = c1 + 1.0f;
        const float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::Default: break;
    }
    return t;
}

namespace {
struct Named { Ease ease; const char* name; };
// A curve without an entry here is unknown to FromName, and Name reports it as "Default". Matching
// is exact, including case.
constexpr Named kNames[] = {
    {Ease::Default, "Default"},     {Ease::Linear, "Linear"},       {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},     {Ease::InOutQuad, "InOutQuad"}, {Ease::OutCubic, "OutCubic"},
    {Ease::OutBack, "OutBack"},
};
} // namespace

std::optional<Ease> Easing::FromName(std::string_view name) {
    for (const Named& n : kNames)
        if (name == n.name) return n.ease;
    return std::nullopt;
}

const char* Easing::Name(Ease ease) {
    for (const Named& n : kNames)
        if (n.ease == ease) return n.name;
    return "Default";
}

} // namespace engine

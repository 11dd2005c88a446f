#pragma once
// Float comparisons that treat equal values (NaN included: two NaNs count as equal)
// as equal rather than relying on < and > alone.
#include <cmath>

namespace QuennUtilities {

class ExtensionMethods {
public:
    static bool Equal(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    static bool GreaterThan(float a, float b) { return a > b && !Equal(a, b); }
    static bool GreaterThanOrEquals(float a, float b) { return a > b || Equal(a, b); }
    static bool LessThan(float a, float b) { return a < b && !Equal(a, b); }
    static bool LessThanOrEquals(float a, float b) { return a < b || Equal(a, b); }
};

} // namespace QuennUtilities

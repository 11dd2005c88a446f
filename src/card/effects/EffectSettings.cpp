/*
 * Copies one JSON value into a caller's variable if it has the right type and fits. Each Read
 * looks its key up through Find, converts the value and writes the result only once the whole
 * value has passed, so a refused setting leaves the variable as it was. A missing key returns
 * silently, while an unsuitable one goes through Refuse, which logs the owner and the key.
 */
#include "card/effects/EffectSettings.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

const nlohmann::json* Find(const nlohmann::json& j, const char* key) {
    // A j that is null or an array counts as lacking the key. The returned pointer points into j,
    // so it holds only while j is unchanged.
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// A number that fits a float; huge doubles would not convert safely.
bool AsFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // 1e39 is a finite double but lies above FLT_MAX, about 3.4e38, so it is refused and out stays
    // untouched.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

void Refuse(const char* owner, const char* key, const char* wanted) {
    engine::Log::Warning(std::string(owner) + ": setting " + key + " is not " + wanted + "; keeping the default");
}

// count must not exceed 3, the size of tmp.
bool ReadFloats(const nlohmann::json& v, float* out, size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    float tmp[3];
    for (size_t i = 0; i < count; ++i) {
        if (!AsFloat(v[i], tmp[i])) return false;
    }
    // Copied only after the last element has passed: [1, "a"] fails without changing out[0].
    for (size_t i = 0; i < count; ++i) out[i] = tmp[i];
    return true;
}

} // namespace

void EffectSettings::Read(const nlohmann::json& j, const char* owner, const char* key, float& value) {
    const nlohmann::json* v = Find(j, key);
    if (!v) return;
    if (!AsFloat(*v, value)) Refuse(owner, key, "a number");
}

void EffectSettings::Read(const nlohmann::json& j, const char* owner, const char* key, int& value) {
    const nlohmann::json* v = Find(j, key);
    if (!v) return;
    // Tested first because is_number_integer is true for unsigned values as well, and
    // 18446744073709551615 read as long long would turn into -1 and pass the range check below. A
    // value written as 2.0 is neither kind and is refused.
    if (v->is_number_unsigned()) {
        const auto u = v->get<unsigned long long>();
        if (u <= static_cast<unsigned long long>(INT_MAX)) { value = static_cast<int>(u); return; }
    } else if (v->is_number_integer()) {
        const auto n = v->get<long long>();
        if (n >= INT_MIN && n <= INT_MAX) { value = static_cast<int>(n); return; }
    }
    Refuse(owner, key, "a whole number");
}

void EffectSettings::Read(const nlohmann::json& j, const char* owner, const char* key, bool& value) {
    const nlohmann::json* v = Find(j, key);
    if (!v) return;
    if (v->is_boolean()) value = v->get<bool>();
    else Refuse(owner, key, "true or false");
}

void EffectSettings::Read(const nlohmann::json& j, const char* owner, const char* key, engine::Vec2& value) {
    const nlohmann::json* v = Find(j, key);
    if (!v) return;
    float f[2];
    if (ReadFloats(*v, f, 2)) value = {f[0], f[1]};
    else Refuse(owner, key, "a pair of numbers");
}

void EffectSettings::Read(const nlohmann::json& j, const char* owner, const char* key, engine::Vec3& value) {
    const nlohmann::json* v = Find(j, key);
    if (!v) return;
    float f[3];
    if (ReadFloats(*v, f, 3)) value = {f[0], f[1], f[2]};
    else Refuse(owner, key, "three numbers");
}

#pragma once
// Reads one template setting of an effect. A missing key keeps the current value; a key
// of the wrong type logs one line and keeps it too, so one bad value spoils nothing else.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

class EffectSettings {
public:
    static void Read(const nlohmann::json& j, const char* owner, const char* key, float& value);
    static void Read(const nlohmann::json& j, const char* owner, const char* key, int& value);
    static void Read(const nlohmann::json& j, const char* owner, const char* key, bool& value);
    // [x, y] arrays.
    static void Read(const nlohmann::json& j, const char* owner, const char* key, engine::Vec2& value);
    // [x, y, z] arrays.
    static void Read(const nlohmann::json& j, const char* owner, const char* key, engine::Vec3& value);
};

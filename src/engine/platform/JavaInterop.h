#pragma once
// Java interop: what the Android bridge needs from the platform's JNI layer.
//
//   auto& java = JavaInterop::Get();
//   JavaResult cls = java.FindClass("com.quennutilites.AndroidPackageManager");
//   JavaResult obj = java.CallStatic(cls.object(), "instance", {}, JavaType::Object);
//   java.Call(obj.object(), "setContext", {java.CurrentActivity()}, JavaType::Void);
//   ...
//   java.Release(cls.object());
//
// Every call answers a JavaResult: ok when it reached Java and returned, else the
// error (a Java exception's message, or why nothing was called). Handles are plain
// ids; the caller releases what it was given. On a desktop there is no Java: the
// default implementation is unavailable, and each call fails softly (not ok, one
// Info line). Tests install a RecordingJavaInterop to see what would be passed.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A Java object or class; id 0 is null.
struct JavaObject {
    int64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaObject&) const = default;
};

// Types of boxed values. Void is only a result type ("no result").
enum class JavaType { Void, Null, Bool, Int, Long, Float, Double, String, Object };
const char* JavaTypeName(JavaType type);

// A boxed argument or result: bool, int (32-bit), long (64-bit), float, double,
// string, object handle, or null. Each C++ type maps to exactly one Java type, so
// pass int32_t{...} or int64_t{...} on purpose; a const char* is a string.
class JavaValue {
public:
    JavaValue() = default;  // null
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : v_(v) {}
    JavaValue(int32_t v) : v_(v) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(const char* v) { if (v) v_ = std::string(v); }
    JavaValue(JavaObject v) : v_(v) {}

    JavaType type() const;
    bool IsNull() const { return type() == JavaType::Null; }
    // The value, or the type's zero when it holds another type.
    bool AsBool() const;
    int32_t AsInt() const;
    int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    std::string AsString() const;
    JavaObject AsObject() const;

    bool operator==(const JavaValue&) const = default;

private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObject> v_;
};

// "int:5", "string:\"hi\"", "object:#3", "null".
std::string Describe(const JavaValue& value);
std::ostream& operator<<(std::ostream& out, const JavaValue& value);

struct JavaResult {
    bool ok = false;    // reached Java and returned without an exception
    JavaValue value;    // the typed result; null for void calls and failures
    std::string error;  // why it failed; empty when ok
    JavaObject object() const { return value.AsObject(); }
};

class JavaInterop {
public:
    // The class that hosts the game on Android, and its field holding the activity.
    static constexpr std::string_view kPlayerClass = "com.unity3d.player.UnityPlayer";
    static constexpr std::string_view kCurrentActivityField = "currentActivity";

    virtual ~JavaInterop() = default;

    virtual bool available() const = 0;
    // A class by its dotted name; the value is the class handle.
    virtual JavaResult FindClass(std::string_view className) = 0;
    // A static field read as the given type (an object field: JavaType::Object).
    virtual JavaResult GetStaticField(JavaObject cls, std::string_view field, JavaType type) = 0;
    virtual JavaResult CallStatic(JavaObject cls, std::string_view method, const std::vector<JavaValue>& args,
                                  JavaType result) = 0;
    virtual JavaResult Call(JavaObject object, std::string_view method, const std::vector<JavaValue>& args,
                            JavaType result) = 0;
    // A java.lang.Runnable whose run() calls fn (on whatever thread Java runs it).
    virtual JavaResult MakeRunnable(std::function<void()> fn) = 0;
    virtual void Release(JavaObject handle) = 0;

    // The current activity: the player class's static "currentActivity". The caller
    // releases the handle; null when unavailable or unset.
    JavaObject CurrentActivity();

    // The implementation in use: the platform's (unavailable off Android) unless one
    // was installed. Install(nullptr) goes back to it; Engine::Reset does too.
    static JavaInterop& Get();
    static JavaInterop* Install(JavaInterop* interop);
};

} // namespace engine

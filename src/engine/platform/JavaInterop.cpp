/*
 * Turns boxed Java values into type names, typed reads and readable text, and decides which
 * interop implementation callers get. A single non-owning pointer holds the installed
 * implementation. While it is null, a built-in fallback answers with failed results. Both ways to
 * reach that pointer first register an engine reset hook, which clears it again. The
 * current-activity lookup is built from the virtual calls, so it works the same on whichever
 * implementation it runs on.
 */
#include "engine/platform/JavaInterop.h"

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

const char* JavaTypeName(JavaType type) {
    switch (type) {
    case JavaType::Void: return "void";
    case JavaType::Null: return "null";
    case JavaType::Bool: return "bool";
    case JavaType::Int: return "int";
    case JavaType::Long: return "long";
    case JavaType::Float: return "float";
    case JavaType::Double: return "double";
    case JavaType::String: return "string";
    case JavaType::Object: return "object";
    }
    // Reached only for a value outside the enumerators, since each of them returns above.
    return "?";
}

JavaType JavaValue::type() const {
    // In the order of the variant's alternatives.
    static constexpr JavaType kTypes[] = {JavaType::Null, JavaType::Bool, JavaType::Int, JavaType::Long,
                                          JavaType::Float, JavaType::Double, JavaType::String, JavaType::Object};
    // The table is indexed by the variant's position, so a new alternative needs its entry at the
    // same place. For example, an int64_t is alternative 3 and kTypes[3] is Long.
    return kTypes[v_.index()];
}

namespace {
template <typename T, typename V>
T Or(const V& v) {
    // get_if matches the exact alternative and converts nothing: a value holding int32_t 5 gives 5
    // from AsInt but 0 from AsLong.
    const T* p = std::get_if<T>(&v);
    return p ? *p : T{};
}
} // namespace

bool JavaValue::AsBool() const { return Or<bool>(v_); }
int32_t JavaValue::AsInt() const { return Or<int32_t>(v_); }
int64_t JavaValue::AsLong() const { return Or<int64_t>(v_); }
float JavaValue::AsFloat() const { return Or<float>(v_); }
double JavaValue::AsDouble() const { return Or<double>(v_); }
std::string JavaValue::AsString() const { return Or<std::string>(v_); }
JavaObject JavaValue::AsObject() const { return Or<JavaObject>(v_); }

std::string Describe(const JavaValue& value) {
    const std::string type = JavaTypeName(value.type());
    switch (value.type()) {
    case JavaType::Null: return "null";
    case JavaType::Bool: return type + ":" + (value.AsBool() ? "true" : "false");
    case JavaType::Int: return type + ":" + std::to_string(value.AsInt());
    case JavaType::Long: return type + ":" + std::to_string(value.AsLong());
    // std::to_string prints six decimals, so 0.5f reads "float:0.500000".
    case JavaType::Float: return type + ":" + std::to_string(value.AsFloat());
    case JavaType::Double: return type + ":" + std::to_string(value.AsDouble());
    case JavaType::String: return type + ":\"" + value.AsString() + "\"";
    case JavaType::Object: return type + ":#" + std::to_string(value.AsObject().id);
    // type() has no Void in its table, so this case only completes the switch.
    case JavaType::Void: break;
    }
    return type;
}

std::ostream& operator<<(std::ostream& out, const JavaValue& value) { return out << Describe(value); }

JavaObject JavaInterop::CurrentActivity() {
    const JavaResult cls = FindClass(kPlayerClass);
    // A successful result may still carry a null handle, so both are checked before the class is
    // used.
    if (!cls.ok || !cls.object()) return {};
    const JavaResult activity = GetStaticField(cls.object(), kCurrentActivityField, JavaType::Object);
    // The class handle was only needed for the read. It is released before the result is examined,
    // so a failed read does not leak it.
    Release(cls.object());
    return activity.ok ? activity.object() : JavaObject{};
}

namespace {

// No Java on this platform: every call fails softly with one line.
class UnavailableJavaInterop final : public JavaInterop {
public:
    bool available() const override { return false; }
    JavaResult FindClass(std::string_view className) override { return Fail("FindClass", className); }
    JavaResult GetStaticField(JavaObject, std::string_view field, JavaType) override {
        return Fail("GetStaticField", field);
    }
    JavaResult CallStatic(JavaObject, std::string_view method, const std::vector<JavaValue>&, JavaType) override {
        return Fail("CallStatic", method);
    }
    JavaResult Call(JavaObject, std::string_view method, const std::vector<JavaValue>&, JavaType) override {
        return Fail("Call", method);
    }
    // With an empty name, Fail drops the separating space and logs just "MakeRunnable" after the
    // colon.
    JavaResult MakeRunnable(std::function<void()>) override { return Fail("MakeRunnable", ""); }
    void Release(JavaObject) override {}

private:
    static JavaResult Fail(std::string_view what, std::string_view name) {
        Log::Info("Java interop not available: " + std::string(what) + (name.empty() ? "" : " ") +
                  std::string(name));
        return {false, {}, "Java interop is not available on this platform"};
    }
};

UnavailableJavaInterop g_unavailable;
// Not owned: whoever installs an implementation keeps it alive while it is set here. Null selects
// g_unavailable.
JavaInterop* g_current = nullptr;

// Get and Install both come through here, so the hook exists before g_current can become non-null.
// The static flag keeps later calls from adding it again.
void EnsureResetHook() {
    static bool added = false;
    if (added) return;
    added = true;
    Engine::Get().AddResetHook([] { g_current = nullptr; });
}

} // namespace

JavaInterop& JavaInterop::Get() {
    EnsureResetHook();
    return g_current ? *g_current : g_unavailable;
}

JavaInterop* JavaInterop::Install(JavaInterop* interop) {
    EnsureResetHook();
    JavaInterop* previous = g_current;
    g_current = interop;
    // Handing back the previous pointer lets the caller restore it later. It is null when the
    // default was in use.
    return previous;
}

} // namespace engine

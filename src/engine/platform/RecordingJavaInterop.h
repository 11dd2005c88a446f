#pragma once
// A Java interop test double: records every call with its arguments (in order, with
// their types) and answers from a script, so tests can check what the bridge would
// pass on Android.
//
//   RecordingJavaInterop java;                    // installs itself until destroyed
//   java.Script("com.unity3d.player.UnityPlayer", "currentActivity",
//               RecordingJavaInterop::Reply::Object("activity"));
//   java.Script("com.quennutilites.AndroidPackageManager", "instance", Reply::Object("pm"));
//   java.Script("pm", "IsAppInstalled", Reply::Value(true));
//   ... run the code ...
//   java.CallsTo("IsAppInstalled")[0].args == {JavaValue("com.other.game")}
//
// Targets are named: a class handle by its class name, any other object by the label
// its Reply gave it ("Runnable" for wrapped callbacks). Unscripted members answer ok
// with the zero of the asked type (a null object for JavaType::Object).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/JavaInterop.h"

namespace engine {

class RecordingJavaInterop : public JavaInterop {
public:
    enum class CallKind { FindClass, GetStaticField, CallStatic, Call, MakeRunnable, Release };
    struct Record {
        CallKind kind;
        std::string target;  // class name or object label; "" for MakeRunnable
        std::string member;  // field or method; "" for FindClass, MakeRunnable, Release
        bool isStatic = false;
        std::vector<JavaValue> args;
        JavaType resultType = JavaType::Void;
        // "CallStatic com.x.Main.showNumber(int:3) -> void"
        std::string ToString() const;
    };
    struct Reply {
        JavaValue value;
        std::string objectLabel;  // not empty: answer a new handle with this label
        std::string error;        // not empty: the call throws with this message
        static Reply Value(JavaValue v) { return {std::move(v), {}, {}}; }
        static Reply Object(std::string label) { return {{}, std::move(label), {}}; }
        static Reply Throw(std::string message) { return {{}, {}, std::move(message)}; }
    };

    // Installs itself as JavaInterop::Get(); the destructor puts back the default.
    RecordingJavaInterop();
    ~RecordingJavaInterop() override;

    // The answer for a static field or static method of a class, or a method of the
    // objects labelled target. Replaces an earlier script for the same pair.
    void Script(std::string target, std::string member, Reply reply);
    // FindClass of this name throws ClassNotFoundException.
    void SetMissingClass(std::string className) { missing_.insert(std::move(className)); }
    void SetAvailable(bool on) { available_ = on; }

    const std::vector<Record>& Calls() const { return calls_; }
    // Static and instance calls of that method (or reads of that field), in order.
    std::vector<Record> CallsTo(std::string_view member) const;
    void ClearCalls() { calls_.clear(); }
    // Label of a handle ("" when unknown or released).
    std::string Label(JavaObject handle) const;
    // Handles given out and not yet released.
    int OpenHandles() const { return static_cast<int>(handles_.size()); }
    // Runs a wrapped callback, as Java's UI thread would; false for another handle.
    bool RunRunnable(JavaObject runnable);

    bool available() const override { return available_; }
    JavaResult FindClass(std::string_view className) override;
    JavaResult GetStaticField(JavaObject cls, std::string_view field, JavaType type) override;
    JavaResult CallStatic(JavaObject cls, std::string_view method, const std::vector<JavaValue>& args,
                          JavaType result) override;
    JavaResult Call(JavaObject object, std::string_view method, const std::vector<JavaValue>& args,
                    JavaType result) override;
    JavaResult MakeRunnable(std::function<void()> fn) override;
    void Release(JavaObject handle) override;

private:
    JavaObject NewHandle(std::string label);
    JavaResult Answer(const std::string& target, std::string_view member, JavaType type);

    bool available_ = true;
    JavaInterop* previous_ = nullptr;
    std::vector<Record> calls_;
    std::map<std::pair<std::string, std::string>, Reply> script_;
    std::set<std::string> missing_;
    std::map<int64_t, std::string> handles_;  // live handle -> label
    std::map<int64_t, std::function<void()>> runnables_;
    int64_t nextHandle_ = 1;
};

} // namespace engine

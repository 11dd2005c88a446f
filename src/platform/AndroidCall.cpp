/*
 * Wraps interop calls in one pattern: open the class, make the call, release the handles it
 * opened, return the result. The shorter JavaCall forwards to the longer one with the player class
 * and its activity field. SetUpPlugin instead leaves two handles with its caller, the activity and
 * the plugin object, so that later calls can reuse them.
 */
#include "platform/AndroidCall.h"

#include <string>

#include "diagnostics/Debugger.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace QuennUtilities::Android {

using engine::JavaInterop;
using engine::JavaObject;
using engine::JavaResult;
using engine::JavaType;
using engine::JavaValue;

namespace {

// The editor on Windows has no Java VM to talk to.
bool NoJava() { return engine::Application::platform == engine::RuntimePlatform::WindowsEditor; }

JavaResult Skipped() { return {false, {}, "no Java in the Windows editor"}; }

} // namespace

JavaResult AndroidCall::JavaCall(std::string_view className, std::string_view staticFieldName,
                                 std::string_view methodName, const std::vector<JavaValue>& args, JavaType result) {
    if (NoJava()) return Skipped();
    JavaInterop& java = JavaInterop::Get();
    const JavaResult cls = java.FindClass(className);
    // A lookup can succeed and still give a null handle; that is turned into a failure so callers
    // need to test only ok.
    if (!cls.ok || !cls.object()) return cls.ok ? JavaResult{false, {}, "class handle is null"} : cls;

    JavaResult answer;
    const JavaResult field = java.GetStaticField(cls.object(), staticFieldName, JavaType::Object);
    if (!field.ok) {
        answer = field;
    } else if (!field.object()) {
        engine::Log::Error(NoObjectMessage);
        answer = {false, {}, std::string(NoObjectMessage)};
    } else {
        answer = java.Call(field.object(), methodName, args, result);
        java.Release(field.object());
    }
    // The three branches above fall through to here instead of returning, so the class handle is
    // released whether or not the field or the call worked.
    java.Release(cls.object());
    return answer;
}

JavaResult AndroidCall::JavaCall(std::string_view methodName, const std::vector<JavaValue>& args, JavaType result) {
    return JavaCall(JavaInterop::kPlayerClass, JavaInterop::kCurrentActivityField, methodName, args, result);
}

JavaResult AndroidCall::JavaStaticCall(std::string_view className, std::string_view methodName,
                                       const std::vector<JavaValue>& args, JavaType result) {
    if (NoJava()) return Skipped();
    JavaInterop& java = JavaInterop::Get();
    const JavaResult cls = java.FindClass(className);
    if (!cls.ok || !cls.object()) return cls.ok ? JavaResult{false, {}, "class handle is null"} : cls;
    JavaResult answer = java.CallStatic(cls.object(), methodName, args, result);
    java.Release(cls.object());
    return answer;
}

bool AndroidCall::SetUpPlugin(std::string_view className, JavaObject& plugin, JavaObject& activity,
                              std::string_view owner) {
    // A plugin that is already set up keeps the activity it was given, even if the current one has
    // changed since.
    if (plugin) return true;
    JavaInterop& java = JavaInterop::Get();
    const JavaObject current = java.CurrentActivity();
    if (!current) {
        if (!owner.empty()) Debugger::Error("Current activity not found.");
        return false;
    }
    // A handle left from an earlier failed attempt is given up, unless it equals the new one,
    // which is about to be stored and used.
    if (activity && activity != current) java.Release(activity);
    activity = current;

    auto fail = [&](const std::string& error) {
        if (!owner.empty()) Debugger::Error("{0}: {1}", owner, error);
        return false;
    };
    const JavaResult cls = java.FindClass(className);
    if (!cls.ok || !cls.object()) return fail(cls.ok ? "class handle is null" : cls.error);
    const JavaResult instance = java.CallStatic(cls.object(), "instance", {}, JavaType::Object);
    java.Release(cls.object());
    if (!instance.ok) return fail(instance.error);
    if (!instance.object()) return fail(std::string(className) + ".instance() returned null");
    const JavaResult context = java.Call(instance.object(), "setContext", {activity}, JavaType::Void);
    if (!context.ok) {
        // plugin is not set yet, so the caller has no handle through which to release this
        // instance.
        java.Release(instance.object());
        return fail(context.error);
    }
    // Assigned last, because a non-null plugin is what marks the set-up as complete.
    plugin = instance.object();
    return true;
}

} // namespace QuennUtilities::Android

#pragma once
// Calls into Java through the platform's interop, with the handles released in every
// path. Failures come back as the JavaResult (ok false, the Java message in error);
// nothing here throws.
//
//   | call                                          | Java side                                  |
//   |-----------------------------------------------|--------------------------------------------|
//   | JavaCall(cls, field, method, args[, type])    | cls.field.method(args) on a static object  |
//   | JavaCall(method, args[, type])                | currentActivity.method(args)               |
//   | JavaStaticCall(cls, method, args[, type])     | cls.method(args), a static method          |
//
// The result type (default Void) makes a call typed; on failure the value is null, so
// AsBool(), AsString()... give the type's default. In the Windows editor there is no
// Java at all and each call returns at once without touching the interop.
#include <string_view>
#include <vector>

#include "engine/platform/JavaInterop.h"

namespace QuennUtilities::Android {

class AndroidCall {
public:
    // Logged to the platform's error log when the static field holds no object.
    static constexpr std::string_view NoObjectMessage = "获得不到Java对象";

    static engine::JavaResult JavaCall(std::string_view className, std::string_view staticFieldName,
                                       std::string_view methodName, const std::vector<engine::JavaValue>& args,
                                       engine::JavaType result = engine::JavaType::Void);
    static engine::JavaResult JavaCall(std::string_view methodName, const std::vector<engine::JavaValue>& args,
                                       engine::JavaType result = engine::JavaType::Void);
    static engine::JavaResult JavaStaticCall(std::string_view className, std::string_view methodName,
                                             const std::vector<engine::JavaValue>& args,
                                             engine::JavaType result = engine::JavaType::Void);

    // The set-up the maker's plugin singletons share: when `plugin` is still null, read
    // the current activity into `activity`, call the class's static "instance", then
    // "setContext"(activity) on it; `plugin` is kept only when all of that worked, so
    // a failed attempt is tried again next time. Returns whether `plugin` is usable.
    // With an owner name, a missing activity and interop failures are written to the
    // maker's error log; with an empty one they are dropped.
    static bool SetUpPlugin(std::string_view className, engine::JavaObject& plugin, engine::JavaObject& activity,
                            std::string_view owner);
};

} // namespace QuennUtilities::Android

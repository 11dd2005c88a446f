#include "engine/platform/RecordingJavaInterop.h"

namespace engine {

namespace {
const char* KindName(RecordingJavaInterop::CallKind kind) {
    using K = RecordingJavaInterop::CallKind;
    switch (kind) {
    case K::FindClass: return "FindClass";
    case K::GetStaticField: return "GetStaticField";
    case K::CallStatic: return "CallStatic";
    case K::Call: return "Call";
    case K::MakeRunnable: return "MakeRunnable";
    case K::Release: return "Release";
    }
    return "?";
}
} // namespace

std::string RecordingJavaInterop::Record::ToString() const {
    // FindClass and Release print only the kind and target, as in "FindClass com.x.Main". The
    // handle that Release stores as its argument is not shown.
    std::string s = std::string(KindName(kind)) + " " + target;
    if (!member.empty()) s += "." + member;
    if (kind == CallKind::CallStatic || kind == CallKind::Call) {
        s += "(";
        for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + Describe(args[i]);
        s += ") -> " + std::string(JavaTypeName(resultType));
    }
    return s;
}

RecordingJavaInterop::RecordingJavaInterop() { previous_ = JavaInterop::Install(this); }

// After an engine reset, Get no longer returns this object, so the comparison fails and previous_
// is not reinstalled.
RecordingJavaInterop::~RecordingJavaInterop() {
    // Only undo our own installation; a later one stays.
    if (&JavaInterop::Get() == this) JavaInterop::Install(previous_);
}

void RecordingJavaInterop::Script(std::string target, std::string member, Reply reply) {
    script_[{std::move(target), std::move(member)}] = std::move(reply);
}

// Returns copies, so the result stays valid after ClearCalls. An empty member matches the
// FindClass, MakeRunnable and Release records, which have none.
std::vector<RecordingJavaInterop::Record> RecordingJavaInterop::CallsTo(std::string_view member) const {
    std::vector<Record> out;
    for (const Record& r : calls_)
        if (r.member == member) out.push_back(r);
    return out;
}

std::string RecordingJavaInterop::Label(JavaObject handle) const {
    const auto it = handles_.find(handle.id);
    // An empty label marks a handle that is null, unknown or released. The callers below rely on
    // this to reject it.
    return it == handles_.end() ? std::string{} : it->second;
}

JavaObject RecordingJavaInterop::NewHandle(std::string label) {
    // Ids start at 1 and only count up, so none equals the null handle 0 and a released id is not
    // given out again.
    const JavaObject h{nextHandle_++};
    handles_[h.id] = std::move(label);
    return h;
}

// Shared by field reads and both kinds of call. The type matters only for unscripted members: a
// scripted value is returned as it stands, without being checked against the type asked for.
JavaResult RecordingJavaInterop::Answer(const std::string& target, std::string_view member, JavaType type) {
    if (!available_) return {false, {}, "Java interop is not available on this platform"};
    const auto it = script_.find({target, std::string(member)});
    if (it == script_.end()) {
        switch (type) {
        // The typed literals pick the matching JavaValue constructor, so the result's type()
        // agrees with the type asked for.
        case JavaType::Bool: return {true, false, {}};
        case JavaType::Int: return {true, int32_t{0}, {}};
        case JavaType::Long: return {true, int64_t{0}, {}};
        case JavaType::Float: return {true, 0.0f, {}};
        case JavaType::Double: return {true, 0.0, {}};
        case JavaType::String: return {true, std::string{}, {}};
        case JavaType::Object: return {true, JavaObject{}, {}};
        case JavaType::Void:
        case JavaType::Null: return {true, {}, {}};
        }
    }
    const Reply& r = it->second;
    // An error wins over a label, and a label over a plain value. The handle is made anew on each
    // call, so two calls to the same scripted member give different ids with the same label, and
    // each needs its own Release.
    if (!r.error.empty()) return {false, {}, r.error};
    if (!r.objectLabel.empty()) return {true, NewHandle(r.objectLabel), {}};
    return {true, r.value, {}};
}

JavaResult RecordingJavaInterop::FindClass(std::string_view className) {
    calls_.push_back({CallKind::FindClass, std::string(className), {}, true, {}, JavaType::Object});
    // Unavailability is tested before the missing classes, so it decides the error when both
    // apply. Neither failure creates a handle.
    if (!available_) return {false, {}, "Java interop is not available on this platform"};
    if (missing_.count(std::string(className)))
        return {false, {}, "java.lang.ClassNotFoundException: " + std::string(className)};
    return {true, NewHandle(std::string(className)), {}};
}

JavaResult RecordingJavaInterop::GetStaticField(JavaObject cls, std::string_view field, JavaType type) {
    // The label is looked up first because the record needs it as its target; a bad handle is
    // therefore logged with an empty one.
    const std::string target = Label(cls);
    calls_.push_back({CallKind::GetStaticField, target, std::string(field), true, {}, type});
    if (target.empty()) return {false, {}, "invalid class handle"};
    return Answer(target, field, type);
}

JavaResult RecordingJavaInterop::CallStatic(JavaObject cls, std::string_view method,
                                            const std::vector<JavaValue>& args, JavaType result) {
    const std::string target = Label(cls);
    calls_.push_back({CallKind::CallStatic, target, std::string(method), true, args, result});
    if (target.empty()) return {false, {}, "invalid class handle"};
    return Answer(target, method, result);
}

JavaResult RecordingJavaInterop::Call(JavaObject object, std::string_view method, const std::vector<JavaValue>& args,
                                      JavaType result) {
    const std::string target = Label(object);
    calls_.push_back({CallKind::Call, target, std::string(method), false, args, result});
    // Covers a released or unknown handle as well as null, since all of them have an empty label.
    if (target.empty()) return {false, {}, "java.lang.NullPointerException"};
    return Answer(target, method, result);
}

JavaResult RecordingJavaInterop::MakeRunnable(std::function<void()> fn) {
    calls_.push_back({CallKind::MakeRunnable, {}, {}, false, {}, JavaType::Object});
    if (!available_) return {false, {}, "Java interop is not available on this platform"};
    const JavaObject h = NewHandle("Runnable");
    // The callback is stored under the same id as its label, which is how RunRunnable finds it
    // from the handle.
    runnables_[h.id] = std::move(fn);
    return {true, h, {}};
}

void RecordingJavaInterop::Release(JavaObject handle) {
    // The record must be made before the erase, or the label would already be gone. Releasing an
    // unknown handle is still recorded and erases nothing.
    calls_.push_back({CallKind::Release, Label(handle), {}, false, {JavaValue(handle)}, JavaType::Void});
    handles_.erase(handle.id);
}

bool RecordingJavaInterop::RunRunnable(JavaObject runnable) {
    const auto it = runnables_.find(runnable.id);
    // A runnable made from an empty std::function also returns false, because calling it would
    // throw.
    if (it == runnables_.end() || !it->second) return false;
    auto fn = it->second;  // the callback may release its own handle
    fn();
    return true;
}

} // namespace engine

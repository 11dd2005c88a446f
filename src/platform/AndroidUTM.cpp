/*
 * Reports the launch to the maker's Java analytics class and copies referrer text from Java into a
 * web form. SetUtmActivity keeps the current activity's handle in shared state that the reset hook
 * clears. The form methods don't read that handle: they call a static Java method by name through
 * Referrer, which turns a failed call into an empty string.
 */
#include "platform/AndroidUTM.h"

#include <algorithm>

#include "diagnostics/Debugger.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "platform/AndroidCall.h"

namespace QuennUtilities::Android {

using engine::JavaInterop;
using engine::JavaResult;
using engine::JavaType;

engine::JavaObject AndroidUTM::_activityContext;

// The comma expression registers the hook while statics are initialised and then yields true; the
// constant exists only for that side effect.
const bool AndroidUTM::resetHook_ = (engine::Engine::Get().AddResetHook([] {
    _activityContext = {};
    AdWordsCampaignId.clear();
}), true);

namespace {

std::string Referrer(std::string_view method) {
    const JavaResult r = AndroidCall::JavaStaticCall(AndroidUTM::AnalyticsHelper, method, {}, JavaType::String);
    if (!r.ok) Debugger::Debug("AnalyticsHelper.{0}: {1}", method, r.error);
    return r.ok ? r.value.AsString() : std::string{};
}

bool IsCampaign(std::string_view referrer, std::string_view campaignId) {
    // An empty id is found in every text, so without this test any part holding "campaignid" would
    // match.
    if (campaignId.empty()) return false;
    size_t start = 0;
    while (start <= referrer.size()) {
        // With no further '&' the search gives npos, which min turns into the text's end. For
        // "a=1&campaignid=77" the parts span 0 to 3 and 4 to 17; start then becomes 18, past the
        // size, and the loop ends.
        const size_t end = std::min(referrer.find('&', start), referrer.size());
        const std::string_view part = referrer.substr(start, end - start);
        if (part.find("campaignid") != std::string_view::npos && part.find(campaignId) != std::string_view::npos)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool AndroidUTM::SetUtmActivity() {
    if (engine::Application::platform != engine::RuntimePlatform::Android) return false;
    JavaInterop& java = JavaInterop::Get();
    const engine::JavaObject activity = java.CurrentActivity();
    if (!activity) {
        Debugger::Error("Current activity not found.");
        return false;
    }
    // The handle kept by an earlier call is released before it is overwritten, so at most one is
    // held. The new one stays kept even when the Java call below fails.
    if (_activityContext) java.Release(_activityContext);
    _activityContext = activity;
    const JavaResult r = AndroidCall::JavaStaticCall(launchAnalytics, "onActivityCreate", {activity}, JavaType::Void);
    if (!r.ok) {
        Debugger::Error("AndroidUTM: {0}", r.error);
        return false;
    }
    return true;
}

std::string AndroidUTM::AddUTMFormField(WebForm& form, std::string_view formKey, std::string_view methodName) {
    std::string text = Referrer(methodName);
    if (!text.empty()) form.AddField(std::string(formKey), text);
    return text;
}

std::string AndroidUTM::AddUTMFormField(WebForm& form, std::string_view formKey, std::string_view firstMethodName,
                                        std::string_view secondMethodName) {
    std::string text = AddUTMFormField(form, formKey, firstMethodName);
    // The three-argument overload has already added this text to the form.
    if (!text.empty()) return text;
    text = Referrer(secondMethodName);
    if (IsCampaign(text, AdWordsCampaignId)) form.AddField(std::string(formKey), "AdWords");
    return text;
}

} // namespace QuennUtilities::Android

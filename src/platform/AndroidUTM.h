#pragma once
// Install-referrer analytics through the maker's Java classes: the launch is reported
// once from the activity, and referrer values read back into a web form.
// Not called by the game.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/JavaInterop.h"

namespace QuennUtilities::Android {

// The fields of a web form sent with an HTTP POST, in the order they were added.
struct WebForm {
    std::vector<std::pair<std::string, std::string>> fields;
    void AddField(std::string key, std::string value) { fields.emplace_back(std::move(key), std::move(value)); }
};

class AndroidUTM {
public:
    static constexpr const char* launchAnalytics = "com.quennutilites.analytics.AppLaunchAnalytics";
    static constexpr const char* AnalyticsHelper = "com.quennutilites.analytics.AnalyticsHelper";
    // The advertising campaign whose referrer is tagged "AdWords"; empty tags nothing.
    // A build setting; Engine::Reset clears it.
    static inline std::string AdWordsCampaignId;

    // Android only: onActivityCreate(currentActivity). False off Android, without an
    // activity (logged) or when Java fails (logged).
    static bool SetUtmActivity();
    // The text of AnalyticsHelper.<methodName>(), empty when unknown or failed; when
    // not empty it is also added to the form under formKey.
    static std::string AddUTMFormField(WebForm& form, std::string_view formKey, std::string_view methodName);
    // As above with the first method; when its text is empty, asks the second, and
    // adds "AdWords" under formKey when one of that text's "&" parts contains both
    // "campaignid" and AdWordsCampaignId. Returns the last text obtained.
    static std::string AddUTMFormField(WebForm& form, std::string_view formKey, std::string_view firstMethodName,
                                       std::string_view secondMethodName);

private:
    static engine::JavaObject _activityContext;
    static const bool resetHook_;
};

} // namespace QuennUtilities::Android

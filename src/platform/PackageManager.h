#pragma once
// The application's own package facts and the links it hands to the system: the
// store page for rating, the support mail, the store pages of the maker's other
// games. Links are opened with Application::OpenURL (the URL is one argument of the
// opener, never a shell command line).
//
// Every value put into a link is percent-encoded (UTF-8 bytes, RFC 3986), so text
// from the device or from the catalogue cannot end a field early or add one:
//   mailto:<address>?subject=<subject>&body=<body>
//   market://details?id=<package id>
#include <string>
#include <string_view>

namespace QuennUtilities::Android {

class PackageManager {
public:
    static constexpr std::string_view SupportSubjectPrefix = "Cardmere Classic Support-";
    static constexpr std::string_view RatePrefix = "market://details?id=";

    static std::string GetAppVersion();
    static std::string GetPackageName();

    // Opens the store page of this application. Returns whether the URL was handed on.
    static bool RateUs();
    // Opens a mail to email with that subject and body (either may be empty).
    static bool ContactUs(std::string_view email, std::string_view subject, std::string_view body);
    // "Cardmere Classic Support-" + version + "-" + OS description + device type name
    // ("Handheld", "Desktop", ...) + device model: the home page's support subject.
    static std::string SupportSubject();

    // Config::AppMoreGameLink with {0} the package and {1} the campaign tag (which
    // sits inside the already-encoded referrer, so it is encoded twice).
    static std::string MoreGameLink(std::string_view packageName, std::string_view campaignTag);
    static bool OpenMoreGame(std::string_view packageName, std::string_view campaignTag);

    static std::string MailtoLink(std::string_view email, std::string_view subject, std::string_view body);
    // Every byte other than A-Z a-z 0-9 - . _ ~ as %XX.
    static std::string EscapeDataString(std::string_view text);
};

} // namespace QuennUtilities::Android

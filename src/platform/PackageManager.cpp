/*
 * Builds store, mail and cross-promotion links from application, device and configuration data,
 * and hands them to the platform to open. The link builders are separate from the methods that
 * open them, so a link can be made without leaving the application. Text put into a link first
 * goes through Escape, with a character test chosen for the part it lands in.
 */
#include "platform/PackageManager.h"

#include <array>

#include "diagnostics/Debugger.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"
#include "resources/Config.h"

namespace QuennUtilities::Android {

namespace {

// Explicit ranges keep the result independent of the C locale, unlike std::isalnum.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// What a mailto address may hold as it is: unreserved and RFC 6068's some-delims.
bool AddressChar(unsigned char c) {
    return Unreserved(c) || std::string_view("!$'()*+,;:@").find(static_cast<char>(c)) != std::string_view::npos;
}

// Encodes byte by byte what keep rejects, so a UTF-8 "é" becomes "%C3%A9". Neither test in use
// keeps '%', so text that is already escaped gets escaped again.
template <class Keep>
std::string Escape(std::string_view text, Keep keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (keep(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

const char* DeviceTypeName(engine::DeviceType type) {
    switch (type) {
    case engine::DeviceType::Handheld: return "Handheld";
    case engine::DeviceType::Console: return "Console";
    case engine::DeviceType::Desktop: return "Desktop";
    // Leaves the switch for the shared return, which also serves values outside the enumeration.
    case engine::DeviceType::Unknown: break;
    }
    return "Unknown";
}

} // namespace

std::string PackageManager::EscapeDataString(std::string_view text) { return Escape(text, Unreserved); }

std::string PackageManager::GetAppVersion() { return engine::Application::version(); }

std::string PackageManager::GetPackageName() { return engine::Application::identifier; }

bool PackageManager::RateUs() {
    return engine::Application::OpenURL(std::string(RatePrefix) + EscapeDataString(GetPackageName()));
}

// '?' and '&' are encoded in all three parts, so no argument can end its part early or add a
// field: "a&b" in the body becomes "a%26b".
std::string PackageManager::MailtoLink(std::string_view email, std::string_view subject, std::string_view body) {
    return "mailto:" + Escape(email, AddressChar) + "?subject=" + EscapeDataString(subject) +
           "&body=" + EscapeDataString(body);
}

bool PackageManager::ContactUs(std::string_view email, std::string_view subject, std::string_view body) {
    return engine::Application::OpenURL(MailtoLink(email, subject, body));
}

std::string PackageManager::SupportSubject() {
    // Operating system, device type and model follow one another without a separator.
    return std::string(SupportSubjectPrefix) + GetAppVersion() + "-" + engine::SystemInfo::operatingSystem() +
           DeviceTypeName(engine::SystemInfo::deviceType()) + engine::SystemInfo::deviceModel();
}

std::string PackageManager::MoreGameLink(std::string_view packageName, std::string_view campaignTag) {
    // The campaign tag is escaped twice, so it is still escaped once after the outer link is
    // decoded: "a b" becomes "a%20b" and then "a%2520b". The package name is escaped once.
    const std::array<FormatArg, 2> args = {EscapeDataString(packageName),
                                           EscapeDataString(EscapeDataString(campaignTag))};
    bool ok = false;
    std::string link = CompositeFormat(Config::AppMoreGameLink(), args, &ok);
    if (!ok) Debugger::Error("AppMoreGameLink is not a valid format: {0}", Config::AppMoreGameLink());
    return link;
}

bool PackageManager::OpenMoreGame(std::string_view packageName, std::string_view campaignTag) {
    return engine::Application::OpenURL(MoreGameLink(packageName, campaignTag));
}

} // namespace QuennUtilities::Android

/*
 * Gathers facts about the device from uname, from files under /sys, /etc and /var, and from the
 * application's platform. The getters that return references build their text in a lambda on the
 * first call and keep it in a function-local static, so the references stay valid and later
 * changes to the system go unseen. A file that cannot be opened reads as empty text, which makes a
 * getter try its next source, leave that part out or use a fixed word.
 */
#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/platform/Application.h"

namespace engine {

namespace {

// Quotes are stripped along with white space, since os-release values may be quoted: "Debian 12"
// with its quotes and a trailing \r becomes plain Debian 12.
std::string Trim(std::string s) {
    const char* ws = " \t\r\n\"";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// PRETTY_NAME of /etc/os-release, or "".
std::string DistributionName() {
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("PRETTY_NAME=")) return Trim(line.substr(12));
    return {};
}

// `h` carries the running state, so passing one call's result to the next hashes the two texts as
// if joined.
uint64_t Fnv1a(std::string_view text, uint64_t h) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace

const std::string& SystemInfo::operatingSystem() {
    static const std::string os = [] {
        utsname u{};
        std::string s = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string("Unknown OS");
        if (const std::string distro = DistributionName(); !distro.empty()) s += " (" + distro + ")";
        return s;
    }();
    return os;
}

const std::string& SystemInfo::deviceModel() {
    static const std::string model = [] {
        std::string s = FirstLine("/sys/devices/virtual/dmi/id/product_name");
        if (!s.empty()) return s;
        utsname u{};
        if (uname(&u) == 0 && u.machine[0]) return std::string(u.machine);
        return std::string("Unknown device");
    }();
    return model;
}

DeviceType SystemInfo::deviceType() {
    return Application::isMobilePlatform() ? DeviceType::Handheld : DeviceType::Desktop;
}

std::string SystemInfo::HashDeviceId(std::string_view machineId) {
    const std::string id = Trim(std::string(machineId));
    if (id.empty()) return "unknown";
    // Salted, so the identifier ties to this game and does not reveal the machine id.
    const uint64_t a = Fnv1a(id, Fnv1a("cardmere-device/a:", 0xcbf29ce484222325ull));
    const uint64_t b = Fnv1a(id, Fnv1a("cardmere-device/b:", 0xcbf29ce484222325ull));
    // 16 zero-padded digits from each hash plus the terminator make 33 bytes, and the length stays
    // fixed even for a small hash.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return buf;
}

const std::string& SystemInfo::deviceUniqueIdentifier() {
    static const std::string id = [] {
        std::string raw = FirstLine("/etc/machine-id");
        if (raw.empty()) raw = FirstLine("/var/lib/dbus/machine-id");
        return HashDeviceId(raw);
    }();
    return id;
}

} // namespace engine

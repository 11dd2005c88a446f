#pragma once
// Facts about the device, read once and kept. Never empty.
#include <string>
#include <string_view>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

class SystemInfo {
public:
    // Kernel and distribution: "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))".
    static const std::string& operatingSystem();
    // The machine's product name where the firmware gives one, else the architecture.
    static const std::string& deviceModel();
    // Handheld on a mobile platform (Application::platform), Desktop otherwise.
    static DeviceType deviceType();
    // 32 hex digits derived from /etc/machine-id (never the id itself), or "unknown".
    static const std::string& deviceUniqueIdentifier();
    // The same derivation, for tests: "unknown" when the text holds no id.
    static std::string HashDeviceId(std::string_view machineId);
};

} // namespace engine

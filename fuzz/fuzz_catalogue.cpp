// libFuzzer entry: the more-games configuration, as served and cached (XML with its
// characters reversed).
#include <string_view>

#include "FuzzCheck.h"
#include "data/SerializerHelper.h"
#include "engine/core/Log.h"
#include "promo/MoreGameManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogType, std::string_view) {});  // refusals are expected here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = MoreGameManager::ParseReversedConfig(text);
    if (!config) return 0;
    // What was read writes back to a text that reads as the same configuration.
    const std::string xml = QuennUtilities::SerializerHelper::Serialize(*config);
    const auto again = MoreGameManager::ParseReversedConfig(MoreGameManager::ReverseText(xml));
    FUZZ_CHECK(again.has_value(), "a configuration that was read does not read back");
    FUZZ_CHECK(QuennUtilities::SerializerHelper::Serialize(*again) == xml, "a configuration reads back changed");
    return 0;
}

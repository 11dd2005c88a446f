// libFuzzer entry: the packed resource bundle (a ZIP archive of pictures and texts)
// under the catalogue's limits and the default ones.
#include <string>

#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/resources/Bundle.h"
#include "promo/MoreGameManager.h"

// The sink drops each log line, so what the loader logs about broken archives does not fill the
// output of a long run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogType, std::string_view) {});
    return 0;
}

namespace {
// Loads the bytes under one set of limits, then counts again through the public getters what the
// bundle holds. A refusal must fill why, and a success must leave it empty.
void Check(const std::string& bytes, const engine::Bundle::Limits& limits) {
    std::string why;
    const auto bundle = engine::Bundle::FromBytes(bytes, limits, &why);
    if (!bundle) {
        FUZZ_CHECK(!why.empty(), "a refused bundle says nothing");
        return;
    }
    FUZZ_CHECK(why.empty(), "a loaded bundle has an error");
    FUZZ_CHECK(bundle->EntryNames().size() <= limits.maxEntries, "more entries than allowed");
    std::size_t total = 0;
    double pixels = 0;
    for (const std::string& name : bundle->EntryNames()) {
        // GetText is asked for the bare file name: an entry "art/a.png" is looked up as "a.png",
        // and a name without a slash is used whole.
        const auto slash = name.find_last_of('/');
        const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
        const auto text = bundle->GetText(file);
        FUZZ_CHECK(text.has_value(), "an entry cannot be found by its name");
        FUZZ_CHECK(text->size() <= limits.maxEntryBytes, "an entry larger than allowed");
        total += text->size();
        const auto dot = file.rfind('.');
        // Sprites go by the name without its extension, cut at the last dot, so "a.b.png" asks for
        // "a.b". A name whose only dot comes first, such as ".png", would leave an empty name and
        // is passed over.
        if (dot != std::string::npos && dot > 0)
            if (auto sprite = bundle->GetSprite(file.substr(0, dot)))
                pixels += static_cast<double>(sprite->Size().x) * sprite->Size().y;
    }
    FUZZ_CHECK(total <= limits.maxTotalBytes, "more bytes held than allowed");
    FUZZ_CHECK(pixels <= limits.maxTotalPixels, "more picture pixels than allowed");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes, MoreGameManager::BundleLimits());
    // Tight limits let small inputs reach the totals as well. Two entries of 4096 bytes each pass
    // on their own but make 8192, over the 6000 allowed together.
    engine::Bundle::Limits tiny;
    tiny.maxEntries = 3;
    tiny.maxEntryBytes = 4096;
    tiny.maxTotalBytes = 6000;
    tiny.maxPicturePixels = 10000;
    tiny.maxTotalPixels = 15000;
    Check(bytes, tiny);
    return 0;
}

// libFuzzer entry: the game's command line, the input split into arguments at NUL bytes.
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    // Splits at each NUL: "a", NUL, NUL, "b" gives "a", an empty argument and "b". A NUL at the
    // very end adds no empty argument, and empty input gives an empty list.
    while (start < input.size()) {
        std::size_t end = input.find('\0', start);
        if (end == std::string::npos) end = input.size();
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    const app::ParseResult r = app::ParseCommandLine(args);
    // The options are judged only when the parser reports no error, so the rules below say nothing
    // about what a refused command line leaves in them.
    if (!r.error.empty()) return 0;
    const app::Options& o = r.options;
    FUZZ_CHECK(o.width >= 160 && o.width <= 8192 && o.height >= 96 && o.height <= 8192, "a screen size out of range");
    if (!o.server.empty()) {
        FUZZ_CHECK(o.server.back() == '/', "a server address without its final slash");
        FUZZ_CHECK(o.server.rfind("http://", 0) == 0 || o.server.rfind("https://", 0) == 0 ||
                       o.server.rfind("file://", 0) == 0, "a server address of another scheme");
    }
    // This rule and the next two are implications written with "or": this one fails only when a
    // deal is present while hasDeal is false.
    FUZZ_CHECK(o.hasDeal || o.deal.empty(), "a deal without the flag");
    FUZZ_CHECK(!o.script.empty() || o.scriptText.empty(), "a script text without its file");
    FUZZ_CHECK((o.script.empty() && o.screenshot.empty()) || o.headless, "a script or screenshot with a window");
    return 0;
}

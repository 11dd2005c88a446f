/*
 * Parses the command line, finds the assets and hands over to one of the App's run modes, whose
 * result becomes the exit status. A usage error exits with 2 and an exception from a run with 1.
 */
#include <cstdio>
#include <sstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AssetPaths.h"
#include "app/CommandLine.h"
#include "engine/core/Assets.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "cardmere: %s\n%s", parsed.error.c_str(), app::UsageText());
        return 2;
    }
    const app::Options& o = parsed.options;
    // Help and version answer before the asset search, so they don't depend on its outcome.
    if (o.showHelp) { std::fputs(app::HelpText(), stdout); return 0; }
    if (o.showVersion) { std::puts("Cardmere Classic 1.0.0"); return 0; }
    engine::Assets::SetRoot(app::FindAssetRoot({}, engine::Assets::Root()));
    if (o.verbose) std::fprintf(stderr, "cardmere: assets in %s\n", engine::Assets::Root().c_str());
    try {
        // Screenshot is tested first and so wins over headless when both are set; a window is what
        // remains when neither is.
        if (!o.screenshot.empty()) return app::App::RunScreenshot(o);
        if (o.headless) {
            if (!o.script.empty()) {
                std::istringstream script(o.scriptText);  // read and checked with the command line
                return app::App::RunHeadless(o, script, std::cout);
            }
            return app::App::RunHeadless(o, std::cin, std::cout);
        }
        return app::App::RunWindow(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cardmere: %s\n", e.what());
        return 1;
    }
}

// cabinet-catch on the desktop and in a browser page: parses the command line (a page passes
// its URL's parameters as one, web/page.js), checks what it names and runs the game
// (frame_loop.h; in a page, browser_run.h).
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/browser_run.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "engine/assets/content_check.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/scene_files.h"
#include "engine/automation/script.h"
#include "engine/host/desktop_host.h"
#include "engine/platform/asset_folders.h"
#include "engine/platform/files.h"
#include "engine/ui/font_coverage.h"
#include "game/content_rules.h"
#include "game/module.h"

namespace {

// Prints every problem of the shipped content on stdout, one a line; non-zero when there is any.
int CheckContent() {
    RegisterGameplayModule();
    RegisterGameContentRules(engine::SceneFiles::BuiltInDirectory());
    engine::AddFontCoverageRule(engine::SceneFiles::BuiltInDirectory());
    std::vector<std::string> problems = engine::ContentCheck::Run(engine::SceneFiles::BuiltInDirectory());
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    std::fprintf(stderr, "cabinet-catch: content check: %zu problem(s)\n", problems.size());
    return problems.empty() ? 0 : 1;
}

}  // namespace

// A phone starts the game through app/android_main.cpp instead.
#ifndef __ANDROID__
namespace {

int Start(int argc, char** argv) {
#ifdef M_MMAP_THRESHOLD
    // Pictures come and go in buffers of megabytes. A fixed threshold keeps each such buffer in
    // pages of its own that go back to the system when it is freed; the allocator would
    // otherwise raise the threshold after the first free and keep later buffers on its heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    auto parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<ParseError>(&parsed)) {
        std::fprintf(stderr, "cabinet-catch: %s\n%s", error->message.c_str(), UsageText());
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    // A package is read as a phone reads its application package: by file name, its folders
    // listed only from its index.
    if (!options.assets.empty()) {
        if (!engine::Files::IsFile(engine::Files::Join(options.assets, engine::Files::kIndexName))) {
            std::fprintf(stderr, "cabinet-catch: --assets: '%s' holds no %s (scripts/android-check makes a package)\n",
                         options.assets.c_str(), engine::Files::kIndexName);
            return 2;
        }
        engine::AssetFolders::Use(engine::AssetFolders::Package(options.assets));
        engine::Files::RefuseFolderListing(true);
    }
    // The built-in roots, then every root given in front of them, the first given searched first.
    engine::ResourceStore::Instance().ResetRoots();
    for (auto it = options.resources.rbegin(); it != options.resources.rend(); ++it) {
        if (!engine::Files::IsFolder(*it)) {
            std::fprintf(stderr, "cabinet-catch: --resources: '%s' is not a folder\n", it->c_str());
            return 2;
        }
        engine::ResourceStore::Instance().AddRoot(*it);
    }
    if (options.checkContent) return CheckContent();
    engine::Script script;
    if (!options.script.empty()) {
        auto loaded = engine::LoadScript(options.script);
        if (auto* e = std::get_if<engine::ScriptError>(&loaded)) {
            if (e->line > 0)
                std::fprintf(stderr, "cabinet-catch: %s:%d: %s\n", options.script.c_str(), e->line, e->message.c_str());
            else std::fprintf(stderr, "cabinet-catch: %s\n", e->message.c_str());
            return 2;
        }
        script = std::move(std::get<engine::Script>(loaded));
    }
    try {
        auto installHost = [&] { engine::InstallDesktopHost(options.host, options.platform); };
#ifdef __EMSCRIPTEN__
        return StartInBrowser(options, std::move(script), installHost);
#else
        return RunGame(options, std::move(script), installHost);
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cabinet-catch: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int status = Start(argc, argv);
#ifdef __EMSCRIPTEN__
    // A page whose game did not start (a bad parameter, ?help) shows what was written.
    if (status != 0 || !BrowserRunStarted()) TellPageTheRunEnded(status);
#endif
    return status;
}
#endif  // __ANDROID__

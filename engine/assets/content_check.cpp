/*
 * Collects problems in one list while going on past failures: first the assets kind by kind, then
 * the scenes, then the added rules. Each asset and scene has its own try block, so one broken file
 * costs one entry and the next is still checked. The world and the store are cleaned up last, once
 * nothing more is to be loaded.
 */
#include "engine/assets/content_check.h"

#include <memory>

#include "engine/assets/audio_clip.h"
#include "engine/assets/font.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/scene_files.h"
#include "engine/assets/sprite.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// A function-local static, made on first use, so AddRule() works even during static
// initialisation.
std::vector<ContentCheck::Rule>& Rules() {
    static std::vector<ContentCheck::Rule> rules;
    return rules;
}

// Keeps one problem to one line, since parser and decoder messages may span several; "\r\n"
// becomes two spaces.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

void ContentCheck::AddRule(Rule rule) { Rules().push_back(std::move(rule)); }

std::vector<std::string> ContentCheck::Run(const std::string& scenesDirectory) {
    // Component factories may expect a world; the check makes one when none exists.
    std::unique_ptr<World> scratch;
    if (!World::CurrentOrNull()) scratch = std::make_unique<World>();

    std::vector<std::string> problems;
    ResourceStore& store = ResourceStore::Instance();
    for (const AssetKind* kind :
         {&Template::Kind(), &Sprite::Kind(), &AudioClip::Kind(), &TextAsset::Kind(), &Font::Kind()}) {
        std::vector<std::string> paths;
        try {
            paths = store.List(*kind, "");
        } catch (const std::exception& e) {
            problems.push_back(OneLine(e.what()));
            // A kind that cannot be listed is given up, and the other kinds are still checked.
            continue;
        }
        for (auto& path : paths) {
            try {
                auto asset = store.LoadKind(*kind, path);
                // Kind() returns a reference to one constant per class, so comparing addresses
                // identifies the kind and makes the static_cast valid.
                if (kind == &Template::Kind()) static_cast<const Template&>(*asset).TryInstantiate();
                if (kind == &AudioClip::Kind()) {
                    // Clips decode only once a sound output is open; their first bytes tell now.
                    std::string problem = static_cast<const AudioClip&>(*asset).FormatProblem();
                    if (!problem.empty()) problems.push_back("'" + asset->File() + "' " + problem);
                }
                if (kind == &Sprite::Kind()) {
                    // Pictures decode only when drawn; the check decodes each once and lets it go.
                    auto& sprite = static_cast<const Sprite&>(*asset);
                    if (!sprite.Surface()) problems.push_back(OneLine(sprite.DecodeError()));
                    sprite.PixelsCopied();
                }
            } catch (const std::exception& e) {
                problems.push_back(OneLine(e.what()));
            }
        }
    }
    try {
        // The outer try covers reading the list itself: when that fails, no scene is checked and
        // one problem says why.
        for (auto& scene : SceneFiles::ReadBuildList(scenesDirectory)) {
            try {
                SceneFiles::Check(scenesDirectory, scene);
            } catch (const std::exception& e) {
                problems.push_back(OneLine(e.what()));
            }
        }
    } catch (const std::exception& e) {
        problems.push_back(OneLine(e.what()));
    }
    // Rules run outside any try block, in the order they were added, and see the problems found so
    // far.
    for (auto& rule : Rules()) rule(problems);
    if (scratch) scratch->FlushDestroys();  // a caller's own world frees the trial copies itself
    // Comes after the flush because components can hold assets, and the store frees only those it
    // alone still holds.
    store.UnloadUnused();
    return problems;
}

}  // namespace engine

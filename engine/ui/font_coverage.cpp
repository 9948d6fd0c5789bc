/*
 * Reports characters in the content's strings that the default font has no glyph for. The
 * registered rule runs CheckCoverage, which feeds templates, text assets and the scenes of the
 * build list through one Coverage object. Node recurses through an object tree and Json through
 * field values, and both end in Text, which tests one code point at a time. The set of characters
 * already told lasts for the whole run, so a repeat within a file adds no second problem.
 */
#include "engine/ui/font_coverage.h"

#include <cstdio>
#include <set>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/scene_files.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"
#include "engine/ui/font_library.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

struct Coverage {
    std::vector<std::string>& problems;
    std::set<std::string> told;  // one line per file and character

    void Text(const std::string& file, const std::string& text) {
        FontLibrary& fonts = FontLibrary::Instance();
        // The loop has no step of its own: NextCodePoint moves i past the bytes it reads, which
        // leaves at..i as the character's own bytes, two of them for 'é'.
        for (size_t i = 0; i < text.size();) {
            size_t at = i;
            char32_t cp = NextCodePoint(text, i);
            // Skips the control ranges 0x00-0x1F and 0x7F-0x9F; 0xA0 is the first code point after
            // them that is tested again.
            if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || fonts.Covers(cp)) continue;
            std::string character = text.substr(at, i - at);
            // insert reports whether the pair was new, so only the first text of a file with this
            // character is quoted.
            if (!told.insert(file + "|" + character).second) continue;
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
            std::string shown = text;  // one problem, one line
            for (char& c : shown)
                if (c == '\n' || c == '\r' || c == '\t') c = ' ';
            problems.push_back(file + ": the text \"" + shown + "\" has '" + character + "' (" + code +
                               "), which the font '" + fonts.DefaultFile() + "' lacks");
        }
    }
    void Json(const std::string& file, const engine::Json& j) {
        if (j.is_string()) Text(file, j.get<std::string>());
        else if (j.is_structured())
            for (const auto& item : j) Json(file, item);
    }
    void Node(const std::string& file, const TemplateNodeView& node) {
        Text(file, node.Name());
        for (const TemplateComponentView& c : node.Components()) Json(file, c.WrittenFields());
        for (const TemplateNodeView& child : node.Children()) Node(file, child);
    }
};

void CheckCoverage(std::vector<std::string>& problems, const std::string& scenesDirectory) {
    // Without the font, Covers is false for every character, so one problem is reported here in
    // place of one for each character.
    if (FontLibrary::Instance().DefaultBytes().empty()) {
        problems.push_back("the font '" + FontLibrary::Instance().DefaultFile() + "' cannot be read");
        return;
    }
    Coverage coverage{problems, {}};
    ResourceStore& store = ResourceStore::Instance();
    // Assets that fail to list or load are the engine checker's own problems; here they are skipped.
    auto each = [&](const AssetKind& kind, auto&& visit) {
        std::vector<std::string> paths;
        try {
            paths = store.List(kind, "");
        } catch (const std::exception&) {
            return;
        }
        for (auto& path : paths) {
            // A try inside the loop loses only the asset that fails, while a failing List above
            // gives up the whole kind. The scenes below follow the same pattern.
            try {
                if (auto asset = store.LoadKind(kind, path)) visit(*asset);
            } catch (const std::exception&) {
            }
        }
    };
    each(Template::Kind(), [&](Asset& a) {
        const TemplateView view = static_cast<Template&>(a).View();
        coverage.Node(view.File(), view.Root());
    });
    each(TextAsset::Kind(), [&](Asset& a) { coverage.Text(a.File(), static_cast<TextAsset&>(a).Text()); });
    try {
        for (auto& scene : SceneFiles::ReadBuildList(scenesDirectory)) {
            try {
                const TemplateView view = SceneFiles::Read(scenesDirectory, scene);
                coverage.Node(view.File(), view.Root());
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
}

}  // namespace

void AddFontCoverageRule(const std::string& scenesDirectory) {
    // The first call's directory is the one that stays in force. The lambda holds its own copy,
    // because the rule can run after the caller's string is gone.
    static bool added = false;
    if (added) return;
    added = true;
    ContentCheck::AddRule(
        [scenesDirectory](std::vector<std::string>& problems) { CheckCoverage(problems, scenesDirectory); });
}

}  // namespace engine

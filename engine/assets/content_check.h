// ContentCheck: the checker behind `cabinet-catch --check-content`. It loads every asset of the
// resource store (templates, sprites, audio clips, text assets, fonts, over all roots) and every
// scene of the build list, and reports each problem as one line naming the file and the place:
//   ".../Panel-Level.json: object 'Panel-Level/Image', component 'engine.Image', field 'sprite': ..."
// Layers above add their own rules for what they require of authored data (level numbers,
// names they look up); a rule appends its problems and must not throw.
// Pictures are decoded and sounds' first bytes read once, so that what fails only when drawn or
// played is found as well.
// Every template and scene is also built once, unwoken, to see what only building can (the class
// a reference must land on). Needs the modules content names to be registered first. Main
// thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ContentCheck {
public:
    using Rule = std::function<void(std::vector<std::string>& problems)>;
    static void AddRule(Rule rule);

    // The problems found; empty when the content is sound.
    static std::vector<std::string> Run(const std::string& scenesDirectory);
};

}  // namespace engine

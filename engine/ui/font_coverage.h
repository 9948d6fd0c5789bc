// FontCoverage: the content checker's rule that every text of the content can be drawn with the
// program's font. A text is any string a template, a scene or a text asset holds (field values,
// names, dialog lines); a character the font has no glyph for would show as a stand-in on every
// platform, so it is a problem naming the file, the text and the character:
//   ".../Level_1.json: the text "..." has 'X' (U+XXXX), which the font '.../GameSans.ttf' lacks"
// Control characters (line breaks, tabs) are not drawn and need no glyph. Main thread only.
#pragma once

#include <string>

namespace engine {

// Adds the rule to ContentCheck, for the scenes in `scenesDirectory`; later calls add nothing.
void AddFontCoverageRule(const std::string& scenesDirectory);

}  // namespace engine

// Quality: the graphics quality levels the program offers and the one in use.
//
// - Levels are named, lowest first; the default list is "Low", "Medium", "High" with "High" in
//   use. A program may give its own list (at least one name; an empty list is refused with an
//   error and changes nothing).
// - The level in use decides how scaled textures are filtered: the lowest level takes the
//   nearest pixel, the highest the best filter SDL offers, any other linear. It applies to
//   textures made after the change.
// - SetLevel clamps to the list; Increase/Decrease step by one and stop at the ends.
// Main thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Quality {
public:
    static const std::vector<std::string>& Names();
    static void SetNames(std::vector<std::string> names, int level);

    static int Level();
    static const std::string& LevelName();
    static bool IsLowest() { return Level() == 0; }
    static bool IsHighest() { return Level() == int(Names().size()) - 1; }

    static void SetLevel(int level);
    static void IncreaseLevel() { SetLevel(Level() + 1); }
    static void DecreaseLevel() { SetLevel(Level() - 1); }

    // Back to the default list and level.
    static void Reset();
};

}  // namespace engine

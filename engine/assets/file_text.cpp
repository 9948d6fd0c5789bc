/*
 * Removes a UTF-8 byte-order mark; rfind from position 0 tests only the start.
 */
#include "engine/assets/file_text.h"

namespace engine {

void DropByteOrderMark(std::string& text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
}

}  // namespace engine

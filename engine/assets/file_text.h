// The byte-order mark that a UTF-8 text may start with, which the text stores drop. Reading
// files goes through engine/platform/files.h.
#pragma once

#include <string>

namespace engine {

// Drops a leading UTF-8 byte-order mark.
void DropByteOrderMark(std::string& text);

}  // namespace engine

// Whole-file reads shared by the stores: the bytes of a file, and the byte-order mark that a
// UTF-8 text may start with. Safe on any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);
// Drops a leading UTF-8 byte-order mark.
void DropByteOrderMark(std::string& text);

}  // namespace engine

// UTF-8 <-> UTF-16 conversion for text that crosses to a JVM. A JVM's strings are UTF-16; its
// "UTF" string calls use a modified UTF-8 that differs from ours for characters outside the
// basic plane (emoji) and for U+0000, and some JVMs abort on text that is not in that form. So
// text goes across as UTF-16 only, converted here.
//
// Both directions replace every malformed part (a stray byte, an overlong or truncated
// sequence, an encoded surrogate, a lone surrogate) with U+FFFD, so any input gives valid text.
#pragma once

#include <string>
#include <string_view>

namespace engine::detail {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace engine::detail

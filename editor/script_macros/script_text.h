// Texts between the editor (Shift-JIS) and the script engine (UTF-16).
#pragma once

#include <string>
#include <string_view>

// Shift-JIS bytes as UTF-16 units; a byte that starts no character becomes U+FFFD.
std::u16string SjisToUtf16(std::string_view sjis);
// UTF-16 units as Shift-JIS; a character without a Shift-JIS code becomes the geta mark.
std::string Utf16ToSjis(std::u16string_view utf16);

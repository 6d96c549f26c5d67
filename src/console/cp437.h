// Code page 437: the character set of the screen model, and its mapping to Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvale {

// The Unicode code point shown for a CP437 byte. Codes 0-31 and 127 map to their
// glyphs (16 is ►, 24 is ↑, 25 is ↓, 8 is ◘); 0 maps to a space.
char32_t Cp437ToUnicode(uint8_t code);

// The CP437 byte for a code point, or nullopt when the character set has none.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// A CP437 byte string as UTF-8 text, byte by byte through Cp437ToUnicode.
std::string Cp437ToUtf8(std::string_view cp437);

// UTF-8 text as CP437 bytes; characters without a CP437 form become '?'.
// Lets sources and tests write box characters literally ("╔═╗").
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace morvale

// Colour attributes: the display classification, the attribute filters applied to
// stored screens, and the record of the start-up attributes.
#pragma once

#include <cstdint>

namespace morvale {

// The kind of display, 1-11. Codes 3 and 5-11 count as colour displays.
using AdapterCode = int;
inline constexpr AdapterCode kMonochromeAdapter = 1;
inline constexpr AdapterCode kVgaColor = 7;
bool IsColorAdapter(AdapterCode code);

// Filter 0-4 (any other number behaves as 0) applied to an attribute byte.
uint8_t ApplyAttributeFilter(int filter, uint8_t attr);

// The start-up attributes; the pick-list reads attributes 2, 3 and 5 by number.
struct ColorScheme {
  int16_t adapter = kVgaColor;
  int16_t attr[8] = {0x30, 0x31, 0x30, 0x34, 0x1F, 0x40, 0x1E, 0x07};

  // Attribute n, 1-8, in record order.
  int16_t Attribute(int n) const { return attr[n - 1]; }

  static ColorScheme Color(AdapterCode adapter);
  static ColorScheme Monochrome(AdapterCode adapter);
};

}  // namespace morvale

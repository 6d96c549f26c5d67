/*
 * Classifies adapters, remaps attribute bytes for stored screens and builds the two start-up
 * schemes, which differ in their attributes but both keep the adapter code.
 */
#include "console/attributes.h"

namespace morvale {

bool IsColorAdapter(AdapterCode code) { return code == 3 || (code >= 5 && code <= 11); }

uint8_t ApplyAttributeFilter(int filter, uint8_t attr) {
  const int fg = attr & 7;
  switch (filter) {
    case 1:
      return static_cast<uint8_t>((attr & 0x8F) | 7);
    case 2:
      return static_cast<uint8_t>((attr | 0x70) & 0xF8);
    case 3:
      // Filter 3 turns 0x1E into 0x0F, as its foreground is 6, and 0x30 into 0x70, as its
      // foreground is 0. The bright bit 0x08 is not part of fg.
      return fg != 0 ? static_cast<uint8_t>((attr & 0x8F) | 7) : static_cast<uint8_t>(attr | 0x70);
    case 4:
      return fg == 7 ? static_cast<uint8_t>(attr & 0x8F)
                     : static_cast<uint8_t>((attr | 0x70) & 0xF8);
    default:
      return attr;
  }
}

ColorScheme ColorScheme::Color(AdapterCode adapter) {
  return ColorScheme{static_cast<int16_t>(adapter),
                     {0x30, 0x31, 0x30, 0x34, 0x1F, 0x40, 0x1E, 0x07}};
}

ColorScheme ColorScheme::Monochrome(AdapterCode adapter) {
  return ColorScheme{static_cast<int16_t>(adapter),
                     {0x70, 0x70, 0x70, 0x70, 0x0F, 0x50, 0x07, 0x0C}};
}

}  // namespace morvale

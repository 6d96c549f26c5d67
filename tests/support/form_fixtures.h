// Small builders and dumps shared by the form tests and the form fuzz targets.
#pragma once

#include <cstdint>
#include <string>

#include "forms/form_def.h"

namespace morvale::testing_support {

// Bytes as upper-case hex pairs separated by spaces ("01 80"), for buffer comparisons.
inline std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// A field record: screen row, first column and width, buffer start and length, limits.
inline FieldDef MakeField(FieldType type, int row, int left, int width, int start, int length,
                          double lo = 0, double hi = 0, int decimals = 0, int key_code = 0,
                          const char* choices = "") {
  FieldDef f;
  f.type = static_cast<int16_t>(type);
  f.row = static_cast<int16_t>(row);
  f.left = static_cast<int16_t>(left);
  f.right = static_cast<int16_t>(left + width - 1);
  f.start = static_cast<int16_t>(start);
  f.length = static_cast<int16_t>(length);
  f.minValue = lo;
  f.maxValue = hi;
  f.decimals = static_cast<int16_t>(decimals);
  f.keyCode = static_cast<int16_t>(key_code);
  f.choices = Text8(choices);
  return f;
}

}  // namespace morvale::testing_support

// Any number text, picture and value: the formatters never fail, and the field
// formatter keeps the picture's length.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first newline separates the number from the picture. Without one the number is the whole
  // input and the picture is empty.
  const std::size_t split = input.find('\n');
  const std::string_view number = input.substr(0, split);
  const std::string_view picture =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  if (const auto text = morvale::FormatNumber(number, picture)) {
    if (text->size() != picture.size()) std::abort();
  }
  // The value reuses the leading bytes of the text, so it can be NaN or infinite. Input shorter
  // than a double leaves it 0.
  double value = 0;
  if (size >= sizeof value) std::memcpy(&value, data, sizeof value);
  const std::string general = morvale::NumberText(value);
  if (const auto text = morvale::FormatNumber(general, "$$##########,.##")) {
    // The picture is two dollar signs, ten digits, a comma, a point and two digits, 16 characters.
    if (text->size() != 16) std::abort();
  }
  (void)morvale::FormatReport(picture, {value, 1.5, -7});
  return 0;
}

// Arbitrary bytes as a packed image and as a screen-shaped buffer: decoding, unpacking
// and painting must stay inside their buffers whatever the header and run codes say.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "console/console.h"
#include "forms/screen_image.h"
#include "forms/show_screen.h"
#include "support/virtual_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace morvale;
  const std::span<const uint8_t> image(data, size);
  FakeClock clock;
  VirtualTerminal vt{clock};
  Console console{vt, clock};
  std::vector<uint16_t> cells(2000);
  UnpackImage(image, cells);
  PaintImage(console, image, size > 0 ? data[0] % 6 : 0);
  PaintImageInto(image, cells, 3);
  std::vector<uint16_t> words(size / 2);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 2);
  PaintImage(console, words, 0, 0);
  ShowScreen(console, words, 0, 0, size > 1 ? data[1] % 14 : 0);
  return 0;
}

/*
 * Converts keys between byte strings and signed codes, and polls the console until a key arrives.
 */
#include "console/keys.h"

#include <cstdint>

namespace morvale {

KeyCode KeyCodeOf(std::string_view key) {
  if (key.empty()) return kNoKey;
  // Going through uint8_t keeps bytes from 128 up positive; a signed char would make them look
  // like extended keys.
  if (key.size() == 1) return static_cast<KeyCode>(static_cast<uint8_t>(key[0]));
  return ExtendedKey(static_cast<uint8_t>(key[1]));
}

std::string KeyString(KeyCode code) {
  if (code == kNoKey) return {};
  if (IsExtended(code)) return std::string{'\0', static_cast<char>(ScanCode(code))};
  return std::string(1, static_cast<char>(code));
}

std::string WaitForKey(Console& console) {
  console.screen().Cursor().visible = true;
  for (;;) {
    std::string key = console.PollKey();
    if (!key.empty()) return key;
  }
}

}  // namespace morvale

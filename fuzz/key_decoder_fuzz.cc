// Fuzzes the terminal's key decoder with arbitrary input as ncurses hands it over:
// characters (bytes, wide characters) and ncurses key codes, including the codes bound to
// the extra escape sequences, mouse reports, resizes and Ctrl+Z.
//
// Input layout: 0xFF b is the key code picked by b from the interesting ones; 0xFE hi lo
// is the wide character hi * 256 + lo; any other byte is that character. Checks:
//  - every key is one non-NUL byte or NUL + a scan code some key really has;
//  - every unit gives at most one result (nothing is invented, an unknown sequence
//    never turns into more keys than it had units);
//  - the decoder only ever asks for input while it is inside an Esc.
#include <curses.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "platform/key_decoder.h"

namespace morvale {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

struct Tables {
  std::map<int, KeyMeaning> custom;
  std::vector<int> codes;
  std::set<int> scans;
};

Tables MakeTables() {
  Tables t;
  int next = KEY_MAX + 1;
  for (const KnownSequence& s : KnownSequences()) t.custom[next++] = s.meaning;
  for (const auto& [code, meaning] : t.custom) {
    t.codes.push_back(code);
    if (meaning.scan > 0) t.scans.insert(meaning.scan);
  }
  for (int code :
       {KEY_RESIZE, KEY_MOUSE, KEY_BACKSPACE, KEY_ENTER, KEY_SUSPEND, KEY_HOME,     KEY_END,
        KEY_UP,     KEY_DOWN,  KEY_LEFT,      KEY_RIGHT, KEY_PPAGE,   KEY_NPAGE,    KEY_IC,
        KEY_DC,     KEY_BTAB,  KEY_A1,        KEY_B2,    KEY_C3,      KEY_MAX + 200}) {
    t.codes.push_back(code);
  }
  for (int n = 0; n <= 64; ++n) t.codes.push_back(KEY_F(n));
  for (int code = 0; code <= KEY_MAX; ++code) {
    if (const int s = ScanOfCursesKey(code); s != 0) t.scans.insert(s);
  }
  for (int ch = 0; ch < 0x80; ++ch) {
    if (const int s = AltScan(ch); s != 0) t.scans.insert(s);
  }
  t.scans.insert(3);
  return t;
}

class FuzzHost : public KeyDecoderHost {
 public:
  FuzzHost(const std::vector<KeyInput>& units, const std::set<int>& scans)
      : units_(units), scans_(scans) {}

  bool NextInput(KeyInput& input, std::chrono::milliseconds) override {
    Check(inside_, "input asked for outside an Esc");
    if (pos_ >= units_.size()) return false;
    input = units_[pos_++];
    return true;
  }
  void Deliver(InputEvent e) override {
    ++results_;
    if (e.kind != InputEvent::Kind::kKey) {
      Check(e.kind == InputEvent::Kind::kBreak || e.kind == InputEvent::Kind::kReset, "event kind");
      return;
    }
    const bool plain = e.key.size() == 1 && e.key[0] != '\0';
    const bool extended = e.key.size() == 2 && e.key[0] == '\0' &&
                          scans_.count(static_cast<unsigned char>(e.key[1])) == 1;
    Check(plain || extended, "a key no keyboard has");
  }
  void Resize() override { ++results_; }
  void MouseReport() override { ++results_; }
  void Suspend() override { ++results_; }

  void Run(const KeyDecoder& decoder) {
    while (pos_ < units_.size()) {
      const KeyInput first = units_[pos_++];
      const size_t before = pos_ - 1;
      const size_t results = results_;
      inside_ = !first.is_code && first.value == 27;
      decoder.Decode(first, *this);
      inside_ = false;
      Check(results_ - results <= pos_ - before, "more results than units");
    }
  }

 private:
  const std::vector<KeyInput>& units_;
  const std::set<int>& scans_;
  size_t pos_ = 0;
  size_t results_ = 0;
  bool inside_ = false;
};

}  // namespace
}  // namespace morvale

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace morvale;
  static const Tables tables = MakeTables();
  std::vector<KeyInput> units;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size) {
      units.push_back({true, tables.codes[data[i + 1] % tables.codes.size()]});
      i += 1;
    } else if (data[i] == 0xFE && i + 2 < size) {
      units.push_back({false, data[i + 1] * 256 + data[i + 2]});
      i += 2;
    } else {
      units.push_back({false, data[i]});
    }
  }
  const KeyDecoder decoder(tables.custom);
  FuzzHost host(units, tables.scans);
  host.Run(decoder);
  return 0;
}

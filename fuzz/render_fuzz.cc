// The pictures of fuzzed loans: the input's bytes choose the loan (amount, rate, term,
// start, an extra, a period, a lump, the arithmetic), the face (the PDF of one of the
// three tables on either paper, or the chart as PNG or SVG) and the chart's size, and
// the command draws it into memory. A request the options accept (status 0) gives one
// file of its kind (a PNG of exactly the asked size); a refused one (status 2) one
// line on standard error and no file; nothing else happens.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/memory_files.h"

namespace {

// The input read as little-endian numbers; past its end every number is 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t Take(int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      const std::uint32_t byte = at_ < size_ ? data_[at_] : 0;
      value |= byte << (8 * i);
      ++at_;
    }
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::string Money(std::uint32_t cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u", cents / 100, cents % 100);
  return text;
}

std::string Month(std::uint32_t month, std::uint32_t year) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%04u", month % 12 + 1, 1950 + year % 150);
  return text;
}

std::uint32_t PngSide(const std::string& png, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(png[at + i]);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvale;
  Bytes in(data, size);
  const std::uint32_t face = in.Take(1) % 8;
  std::vector<std::string> words;
  if (face < 6) {
    static const char* const kTables[] = {"comparison", "accelerated", "plain"};
    words = {"report", kTables[face % 3], "--pdf", "out", "--paper", face < 3 ? "letter" : "a4"};
  } else {
    words = {"chart", face == 6 ? "--png" : "--svg", "out"};
  }
  // Mostly small pictures, so that a run draws many; now and then one near the limit
  // of 4096 (or past it, or below 320x200: refused).
  const std::uint32_t shift = in.Take(1) % 4;
  const std::uint32_t width = 310 + (in.Take(2) % 3800 >> shift);
  const std::uint32_t height = 190 + (in.Take(2) % 3920 >> shift);
  if (face >= 6)
    words.insert(words.end(), {"--size", std::to_string(width) + "x" + std::to_string(height)});
  const std::uint32_t flags = in.Take(1);
  words.insert(words.end(), {"--amount", Money(in.Take(4) % 1000000000u)});
  const std::uint32_t rate = in.Take(2) % 36000;
  char rate_text[16];
  std::snprintf(rate_text, sizeof rate_text, "%u.%03u", rate / 1000, rate % 1000);
  words.insert(words.end(), {"--rate", rate_text});
  if (flags & 1) {
    words.insert(words.end(), {"--years", std::to_string(in.Take(1) % 32)});
  } else {
    words.insert(words.end(), {"--months", std::to_string(in.Take(2) % 370)});
  }
  const std::uint32_t start_month = in.Take(1);
  const std::uint32_t start_year = in.Take(1);
  if (flags & 2) words.insert(words.end(), {"--start", Month(start_month, start_year)});
  if (flags & 4) words.insert(words.end(), {"--extra", Money(in.Take(4) % 10000000u)});
  if (flags & 8) {
    const std::uint32_t from = in.Take(2);
    const std::uint32_t length = in.Take(2) % 400;
    words.insert(
        words.end(),
        {"--period", Month(start_month + from, start_year + (start_month % 12 + from) / 12) + "-" +
                         Month(start_month + from + length,
                               start_year + (start_month % 12 + from + length) / 12) +
                         "=" + Money(in.Take(4) % 10000000u)});
  }
  if (flags & 16) {
    const std::uint32_t at = in.Take(2) % 400;
    words.insert(words.end(),
                 {"--lump", Month(start_month + at, start_year + (start_month % 12 + at) / 12) +
                                "=" + Money(in.Take(4) % 1000000000u)});
  }
  if (flags & 32) words.emplace_back("--cents");
  if (face < 6 && (flags & 64))
    words.insert(words.end(), {"--by", (flags & 128) ? "year" : "payment"});

  std::vector<const char*> argv{"morvale"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  MemoryFileStore files;
  MemoryOutputFiles outputs;
  std::ostringstream out, err;
  const auto status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), files, out, err,
                                     CommandOutputs{&outputs, true});
  if (!status || !out.str().empty()) std::abort();
  const std::string e = err.str();
  if (*status == kExitUsage) {
    if (!outputs.files().empty() || e.empty() || e.find('\n') != e.size() - 1) std::abort();
    return 0;
  }
  if (*status != kExitOk || outputs.files().size() != 1) std::abort();
  const std::string& bytes = outputs.files().begin()->second;
  if (face < 6) {
    if (bytes.rfind("%PDF-", 0) != 0) std::abort();
  } else if (face == 6) {
    if (bytes.size() < 24 || bytes.rfind("\x89PNG\r\n\x1a\n", 0) != 0) std::abort();
    if (PngSide(bytes, 16) != width || PngSide(bytes, 20) != height) std::abort();
  } else if (bytes.rfind("<?xml", 0) != 0 || bytes.find("</svg>") == std::string::npos) {
    std::abort();
  }
  return 0;
}

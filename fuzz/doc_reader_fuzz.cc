// Fuzzes the documentation reader with arbitrary file contents, and pages and prints the
// result through the viewer with keys taken from the input.
//
// Input layout: byte 0 gives the number of key bytes (mod 32) that follow; each key byte
// picks one key from a small set; the rest is the contents of MORVAL.DOC.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/errors.h"
#include "console/printer.h"
#include "docview/doc_reader.h"
#include "docview/doc_viewer.h"
#include "support/memory_files.h"
#include "support/virtual_terminal.h"

namespace {

using morvale::DocStatus;
using morvale::Document;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckDocument(const Document& doc, std::string_view contents) {
  const int count = static_cast<int>(doc.lines.size());
  Check(count <= morvale::kDocCapacity);
  size_t bytes = 0;
  for (const std::string& line : doc.lines) {
    Check(line.find_first_of("\r\n") == std::string::npos);
    bytes += line.size();
  }
  Check(bytes <= contents.size());
  switch (doc.status) {
    case DocStatus::kComplete:
      Check(count >= 1 && doc.lines.back().substr(0, 3) == "END");
      for (int i = 0; i + 1 < count; ++i) Check(doc.lines[i].substr(0, 3) != "END");
      break;
    case DocStatus::kTruncated:
      Check(count == morvale::kDocCapacity);
      break;
    case DocStatus::kNoEndLine:
      Check(doc.length == 0);
      return;
  }
  Check(doc.length % morvale::kDocPageLines == 0);
  Check(doc.length >= count && doc.length < count + morvale::kDocPageLines);
}

class AbandoningHandler : public morvale::ErrorHandler {
 public:
  Outcome Handle(morvale::ErrorCode, morvale::ErrorPlace) override { return Outcome::kAbandon; }
};

// The printout goes nowhere: the run checks the viewer, not the paper.
class DiscardingOutput : public morvale::PrinterOutput {
 public:
  morvale::ErrorCode Write(std::string_view) override { return morvale::kNoError; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t key_count = std::min<size_t>(data[0] % 32, size - 1);
  static constexpr std::string_view kKeys[] = {"{Enter}", "8", "1", "M", "{Esc}", "x", "{Up}", "m"};
  std::string script;
  for (size_t i = 0; i < key_count; ++i) script += kKeys[data[1 + i] % 8];
  const std::string_view contents(reinterpret_cast<const char*>(data) + 1 + key_count,
                                  size - 1 - key_count);

  CheckDocument(morvale::ReadDocument(contents), contents);

  morvale::FakeClock clock;
  morvale::VirtualTerminal vt(clock);
  morvale::Console console(vt, clock);
  morvale::MemoryFileStore files;
  files.files()["MORVAL.DOC"] = std::string(contents);
  DiscardingOutput paper;
  morvale::PrinterChannel printer(paper);
  AbandoningHandler errors;
  morvale::DocViewer viewer(console, files, printer, errors);
  vt.Type(script);
  try {
    viewer.ViewDocumentation();
  } catch (const morvale::ScriptExhausted&) {
    // The keys ran out while the viewer waited: an ordinary end for a fuzz run.
  }
  return 0;
}

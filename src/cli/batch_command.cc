#include "cli/batch_command.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "amortization/loan_summary.h"
#include "cli/command_line.h"
#include "cli/option_table.h"
#include "cli/option_values.h"
#include "cli/report_request.h"
#include "export/json_writer.h"
#include "export/summary_json.h"

namespace morvale {
namespace {

constexpr int kMaxJobs = 256;
// Lines summarised between two writes, per thread.
constexpr std::size_t kBlockPerJob = 512;
// A loan's line is some 200 bytes; a longer one than this is no loan.
constexpr std::size_t kMaxLineBytes = 65536;
// Ends a line cut at kMaxLineBytes (NUL, which JSON text never holds).
constexpr char kTooLong = '\0';

// A JSON value as the option's text: a string as it is, a number as written.
std::string ValueText(const std::string& key, const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  if (value.is_number_float()) {
    // The shortest text that reads back as the number: 6.25, not 6.2500000001.
    std::string text = value.dump();
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
  }
  throw UsageError(key + ": " + value.dump() + " is not a number or a text");
}

// The line's keys as the options they name, checked by the option table.
std::vector<GivenOption> LineOptions(const nlohmann::json& object) {
  std::vector<GivenOption> options;
  for (const auto& [key, value] : object.items()) {
    const std::string name = "--" + key;
    const OptionEntry* option = FindOption(name);
    if (option == nullptr || !Takes(Command::kBatchLine, *option)) {
      throw UsageError(Quoted(key) + CommandOf(Command::kBatchLine).not_an_option.data());
    }
    if (option->value.empty()) {
      if (!value.is_boolean()) throw UsageError(key + ": true or false");
      if (value.get<bool>()) options.push_back({name, ""});
      continue;
    }
    if (value.is_array()) {
      if (key != "period" && key != "lump" && key != "rate-change" && key != "recast") {
        throw UsageError(key + ": one value, not a list");
      }
      for (const nlohmann::json& each : value) options.push_back({name, ValueText(key, each)});
      continue;
    }
    options.push_back({name, ValueText(key, value)});
  }
  return options;
}

// One line without its line break (LF or CR LF); a line longer than kMaxLineBytes is
// kept only as its first bytes and a mark, so that an endless line (/dev/zero) costs
// no more memory than that. False at the end of the input.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  bool any = false;
  // The characters straight from the buffer: istream::get would check the stream's
  // state for each one, and the reading is the part of a batch no thread shares.
  std::streambuf* buffer = in.good() ? in.rdbuf() : nullptr;
  if (buffer == nullptr) {
    in.setstate(std::ios::eofbit | std::ios::failbit);
    return false;
  }
  for (int c;;) {
    try {
      c = buffer->sbumpc();
    } catch (...) {
      in.setstate(std::ios::badbit);  // as istream::get marks a buffer that failed
      return any;
    }
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit | std::ios::failbit);
      break;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() < kMaxLineBytes) {
      line += static_cast<char>(c);
    } else if (line.size() == kMaxLineBytes) {
      line += kTooLong;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

std::string ErrorLine(long long number, std::string_view message) {
  std::ostringstream text;
  JsonWriter json(text, 0);
  json.BeginObject().Key("line").Integer(number).Key("error").String(message).EndObject();
  return text.str();
}

}  // namespace

std::string BatchLine(std::string_view line, long long number, Arithmetic arithmetic,
                      FileStore& files, bool* failed) {
  const auto error_line = [&](std::string_view message) {
    if (failed != nullptr) *failed = true;
    return ErrorLine(number, message);
  };
  if (line.size() > kMaxLineBytes) {
    return error_line("longer than " + std::to_string(kMaxLineBytes) + " bytes");
  }
  const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return error_line("not a JSON object");
  try {
    ReportArguments arguments;
    arguments.kind = TableKind::ComparisonTable;
    arguments.summary = true;
    ReadLoanOptions(LineOptions(object), arguments);
    ReportSyntax syntax;
    syntax.arithmetic = arithmetic;  // a line's "cents" or "classic" overrides it
    const ReportJob job = BuildJob(arguments, LoanFile{}, files, syntax);
    const LoanSummary summary = SummarizeLoan(job.request, job.has_start);
    std::ostringstream text;
    JsonWriter json(text, 0);
    json.BeginObject().Key("line").Integer(number);
    WriteSummaryMembers(json, summary);
    json.EndObject();
    return text.str();
  } catch (const UsageError& error) {
    return error_line(error.what());
  }
}

int RunBatchCommand(std::span<const std::string_view> args, FileStore& files, std::istream* in,
                    std::ostream& out, std::ostream& err) {
  int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
  Arithmetic arithmetic = ReportSyntax{}.arithmetic;  // the command line's default
  std::ifstream file;
  std::istream* input = in;
  std::string input_name = "standard input";
  try {
    const ParsedArguments parsed = ParseArguments(Command::kBatch, args);
    if (parsed.help || parsed.version) {
      return AnswerHelpOrVersion(parsed, Command::kBatch, out, err);
    }
    for (const GivenOption& option : parsed.options) {
      if (option.name == "--jobs") {
        jobs = ReadWholeNumber("--jobs", option.value, EntryLimit{1, kMaxJobs, 0});
      }
      if (option.name == "--cents" || option.name == "--classic") {
        const Arithmetic chosen =
            option.name == "--cents" ? Arithmetic::kCents : Arithmetic::kClassic;
        if (parsed.Has("--cents") && parsed.Has("--classic")) {
          throw UsageError("--cents and --classic cannot be combined");
        }
        arithmetic = chosen;
      }
    }
    if (parsed.words.size() > 1) throw UsageError("unexpected argument " + Quoted(parsed.words[1]));
    if (!parsed.words.empty() && parsed.words[0] != "-") {
      input_name = parsed.words[0];
      // A folder opens like a file and only fails on the first read: say what it is.
      std::error_code ec;
      const bool folder = std::filesystem::is_directory(input_name, ec);
      if (!folder) file.open(input_name, std::ios::binary);
      if (folder || !file) {
        Tell(err, "batch: cannot read " + Quoted(input_name) + ": " +
                      std::strerror(folder ? EISDIR : errno));
        return kExitNotPossible;
      }
      input = &file;
    }
  } catch (const UsageError& error) {
    return Refuse(err, "batch: " + std::string(error.what()));
  }
  if (input == nullptr) {
    Tell(err, "batch: no standard input");
    return kExitNotPossible;
  }

  bool any_failed = false;
  long long number = 0;  // of the block's last line
  const std::size_t block = kBlockPerJob * static_cast<std::size_t>(jobs);
  std::string line;
  const auto read_block = [&](std::vector<std::string>& lines) {
    lines.clear();
    while (*input && lines.size() < block && ReadLine(*input, line)) lines.push_back(line);
  };
  // The summaries of the block before, written while the next one is summarised.
  std::vector<std::string> written;
  std::vector<char> written_failed;  // not vector<bool>: each thread writes its own element
  const auto write_block = [&] {
    for (const std::string& result : written) out << result << '\n';
    any_failed = any_failed ||
                 std::find(written_failed.begin(), written_failed.end(), 1) != written_failed.end();
    written.clear();
    out.flush();
    return out.good();
  };
  std::vector<std::string> lines;
  std::vector<std::string> next_lines;
  read_block(lines);
  while (!lines.empty()) {
    std::vector<std::string> results(lines.size());
    std::vector<char> failed(lines.size(), 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&, first = number + 1] {
      for (std::size_t i = next++; i < lines.size(); i = next++) {
        bool line_failed = false;
        results[i] =
            BatchLine(lines[i], first + static_cast<long long>(i), arithmetic, files, &line_failed);
        failed[i] = line_failed;
      }
    };
    bool output_good = true;
    if (jobs == 1) {
      // One thread does it all, in turn, each block written as soon as it is summarised.
      work();
      written = std::move(results);
      written_failed = std::move(failed);
      output_good = write_block();
      if (output_good) read_block(next_lines);
    } else {
      // The reading and the writing are the part no thread shares: this thread does them
      // while the workers summarise the block.
      const int threads = std::min<int>(jobs, static_cast<int>(lines.size()));
      std::vector<std::thread> pool;
      for (int t = 0; t < threads; ++t) pool.emplace_back(work);
      output_good = write_block();
      if (output_good) read_block(next_lines);
      for (std::thread& thread : pool) thread.join();
    }
    if (!output_good) return OutputStatus(false, err, "batch");
    number += static_cast<long long>(lines.size());
    if (jobs > 1) {
      written = std::move(results);
      written_failed = std::move(failed);
    }
    std::swap(lines, next_lines);
    next_lines.clear();
  }
  if (!write_block()) return OutputStatus(false, err, "batch");
  if (input->bad()) {
    Tell(err, "batch: " + input_name + " could not be read");
    return kExitNotPossible;
  }
  return any_failed ? kExitNotPossible : kExitOk;
}

}  // namespace morvale

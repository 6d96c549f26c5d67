#include "cli/batch_command.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>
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
// The lines a thread takes at a time: enough that handing them over costs nothing
// beside summarising them (some 3 ms), few enough that the threads end together.
constexpr std::size_t kBlockLines = 128;
// A block's text is cut at this size too, so that long lines keep memory bounded.
constexpr std::size_t kBlockBytes = 256 * 1024;
// The input is read in pieces of at most this size.
constexpr std::size_t kChunkBytes = 64 * 1024;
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

// Consecutive lines of the input, each without its line break, in one text.
struct LineBlock {
  long long first = 0;            // the number of its first line
  std::string text;               // the lines one after the other
  std::vector<std::size_t> ends;  // where each line ends in `text`

  std::string_view Line(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(text).substr(begin, ends[i] - begin);
  }
};

// Splits the input into blocks of lines: LF or CR LF ends a line, and a last line
// without either counts too. A line longer than kMaxLineBytes is kept only as its
// first bytes and a mark, so that an endless line (/dev/zero) costs no more memory
// than that.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in), chunk_(kChunkBytes) {}

  // The next block, numbered on from the last; false at the end of the input.
  bool Next(LineBlock& block) {
    block.first = number_ + 1;
    block.text.clear();
    block.ends.clear();
    for (;;) {
      if (next_ == filled_ && !Fill()) {
        if (line_bytes_ > 0) EndLine(block);
        break;
      }
      const char* begin = chunk_.data() + next_;
      const char* end = chunk_.data() + filled_;
      const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
      const char* stop = newline != nullptr ? newline : end;
      Keep(block, begin, static_cast<std::size_t>(stop - begin));
      next_ = static_cast<std::size_t>(stop - chunk_.data());
      if (newline == nullptr) continue;
      ++next_;
      EndLine(block);
      if (block.ends.size() == kBlockLines || block.text.size() >= kBlockBytes) break;
    }
    return !block.ends.empty();
  }

 private:
  // The next piece of the input; false at its end or when it cannot be read.
  bool Fill() {
    next_ = filled_ = 0;
    std::streambuf* buffer = in_.good() ? in_.rdbuf() : nullptr;
    if (buffer == nullptr) return false;
    std::streamsize got = 0;
    try {
      // What the buffer holds is taken first, without a read of the source that might
      // fail and lose it; an unbuffered source (standard input) is read a piece at a time.
      std::streamsize want = buffer->in_avail();
      if (want <= 0 && buffer->sgetc() != std::char_traits<char>::eof()) {
        want = buffer->in_avail();
      }
      const auto size = static_cast<std::streamsize>(chunk_.size());
      got = buffer->sgetn(chunk_.data(), want > 0 ? std::min(want, size) : size);
    } catch (...) {
      in_.setstate(std::ios::badbit);  // as istream::read marks a buffer that failed
      return false;
    }
    if (got <= 0) {
      in_.setstate(std::ios::eofbit | std::ios::failbit);
      return false;
    }
    filled_ = static_cast<std::size_t>(got);
    return true;
  }

  void Keep(LineBlock& block, const char* bytes, std::size_t count) {
    const std::size_t kept = line_bytes_ < kMaxLineBytes ? kMaxLineBytes - line_bytes_ : 0;
    block.text.append(bytes, std::min(count, kept));
    if (count > kept && !cut_) {
      block.text += kTooLong;
      cut_ = true;
    }
    line_bytes_ += count;
  }

  void EndLine(LineBlock& block) {
    const std::size_t begin = block.ends.empty() ? 0 : block.ends.back();
    if (!cut_ && block.text.size() > begin && block.text.back() == '\r') block.text.pop_back();
    block.ends.push_back(block.text.size());
    ++number_;
    line_bytes_ = 0;
    cut_ = false;
  }

  std::istream& in_;
  std::vector<char> chunk_;
  std::size_t next_ = 0;        // the first byte of chunk_ not yet split
  std::size_t filled_ = 0;      // the bytes of chunk_ read
  long long number_ = 0;        // of the last line ended
  std::size_t line_bytes_ = 0;  // of the line being read
  bool cut_ = false;            // the line being read is longer than kMaxLineBytes
};

void WriteErrorLine(std::ostream& out, long long number, std::string_view message) {
  JsonWriter json(out, 0);
  json.BeginObject().Key("line").Integer(number).Key("error").String(message).EndObject();
}

}  // namespace

bool WriteBatchLine(std::ostream& out, std::string_view line, long long number,
                    Arithmetic arithmetic, FileStore& files) {
  const auto error_line = [&](std::string_view message) {
    WriteErrorLine(out, number, message);
    return false;
  };
  if (line.size() > kMaxLineBytes) {
    return error_line("longer than " + std::to_string(kMaxLineBytes) + " bytes");
  }
  // The parser takes a NUL for the end of the text and would read a loan before it.
  if (line.find('\0') != std::string_view::npos) return error_line("the line holds a NUL byte");
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return error_line("an empty line");
  // The keys of each open object, to refuse one given twice (the parser keeps the last).
  std::vector<std::vector<std::string>> keys;
  std::optional<std::string> twice;
  const auto note_key = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) keys.emplace_back();
    if (event == Event::object_end && !keys.empty()) keys.pop_back();
    if (event == Event::key && !keys.empty() && !twice) {
      const std::string key = parsed.get<std::string>();
      if (std::ranges::find(keys.back(), key) != keys.back().end()) twice = key;
      keys.back().push_back(key);
    }
    return true;
  };
  nlohmann::json object;
  try {
    object = nlohmann::json::parse(line, note_key);
  } catch (const nlohmann::json::parse_error& e) {
    return error_line("not valid JSON at column " + std::to_string(e.byte));
  } catch (const nlohmann::json::out_of_range&) {
    return error_line("a number out of range");
  }
  if (!object.is_object()) return error_line("not a JSON object");
  if (twice) return error_line(Quoted(*twice) + " is given twice");
  LoanSummary summary;
  try {
    ReportArguments arguments;
    arguments.kind = TableKind::ComparisonTable;
    arguments.summary = true;
    ReadLoanOptions(LineOptions(object), arguments);
    ReportSyntax syntax;
    syntax.arithmetic = arithmetic;  // a line's "cents" or "classic" overrides it
    const ReportJob job = BuildJob(arguments, LoanFile{}, files, syntax);
    summary = SummarizeLoan(job.request, job.has_start);
  } catch (const UsageError& error) {
    return error_line(error.what());
  }
  JsonWriter json(out, 0);
  json.BeginObject().Key("line").Integer(number);
  WriteSummaryMembers(json, summary);
  json.EndObject();
  return true;
}

namespace {

// A block's output lines, each with its line break.
struct Summaries {
  std::string text;
  bool failed = false;  // a line is an error line
};

Summaries SummariesOf(const LineBlock& block, Arithmetic arithmetic, FileStore& files) {
  std::ostringstream text;
  Summaries summaries;
  for (std::size_t i = 0; i < block.ends.size(); ++i) {
    const long long number = block.first + static_cast<long long>(i);
    if (!WriteBatchLine(text, block.Line(i), number, arithmetic, files)) summaries.failed = true;
    text << '\n';
  }
  summaries.text = std::move(text).str();
  return summaries;
}

// What a batch ended with.
struct BatchEnd {
  bool written = true;  // false: the output failed, and the batch stopped there
  bool any_failed = false;
};

bool WriteSummaries(std::ostream& out, const Summaries& summaries) {
  out.write(summaries.text.data(), static_cast<std::streamsize>(summaries.text.size()));
  out.flush();
  return out.good();
}

// One thread does it all, a block at a time.
BatchEnd RunAlone(LineReader& reader, std::ostream& out, Arithmetic arithmetic, FileStore& files) {
  BatchEnd end;
  for (LineBlock block; reader.Next(block);) {
    const Summaries summaries = SummariesOf(block, arithmetic, files);
    end.any_failed = end.any_failed || summaries.failed;
    if (!WriteSummaries(out, summaries)) {
      end.written = false;
      break;
    }
  }
  return end;
}

// `jobs` threads summarise blocks while one thread splits the input into blocks and
// this one writes the summaries in the input's order. The blocks between the two
// wait in kBlocksPerJob slots a job and two more; with the reader's next block and
// the one being written, the memory stays bounded however long the input.
constexpr std::size_t kBlocksPerJob = 2;

class Pipeline {
 public:
  Pipeline(int jobs, Arithmetic arithmetic, FileStore& files)
      : jobs_(jobs),
        arithmetic_(arithmetic),
        files_(files),
        slots_(kBlocksPerJob * static_cast<std::size_t>(jobs) + 2) {}

  BatchEnd Run(LineReader& reader, std::ostream& out) {
    std::vector<std::jthread> threads;
    // When the system has no more threads to give, the workers started do the work;
    // without a worker or the reader, this thread does it alone. The reader starts
    // last, so that nothing is read before the threads are known.
    try {
      for (int t = 0; t < jobs_; ++t) threads.emplace_back([this] { Summarise(); });
    } catch (const std::system_error&) {
    }
    bool reading = false;
    try {
      if (!threads.empty()) threads.emplace_back([&] { Read(reader); });
      reading = !threads.empty();
    } catch (const std::system_error&) {
    }
    if (!reading) {
      Stop();
      threads.clear();
      return RunAlone(reader, out, arithmetic_, files_);
    }
    const BatchEnd end = Write(out);
    Stop();
    return end;  // the threads are joined as they go
  }

 private:
  enum class State { kFree, kRead, kTaken, kDone };
  struct Slot {
    State state = State::kFree;
    LineBlock block;
    Summaries summaries;
  };

  Slot& SlotOf(std::size_t block) { return slots_[block % slots_.size()]; }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    slot_free_.notify_all();
    block_read_.notify_all();
  }

  void Read(LineReader& reader) {
    LineBlock block;
    for (std::size_t n = 0;; ++n) {
      const bool more = reader.Next(block);
      std::unique_lock lock(mutex_);
      if (!more) {
        read_all_ = true;
        blocks_ = n;
        break;
      }
      slot_free_.wait(lock, [&] { return stop_ || SlotOf(n).state == State::kFree; });
      if (stop_) break;
      std::swap(SlotOf(n).block, block);
      SlotOf(n).state = State::kRead;
      read_ = n + 1;
      lock.unlock();
      block_read_.notify_one();
    }
    block_read_.notify_all();  // the workers without a block end
    block_done_.notify_one();  // the writer learns where the blocks end
  }

  void Summarise() {
    for (;;) {
      std::unique_lock lock(mutex_);
      block_read_.wait(lock, [&] { return stop_ || taken_ < read_ || read_all_; });
      if (stop_ || taken_ == read_) break;  // the rest is the others' or there is none
      Slot& slot = SlotOf(taken_++);
      slot.state = State::kTaken;
      lock.unlock();
      Summaries summaries = SummariesOf(slot.block, arithmetic_, files_);
      lock.lock();
      slot.summaries = std::move(summaries);
      slot.state = State::kDone;
      lock.unlock();
      block_done_.notify_one();
    }
  }

  BatchEnd Write(std::ostream& out) {
    BatchEnd end;
    Summaries summaries;
    for (std::size_t n = 0;; ++n) {
      {
        std::unique_lock lock(mutex_);
        block_done_.wait(
            lock, [&] { return SlotOf(n).state == State::kDone || (read_all_ && n == blocks_); });
        if (read_all_ && n == blocks_) break;
        std::swap(summaries, SlotOf(n).summaries);
        SlotOf(n).state = State::kFree;
      }
      slot_free_.notify_one();
      end.any_failed = end.any_failed || summaries.failed;
      if (!WriteSummaries(out, summaries)) {
        end.written = false;
        break;
      }
    }
    return end;
  }

  const int jobs_;
  const Arithmetic arithmetic_;
  FileStore& files_;
  std::mutex mutex_;
  std::condition_variable block_read_;  // the workers wait for a block
  std::condition_variable block_done_;  // the writer waits for the next block's summaries
  std::condition_variable slot_free_;   // the reader waits for a free slot
  std::vector<Slot> slots_;
  std::size_t read_ = 0;   // blocks handed over by the reader
  std::size_t taken_ = 0;  // blocks taken by a worker
  bool read_all_ = false;  // the input has ended after `blocks_` blocks
  std::size_t blocks_ = 0;
  bool stop_ = false;  // the writing has ended (or will not begin)
};

}  // namespace

int DefaultBatchJobs() {
  // The cores this process may run on (what nproc says under taskset or a cpuset), not
  // the machine's: more threads than those only wait for each other.
  unsigned cores = 0;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
  if (cores == 0) cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 64u));
}

int RunBatchCommand(std::span<const std::string_view> args, FileStore& files, std::istream* in,
                    std::ostream& out, std::ostream& err) {
  int jobs = DefaultBatchJobs();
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

  LineReader reader(*input);
  const BatchEnd end = jobs == 1 ? RunAlone(reader, out, arithmetic, files)
                                 : Pipeline(jobs, arithmetic, files).Run(reader, out);
  if (!end.written) return OutputStatus(out, false, err, "batch");
  if (input->bad()) {
    Tell(err, "batch: " + input_name + " could not be read");
    return kExitNotPossible;
  }
  return end.any_failed ? kExitNotPossible : kExitOk;
}

}  // namespace morvale

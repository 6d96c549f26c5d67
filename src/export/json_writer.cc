/*
 * Streams JSON text as the calls come in, keeping only the stack of open containers and whether a
 * key has just been written. Every key and value passes through BeforeValue, which uses that state
 * to put the comma, line break or blank in front of it. Begin pushes a level and End pops it,
 * which restores the parent's member count and layout.
 */
#include "export/json_writer.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "export/formats.h"

namespace morvale {
namespace {

// Text that JsonString would only put between quotes (the keys, most strings).
bool NeedsNoEscape(std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '"' || c == '\\') return false;
  }
  return true;
}

}  // namespace

JsonWriter::JsonWriter(std::ostream& out, int open_depth) : out_(out), open_depth_(open_depth) {}

void JsonWriter::Raw(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void JsonWriter::Indent(std::size_t depth) {
  Raw("\n");
  for (std::size_t i = 0; i < depth; ++i) Raw("  ");
}

void JsonWriter::BeforeValue() {
  // The key has already placed the separator and been counted for the pair, so its value follows
  // on the same line.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // The outermost value has no container and gets no separator.
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (level.members > 0) Raw(",");
  if (level.open) {
    Indent(levels_.size());
  } else if (level.members > 0) {
    Raw(" ");
  }
  ++level.members;
}

JsonWriter& JsonWriter::Begin(char open, char close) {
  BeforeValue();
  Raw(std::string_view(&open, 1));
  // Pushed only after BeforeValue, so that the separator belongs to the parent. The size before
  // the push is the depth of the new container: with open_depth 1 only the outermost, at depth 0,
  // is laid out over several lines.
  levels_.push_back(Level{close, static_cast<int>(levels_.size()) < open_depth_});
  return *this;
}

JsonWriter& JsonWriter::End() {
  if (levels_.empty()) return *this;
  const Level level = levels_.back();
  levels_.pop_back();
  // The level is already popped, so the closing bracket lines up with the line that opened it. An
  // empty container stays "[]" or "{}".
  if (level.open && level.members > 0) Indent(levels_.size());
  Raw(std::string_view(&level.close, 1));
  return *this;
}

JsonWriter& JsonWriter::BeginObject() { return Begin('{', '}'); }
JsonWriter& JsonWriter::EndObject() { return End(); }
JsonWriter& JsonWriter::BeginArray() { return Begin('[', ']'); }
JsonWriter& JsonWriter::EndArray() { return End(); }

void JsonWriter::Quoted(std::string_view text) {
  // Most strings need no escape: they go out without a string built for each.
  if (NeedsNoEscape(text)) {
    Raw("\"");
    Raw(text);
    Raw("\"");
  } else {
    Raw(JsonString(text));
  }
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  // A summary line writes some sixty keys: each goes out in one write.
  if (char text[64]; name.size() + 4 <= sizeof text && NeedsNoEscape(name)) {
    text[0] = '"';
    name.copy(text + 1, name.size());
    // These three characters and the opening quote are the 4 in the size check, so names of up to
    // 60 characters fit the buffer.
    std::char_traits<char>::copy(text + 1 + name.size(), "\": ", 3);
    Raw(std::string_view(text, name.size() + 4));
  } else {
    Quoted(name);
    Raw(": ");
  }
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  Quoted(text);
  return *this;
}

JsonWriter& JsonWriter::Integer(long long value) {
  BeforeValue();
  Raw(std::to_string(value));
  return *this;
}

JsonWriter& JsonWriter::Money(double value) {
  // Tested before BeforeValue because Null calls it itself; a second call would count the value
  // twice and could add a stray comma.
  if (!std::isfinite(value)) return Null();
  BeforeValue();
  Raw(MoneyText(value));
  return *this;
}

JsonWriter& JsonWriter::Decimal(double value, int decimals) {
  if (!std::isfinite(value)) return Null();
  BeforeValue();
  const double scale = std::pow(10.0, decimals);
  char text[64];
  // Rounded before printing because printf may take a tie to even: 0.125 with 2 decimals becomes
  // 12.5, then 13, and prints as 0.13.
  std::snprintf(text, sizeof text, "%.*f", decimals, std::round(value * scale) / scale);
  Raw(text);
  return *this;
}

JsonWriter& JsonWriter::Boolean(bool value) {
  BeforeValue();
  Raw(value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  Raw("null");
  return *this;
}

JsonWriter& JsonWriter::MoneyOrNull(const std::optional<double>& value) {
  return value ? Money(*value) : Null();
}

JsonWriter& JsonWriter::IntegerOrNull(const std::optional<long long>& value) {
  return value ? Integer(*value) : Null();
}

JsonWriter& JsonWriter::StringOrNull(const std::optional<std::string_view>& text) {
  return text ? String(*text) : Null();
}

// Containers still open are not closed here; each needs its own End call first.
void JsonWriter::Finish() {
  Raw("\n");
  out_.flush();
}

}  // namespace morvale

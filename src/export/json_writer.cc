#include "export/json_writer.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "export/formats.h"

namespace morvale {

JsonWriter::JsonWriter(std::ostream& out, int open_depth) : out_(out), open_depth_(open_depth) {}

void JsonWriter::Raw(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void JsonWriter::Indent(std::size_t depth) {
  Raw("\n");
  for (std::size_t i = 0; i < depth; ++i) Raw("  ");
}

void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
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
  levels_.push_back(Level{close, static_cast<int>(levels_.size()) < open_depth_});
  return *this;
}

JsonWriter& JsonWriter::End() {
  if (levels_.empty()) return *this;
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.open && level.members > 0) Indent(levels_.size());
  Raw(std::string_view(&level.close, 1));
  return *this;
}

JsonWriter& JsonWriter::BeginObject() { return Begin('{', '}'); }
JsonWriter& JsonWriter::EndObject() { return End(); }
JsonWriter& JsonWriter::BeginArray() { return Begin('[', ']'); }
JsonWriter& JsonWriter::EndArray() { return End(); }

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  Raw(JsonString(name));
  Raw(": ");
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  Raw(JsonString(text));
  return *this;
}

JsonWriter& JsonWriter::Integer(long long value) {
  BeforeValue();
  Raw(std::to_string(value));
  return *this;
}

JsonWriter& JsonWriter::Money(double value) {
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

void JsonWriter::Finish() {
  Raw("\n");
  out_.flush();
}

}  // namespace morvale

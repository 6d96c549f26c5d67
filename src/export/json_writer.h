// A small JSON writer for the exports: values are written in order and the writer
// puts the commas, the escaping and the layout. Money is a number with two decimals
// (MoneyText); a figure that is not a finite number is written as null, never as
// text a reader would refuse.
//
// Layout: the members of a container nested less than `open_depth` deep go on lines
// of their own, indented by two spaces a level; deeper containers stay on one line
// ({"payments": 360, "last_date": "2022-10"}). The writer checks nothing about the
// order of calls: a key belongs before each member of an object, and nowhere else.
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

namespace morvale {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out, int open_depth = 1);

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view name);

  JsonWriter& String(std::string_view text);
  JsonWriter& Integer(long long value);
  JsonWriter& Money(double value);
  // A number with exactly `decimals` decimals, rounded half away from zero.
  JsonWriter& Decimal(double value, int decimals);
  JsonWriter& Null();
  JsonWriter& Boolean(bool value);

  // The value, or null when there is none.
  JsonWriter& MoneyOrNull(const std::optional<double>& value);
  JsonWriter& IntegerOrNull(const std::optional<long long>& value);
  JsonWriter& StringOrNull(const std::optional<std::string_view>& text);

  // Ends the output with a line break, after the outermost value.
  void Finish();

 private:
  struct Level {
    char close;
    bool open;  // one member a line
    int members = 0;
  };
  void BeforeValue();
  JsonWriter& Begin(char open, char close);
  JsonWriter& End();
  void Raw(std::string_view text);
  // The text as JsonString writes it.
  void Quoted(std::string_view text);
  void Indent(std::size_t depth);

  std::ostream& out_;
  int open_depth_;
  std::vector<Level> levels_;
  bool after_key_ = false;
};

}  // namespace morvale

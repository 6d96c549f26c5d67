// A strict reader of JSON text for the tests of the JSON exports (RFC 8259: objects,
// arrays, strings with every escape, numbers, true, false, null; nothing but white
// space after the value). Numbers keep their text, so a test can check that money has
// exactly two decimals.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvale::testing {

// Parses JSON text into a tree of values that a test can search by key. Parse sets one JsonReader
// on the text, and Value reads whatever starts at pos_, calling itself for array items and object
// members. The helpers share pos_ and move it past what they accept. Once Value returns false the
// whole parse fails and the half-filled tree is dropped. In a finished tree, type tells which of
// the other fields were filled.
struct JsonValue {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  std::string text;  // a number's text, or a string's value
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;  // in order

  bool IsNull() const { return type == Type::kNull; }
  // For a value that is null or a bool, text is empty and strtod gives 0, so check type first
  // where a missing number must be told from a real zero.
  double Number() const { return std::strtod(text.c_str(), nullptr); }
  // The member `key`; a null value when there is none.
  const JsonValue& operator[](std::string_view key) const {
    // One shared null value lets a failed lookup still return a reference, so a chain such as
    // v["a"]["b"] ends in null when "a" is absent. With a repeated key the first member is
    // returned.
    static const JsonValue kMissing;
    for (const auto& [name, value] : members) {
      if (name == key) return value;
    }
    return kMissing;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& member : members) keys.push_back(member.first);
    return keys;
  }
};

class JsonReader {
 public:
  // The value of `text`, or nothing when it is not exactly one JSON value.
  static std::optional<JsonValue> Parse(std::string_view text) {
    JsonReader reader(text);
    JsonValue value;
    if (!reader.Value(value, 0)) return std::nullopt;
    reader.Space();
    // Leftover text fails the parse. "01" is refused here: Number stops after the 0, leaving pos_
    // at 1 of 2.
    if (reader.pos_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  void Space() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }
  bool Take(char c) {
    Space();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view word) {
    // substr stops at the end of the text, so a cut-off "nul" simply does not match, and pos_
    // moves only on a match.
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  bool Digits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }
  bool Number(JsonValue& value) {
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '0') {
      ++pos_;
    } else if (!Digits()) {
      return false;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (!Digits()) return false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (!Digits()) return false;
    }
    value.type = JsonValue::Type::kNumber;
    value.text = std::string(text_.substr(start, pos_ - start));
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      // Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char is
      // signed and be refused here.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (pos_ + 4 > text_.size()) return false;
          const std::string hex(text_.substr(pos_, 4));
          // end shows how far strtol got: "00G1" stops after two characters and is refused.
          char* end = nullptr;
          const long code = std::strtol(hex.c_str(), &end, 16);
          if (end != hex.c_str() + 4) return false;
          pos_ += 4;
          if (code >= 0x80) return false;  // the exports escape control characters only
          out += static_cast<char>(code);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  bool Value(JsonValue& value, int depth) {
    // The outermost value has depth 0, so 65 nested arrays still parse, but a value inside the
    // innermost is refused. This bounds the recursion.
    if (depth > 64) return false;
    Space();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') {
      ++pos_;
      value.type = JsonValue::Type::kObject;
      if (Take('}')) return true;
      do {
        std::string key;
        Space();
        if (!String(key) || !Take(':')) return false;
        JsonValue member;
        if (!Value(member, depth + 1)) return false;
        value.members.emplace_back(std::move(key), std::move(member));
      } while (Take(','));
      return Take('}');
    }
    if (c == '[') {
      ++pos_;
      value.type = JsonValue::Type::kArray;
      if (Take(']')) return true;
      // After a comma another item must follow: in "[1,]" Value meets the bracket, falls through
      // to Number and fails.
      do {
        JsonValue item;
        if (!Value(item, depth + 1)) return false;
        value.items.push_back(std::move(item));
      } while (Take(','));
      return Take(']');
    }
    if (c == '"') {
      value.type = JsonValue::Type::kString;
      return String(value.text);
    }
    // A fresh value already has type kNull, so there is nothing to set.
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      value.type = JsonValue::Type::kBool;
      // pos_ is already past the word, so this looks back at its last two letters: "ue" for true,
      // "se" for false.
      value.boolean = text_[pos_ - 1] == 'e' && text_[pos_ - 2] == 'u';
      return true;
    }
    return Number(value);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace morvale::testing

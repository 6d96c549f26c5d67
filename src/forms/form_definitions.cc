/*
 * Builds the definition texts of the built-in forms and turns such a text into a FormDef.
 * DefinitionText picks a form's text, replaces the limit markers on first use and keeps the result
 * in a static string, so the view it returns stays valid. ReadDefinition pulls the items out in
 * order through one ItemReader, which holds the read position; the first item, the field count,
 * decides how many records and strings follow. Nothing in a text labels its items, so one missing
 * or extra item shifts the meaning of those after it until a type check or the end of the text
 * throws.
 */
#include "forms/form_definitions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "console/entry_limits.h"

namespace morvale {
namespace {

// MENU: the main menu's one answer field.
constexpr std::string_view kMenuDefinition = R"def(
1, 2, 11, 0, 0, 0, "", 0, 0, "", 0, 0, 0, 0, 0, 0, "",
1, 19, 40, 40, 2, 3, "", 0, 0, "OPTION", 0, 0, 0, 0, 1, 4, "CHOICES",
"",
"Select a number (1 - 4) or ESCape to exit this program. ",
"",
""
)def";

// The limits of the loan values stand in the definitions as @NAME@ and are filled in
// from the entry limits before a definition is read.
struct LimitMarker {
  std::string_view marker;
  EntryLimit limit;
};
// The closing @ is part of the marker: it keeps "@MONTH@" from matching inside "@MONTHS@" and
// "@YEAR@" inside "@YEARS@", so the order of this table does not matter.
constexpr LimitMarker kLimitMarkers[] = {
    {"@LOAN@", kLoanNumberLimit}, {"@AMOUNT@", kLoanAmountLimit}, {"@RATE@", kRateLimit},
    {"@YEARS@", kYearsLimit},     {"@MONTHS@", kMonthsLimit},     {"@MONTH@", kStartMonthLimit},
    {"@YEAR@", kStartYearLimit},  {"@EXTRA@", kExtraLimit},
};

// One marker becomes two items, the lower and the upper limit. A record with a marker therefore
// shows 16 entries in the source and still gives the reader its 17, with the limits landing in
// minValue and maxValue.
std::string WithLimits(std::string_view definition) {
  std::string text(definition);
  for (const LimitMarker& m : kLimitMarkers) {
    const std::string items = BoundNumber(m.limit.min, m.limit.decimals) + ", " +
                              BoundNumber(m.limit.max, m.limit.decimals);
    // The search goes on behind the inserted items, so a marker that occurs several times, such as
    // "@EXTRA@" in the nine schedule lines, is replaced everywhere and inserted text is not
    // scanned again.
    for (std::size_t at = text.find(m.marker); at != std::string::npos;
         at = text.find(m.marker, at + items.size())) {
      text.replace(at, m.marker.size(), items);
    }
  }
  return text;
}

// COMPAREV: the loan entry screen. The key buttons hold no value; their start lies
// just past the 45-byte buffer.
constexpr std::string_view kCompareVDefinition = R"def(
17, 45, 38, 0, 0, 0, "", 0, 0, "", 0, 0, 0, 0, 0, 0, "",
1, 7, 24, 25, 2, 3, "", 0, 0, "LOANNBR", 0, 0, 0, 0, @LOAN@, "",
3, 7, 52, 71, 20, 1, "", 0, 0, "DESC", 0, 0, 0, 0, 0, 0, "",
23, 9, 28, 39, 4, 4, "", 0, 0, "MORTAMT", 2, 0, 0, 0, @AMOUNT@, "",
27, 9, 65, 70, 4, 4, "", 0, 0, "INTRATE", 3, 0, 0, 0, @RATE@, "",
31, 11, 19, 20, 2, 3, "", 0, 0, "YEARS", 0, 0, 0, 0, @YEARS@, "",
33, 11, 36, 38, 2, 3, "", 0, 0, "MONTHS", 0, 0, 0, 0, @MONTHS@, "",
35, 14, 30, 30, 1, 22, "", 0, 0, "SEL2", 0, 0, 0, 0, 0, 0, "",
36, 14, 47, 48, 2, 3, "", 0, 0, "SMONTH", 0, 0, 0, 0, @MONTH@, "",
38, 14, 55, 56, 2, 3, "", 0, 0, "SYEAR", 0, 0, 0, 0, @YEAR@, "",
40, 16, 24, 24, 1, 14, "N Y", 0, 0, "PRINT", 0, 0, 0, 0, 0, 0, "",
41, 16, 48, 48, 1, 14, "N Y", 0, 0, "SSINGLE", 0, 0, 0, 0, 0, 0, "",
42, 18, 35, 43, 4, 4, "", 0, 0, "AMTEXTRA", 2, 0, 0, 0, @EXTRA@, "",
46, 20, 44, 44, 0, 24, "", 0, 0, "F4", 0, 0, 0, -62, 0, 0, "",
46, 24, 33, 35, 0, 24, "", 0, 0, "F2", 0, 0, 0, -60, 0, 0, "",
46, 24, 4, 6, 0, 24, "", 0, 0, "F3", 0, 0, 0, -61, 0, 0, "",
46, 24, 59, 61, 0, 24, "", 0, 0, "ESC", 0, 0, 0, 27, 0, 0, "",
46, 24, 70, 72, 0, 24, "", 0, 0, "F1", 0, 0, 0, -59, 0, 0, "",
"",
"Enter the number you assigned to your loan.  For example, loan number 01 might be your home 1st mortgage, 02 may be the second mortgage, 03 may be your car loan.",
"The description of your loan.  For example loan number 01 may be your 1st mortgage for address 123 Example Street.  This associates a loan number to a specific loan.",
"Enter your mortgage or loan amount up to  9,999,999.99 ",
"Enter the interest rate of your loan. 10.5% is entered as 10.5. Maximum rate is 35 %. ",
"Enter the term of your mortgage in years.  If you want to enter it in months press enter to advance to next field.  Maximum is 30 years.",
"Enter Months of loan if years were not entered.  (i.e. if your loan is for 1 1/2 years, enter 18 for 18 months)..  Maximum months is 360.",
"The comparison table or the amortization table can be produced by month, year or payment number.  Use arrow keys to select and press enter.",
"Enter the start month of your payments.  (i.e. if you started your payments in January, enter 01).. ",
"Enter the start year of your payments. (i.e. if you started your payments in 1992, enter 92).. ",
"Y  will print the table on a printer and display it on screen. N  will display it on screen only. ",
"If you have a single sheet feeder for your printer, Y will cause the program to pause to allow the next sheet to be loaded before proceeding.  N or enter will print on continuous forms.",
"The amount you want to pay extra per month.  This amount will be used for the entire loan.   To enter amounts for specific month ranges advance to the next field or press F4.",
"Press F4 to bring up the variable extra payment entry screen. This screen will allow entry of amounts extra per month for for any range of months within the term of the loan.",
"Press F2 to process the values entered on this screen. ",
"Press F3 will compute the monthly payment if loan amount, term and interest rate have been entered. ",
"Press the ESC key to exit to the Main Menu. ",
"Press F1 in any one of the entry fields for an explanation of the field.. ",
"",
"",
"",
"",
"",
"",
"",
"",
"",
"",
"",
"",
"",
"",
"",
"",
"",
""
)def";

// VARIABL: the extra payment screen, nine schedule lines of five fields. The lines
// differ only in where they stand: line r (0-8) is on screen row 6 + 2r, its values
// start 12r bytes further into the 108-byte buffer, and its names end in r + 1.
constexpr int kVariablLines = 9;
// The sum of the five field lengths, 2 + 2 + 2 + 2 + 4. Nine lines of 12 bytes give the buffer
// length 108 in the header record, so a change to a length or to the number of lines must be
// carried into that record.
constexpr int kVariablLineBytes = 12;
constexpr int kVariablFirstRow = 6;
constexpr int kVariablRowStep = 2;
struct ScheduleLineField {
  std::string_view name;
  int start;  // in the first line
  int left, right, length, type, decimals;
  std::string_view limits;  // the marker of its entry limits
  std::string_view help;
};
// The starts are 1-based and leave no gaps: each is the previous start plus the previous length,
// and AMT fills bytes 9 to 12 of its line.
constexpr ScheduleLineField kScheduleLineFields[] = {
    {"MMFR", 1, 10, 11, 2, 3, 0, "@MONTH@",
     "Month from which acceleration will begin. (ie. to accelerate payments from 01/92 to 12/93 "
     "enter 01) "},
    {"YRFR", 3, 17, 18, 2, 3, 0, "@YEAR@",
     "Year from which acceleration will begin. (ie. to accelerate payments from 01/92 to 12/93 "
     "enter 92) "},
    {"MMTO", 5, 27, 28, 2, 3, 0, "@MONTH@",
     "Month to which acceleration will end. (ie. to accelerate payments from 01/92 to 12/93 enter "
     "12) "},
    {"YYTO", 7, 33, 34, 2, 3, 0, "@YEAR@",
     "Year to which acceleration will end. (ie. to accelerate payments from 01/92 to 12/93 enter "
     "93) "},
    {"AMT", 9, 43, 51, 4, 4, 2, "@EXTRA@",
     "Amount extra to be added to the regular payment between the from and to dates "},
};

std::string VariablDefinition() {
  const auto number = [](int n) { return std::to_string(n) + ", "; };
  // The 45 is the field count, nine lines of five fields. It is written out here but calculated as
  // fields below, and the two must agree or the reader takes strings for records.
  std::string text = "\n45, 108, 7, 0, 0, 0, \"\", 0, 0, \"\", 0, 0, 0, 0, 0, 0, \"\",\n";
  for (int line = 0; line < kVariablLines; ++line) {
    for (const ScheduleLineField& f : kScheduleLineFields) {
      text += number(f.start + kVariablLineBytes * line) +
              number(kVariablFirstRow + kVariablRowStep * line) + number(f.left) + number(f.right) +
              number(f.length) + number(f.type) + "\"\", 0, 0, \"" + std::string(f.name) +
              std::to_string(line + 1) + "\", " + number(f.decimals) + "0, 0, 0, " +
              std::string(f.limits) + ", \"\",\n";
    }
  }
  // The help texts (the form record's first), then the spare texts, all empty.
  text += "\"\",\n";
  // Help strings are matched to fields by position alone, so the five texts are repeated for each
  // line, in the same line-then-field order as the records above.
  for (int line = 0; line < kVariablLines; ++line) {
    for (const ScheduleLineField& f : kScheduleLineFields) {
      text += "\"" + std::string(f.help) + "\",\n";
    }
  }
  const int fields = kVariablLines * static_cast<int>(std::size(kScheduleLineFields));
  // These 45 strings and the one added in the return make the N + 1 spare strings the format asks
  // for.
  for (int i = 0; i < fields; ++i) text += "\"\",\n";
  return text + "\"\"\n";
}

// A number is kept as written, so that NextNumber can quote it in its error message.
struct Item {
  bool is_string = false;
  std::string text;  // the string's characters, or the number as written
};

// Walks the items of a definition text one by one.
class ItemReader {
 public:
  // Only a view is kept: the characters must outlive the reader.
  explicit ItemReader(std::string_view text) : text_(text) {}

  // Takes one item and leaves pos_ on the separator behind it, which the next call skips. Throws
  // when no item is left, so a caller has to know from the field count how many to ask for.
  Item Next() {
    SkipSeparators();
    if (pos_ >= text_.size()) throw DefinitionError("form definition ends early");
    Item item;
    if (text_[pos_] == '"') {
      // A string runs to the next double quote with no escape character. It may hold commas and
      // line breaks, but never a double quote.
      const std::size_t close = text_.find('"', pos_ + 1);
      if (close == std::string_view::npos)
        throw DefinitionError("unterminated string in form definition");
      item.is_string = true;
      item.text = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
    } else {
      // A blank does not end a number, so "1 2" is taken as one piece and then refused by IsNumber
      // instead of passing as two items.
      const std::size_t end = text_.find_first_of(",\r\n", pos_);
      std::string_view raw =
          text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
      while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
      if (!IsNumber(raw))
        throw DefinitionError("bad number in form definition: " + std::string(raw));
      item.text = std::string(raw);
      pos_ = end == std::string_view::npos ? text_.size() : end;
    }
    SkipBlanks();
    // Catches two items with nothing between them, such as "a" "b" on one line. The end of the
    // text is accepted, since the last item needs no separator.
    if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r') {
      throw DefinitionError("missing separator in form definition");
    }
    return item;
  }

  int16_t NextInteger() {
    const double value = NextNumber();
    // The range is tested before the cast because converting a double that does not fit is
    // undefined. "2.0" passes as 2, while "2.5" and "32768" throw.
    if (value != std::trunc(value) || value < std::numeric_limits<int16_t>::min() ||
        value > std::numeric_limits<int16_t>::max()) {
      throw DefinitionError("form definition: not a 16-bit whole number");
    }
    return static_cast<int16_t>(value);
  }

  double NextNumber() {
    const Item item = Next();
    if (item.is_string) throw DefinitionError("form definition: string where a number belongs");
    // from_chars wants a digit before the point.
    std::string text = item.text;
    // The sign is taken off first so that a zero can go directly before the point: "-.5" becomes
    // ".5", then "0.5", and is negated on return. A trailing point is completed the same way, "5."
    // to "5.0".
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    if (!text.empty() && text[0] == '.') text.insert(0, "0");
    if (!text.empty() && text.back() == '.') text.push_back('0');
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: ec reports text that is no number or is out of range, and end shows
    // whether the whole text was used.
    if (ec != std::errc() || end != text.data() + text.size()) {
      throw DefinitionError("bad number in form definition: " + item.text);
    }
    return negative ? -value : value;
  }

  std::string NextString() {
    Item item = Next();
    if (!item.is_string) throw DefinitionError("form definition: number where a string belongs");
    return std::move(item.text);
  }

 private:
  // Accepts an optional minus, digits and at most one point, with at least one digit somewhere. An
  // empty piece, "-", ".", a plus sign and an exponent are refused; the empty piece is what two
  // commas in a row produce.
  static bool IsNumber(std::string_view raw) {
    std::size_t i = 0;
    if (i < raw.size() && raw[i] == '-') ++i;
    bool digits = false;
    bool point = false;
    for (; i < raw.size(); ++i) {
      if (raw[i] >= '0' && raw[i] <= '9') {
        digits = true;
      } else if (raw[i] == '.' && !point) {
        point = true;
      } else {
        return false;
      }
    }
    return digits;
  }

  // Stops at line breaks, because Next must still see one as the separator after an item.
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  // Blanks, line breaks and at most one comma: an empty item is an error.
  void SkipSeparators() {
    // Before the first item no comma is skipped, so a text that starts with a comma fails. Later
    // only one comma directly behind the item is taken; a comma that opens a new line counts as an
    // empty item.
    if (started_) {
      SkipBlanks();
      if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
    }
    started_ = true;
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool started_ = false;
};

// Consumes exactly 17 items. The order of these statements is the file format, so they cannot be
// regrouped to match some other member order.
FieldDef ReadRecord(ItemReader& reader) {
  FieldDef f;
  f.start = reader.NextInteger();
  f.row = reader.NextInteger();
  f.left = reader.NextInteger();
  f.right = reader.NextInteger();
  f.length = reader.NextInteger();
  f.type = reader.NextInteger();
  f.choices = Text8(reader.NextString());
  f.spare1 = reader.NextInteger();
  f.spare2 = reader.NextInteger();
  f.name = Text8(reader.NextString());
  f.decimals = reader.NextInteger();
  f.spare3 = reader.NextInteger();
  f.skip = reader.NextInteger();
  f.keyCode = reader.NextInteger();
  f.minValue = reader.NextNumber();
  f.maxValue = reader.NextNumber();
  f.symbol = Text8(reader.NextString());
  return f;
}

}  // namespace

BuiltInForm BuiltInFormOf(int form_index) {
  if (form_index == 0) return BuiltInForm::kMenu;
  if (form_index == 1 || form_index == 2) return BuiltInForm::kCompareV;
  return BuiltInForm::kVariabl;
}

std::string_view DefinitionText(BuiltInForm form) {
  switch (form) {
    case BuiltInForm::kMenu:
      return kMenuDefinition;
    case BuiltInForm::kCompareV: {
      // Built on the first request and kept for the rest of the run, because callers get a view
      // into it and not a copy.
      static const std::string text = WithLimits(kCompareVDefinition);
      return text;
    }
    case BuiltInForm::kVariabl:
      break;
  }
  static const std::string text = WithLimits(VariablDefinition());
  return text;
}

int ReadFieldCount(std::string_view text) {
  ItemReader reader(text);
  const int n = reader.NextInteger();
  // Refused here because ReadDefinition adds one to the count and uses it as a vector size.
  if (n < 0) throw DefinitionError("form definition: negative field count");
  return n;
}

// For the menu, N is 1: two records of 17 items, two help strings and two spare strings, 38 items
// in all.
FormDef ReadDefinition(std::string_view text) {
  const int n = ReadFieldCount(text);
  FormDef form;
  form.fields.assign(static_cast<std::size_t>(n) + 1, FieldDef{});
  form.strings.assign(static_cast<std::size_t>(n) + 1, FormStringRow{});
  // A fresh reader starts again at the first item, since the count just read is also the start
  // member of the header record.
  ItemReader reader(text);
  for (FieldDef& f : form.fields) f = ReadRecord(reader);
  for (FormStringRow& row : form.strings) row.help = reader.NextString();
  for (FormStringRow& row : form.strings) row.spare = reader.NextString();
  return form;
}

}  // namespace morvale

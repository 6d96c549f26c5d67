/*
 * Writes a comparison of loan scenarios as an aligned text table, as JSON or as CSV. All three
 * take a row's figures from FiguresOf, so they agree on which schedule counts and on what a
 * missing saving means. The marks are positions in the same span of rows, and the writers only
 * show them; they must therefore belong to the rows passed along with them. The text table is
 * built column by column first, because its widths depend on every cell, while the other two write
 * row after row.
 */
#include "export/compare_export.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "export/formats.h"
#include "export/json_writer.h"
#include "export/summary_json.h"
#include "export/summary_text.h"

namespace morvale {
namespace {

// A name on one line of the table: control characters would break it.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and letters
    // outside ASCII would turn into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

// The figures of one row.
struct Figures {
  double extra_paid = 0;
  int payments = 0;
  std::optional<CalendarMonth> last_date;
  int months_saved = 0;
  double interest = 0;
  double interest_saved = 0;
  std::optional<double> saved_per_extra;
};

// A scenario without extras has no accelerated schedule: its regular one is shown, with 0 months
// and 0 interest saved. The saving per extra stays optional, so that the writers can tell "no
// extra paid" from a ratio of 0: it becomes "-", null or an empty field.
Figures FiguresOf(const LoanSummary& s) {
  Figures f;
  const ScheduleSummary& schedule = s.accelerated ? *s.accelerated : s.regular;
  f.extra_paid = ExtraPaidOf(s);
  f.payments = schedule.payments;
  f.last_date = schedule.last_date;
  f.months_saved = s.months_saved.value_or(0);
  f.interest = schedule.interest;
  f.interest_saved = s.interest_saved.value_or(0);
  f.saved_per_extra = s.saved_per_extra;
  return f;
}

}  // namespace

std::string CompareText(std::span<const ScenarioRow> rows, const ScenarioMarks& marks) {
  // Must come first, as the heading and the choice of columns read the first row.
  if (rows.empty()) return {};
  // The loan and its payment, as the summary names them.
  std::string text = SummaryHeadText(rows.front().summary) + '\n';

  // The first row decides for the whole table, so that each row has the same number of cells.
  const bool dates = rows.front().summary.start.has_value();
  // Each column: two heading lines, then one cell a row. A column that can carry the
  // mark ends every figure with it ("*" or a space), and its headings with a space.
  struct Column {
    std::string top, bottom;
    bool marked = false;
    bool left = false;
    std::vector<std::string> cells = {};
  };
  std::vector<Column> columns;
  columns.push_back({"", "scenario", false, true});
  columns.push_back({"extra", "paid"});
  // The soonest mark goes on the payoff date, or on the number of payments when there are no dates
  // to carry it.
  columns.push_back({"pay-", "ments", !dates});
  if (dates) columns.push_back({"paid", "off", true});
  columns.push_back({"months", "saved"});
  columns.push_back({"interest", "paid"});
  columns.push_back({"interest", "saved"});
  columns.push_back({"saved", "per 1.00", true});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Figures f = FiguresOf(rows[i].summary);
    // An empty optional equals no index, so without a mark every row gets the space.
    const std::string soonest = marks.soonest == i ? "*" : " ";
    const std::string best = marks.most_saved_per_extra == i ? "*" : " ";
    // The cells go in by position, so this order, with the date column left out under the same
    // condition, has to match the order in which the columns were added above.
    std::size_t c = 0;
    columns[c++].cells.push_back(OneLine(rows[i].name));
    columns[c++].cells.push_back(GroupedMoney(f.extra_paid));
    columns[c++].cells.push_back(std::to_string(f.payments) + (dates ? "" : soonest));
    if (dates)
      columns[c++].cells.push_back((f.last_date ? MonthYearText(*f.last_date) : "") + soonest);
    columns[c++].cells.push_back(std::to_string(f.months_saved));
    columns[c++].cells.push_back(GroupedMoney(f.interest));
    columns[c++].cells.push_back(GroupedMoney(f.interest_saved));
    columns[c++].cells.push_back((f.saved_per_extra ? GroupedMoney(*f.saved_per_extra) : "-") +
                                 best);
  }
  for (Column& column : columns) {
    // Keeps the headings over the digits and not over the mark: "per 1.00 " is 9 wide, and "2.15*"
    // gets 4 spaces before it, so its 5 ends under the last 0.
    if (!column.marked) continue;
    column.top += ' ';
    column.bottom += ' ';
  }
  std::vector<std::size_t> widths;
  for (const Column& column : columns) {
    std::size_t width = std::max(column.top.size(), column.bottom.size());
    for (const std::string& cell : column.cells) width = std::max(width, cell.size());
    widths.push_back(width);
  }
  // Two spaces after the name, one between the figures: 80 columns hold a loan of
  // six-figure interest with names of up to 15 characters.
  const auto line = [&](const auto& cell_of) {
    std::string out;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string cell = cell_of(columns[c]);
      // The width is the largest of both headings and all cells, so this subtraction cannot go
      // below zero.
      const std::string pad(widths[c] - cell.size(), ' ');
      if (c > 0) out += c == 1 ? "  " : " ";
      out += columns[c].left ? cell + pad : pad + cell;
    }
    // Drops the spaces at the line's end, such as that of an unmarked last figure. A line of
    // spaces only finds npos, and npos + 1 is 0, so all of it is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out + '\n';
  };
  text += line([](const Column& column) { return column.top; });
  text += line([](const Column& column) { return column.bottom; });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += line([i](const Column& column) { return column.cells[i]; });
  }
  text += '\n';
  // Names the scenario behind the mark; without one the line is left out, as no "*" stands in the
  // table.
  if (marks.soonest) text += "* paid off soonest: " + OneLine(rows[*marks.soonest].name) + '\n';
  if (marks.most_saved_per_extra) {
    text +=
        "* most interest saved per 1.00 extra: " + OneLine(rows[*marks.most_saved_per_extra].name) +
        '\n';
  }
  return text;
}

void WriteCompareJson(std::ostream& out, std::span<const ScenarioRow> rows,
                      const ScenarioMarks& marks) {
  JsonWriter json(out, 2);
  json.BeginObject();
  // Every scenario is computed in the one arithmetic of the command.
  json.Key("arithmetic").String(rows.empty() ? "classic" : rows.front().summary.arithmetic);
  json.Key("scenarios").BeginArray();
  for (const ScenarioRow& row : rows) {
    const Figures f = FiguresOf(row.summary);
    json.BeginObject();
    // The name goes out as it is, without OneLine, which serves only the text table.
    json.Key("name").String(row.name);
    json.Key("options").String(row.options);
    json.Key("extra_paid").Money(f.extra_paid);
    json.Key("payments").Integer(f.payments);
    json.Key("last_date");
    DateOrNull(json, f.last_date);
    json.Key("months_saved").Integer(f.months_saved);
    json.Key("interest").Money(f.interest);
    json.Key("interest_saved").Money(f.interest_saved);
    json.Key("saved_per_extra").MoneyOrNull(f.saved_per_extra);
    json.EndObject();
  }
  json.EndArray();
  // Writes the value for the key just written: a position from 0 in the scenarios array, or null
  // when no scenario has the mark.
  const auto index_or_null = [&](const std::optional<std::size_t>& index) {
    if (index) {
      json.Integer(static_cast<long long>(*index));
    } else {
      json.Null();
    }
  };
  json.Key("most_saved_per_extra");
  index_or_null(marks.most_saved_per_extra);
  json.Key("soonest");
  index_or_null(marks.soonest);
  json.EndObject();
  json.Finish();
}

void WriteCompareCsv(std::ostream& out, std::span<const ScenarioRow> rows,
                     const ScenarioMarks& marks) {
  // The eleven names match the fields of the record below by position, so a new column has to go
  // into both at the same place. With no rows this heading is still written.
  out << CsvRecord({"name", "options", "extra_paid", "payments", "last_date", "months_saved",
                    "interest", "interest_saved", "saved_per_extra", "most_saved_per_extra",
                    "soonest"});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Figures f = FiguresOf(rows[i].summary);
    // The marks become a 1 or 0 in each row, unlike the JSON's single index, so a row keeps its
    // mark when the table is sorted or filtered.
    out << CsvRecord({rows[i].name, rows[i].options, MoneyText(f.extra_paid),
                      std::to_string(f.payments), f.last_date ? DateText(*f.last_date) : "",
                      std::to_string(f.months_saved), MoneyText(f.interest),
                      MoneyText(f.interest_saved),
                      f.saved_per_extra ? MoneyText(*f.saved_per_extra) : "",
                      marks.most_saved_per_extra == i ? "1" : "0", marks.soonest == i ? "1" : "0"});
  }
}

}  // namespace morvale

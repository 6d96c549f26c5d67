// The explore screen. At 80x25:
//   row 1-9    the loan summary of the current choice, line for line as
//              `morvale report summary` writes it
//   row 10     the choice: the monthly extra (or what is being typed) and the lump
//   row 11-15  the pinned choices, one line each with their figures
//   row 16-19  the balance month by month: without extras as a shade, with them as
//              blocks in front; one column per month, or per a few months
//   row 20     the axis, the payoff months marked with ^
//   row 21     the first payment and the payoff dates
//   row 22-23  interest and principal paid per year, side by side
//   row 24     a message: a click's balances, a prompt, what was saved
//   row 25     the keys
// The screen takes the whole window when it is larger (ExploreLayout): the rows beyond
// 25 go to the chart and the bars, the columns beyond 80 to the chart (up to one column
// a month) and the bars; from kPinsBesideCols columns on the pinned choices stand beside
// the summary, a column each, and the chart takes their rows too. A summary of more
// lines (mortgage insurance adds two) moves the choice and the pins down and takes its
// rows from the chart (every two weeks and a recast add three each), down to a row,
// then from the bars, then from the pins' lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/attributes.h"
#include "console/screen.h"
#include "explore/explore_model.h"

namespace morvale {

// The summary's rows of a loan without mortgage insurance, and the choice's row under
// them.
inline constexpr int kSummaryRows = 9;
inline constexpr int kChoiceRow = kSummaryRows + 1;
inline constexpr int kChartLeft = 9;
// Where the typed extra stands on the choice row (as wide as the AMTEXTRA field).
inline constexpr int kExtraFieldLeft = 16;
inline constexpr int kExtraFieldWidth = 9;

// The pins beside the summary: a column of labels, then a column per pin.
inline constexpr int kPinsBesideLeft = kScreenCols + 3;
inline constexpr int kPinLabelWidth = 9;
inline constexpr int kPinColumnWidth = 14;
inline constexpr int kPinsBesideCols = kPinsBesideLeft - 1 + kPinLabelWidth + 4 * kPinColumnWidth;

// The size of the explore screen in a window: the window's, but at least 80x25 (a
// smaller window shows the terminal's notice instead).
ScreenSize ExploreScreenSize(ScreenSize window);

// Where the parts of the screen stand on a screen of a size.
struct ExploreLayout {
  ScreenSize size;
  int choice_row = kChoiceRow;
  bool pins_beside = false;  // the pins beside the summary, else under the choice
  int pins_row = 11;         // the heading (or the hint); the pins follow
  int pin_lines = 4;         // under the choice: the pins' lines there is room for
  int chart_top = 16;
  int chart_rows = 4;
  int axis_row = 20;
  int date_row = 21;
  int bars_top = 22;
  int bar_rows = 2;
  int message_row = 24;
  int key_row = 25;
  int chart_width = kScreenCols - kChartLeft + 1;  // the columns the chart may take

  // For a summary of `summary_rows` rows (kSummaryRows at the least).
  static ExploreLayout Of(ScreenSize size, int summary_rows = kSummaryRows);
  // The columns of a chart of `months` months: all of chart_width, but at most one a
  // month.
  int ChartColumns(int months) const;
};

// The glyphs of the balance chart (code page 437): with extras a full or lower half
// block, without them a dark or light shade.
inline constexpr uint8_t kWithExtrasFull = 0xDB;
inline constexpr uint8_t kWithExtrasHalf = 0xDC;
inline constexpr uint8_t kRegularFull = 0xB1;
inline constexpr uint8_t kRegularHalf = 0xB0;

// The chart column (1..columns) that holds month `month` of a chart of `months` months
// in `columns` columns, and the last month a column holds.
int ChartColumnOf(int month, int months, int columns);
int LastMonthOfColumn(int column, int months, int columns);

struct ExploreLook {
  uint8_t body = 0x1F;
  uint8_t emphasis = 0x1E;
  uint8_t keys = 0x30;
  uint8_t message = 0x34;
  uint8_t regular = 0x1B;
  uint8_t accelerated = 0x1E;

  // The colours of the scheme, or its monochrome look.
  static ExploreLook Of(const ColorScheme& scheme, bool mono);
};

struct ExploreOverlay {
  std::optional<std::string> typed;  // the extra being typed, shown in its field
  std::string message;               // the message row
};

// The rows the summary of the model's current choice takes: kSummaryRows, and the two
// lines of mortgage insurance when the loan has it whatever the extra (so that the
// layout stays as the extra changes), or more when its summary is longer.
int SummaryRows(const ExploreModel& model);
// The layout of the model's screen of a size.
ExploreLayout LayoutOf(ScreenSize size, const ExploreModel& model);

// Draws the whole screen, laid out for its size.
void DrawExplore(Screen& screen, const ExploreModel& model, const ExploreLook& look,
                 const ExploreOverlay& overlay);

// The list of keys that F1 shows, framed, over the screen.
void DrawExploreKeys(Screen& screen, const ExploreLook& look);

}  // namespace morvale

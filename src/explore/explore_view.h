// The explore screen, drawn into the 80x25 cell screen:
//   row 1-9    the loan summary of the current choice, line for line as
//              `morvale report summary` writes it
//   row 10     the choice: the monthly extra (or what is being typed) and the lump
//   row 11-15  the pinned choices side by side, one line each with their figures
//   row 16-19  the balance month by month: without extras as a shade, with them as
//              blocks in front; one column per kChartColumns-th of the loan's months
//   row 20     the axis, the payoff months marked with ^
//   row 21     the first payment and the payoff dates
//   row 22-23  interest and principal paid per year, two columns a year
//   row 24     a message: a click's balances, a prompt, what was saved
//   row 25     the keys
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/attributes.h"
#include "console/screen.h"
#include "explore/explore_model.h"

namespace morvale {

inline constexpr int kChoiceRow = 10;
inline constexpr int kPinsRow = 11;  // the heading; the pins follow
inline constexpr int kChartTop = 16;
inline constexpr int kChartRows = 4;
inline constexpr int kAxisRow = 20;
inline constexpr int kDateRow = 21;
inline constexpr int kBarsTop = 22;
inline constexpr int kBarRows = 2;
inline constexpr int kMessageRow = 24;
inline constexpr int kKeyRow = 25;
inline constexpr int kChartLeft = 9;
inline constexpr int kChartColumns = kScreenCols - kChartLeft + 1;
// Where the typed extra stands on the choice row (as wide as the AMTEXTRA field).
inline constexpr int kExtraFieldLeft = 16;
inline constexpr int kExtraFieldWidth = 9;

// The glyphs of the balance chart (code page 437): with extras a full or lower half
// block, without them a dark or light shade.
inline constexpr uint8_t kWithExtrasFull = 0xDB;
inline constexpr uint8_t kWithExtrasHalf = 0xDC;
inline constexpr uint8_t kRegularFull = 0xB1;
inline constexpr uint8_t kRegularHalf = 0xB0;

// The chart column (1..kChartColumns) that holds month `month` of a chart of `months`
// months, and the last month a column holds.
int ChartColumnOf(int month, int months);
int LastMonthOfColumn(int column, int months);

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
  std::string message;               // row 24
};

void DrawExplore(Screen& screen, const ExploreModel& model, const ExploreLook& look,
                 const ExploreOverlay& overlay);

// The list of keys that F1 shows, framed, over the screen.
void DrawExploreKeys(Screen& screen, const ExploreLook& look);

}  // namespace morvale

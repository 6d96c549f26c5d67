/*
 * Holds the full-screen pictures behind the forms as readable text and turns them into packed
 * images. ArtOf pairs a picture with its background attribute and highlighted ranges, Build lays
 * these out as a grid of cells and packs it with the effect code, and StoredImage keeps the
 * results for the life of the program. UnpackStoredScreen expands a kept image into the caller's
 * cells and returns the effect code. Text and ranges are linked only by row and column numbers, so
 * they have to be changed together.
 */
#include "forms/stored_screens.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"

namespace morvale {
namespace {

// Each screen is drawn here as it looks: 25 lines of up to 80 columns (trailing blanks
// left out), every cell in the background attribute except the highlighted ranges.
struct Highlight {
  // Rows and columns count from 1 and both ends belong to the range: {14, 30, 30} colours a single
  // cell.
  int row;
  int left;
  int right;
};

// One screen before packing. The picture member only views its text, which works because the
// pictures are constexpr literals that live as long as the program.
struct ScreenArt {
  std::string_view picture;  // UTF-8, one line per row, starting after the first newline
  // Attribute of each cell that no highlight covers, including the cells past the end of a short
  // line.
  uint8_t background;
  std::vector<Highlight> highlights;
};

// Replaces the background attribute inside a highlight; the character in the cell stays as drawn.
constexpr uint8_t kHighlight = 0x30;
// Packed into each image and handed back by UnpackStoredScreen, which is how ShowStoredScreen
// learns the transition to ask for.
constexpr uint8_t kShowEffect = 9;  // push from the right

// The main menu. Row 23 carries the program's notice; problems go to the project's
// issue tracker, as the README says.
constexpr std::string_view kMenuPicture = R"art(
 ╔═════════════════════════════════════════════════════════════════════════════╗
 ║                                                                             ║
 ║                    ╔═════════╗                                              ║
 ║                    ║ MORVALE ║                                              ║
 ║                    ╚═════════╝                                              ║
 ║                                                                             ║
 ║              ================  M E N U ==================                   ║
 ║                                                                             ║
 ║               1   ACCELERATED PAYMENT COMPARISON TABLE                      ║
 ║                                                                             ║
 ║               2   ACCELERATED PAYMENT AMORTIZATION TABLE                    ║
 ║                                                                             ║
 ║               3   AMORTIZATION TABLE (NO ACCELERATION)                      ║
 ║                                                                             ║
 ║               4   PROGRAM DESCRIPTION                                       ║
 ║                                                                             ║
 ║              ESC  EXIT THIS PROGRAM                                         ║
 ║                                                                             ║
 ║                   SELECT 1 - 4 ==>                                          ║
 ║                                                                             ║
 ║                                                                             ║
 ║                                                                             ║
 ║        Morvale - report problems in the project's issue tracker (README).   ║
 ║                                                                             ║
 ╚═════════════════════════════════════════════════════════════════════════════╝
)art";

// The loan entry screen. The Monthly Payment value is printed by the screen itself.
constexpr std::string_view kCompareVPicture = R"art(
 ╔═════════════════════════════════════════════════════════════════════════════╗
 ║                        ╔═════════╗                                          ║
 ║                        ║ MORVALE ║                                          ║
 ║                        ╚═════════╝                                          ║
 ║                                                                             ║
 ║                                                                             ║
 ║         Loan Number            Loan Description                             ║
 ║                                                                             ║
 ║         Mortgage Amount                       Interest Rate                 ║
 ║                                                                             ║
 ║         Years           Months                Monthly Payment               ║
 ║                                                                             ║
 ║                                                                             ║
 ║         Display Table By:     Start Month     Year                          ║
 ║                                                                             ║
 ║         Print  Y/N        Single Sheet Y/N                                  ║
 ║                                                                             ║
 ║         Amount Extra Per Month                                              ║
 ║                                                                             ║
 ║         Enter Amounts Extra By Month   F4                                   ║
 ║                                                                             ║
 ║                                                                             ║
 ║                                                                             ║
 ║  F3 Compute Monthly Payment   F2 Process Screen Values ESC ESCape  F1  Help ║
 ╚═════════════════════════════════════════════════════════════════════════════╝
)art";

// The extra payment screen; its title box's top edge is drawn into the outer frame.
constexpr std::string_view kVariablPicture = R"art(
╔══════════════════════╔═════════════════════════╗═════════════════════════════╗
║                      ║   EXTRA PAYMENT ENTRY   ║                             ║
║                      ╚═════════════════════════╝                             ║
║       ** FROM ***      *** TO ****                                           ║
║       MONTH  YEAR      MONTH YEAR    AMOUNT EXTRA     FUNCTION KEYS:         ║
║                                                                              ║
║                                                       F1  HELP               ║
║                                                       F2  PROCESS VALUES     ║
║                                                       F3  PREVIOUS SCREEN    ║
║                                                       F4  CLEAR FILE         ║
║                                                       F5  CLEAR ENTRIES      ║
║                                                       F6  SORT DATES         ║
║                                                       F7  ABOUT THIS SCREEN  ║
║                                                       F8  LOAN INFORMATION   ║
║                                                       F9  PREV PAGE          ║
║                                                       F10 NEXT PAGE          ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
╚══════════════════════════════════════════════════════════════════════════════╝
)art";

ScreenArt ArtOf(StoredScreen which) {
  switch (which) {
    case StoredScreen::kMenu:
      // On rows 9 to 15 the digit is in column 18, so 17..19 colours it with a blank on either
      // side. On row 17 the same range exactly covers ESC, and on row 19 the range is the three
      // cells that follow the arrow and one blank.
      return {kMenuPicture,
              0x1F,
              {{9, 17, 19}, {11, 17, 19}, {13, 17, 19}, {15, 17, 19}, {17, 17, 19}, {19, 39, 41}}};
    case StoredScreen::kCompareV:
      // Rows 7 to 18 colour the blank cells after a label, such as 24..25 for Loan Number. Rows 20
      // and 24 colour key names instead: 4..6 is a blank and F3. Monthly Payment on row 11 has no
      // range.
      return {kCompareVPicture,
              0x1F,
              {{7, 24, 25},
               {7, 52, 71},
               {9, 28, 39},
               {9, 65, 70},
               {11, 19, 20},
               {11, 36, 38},
               {14, 30, 30},
               {14, 47, 48},
               {14, 55, 56},
               {16, 24, 24},
               {16, 48, 48},
               {18, 35, 43},
               {20, 42, 44},
               {24, 4, 6},
               {24, 33, 35},
               {24, 59, 61},
               {24, 70, 72}}};
    case StoredScreen::kVariabl: {
      std::vector<Highlight> highlights;
      // Nine entry lines on the even rows 6 to 22, each with five fields under the headings of row
      // 5: month and year from, month and year to, and the amount. That makes 45 ranges.
      for (int row = 6; row <= 22; row += 2) {
        for (const auto& [left, right] :
             {std::pair{10, 11}, {17, 18}, {27, 28}, {33, 34}, {43, 51}}) {
          highlights.push_back({row, left, right});
        }
      }
      // F1 to F9 stand on rows 7 to 15 and are two characters wide; F10 on row 16 needs a third
      // column.
      for (int row = 7; row <= 15; ++row) highlights.push_back({row, 57, 58});
      highlights.push_back({16, 57, 59});
      return {kVariablPicture, 0x17, std::move(highlights)};
    }
  }
  return {};
}

// Lays the art out as a full screen of cells and packs it.
PackedImage Build(StoredScreen which) {
  const ScreenArt art = ArtOf(which);
  // Filling the grid with blanks first means the loop below has to set characters only, and
  // whatever a short line leaves out is already a blank in the background attribute.
  std::vector<ScreenCell> cells(kScreenRows * kScreenCols, ScreenCell{' ', art.background});
  std::string_view rest = art.picture.substr(1);  // the raw string starts with a newline
  // A blank line in the middle still has its newline, so rest is not empty there and the loop goes
  // on; it runs out only after the last line.
  for (int row = 1; row <= kScreenRows && !rest.empty(); ++row) {
    const std::size_t end = rest.find('\n');
    // Conversion has to come before columns are counted. A double-line box character takes three
    // bytes in UTF-8 but one in code page 437, so only in the converted line does byte i belong to
    // column i + 1.
    const std::string line = Utf8ToCp437(rest.substr(0, end));
    // Text beyond the last column is cut off; without this limit it would run on into the next
    // row's cells.
    for (std::size_t i = 0; i < line.size() && i < kScreenCols; ++i) {
      cells[CellIndex(row, static_cast<int>(i) + 1)].ch = static_cast<uint8_t>(line[i]);
    }
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  for (const Highlight& h : art.highlights) {
    for (int col = h.left; col <= h.right; ++col) cells[CellIndex(h.row, col)].attr = kHighlight;
  }
  // The default rectangle stands for the full screen and so matches the grid of kScreenRows by
  // kScreenCols cells built above.
  return PackImage(ImageRect{}, cells, kShowEffect);
}

}  // namespace

// The first call builds all three images, whichever screen it asks for, and later calls only pick
// one. C++ initialises local statics once even if first calls run concurrently. The reference
// stays valid until the program exits, so callers need no copy.
const PackedImage& StoredImage(StoredScreen which) {
  // Built once, then only read.
  static const PackedImage kMenu = Build(StoredScreen::kMenu);
  static const PackedImage kCompareV = Build(StoredScreen::kCompareV);
  static const PackedImage kVariabl = Build(StoredScreen::kVariabl);
  switch (which) {
    case StoredScreen::kMenu:
      return kMenu;
    case StoredScreen::kCompareV:
      return kCompareV;
    case StoredScreen::kVariabl:
      break;
  }
  return kVariabl;
}

// A caller can use position to leave room in front of the cells, for example for a header.
// ShowStoredScreen instead passes a span that already begins after its header and leaves position
// at 0.
int UnpackStoredScreen(StoredScreen which, std::span<uint16_t> cells, std::size_t position) {
  return UnpackImage(StoredImage(which), cells, position);
}

// Each int maps to a screen, negative ones to kVariabl as well, so there is no failure value for a
// caller to check.
StoredScreen StoredScreenOfForm(int form_index) {
  if (form_index == 0) return StoredScreen::kMenu;
  if (form_index == 1 || form_index == 2) return StoredScreen::kCompareV;
  return StoredScreen::kVariabl;
}

}  // namespace morvale

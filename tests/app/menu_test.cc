/*
 * Drives the whole program with queued keys, then inspects the last screen and the state left in
 * the context. Keys have to be typed before RunShell, which consumes them; the checks read what
 * the run left behind.
 */
#include "app/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "app/shell_fixture.h"

namespace morvale {
namespace {

// The whole program run on the main menu.
using MenuScreenTest = ShellTest;

TEST_F(MenuScreenTest, MenuRefusesFive) {
  vt_.Type("x").Type("5");
  RunShell();
  const Screen& screen = console_.screen();
  EXPECT_TRUE(ScreenShows(screen, "Value out of range!")) << screen.Text();
  EXPECT_TRUE(ScreenShows(screen, "(5)"));
  EXPECT_TRUE(ScreenShows(screen, " 1 ..  4"));
  EXPECT_TRUE(ScreenShows(screen, "SELECT 1 - 4 ==>"));
}

TEST_F(MenuScreenTest, MonochromeSwitchInAnyCase) {
  for (const char* line : {"/b", "loan /B"}) {
    vt_.Type("x");
    RunShell(line);
    const Screen& screen = console_.screen();
    EXPECT_EQ(ctx_->state.image_filter, 3) << line;
    EXPECT_FALSE(ctx_->state.color_flag);
    EXPECT_EQ(ctx_->state.scheme.Attribute(5), 0x0F);
    EXPECT_EQ(screen.Foreground(), 2);
    EXPECT_EQ(screen.Background(), 0);
    // The stored menu screen is painted through the monochrome filter.
    EXPECT_EQ(screen.At(1, 1).attr & 0x70, 0);
  }
  // Without the switch the same cell is 0x1F, bright white on blue, so the zero background above
  // comes from the filter.
  vt_.Type("x");
  RunShell();
  EXPECT_EQ(console_.screen().At(1, 1).attr, 0x1F);
}

TEST_F(MenuScreenTest, OptionThreeThenTwoShowsTheAcceleratedFormAgain) {
  // Leaving option 3 must clear its marker; otherwise option 2 could open as a plain table.
  vt_.Type("x").Type("3").Type("{Esc}").Type("y").Type("2");
  RunShell();
  EXPECT_EQ(Cols(5, 25, 60), "  ACCELERATED AMORTIZATION TABLE    ") << console_.screen().Text();
  EXPECT_EQ(ctx_->state.plain_marker, "");
  EXPECT_EQ(ctx_->form_state.currentField, 1);
  EXPECT_GE(ctx_->terms.fixed_extra, 0.0f);
}

}  // namespace
}  // namespace morvale

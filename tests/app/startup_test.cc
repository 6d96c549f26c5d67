/*
 * Checks what is settled before the first screen: the switches in the command line, the look
 * chosen from adapter, controller and switch, and the numbered message texts. Two of the tests run
 * tables of cases and stream the command line or adapter code, so a failure names its row.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/message_table.h"

namespace morvale {
namespace {

// A switch is a slash directly followed by its letter, even inside a word. "/B/c" therefore sets
// both, while "/BC" sets monochrome alone, since no slash stands right before the C.
TEST(StartupTest, MonochromeAndCentsSwitchesAnywhereInAnyCase) {
  struct Case {
    const char* line;
    bool mono;
    bool cents;
  } cases[] = {
      {"/B", true, false},  {"/b", true, false},   {"loan /B", true, false}, {"x/bx", true, false},
      {"", false, false},   {"B /", false, false}, {"/ B", false, false},    {"/C", false, true},
      {"/c", false, true},  {"x/cx", false, true}, {"/b /C", true, true},    {"/B/c", true, true},
      {"/BC", true, false}, {"C /", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasMonochromeSwitch(c.line), c.mono) << c.line;
    EXPECT_EQ(HasCentsSwitch(c.line), c.cents) << c.line;
  }
}

TEST(StartupTest, JoinsArgumentsAfterTheProgramName) {
  const char* argv[] = {"morvale", "one", "/b"};
  EXPECT_EQ(JoinCommandLine(3, argv), "one /b");
  EXPECT_TRUE(HasMonochromeSwitch(JoinCommandLine(3, argv)));
}

// The colour flag and the filter are decided apart: adapter 6 on the monochrome controller keeps
// 0x1F for entry 5 yet gets filter 3, while adapter 2 gets 0x0F with filter 0.
TEST(StartupTest, LookFollowsAdapterSwitchAndControllerSeparately) {
  struct Case {
    AdapterCode adapter;
    bool mono_controller;
    bool mono_switch;
    bool color_flag;
    int filter;
  } cases[] = {
      {7, false, false, true, 0},   // colour VGA
      {7, false, true, false, 3},   // "/B"
      {1, true, false, false, 3},   // monochrome adapter on the monochrome controller
      {6, true, false, true, 3},    // VGA working as monochrome keeps its colour scheme
      {2, false, false, false, 0},  // Hercules on a colour controller: mono scheme, no filter
      {3, false, false, true, 0},  {4, false, false, false, 0},
  };
  for (const auto& c : cases) {
    const Look look = ChooseLook({c.adapter, c.mono_controller}, c.mono_switch);
    EXPECT_EQ(look.color_flag, c.color_flag) << c.adapter;
    EXPECT_EQ(look.image_filter, c.filter) << c.adapter;
    EXPECT_EQ(look.scheme.adapter, c.adapter);
    EXPECT_EQ(look.scheme.Attribute(5), c.color_flag ? 0x1F : 0x0F);
    EXPECT_EQ(look.scheme.Attribute(2), c.color_flag ? 0x31 : 0x70);
  }
}

TEST(MessageTableTest, HoldsTheTwentyTexts) {
  MessageTable table;
  EXPECT_EQ(table.Text(1), "MORTGAGE AMOUNT MUST BE ENTERED");
  EXPECT_EQ(table.Text(4), "AMOUNT EXTRA PER MONTH MUST BE ENTERED");
  EXPECT_EQ(table.Text(10), "AMT=               RATE=        MTHS=     FROM MM/YY TO MM/YY");
  EXPECT_EQ(table.Text(11), "FROM/DATE NOT WITHIN START DATE MM/DD AND END DATE MM/DD ");
  EXPECT_EQ(table.Text(16), "IF YEARS ENTERED MONTHS MUST BE < 12");
  EXPECT_EQ(table.Text(17), "LOAN NUMBER MUST BE ENTERED");
  EXPECT_EQ(table.Text(19), "DISPLAY BY MUST BE MUST BE ENTERED");
  EXPECT_EQ(table.Text(20), std::string(24, ' '));
  // Text gives access to the stored string itself, so the edit shows in the next call. Three
  // characters replace three, which keeps the later columns in place.
  table.Text(10).replace(4, 3, "1.0");
  EXPECT_EQ(table.Text(10).substr(0, 8), "AMT=1.0 ");
}

}  // namespace
}  // namespace morvale

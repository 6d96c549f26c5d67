#include "app/traps.h"

#include "app/app_fixture.h"
#include "app/prompt.h"
#include "console/keys.h"

namespace morvale {
namespace {

class TrapsTest : public AppTest {
 protected:
  void SetUp() override {
    InstallTraps(console_, schedule_);
    Screen& screen = console_.screen();
    // A busy screen: every cell a character and an attribute of its own.
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        screen.At(row, col) = {static_cast<uint8_t>('A' + (row + col) % 26),
                               static_cast<uint8_t>(row * 3 + col)};
      }
    }
    screen.SetCursor(9, 28);
    screen.Cursor().visible = true;
    screen.SetColor(15, 1);
  }
};

TEST_F(TrapsTest, AnyOtherAnswerGivesBackTheScreenAsItWas) {
  for (const char* trap : {"{Break}", "{Reset}"}) {
    SetUp();
    const Screen before = console_.screen();
    vt_.Type(trap).Type("n").Type("k");
    EXPECT_EQ(WaitForKey(console_), "k") << trap;
    const Screen& after = console_.screen();
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col)
        EXPECT_EQ(after.At(row, col), before.At(row, col)) << trap << " " << row << "," << col;
    }
    EXPECT_EQ(after.Cursor(), before.Cursor());
  }
}

TEST_F(TrapsTest, KeysTypedBeforeTheCombinationDoNotAnswerItAndAreKept) {
  vt_.TypeAhead("y{F2}{Break}").Type("n").Type("z");
  EXPECT_EQ(WaitForKey(console_), "y");
  EXPECT_EQ(KeyCodeOf(WaitForKey(console_)), -60);
  EXPECT_EQ(WaitForKey(console_), "z");
}

TEST_F(TrapsTest, PromptsAreExact) {
  vt_.Type("{Break}");
  EXPECT_THROW(console_.PollKey(), ScriptExhausted);
  EXPECT_EQ(Cols(23, 5, 72),
            "You've pressed CNTRL BREAK  - Some Data may be lostReset anyway  Y/N");

  SetUp();
  vt_.Type("{Reset}");
  EXPECT_THROW(console_.PollKey(), ScriptExhausted);
  EXPECT_EQ(Cols(23, 5, 78),
            "You've requested a system reset - Some Data may be lost Reset anyway  Y/N ");
}

TEST_F(TrapsTest, YesLeavesAndClosesAnOpenFile) {
  schedule_.set_file_state(ScheduleFileState::kOpen);
  vt_.Type("{Break}").Type("y");
  EXPECT_EQ(Thrown([&] { console_.PollKey(); }).to, Destination::kReturnToScreen);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);

  vt_.Type("{Reset}").Type("Y");
  EXPECT_EQ(Thrown([&] { console_.PollKey(); }).to, Destination::kEnterByFormIndex);
}

}  // namespace
}  // namespace morvale

// The world every console-level test starts from: a fake clock, a scripted terminal on
// it and the console tied to both. Fixtures that need more (files, a printer, a form)
// derive from it; one that needs a terminal with other traits (a mouse, no colours)
// passes them to the constructor.
#pragma once

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/fake_clock.h"
#include "support/virtual_terminal.h"

namespace morvale {

class ConsoleFixture : public ::testing::Test {
 protected:
  ConsoleFixture() = default;
  explicit ConsoleFixture(DisplayInfo display) : vt_{clock_, display} {}

  FakeClock clock_;
  VirtualTerminal vt_{clock_};
  Console console_{vt_, clock_};
};

}  // namespace morvale

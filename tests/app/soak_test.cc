// A short soak of the whole program (the long one is tools/soak): random keys, clicks
// and traps on every screen, with the real files of a scratch directory, checked after
// every step. See tools/soak_engine.h for what is checked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../tools/soak_engine.h"
#include "support/scratch_dir.h"

namespace morvale {
namespace {

class SoakTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  testing_support::ScratchDir scratch_;
  std::string dir_ = scratch_.path().string();
};

TEST_P(SoakTest, RandomKeysOnEveryScreenKeepTheProgramSound) {
  soak::Options options;
  options.directory = dir_;
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  std::ifstream doc(std::string(src != nullptr ? src : ".") + "/MORVAL.DOC", std::ios::binary);
  options.documentation.assign(std::istreambuf_iterator<char>(doc),
                               std::istreambuf_iterator<char>());
  options.keys = 3'000;
  options.home_every = 500;
  options.seed = GetParam();
  soak::Results r;
  try {
    r = soak::Run(options);
  } catch (const soak::SoakFailure& failure) {
    FAIL() << failure.what();
  }
  EXPECT_EQ(r.keys, options.keys);
  // The run went where users go: tables, the description, back to the menu.
  EXPECT_GT(r.table_steps, 0);
  EXPECT_GT(r.screens[kProgramDescription], 0);
  EXPECT_GT(r.screens[kExtraPaymentEntry], 0);
  EXPECT_GE(r.homes, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

TEST(SoakCheckTest, AFileLeftBehindStopsTheRun) {
  // The checks are live: a file no save should leave (a temporary file, say) fails the
  // run at the first step, with the screen.
  const testing_support::ScratchDir dir;
  dir.Put("LOAN07.DAT.tmp123", "half a save");
  soak::Options options;
  options.directory = dir.path().string();
  options.keys = 100;
  try {
    soak::Run(options);
    ADD_FAILURE() << "the stray file went unnoticed";
  } catch (const soak::SoakFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("a stray file in the directory: LOAN07.DAT.tmp123"),
              std::string::npos)
        << failure.what();
  }
}

}  // namespace
}  // namespace morvale

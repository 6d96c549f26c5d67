/*
 * Holds the fixed table that ties a key to its action and its two texts. ExploreKeys hands out the
 * whole table for listing, and FindExploreKey returns the row of a pressed key. Both refer to the
 * table itself, which lives as long as the program, so callers may keep what they get.
 */
#include "explore/explore_keys.h"

namespace morvale {
namespace {

// Lookup compares exact codes, so a letter needs one row for each case. The two texts are
// independent: Del has help but no label, as the label of Ins names both keys.
constexpr ExploreKey kKeys[] = {
    {kUp, ExploreAction::kExtraUp10, "\x18\x19:10",
     "Up/Down: the monthly extra 10.00 more or less"},
    {kDown, ExploreAction::kExtraDown10, "", ""},
    {kPgUp, ExploreAction::kExtraUp100, "PgUp/Dn:100", "PgUp/PgDn: 100.00 more or less"},
    {kPgDn, ExploreAction::kExtraDown100, "", ""},
    {KeyCode{'l'}, ExploreAction::kLump, "l:lump", "l: a lump in one month (MM/YY, amount)"},
    {KeyCode{'L'}, ExploreAction::kLump, "", ""},
    {KeyCode{'r'}, ExploreAction::kRecast, "r:recast",
     "r: recast the payment after the lump (on/off)"},
    {KeyCode{'R'}, ExploreAction::kRecast, "", ""},
    {KeyCode{'w'}, ExploreAction::kEveryTwoWeeks, "w:2wk",
     "w: every two weeks, half the monthly payment (on/off)"},
    {KeyCode{'W'}, ExploreAction::kEveryTwoWeeks, "", ""},
    {KeyCode{'p'}, ExploreAction::kGoal, "p:goal",
     "p: the extra that pays off by MM/YY or saves an amount"},
    {KeyCode{'P'}, ExploreAction::kGoal, "", ""},
    {kIns, ExploreAction::kPin, "Ins/Del:pin", "Ins: pin this choice beside the others (up to 4)"},
    {kDel, ExploreAction::kDrop, "", "Del: drop a pinned choice"},
    {KeyCode{'s'}, ExploreAction::kSave, "s:save", "s: save the extra into LOANnn.DAT"},
    {KeyCode{'S'}, ExploreAction::kSave, "", ""},
    {KeyCode{'x'}, ExploreAction::kPdf, "x:PDF", "x: write the PDF report of this choice"},
    {KeyCode{'X'}, ExploreAction::kPdf, "", ""},
    {kF1, ExploreAction::kKeys, "F1:keys", "F1: this list of keys"},
    {kEsc, ExploreAction::kLeave, "", "Esc or q: leave"},
    {KeyCode{'q'}, ExploreAction::kLeave, "", ""},
    {KeyCode{'Q'}, ExploreAction::kLeave, "", ""},
};

}  // namespace

std::span<const ExploreKey> ExploreKeys() { return kKeys; }

// The first matching row wins, so a second row for the same key would have no effect here.
const ExploreKey* FindExploreKey(KeyCode key) {
  for (const ExploreKey& row : kKeys) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

}  // namespace morvale

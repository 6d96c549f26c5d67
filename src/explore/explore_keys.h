// The keys of the explore view: one row per key, read by the dispatcher (what a key
// does), the key line at the bottom and the F1 list.
#pragma once

#include <span>
#include <string_view>

#include "console/keys.h"

namespace morvale {

enum class ExploreAction {
  kExtraUp10,
  kExtraDown10,
  kExtraUp100,
  kExtraDown100,
  kLump,
  kRecast,
  kEveryTwoWeeks,
  kGoal,
  kPin,
  kDrop,
  kSave,
  kPdf,
  kKeys,
  kLeave,
};

struct ExploreKey {
  KeyCode key;
  ExploreAction action;
  // On the key line (at most 80 columns together), "" for keys listed there by another
  // row.
  std::string_view label;
  std::string_view help;  // in the F1 list
};

std::span<const ExploreKey> ExploreKeys();
// The row of a key, or nullptr (digits are typed, not looked up).
const ExploreKey* FindExploreKey(KeyCode key);

}  // namespace morvale

// `morvale compare --scenario "OPTIONS" ... LOAN OPTIONS [--json|--csv]`: 2 to 20
// choices of extras side by side, after a first row for the loan without any extra.
//
// OPTIONS are report's extra payment options for that scenario alone (--extra A,
// --period FROM-TO=A repeatable, --lump MONTH=A repeatable) and optionally --name
// TEXT, as words separated by spaces; a word may be quoted with ' or " to hold spaces
// ("--name 'after the raise'"). The loan options are report's. Every row is the loan
// summary that `morvale report summary` gives for the loan options and that
// scenario's options: the same parser, checks and figures.
//
// Exit status: 0 listed; 1 output that could not be written; 2 bad usage (a bad
// scenario is named by its number).
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"

namespace morvale {

inline constexpr int kMinScenarios = 2;
inline constexpr int kMaxScenarios = 20;

// The words of a scenario's text: split at spaces and tabs, a quoted part (' or ")
// kept together without its quotes; nothing for an unclosed quote.
std::optional<std::vector<std::string>> ScenarioWords(std::string_view text);

// `args` are the words after "compare".
int RunCompareCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                      std::ostream& err);

}  // namespace morvale

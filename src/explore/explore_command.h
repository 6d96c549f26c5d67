// `morvale explore [OPTION]...`: the what-if view of one loan on the full screen. The
// loan options are report's (--amount, --rate, --years, --months, --start, --extra,
// --loan, a loan under way, mortgage insurance; --cents, the default, or --classic),
// with --mono for the monochrome look.
// The loan needs a start month. --extra sets the first extra; the periods of a --loan
// file are taken when they are one period from the first payment to the end, and are
// otherwise left out (the message row says so).
//
// Exit status: 0 left with Esc or q; 1 the terminal went away; 2 bad usage (one line
// on `err`) or no terminal to run on.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "cli/report_request.h"
#include "console/console.h"
#include "console/files.h"
#include "explore/explore_session.h"

namespace morvale {

struct ExploreParse {
  ReportParse report;
  ExploreSetup setup;  // complete but for files and folder when report.status is kJob
};

// `args` are the words after "explore". Never throws.
ExploreParse ParseExplore(std::span<const std::string_view> args, FileStore& files);

// Runs `body` on the full screen and gives its status; the caller's world owns the
// terminal (the real one, or a virtual one in tests).
using FullScreenRunner = std::function<int(const std::function<int(Console&)>& body)>;

int RunExploreCommand(std::span<const std::string_view> args, FileStore& files,
                      const std::string& folder, std::ostream& out, std::ostream& err,
                      const FullScreenRunner& full_screen);

}  // namespace morvale

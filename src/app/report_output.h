// The output of a command-line report: the table listed by the listing engine into a
// sink of its own. The printed form is the printed report's sink writing to a stream
// through the line printer's channel; the CSV form is a sink that writes one record
// per listed month.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/report_request.h"

namespace morvale {

// The printed report of the job, exactly as the printer channel receives it on
// continuous paper. False when the stream failed.
bool WriteReport(const ReportJob& job, std::ostream& out);

// The CSV of the job (RFC 4180, CR LF line ends): a header row, then one row per
// month of the listing with its payment number, its date YYYY-MM (empty without a
// start month) and the month's figures as the table shows them, two decimals and no
// thousands separators. The rows are the months whatever the grouping: a listing by
// year gives the same rows as one by month. False when the stream failed.
bool WriteCsv(const ReportJob& job, std::ostream& out);

// One CSV field: quoted (with inner quotes doubled) when it holds a comma, a quote,
// a CR or an LF.
std::string CsvField(std::string_view text);

// A figure as the CSV writes it: rounded as the table's pictures round, two
// decimals, no separators.
std::string CsvNumber(double value);

}  // namespace morvale

/*
 * Pins the CSV column names: one set of money columns for accelerated and plain tables, two
 * prefixed sets for the comparison table.
 */
#include "export/csv_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvale {
namespace {

using Names = std::vector<std::string>;

// The leading columns stay without a prefix. The whole regular set comes before the whole
// accelerated set; the two are not interleaved.
Names Prefixed(const Names& first, const Names& money) {
  Names names = first;
  for (const char* prefix : {"regular_", "accelerated_"}) {
    for (const std::string& column : money) names.push_back(prefix + column);
  }
  return names;
}

TEST(CsvHeader, NamesOfEveryKindAndGrouping) {
  const Names money = {"payment",
                       "interest",
                       "principal",
                       "extra",
                       "balance",
                       "cumulative_interest",
                       "cumulative_principal"};
  Names months = {"number", "date"};
  months.insert(months.end(), money.begin(), money.end());
  Names years = {"year", "months"};
  years.insert(years.end(), money.begin(), money.end());
  for (TableKind kind : {TableKind::AcceleratedTable, TableKind::PlainTable}) {
    EXPECT_EQ(CsvHeader(kind, DisplayBy::ByMonth), months);
    EXPECT_EQ(CsvHeader(kind, DisplayBy::ByPaymentNumber), months);
    EXPECT_EQ(CsvHeader(kind, DisplayBy::ByYear), years);
  }
  EXPECT_EQ(CsvHeader(TableKind::ComparisonTable, DisplayBy::ByMonth),
            Prefixed({"number", "date"}, money));
  EXPECT_EQ(CsvHeader(TableKind::ComparisonTable, DisplayBy::ByYear),
            Prefixed({"year", "months"}, money));
  // Two leading columns and seven regular ones take indexes 0 to 8, so the accelerated set begins
  // at 9.
  EXPECT_EQ(CsvHeader(TableKind::ComparisonTable, DisplayBy::ByYear)[9], "accelerated_payment");
}

}  // namespace
}  // namespace morvale

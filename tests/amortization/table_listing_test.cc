#include "amortization/table_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace morvale {
namespace {

// Keeps every row the listing shows, in order, as "screen_row|text".
class RowRecorder : public ListingSink {
 public:
  void Show(const ListingRow& row) override {
    shown.push_back(std::to_string(row.screen_row) + "|" + row.text);
  }
  void Record(const ListingRow& row) override { recorded.push_back(row.text); }
  void MonthPassed() override { ++months; }
  std::vector<std::string> shown;
  std::vector<std::string> recorded;
  int months = 0;
};

TableRequest SmallLoan(TableKind kind, DisplayBy by) {
  TableRequest rq;
  rq.loan_amount = 5000.0f;
  rq.monthly_rate = 12.0f / 1200.0f;
  rq.years = 1;
  rq.term_months = 18;
  rq.fixed_extra = kind == TableKind::PlainTable ? kPlainExtraMarker : 100.0f;
  rq.display_by = by;
  rq.start_month = 11;
  rq.start_year = 92;
  rq.kind = kind == TableKind::PlainTable ? TableKind::AcceleratedTable : kind;
  rq.monthly_payment = *MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months);
  return rq;
}

std::vector<std::string> ListAll(const TableRequest& rq, RowRecorder& rec) {
  ListingSink* sinks[] = {&rec};
  if (EffectiveKind(rq) == TableKind::ComparisonTable) {
    TableListing listing(rq, ComparisonScheduleOf(rq));
    EXPECT_FALSE(listing.Run(sinks).has_value());
  } else {
    TableListing listing(rq, AmortizationSchedule(rq));
    EXPECT_FALSE(listing.Run(sinks).has_value());
  }
  return rec.shown;
}

std::string GoldenPath(const std::string& name) {
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  return std::string(src ? src : ".") + "/tests/amortization/golden/" + name + ".txt";
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares with the fixture; MORVALE_WRITE_GOLDEN=1 writes it instead (for review).
void ExpectGolden(const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = GoldenPath(name);
  if (std::getenv("MORVALE_WRITE_GOLDEN")) {
    std::ofstream out(path);
    for (const std::string& line : lines) out << line << "\n";
    return;
  }
  const std::vector<std::string> want = ReadLines(path);
  ASSERT_FALSE(want.empty()) << "missing fixture " << path;
  ASSERT_EQ(lines.size(), want.size()) << name;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << name << " line " << i + 1;
}

struct GoldenCase {
  const char* name;
  TableKind kind;
  DisplayBy by;
};

class GoldenRows : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRows, MatchTheFixture) {
  const GoldenCase& c = GetParam();
  RowRecorder rec;
  const TableRequest rq = SmallLoan(c.kind, c.by);
  ExpectGolden(c.name, ListAll(rq, rec));
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndGroupings, GoldenRows,
    ::testing::Values(GoldenCase{"comparison_by_month", TableKind::ComparisonTable, DisplayBy::ByMonth},
                      GoldenCase{"comparison_by_year", TableKind::ComparisonTable, DisplayBy::ByYear},
                      GoldenCase{"comparison_by_payment", TableKind::ComparisonTable,
                                 DisplayBy::ByPaymentNumber},
                      GoldenCase{"accelerated_by_month", TableKind::AcceleratedTable, DisplayBy::ByMonth},
                      GoldenCase{"accelerated_by_year", TableKind::AcceleratedTable, DisplayBy::ByYear},
                      GoldenCase{"accelerated_by_payment", TableKind::AcceleratedTable,
                                 DisplayBy::ByPaymentNumber},
                      GoldenCase{"plain_by_month", TableKind::PlainTable, DisplayBy::ByMonth},
                      GoldenCase{"plain_by_year", TableKind::PlainTable, DisplayBy::ByYear},
                      GoldenCase{"plain_by_payment", TableKind::PlainTable, DisplayBy::ByPaymentNumber}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvale

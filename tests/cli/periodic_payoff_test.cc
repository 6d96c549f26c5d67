// Loans paid every 2 weeks or every week: every face states the payoff of the loan's
// summary. Its time is the calendar months from the first payment's month through the
// payoff month, as a monthly loan paid off in that month shows it, never the payments
// counted as months (628 payments every 2 weeks once read "Pd off: 52 Yrs 4 Mths" for
// a loan paid off 01/2050); a year's months are calendar months; the PDF chart's line
// without extras is the monthly loan the summary compares against.
#include <gtest/gtest.h>
#include <stdio.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/disk_output_files.h"
#include "support/command_runner.h"
#include "support/json_reader.h"
#include "support/memory_files.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

namespace morvale {
namespace {

using Args = std::vector<std::string>;
using testing::Capture;
using testing::CommandOutcome;
using testing::Join;
using testing::JsonReader;
using testing::JsonValue;

const Args kTerms = {"--amount", "300000",  "--rate",     "6.5",    "--years",
                     "30",       "--start", "2026-01-05", "--cents"};

struct PeriodicLoan {
  const char* name;
  Args options;
  const char* every_words;  // the chart's name of the payments
  std::string batch_line;   // the same loan as a line of batch
};

const std::vector<PeriodicLoan>& Loans() {
  static const std::string terms =
      R"("amount": 300000, "rate": 6.5, "years": 30, "start": "2026-01-05", "cents": true)";
  static const std::vector<PeriodicLoan> loans = {
      {"2 weeks, half the monthly payment",
       {"--every", "2-weeks", "--half-payment"},
       "every 2 weeks",
       "{" + terms + R"(, "every": "2-weeks", "half-payment": true})"},
      {"2 weeks with an extra",
       {"--every", "2-weeks", "--extra", "100"},
       "every 2 weeks",
       "{" + terms + R"(, "every": "2-weeks", "extra": 100})"},
      {"2 weeks, half payment and a lump",
       {"--every", "2-weeks", "--half-payment", "--lump", "06/26=20000"},
       "every 2 weeks",
       "{" + terms + R"(, "every": "2-weeks", "half-payment": true, "lump": ["06/26=20000"]})"},
      {"week, a quarter of the monthly payment",
       {"--every", "week", "--quarter-payment"},
       "every week",
       "{" + terms + R"(, "every": "week", "quarter-payment": true})"},
      {"week, quarter payment with an extra",
       {"--every", "week", "--quarter-payment", "--extra", "10"},
       "every week",
       "{" + terms + R"(, "every": "week", "quarter-payment": true, "extra": 10})"},
      {"week with extras by period and a lump",
       {"--every", "week", "--period", "03/27-end=25", "--lump", "06/26=20000"},
       "every week",
       "{" + terms + R"(, "every": "week", "period": ["03/27-end=25"], "lump": ["06/26=20000"]})"},
  };
  return loans;
}

// "YYYY-MM" as months since year 0.
int MonthIndex(const std::string& date) {
  return std::stoi(date.substr(0, 4)) * 12 + std::stoi(date.substr(5, 2)) - 1;
}

// "MM/YYYY" of "YYYY-MM".
std::string MonthYear(const std::string& date) {
  return date.substr(5, 2) + "/" + date.substr(0, 4);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The rows of a CSV without quoted fields, by the header's names.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  std::vector<std::map<std::string, std::string>> rows;
  if (lines.empty()) return rows;
  const auto fields = [](const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) out.push_back(field);
    return out;
  };
  const std::vector<std::string> header = fields(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> values = fields(lines[i]);
    std::map<std::string, std::string> row;
    for (std::size_t c = 0; c < header.size() && c < values.size(); ++c) row[header[c]] = values[c];
    rows.push_back(std::move(row));
  }
  return rows;
}

// Every "Pd off: Y Yrs M Mths" of a text as "Y M".
std::vector<std::string> PaidOffTimes(const std::string& text) {
  static const std::regex pd_off("Pd off: +([0-9]+) +Yrs +([0-9]+) +Mths");
  std::vector<std::string> times;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pd_off);
       it != std::sregex_iterator(); ++it) {
    times.push_back((*it)[1].str() + " " + (*it)[2].str());
  }
  return times;
}

// The options without the extras: the payments alone.
Args PaymentsOnly(const Args& options) {
  Args payments;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::string& o = options[i];
    if (o == "--extra" || o == "--period" || o == "--lump") {
      ++i;
      continue;
    }
    payments.push_back(o);
  }
  return payments;
}

class PeriodicPayoffTest : public ::testing::Test {
 protected:
  CommandOutcome Run(const Args& args) {
    return testing::RunMorvale(args, files_, CommandOutputs{&outputs_, true});
  }
  std::string Out(const Args& args) {
    const CommandOutcome o = Run(args);
    EXPECT_EQ(o.status, 0) << ::testing::PrintToString(args) << "\n" << o.err;
    return o.out;
  }
  JsonValue Json(const Args& args) {
    const std::string out = Out(args);
    const std::optional<JsonValue> value = JsonReader::Parse(out);
    EXPECT_TRUE(value.has_value()) << out;
    return value.value_or(JsonValue{});
  }

  // The loan's summary: its payoff month, its payments and what it saves.
  struct Expected {
    std::string last_date;          // YYYY-MM of the payoff payment
    std::string regular_last_date;  // of the monthly loan without extras
    int payments = 0;
    int months_saved = 0;
    std::string payoff_time;  // "Y M": years and months through the payoff month
  };
  Expected SummaryOf(const Args& options) {
    const JsonValue summary = Json(Join(Join({"report", "summary", "--json"}, kTerms), options));
    Expected e;
    e.last_date = summary["accelerated"]["last_date"].text;
    e.regular_last_date = summary["regular"]["last_date"].text;
    e.payments = static_cast<int>(summary["accelerated"]["payments"].Number());
    e.months_saved = static_cast<int>(summary["months_saved"].Number());
    const int months = MonthIndex(e.last_date) - MonthIndex(summary["start"].text) + 1;
    e.payoff_time = std::to_string(months / 12) + " " + std::to_string(months % 12);
    // The summary counts calendar months against the monthly loan.
    EXPECT_EQ(e.months_saved, static_cast<int>(summary["regular"]["payments"].Number()) - months);
    return e;
  }

  MemoryFileStore files_;
  DiskOutputFiles outputs_;
  testing_support::ScratchDir dir_;
};

TEST_F(PeriodicPayoffTest, TheComparisonsPayoffTimeIsTheSummarysInEveryGroupingAndFormat) {
  for (const PeriodicLoan& loan : Loans()) {
    SCOPED_TRACE(loan.name);
    const Expected e = SummaryOf(loan.options);
    for (const char* by : {"payment", "year"}) {
      SCOPED_TRACE(by);
      const Args comparison =
          Join(Join({"report", "comparison", "--by", by}, kTerms), loan.options);
      EXPECT_EQ(PaidOffTimes(Out(comparison)), std::vector<std::string>{e.payoff_time});
      const JsonValue json = Json(Join(comparison, {"--json"}));
      const JsonValue& totals = json["rows"].items.back();
      ASSERT_EQ(totals["kind"].text, "totals");
      EXPECT_EQ(totals["payoff_years"].text + " " + totals["payoff_months"].text, e.payoff_time);
    }
    // The payoff payment and its date in the listing.
    const auto rows =
        CsvRows(Out(Join(Join({"report", "comparison", "--csv"}, kTerms), loan.options)));
    std::size_t paid = 0;
    while (paid < rows.size() && rows[paid].at("accelerated_balance") != "0.00") ++paid;
    ASSERT_LT(paid, rows.size());
    EXPECT_EQ(std::stoi(rows[paid].at("number")), e.payments);
    EXPECT_EQ(rows[paid].at("date").substr(0, 7), e.last_date);
  }
}

// A year row's months are the calendar months its payments fall in, not its payments.
TEST_F(PeriodicPayoffTest, AYearsMonthsAreTheCalendarMonthsOfItsPayments) {
  for (const PeriodicLoan& loan : Loans()) {
    SCOPED_TRACE(loan.name);
    for (const char* kind : {"comparison", "plain"}) {
      SCOPED_TRACE(kind);
      const Args options = std::string(kind) == "plain" ? PaymentsOnly(loan.options) : loan.options;
      const Args report = Join(Join({"report", kind}, kTerms), options);
      std::map<std::string, std::set<std::string>> months_of_year;
      for (const auto& row : CsvRows(Out(Join(report, {"--csv"})))) {
        months_of_year[row.at("date").substr(0, 4)].insert(row.at("date").substr(0, 7));
      }
      const auto years = CsvRows(Out(Join(report, {"--csv", "--by", "year"})));
      ASSERT_EQ(years.size(), months_of_year.size());
      for (const auto& year : years) {
        EXPECT_EQ(std::stoi(year.at("months")),
                  static_cast<int>(months_of_year[year.at("year")].size()))
            << year.at("year");
      }
    }
  }
}

// The PDF's tables, its chart's payoff marks and its headline state the summary's payoff;
// the chart's line without extras is the monthly loan the headline counts months against.
TEST_F(PeriodicPayoffTest, ThePdfStatesTheSummarysPayoffOnEveryPage) {
  for (const PeriodicLoan& loan : Loans()) {
    SCOPED_TRACE(loan.name);
    const Expected e = SummaryOf(loan.options);
    const std::string pdf = dir_.File("r.pdf");
    Out(Join(Join({"report", "comparison", "--by", "year", "--pdf", pdf}, kTerms), loan.options));
    const std::string text = Capture("pdftotext -l 1000 '" + pdf + "' -");
    const std::size_t chart_page = text.rfind('\f', text.size() - 2) + 1;
    EXPECT_EQ(PaidOffTimes(text.substr(0, chart_page)), std::vector<std::string>{e.payoff_time});
    const std::string chart = text.substr(chart_page);
    const std::string sooner = "paid off " + MonthYear(e.last_date) + ", " +
                               std::to_string(e.months_saved) +
                               " months sooner than paying monthly";
    for (const std::string& words :
         {sooner, std::string(loan.every_words) + " paid off " + MonthYear(e.last_date),
          "monthly paid off " + MonthYear(e.regular_last_date)}) {
      EXPECT_NE(chart.find(words), std::string::npos) << words << "\n" << chart;
    }
  }
}

// compare, plan and batch give the summary's payoff month and months saved.
TEST_F(PeriodicPayoffTest, CompareBatchAndPlanGiveTheSummarysPayoff) {
  std::string batch_input;
  for (const PeriodicLoan& loan : Loans()) batch_input += loan.batch_line + "\n";
  const std::string input = dir_.File("loans.jsonl");
  {
    FILE* f = std::fopen(input.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(batch_input.c_str(), f);
    std::fclose(f);
  }
  const std::vector<std::string> batch_lines = Lines(Out({"batch", input}));
  ASSERT_EQ(batch_lines.size(), Loans().size());
  for (std::size_t i = 0; i < Loans().size(); ++i) {
    const PeriodicLoan& loan = Loans()[i];
    SCOPED_TRACE(loan.name);
    const Expected e = SummaryOf(loan.options);
    std::string scenario;
    for (const std::string& o : loan.options) scenario += (scenario.empty() ? "" : " ") + o;
    const JsonValue compare = Json(
        Join({"compare", "--json", "--scenario", scenario, "--scenario", "--extra 100"}, kTerms));
    const JsonValue& row = compare["scenarios"].items.at(1);
    EXPECT_EQ(row["last_date"].text, e.last_date);
    EXPECT_EQ(row["payments"].Number(), e.payments);
    EXPECT_EQ(row["months_saved"].Number(), e.months_saved);

    const std::optional<JsonValue> line = JsonReader::Parse(batch_lines[i]);
    ASSERT_TRUE(line.has_value()) << batch_lines[i];
    EXPECT_EQ((*line)["accelerated"]["last_date"].text, e.last_date) << batch_lines[i];
    EXPECT_EQ((*line)["months_saved"].Number(), e.months_saved) << batch_lines[i];

    // The plan to pay the payments alone off by the loan's payoff month: paid off by
    // then, its months saved counted in calendar months.
    const JsonValue plan =
        Json(Join(Join({"plan", "--json", "--payoff-by", MonthYear(e.last_date)}, kTerms),
                  PaymentsOnly(loan.options)));
    const JsonValue& summary = plan["summary"];
    EXPECT_LE(MonthIndex(summary["accelerated"]["last_date"].text), MonthIndex(e.last_date));
    const int months = MonthIndex(summary["accelerated"]["last_date"].text) -
                       MonthIndex(summary["start"].text) + 1;
    EXPECT_EQ(summary["months_saved"].Number(), summary["regular"]["payments"].Number() - months);
  }
}

}  // namespace
}  // namespace morvale

// Cost of a chart file of a 360-month loan: the chart data from the comparison
// schedules, the drawing and the PNG encoding of 1200 x 800 pixels (target: under
// 100 ms), and the same as SVG and as a text chart for comparison.
#include <benchmark/benchmark.h>

#include "drawing/chart_data.h"
#include "drawing/chart_drawing.h"
#include "drawing/chart_text.h"

namespace morvale {
namespace {

TableRequest Loan360() {
  TableRequest rq;
  rq.kind = TableKind::ComparisonTable;
  rq.loan_amount = 150000.0f;
  rq.monthly_rate = static_cast<float>(7.25L / 1200);
  rq.years = 30;
  rq.term_months = 360;
  rq.fixed_extra = 150;
  rq.start_month = 3;
  rq.start_year = 95;
  rq.monthly_payment = *MonthlyPayment(rq.loan_amount, rq.monthly_rate, 360);
  return rq;
}

void BM_ChartPng360(benchmark::State& state) {
  const TableRequest rq = Loan360();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = ChartPng(ChartDataOf(rq, true), 1200, 800);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ChartPng360)->Unit(benchmark::kMillisecond);

void BM_ChartSvg360(benchmark::State& state) {
  const TableRequest rq = Loan360();
  for (auto _ : state) {
    const std::string svg = ChartSvg(ChartDataOf(rq, true), 1200, 800);
    benchmark::DoNotOptimize(svg.data());
  }
}
BENCHMARK(BM_ChartSvg360)->Unit(benchmark::kMillisecond);

void BM_ChartText360(benchmark::State& state) {
  const TableRequest rq = Loan360();
  for (auto _ : state) {
    const std::string text = TextChart(ChartDataOf(rq, true), true);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_ChartText360)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale

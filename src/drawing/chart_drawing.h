// The chart drawn with cairo: a title line with the loan and a headline with what
// the extras change; the balance month by month of the regular schedule (dashed) and
// of the accelerated one (solid) in different colours, their payoff months marked on
// the axis within the payoff month (a circle and a square) and labelled with their
// dates, money axes with their titles, year axes, a legend; under it, per year,
// stacked bars of the interest (dark) and the principal (light) paid. One drawing
// serves PNG, SVG and the PDF's chart page.
#pragma once

#include <cairo.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/chart_data.h"

namespace morvale {

struct Rgb {
  int r = 0, g = 0, b = 0;  // 0..255
};
inline constexpr Rgb kRegularColour{31, 119, 180};
inline constexpr Rgb kAcceleratedColour{214, 39, 40};
inline constexpr Rgb kInterestColour{140, 45, 25};
inline constexpr Rgb kPrincipalColour{170, 200, 225};

// Where the chart puts things in a drawing of width x height: the balance plot's
// rectangle, and the bars' rectangle beneath it.
struct ChartLayout {
  double left = 0, right = 0;          // both plots
  double title_y = 0, headline_y = 0;  // the baselines of the two lines over the chart
  double axis_title_x = 0;             // the baseline of the money axes' titles
  double top = 0, bottom = 0;          // balance plot: `top` is money_top, `bottom` 0
  double bars_top = 0, bars_bottom = 0;
  double money_top = 1;  // the balance at the top of the plot
  double bars_money_top = 1;
  int months = 1;    // month 0 at `left`, month `months` at `right`
  double scale = 1;  // of the labels and lines, 1 at 1200 x 800

  double X(double month) const { return left + (right - left) * month / months; }
  double Y(double balance) const { return bottom - (bottom - top) * balance / money_top; }
};

ChartLayout LayoutChart(const ChartData& chart, double width, double height);

enum class TextAlign { kLeft, kCentre, kRight };

// One text of the chart as the drawing places it: its baseline starts, is centred or
// ends at (x, y) by `align`, turned by `angle` degrees about that point (clockwise,
// as SVG turns; -90 reads upwards).
struct ChartText {
  double x = 0, y = 0;
  std::string text;  // UTF-8
  double size = 0;   // of the font, in the drawing's units
  TextAlign align = TextAlign::kLeft;
  Rgb colour;
  double angle = 0;
};

// Draws the chart into the rectangle (0, 0)-(width, height) of the current user
// space of `cr`, on a white background. With `texts` the texts are not drawn but
// added to it, for a writer that sets them as text of its own.
void DrawChart(cairo_t* cr, const ChartData& chart, double width, double height,
               std::vector<ChartText>* texts = nullptr);

// The font family the chart's texts are set in, for a writer that names it.
inline constexpr const char* kChartFontFamily = "DejaVu Sans";

// A cairo surface or stream that failed (out of memory, mostly).
class DrawingFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The chart as a PNG of width x height pixels, and as an SVG document of width x
// height points whose texts are <text> elements (selectable and searchable, not
// glyph outlines). Throw DrawingFailed.
std::string ChartPng(const ChartData& chart, int width, int height);
std::string ChartSvg(const ChartData& chart, int width, int height);

// Sizes a chart file may have (--size): 320x200 to 4096x4096.
inline constexpr int kMinChartWidth = 320, kMinChartHeight = 200, kMaxChartSide = 4096;

// Throws DrawingFailed unless `status` is success.
void CheckCairo(cairo_status_t status);

// Appends what a cairo stream writes to a std::string (the closure).
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length);

}  // namespace morvale

/*
 * Draws charts of sample loans to PNG and SVG in memory and checks the results against the
 * coordinates LayoutChart gives for the same data. The PNG tests decode the bytes into a Picture
 * and look for a series' colour around the pixel where a balance or a bar should be. The SVG tests
 * parse the text with libxml2, walk the element tree, and compare path points, text anchors and
 * mark outlines with the layout. A test that compares positions must therefore lay the chart out
 * with the width and height it was drawn with.
 */
#include "drawing/chart_drawing.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drawing/chart_fixture.h"

namespace morvale {
namespace {

using testing_support::ChartLoan;

// A decoded PNG, read back through cairo's own PNG reader.
class Picture {
 public:
  // Cairo runs the callback while the create call is in progress, so the reader on the stack and
  // the caller's bytes need to last only for the constructor. A failed decode yields an error
  // surface, not null, which ok() reports.
  explicit Picture(const std::string& png) {
    struct Reader {
      const std::string* bytes;
      std::size_t at = 0;
    } reader{&png};
    surface_ = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
          auto* r = static_cast<Reader*>(closure);
          // Data that ends too early becomes a read error instead of a copy past the end of the
          // string.
          if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
          std::copy_n(r->bytes->data() + r->at, length, data);
          r->at += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    // Cairo requires a flush before the pixel memory is read directly, as At does.
    cairo_surface_flush(surface_);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  // A copy would share the surface, and the two destructors would release it twice.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  // There is no bounds check here; Near drops coordinates outside the picture before it calls
  // this.
  Rgb At(int x, int y) const {
    // The stride counts bytes and may include padding, so the row is found in bytes before x
    // indexes whole 32-bit pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    // Cairo keeps a pixel as a native-endian word with red in bits 16 to 23, so the shifts hold on
    // either byte order: 0xFF1F77B4 gives 31, 119, 180.
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    return Rgb{static_cast<int>(pixel >> 16 & 255), static_cast<int>(pixel >> 8 & 255),
               static_cast<int>(pixel & 255)};
  }
  // Whether a pixel of about `colour` lies within `radius` pixels of (x, y).
  bool Near(double x, double y, Rgb colour, int radius = 5) const {
    // The window is a square of 2 * radius + 1 pixels a side: 11 by 11 for the default, and a
    // single pixel for radius 0.
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const int px = static_cast<int>(std::lround(x)) + dx;
        const int py = static_cast<int>(std::lround(y)) + dy;
        if (px < 0 || py < 0 || px >= width() || py >= height()) continue;
        const Rgb c = At(px, py);
        // The differences of the three channels are summed, which leaves room for antialiased
        // edges: 13 off in each channel makes 39 and matches, while 13, 13 and 14 make 40 and do
        // not.
        if (std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) < 40) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  cairo_surface_t* surface_;
};

TEST(ChartDrawingTest, PngHasTheSizeAndBothBalanceLinesWhereTheSchedulesPutThem) {
  const ChartData chart = ChartDataOf(ChartLoan(), true);
  for (const auto& [w, h] : {std::pair{1200, 800}, std::pair{900, 600}, std::pair{640, 400}}) {
    const Picture picture(ChartPng(chart, w, h));
    // A failed decode has to end the test here: with a width of 0, Near would return false
    // everywhere and the EXPECT_FALSE checks would pass on no picture.
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width(), w);
    EXPECT_EQ(picture.height(), h);
    const ChartLayout layout = LayoutChart(chart, w, h);
    const BalanceSeries& regular = chart.regular;
    // The dereference relies on ChartLoan's defaults, a comparison with 100.00 extra a month.
    const BalanceSeries& accelerated = *chart.accelerated;
    // Months where the two lines are far apart, so each window sees one of them.
    for (int m : {90, 120, 180, 220}) {
      const double x = layout.X(m);
      const double y_regular = layout.Y(regular.balance[m]);
      const double y_accelerated = layout.Y(accelerated.balance[m]);
      // y grows downwards, so the smaller accelerated balance has the larger y. With more than 16
      // pixels between the lines, a window reaching 5 pixels and a rounding of half a pixel stays
      // over 10 pixels short of the other line at that x.
      ASSERT_GT(y_accelerated - y_regular, 16) << m;
      EXPECT_TRUE(picture.Near(x, y_regular, kRegularColour)) << w << " month " << m;
      EXPECT_TRUE(picture.Near(x, y_accelerated, kAcceleratedColour)) << w << " month " << m;
      EXPECT_FALSE(picture.Near(x, y_regular, kAcceleratedColour)) << w << " month " << m;
      EXPECT_FALSE(picture.Near(x, y_accelerated, kRegularColour)) << w << " month " << m;
    }
    // After its payoff the accelerated line is gone; the regular one goes on to 0.
    for (int m : {260, 300, 340}) {
      const double x = layout.X(m);
      EXPECT_TRUE(picture.Near(x, layout.Y(regular.balance[m]), kRegularColour)) << m;
      EXPECT_FALSE(picture.Near(x, layout.Y(regular.balance[m]), kAcceleratedColour)) << m;
      // The window spans about 9 to 15 pixels above the zero line, which keeps the axis itself out
      // of it.
      EXPECT_FALSE(picture.Near(x, layout.Y(0) - 12, kAcceleratedColour, 3)) << m;
    }
    // The payoff marks sit on the axis at the payoff months.
    EXPECT_TRUE(
        picture.Near(layout.X(accelerated.payoff_month), layout.Y(0), kAcceleratedColour, 2));
    // PayoffMarksSitOnThePayoffMonth finds the marks centred half a month before this x. Here 360
    // months share at most 1200 pixels, so half a month is under 1.7 pixels and the radius of 2
    // still reaches the mark.
    EXPECT_TRUE(picture.Near(layout.X(regular.payoff_month), layout.Y(0), kRegularColour, 2));
    // Both start at the loan amount, at the top left of the plot.
    EXPECT_NEAR(layout.Y(100000), layout.top, 1e-9);
    // Month 0 at the left edge is also what the SVG test assumes when it turns an x back into a
    // month.
    EXPECT_NEAR(layout.X(0), layout.left, 1e-9);
  }
}

TEST(ChartDrawingTest, BarsShowInterestBelowPrincipal) {
  const ChartData chart = ChartDataOf(ChartLoan(), true);
  const Picture picture(ChartPng(chart, 1200, 800));
  const ChartLayout layout = LayoutChart(chart, 1200, 800);
  const double h = layout.bars_bottom - layout.bars_top;
  // The largest index needs at least 20 years in the chart.
  for (std::size_t i : {std::size_t{1}, std::size_t{10}, std::size_t{19}}) {
    const YearBar& bar = chart.years[i];
    // A bar runs from the balance point before its first month to that of its last: for months 3
    // to 14 the middle is that of X(2) and X(14), month 8.
    const double x = (layout.X(bar.first_month - 1) + layout.X(bar.last_month)) / 2;
    // Both heights aim at the middle of a segment, with principal stacked on interest. With h 160,
    // a money top of 16, interest 8 and principal 4, the interest is probed 40 pixels above the
    // bottom and the principal 100.
    const double y_interest = layout.bars_bottom - h * bar.interest / layout.bars_money_top / 2;
    const double y_principal =
        layout.bars_bottom - h * (bar.interest + bar.principal / 2) / layout.bars_money_top;
    // Radius 0 tests the one pixel at the middle, so a neighbouring segment cannot satisfy it.
    EXPECT_TRUE(picture.Near(x, y_interest, kInterestColour, 0)) << bar.year;
    EXPECT_TRUE(picture.Near(x, y_principal, kPrincipalColour, 0)) << bar.year;
  }
}

// ---- SVG -------------------------------------------------------------------------

struct SvgPath {
  // Channels from 0 to 255, converted from the percentages in the style.
  Rgb stroke;
  bool dashed = false;
  // End points of moves and straight lines in the path's own numbers; a transform attribute is not
  // applied.
  std::vector<std::pair<double, double>> points;
};

// "rgb(12.156863%,46.666667%,70.588235%)" in a style attribute.
bool StrokeOf(const std::string& style, Rgb& colour) {
  const std::size_t at = style.find("stroke:rgb(");
  // A path without an rgb stroke, such as one that is just filled, is refused and colour keeps its
  // value.
  if (at == std::string::npos) return false;
  double r = 0, g = 0, b = 0;
  if (std::sscanf(style.c_str() + at, "stroke:rgb(%lf%%,%lf%%,%lf%%)", &r, &g, &b) != 3) {
    return false;
  }
  // 100 percent is 255, hence the factor 2.55: 12.156863 gives 31, and rounding removes the error
  // of the printed decimals.
  colour = Rgb{static_cast<int>(std::lround(r * 2.55)), static_cast<int>(std::lround(g * 2.55)),
               static_cast<int>(std::lround(b * 2.55))};
  return true;
}

// Reads the pair after each M or L and steps over other characters: "M 10 20 L 30 40 Z" gives (10,
// 20) and (30, 40). The coordinates of curves are passed over.
std::vector<std::pair<double, double>> PointsOf(const std::string& d) {
  std::vector<std::pair<double, double>> points;
  const char* p = d.c_str();
  while (*p != '\0') {
    if (*p == 'M' || *p == 'L') {
      double x = 0, y = 0;
      int used = 0;
      // %n stores how many characters were read without adding to the result, so success is still
      // 2 and p can jump past the pair. On failure the loop moves on by one character, so it still
      // ends.
      if (std::sscanf(p + 1, "%lf %lf%n", &x, &y, &used) == 2) {
        points.emplace_back(x, y);
        p += 1 + used;
        continue;
      }
    }
    ++p;
  }
  return points;
}

// Goes through the siblings in a loop and the children by recursion, which appends paths in
// document order. Paths without a readable stroke are left out.
void CollectPaths(xmlNode* node, std::vector<SvgPath>& paths) {
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST "path") == 0) {
      // xmlGetProp returns a copy that the caller must free, or null when the attribute is absent.
      xmlChar* style = xmlGetProp(n, BAD_CAST "style");
      xmlChar* d = xmlGetProp(n, BAD_CAST "d");
      SvgPath path;
      if (style != nullptr && d != nullptr &&
          StrokeOf(reinterpret_cast<const char*>(style), path.stroke)) {
        path.dashed = std::string(reinterpret_cast<const char*>(style)).find("dasharray") !=
                      std::string::npos;
        path.points = PointsOf(reinterpret_cast<const char*>(d));
        paths.push_back(path);
      }
      xmlFree(style);
      xmlFree(d);
    }
    CollectPaths(n->children, paths);
  }
}

// Exact equality works here because StrokeOf restores whole channel values; decoded pixels need
// the tolerance in Near.
bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The path of a colour with the most points: the series, not its legend sample.
const SvgPath* Series(const std::vector<SvgPath>& paths, Rgb colour) {
  // The result points into paths, so it is valid until that vector changes; it stays null when no
  // path has the colour. On a tie the earlier path wins.
  const SvgPath* best = nullptr;
  for (const SvgPath& path : paths) {
    if (Same(path.stroke, colour) && (!best || path.points.size() > best->points.size())) {
      best = &path;
    }
  }
  return best;
}

TEST(ChartDrawingTest, SvgIsWellFormedXmlWithBothSeries) {
  const ChartData chart = ChartDataOf(ChartLoan(), true);
  const std::string svg = ChartSvg(chart, 1200, 800);
  // The deleter frees the document even when a failed ASSERT leaves the test early. The parser's
  // own messages are switched off, so malformed input shows as a null document.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "chart.svg", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  ASSERT_NE(doc, nullptr) << "not well-formed XML";
  xmlNode* root = xmlDocGetRootElement(doc.get());
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "svg");

  std::vector<SvgPath> paths;
  CollectPaths(root, paths);
  const ChartLayout layout = LayoutChart(chart, 1200, 800);
  const struct {
    Rgb colour;
    const BalanceSeries& series;
    bool dashed;
  } expected[] = {{kRegularColour, chart.regular, true},
                  {kAcceleratedColour, *chart.accelerated, false}};
  for (const auto& e : expected) {
    const SvgPath* path = Series(paths, e.colour);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->dashed, e.dashed);
    // From month 0 to the payoff month, every point at a month and where the balance
    // of that month is (cairo leaves out points on a straight run, so not every month
    // has one).
    ASSERT_GT(path->points.size(), e.series.balance.size() / 2);
    EXPECT_NEAR(path->points.front().first, layout.X(0), 0.01);
    EXPECT_NEAR(path->points.back().first, layout.X(e.series.payoff_month), 0.01);
    for (const auto& [x, y] : path->points) {
      // Inverts layout.X: with left 100, right 1060 and 360 months, x = 580 gives 480 / 960 * 360
      // = month 180.
      const double month = (x - layout.left) / (layout.right - layout.left) * layout.months;
      const long m = std::lround(month);
      // The distance to the nearest whole month is what shows that the point stands on a month and
      // not between two.
      ASSERT_NEAR(month, static_cast<double>(m), 0.01) << x;
      // These bounds have to stop the test, since m indexes the balances below.
      ASSERT_GE(m, 0);
      ASSERT_LT(m, static_cast<long>(e.series.balance.size()));
      EXPECT_NEAR(y, layout.Y(e.series.balance[static_cast<std::size_t>(m)]), 0.01) << m;
    }
  }
}

std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> ParseSvg(const std::string& svg) {
  // The tree keeps nothing of the input buffer, so a temporary string may be passed. Callers must
  // test the result for null before using it.
  return {xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "chart.svg", nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
          &xmlFreeDoc};
}

// The elements named `name` under `node`, depth first.
void CollectElements(xmlNode* node, const char* name, std::vector<xmlNode*>& found) {
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    // The collected nodes belong to the document and must not be used after it is freed.
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0) found.push_back(n);
    CollectElements(n->children, name, found);
  }
}

std::string Content(xmlNode* node) {
  // libxml2 joins the text of nested elements into one newly allocated string, which is copied
  // before it is freed.
  xmlChar* text = xmlNodeGetContent(node);
  std::string out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

double NumberProp(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  // A missing attribute becomes -1, which fails the comparison with the positions expected here.
  const double number = value != nullptr ? std::atof(reinterpret_cast<const char*>(value)) : -1;
  xmlFree(value);
  return number;
}

// Every text of the chart is a <text> element in the drawing's coordinates, none a
// glyph outline: the title, the headline, the axis titles and the labels.
TEST(ChartDrawingTest, SvgTextsAreTextElements) {
  const ChartData chart = ChartDataOf(ChartLoan(), true);
  const auto doc = ParseSvg(ChartSvg(chart, 1200, 800));
  ASSERT_NE(doc, nullptr) << "not well-formed XML";
  xmlNode* root = xmlDocGetRootElement(doc.get());
  std::vector<xmlNode*> texts, glyphs;
  CollectElements(root, "text", texts);
  // Cairo can write text as outlines kept in symbol elements and placed by use elements, so
  // finding either means some text was not written as text.
  CollectElements(root, "symbol", glyphs);
  CollectElements(root, "use", glyphs);
  EXPECT_TRUE(glyphs.empty()) << glyphs.size() << " glyph outlines";
  std::vector<std::string> contents;
  // contents runs parallel to texts, so an index found in one serves for the other.
  for (xmlNode* text : texts) contents.push_back(Content(text));
  const ChartLayout layout = LayoutChart(chart, 1200, 800);
  const struct {
    const char* text;
    double x, y;  // where the text's baseline is anchored; -1: anywhere
  } expected[] = {
      {"100,000.00 at 10.000 % for 30 years, 100.00 extra a month", layout.left, layout.title_y},
      {"paid off 01/2012, 129 payments sooner; interest saved 90,510.45", layout.left,
       layout.headline_y},
      {"amount owed", layout.axis_title_x, (layout.top + layout.bottom) / 2},
      {"paid in the year", layout.axis_title_x, (layout.bars_top + layout.bars_bottom) / 2},
      {"with the extras paid off 01/2012", -1, -1},
      {"regular paid off 10/2022", -1, -1},
      {"100,000", -1, -1},
      {"2000", -1, -1},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.text);
    // The whole string must match, so "100,000" finds the axis label and not the title that begins
    // with it.
    const auto at = std::find(contents.begin(), contents.end(), e.text);
    ASSERT_NE(at, contents.end());
    if (e.x < 0) continue;
    xmlNode* node = texts[static_cast<std::size_t>(at - contents.begin())];
    EXPECT_NEAR(NumberProp(node, "x"), e.x, 0.01);
    EXPECT_NEAR(NumberProp(node, "y"), e.y, 0.01);
  }
}

// The payoff marks sit within the payoff month (between the balance points of the
// month before and of the month itself), on a loan whose months are wide: the square
// is the only shape filled with the accelerated colour, the circle with the regular.
TEST(ChartDrawingTest, PayoffMarksSitOnThePayoffMonth) {
  const ChartData chart = ChartDataOf(testing_support::ShortChartLoan(), true);
  // The months in the loop below are fixed numbers, so a change to the fixture has to stop the
  // test here.
  ASSERT_EQ(chart.accelerated->payoff_month, 5);
  const auto doc = ParseSvg(ChartSvg(chart, 1200, 800));
  ASSERT_NE(doc, nullptr);
  std::vector<xmlNode*> paths;
  CollectElements(xmlDocGetRootElement(doc.get()), "path", paths);
  const ChartLayout layout = LayoutChart(chart, 1200, 800);
  for (const auto& [colour, month] :
       {std::pair{kAcceleratedColour, 5}, std::pair{kRegularColour, 10}}) {
    SCOPED_TRACE(month);
    int marks = 0;
    for (xmlNode* path : paths) {
      xmlChar* style = xmlGetProp(path, BAD_CAST "style");
      xmlChar* d = xmlGetProp(path, BAD_CAST "d");
      char fill[64];
      // Rebuilds the colour as it is printed in the style, with six decimals: 31 / 2.55 becomes
      // 12.156863. The longest result has 45 characters and fits the buffer.
      std::snprintf(fill, sizeof fill, "fill:rgb(%.6f%%,%.6f%%,%.6f%%)", colour.r / 2.55,
                    colour.g / 2.55, colour.b / 2.55);
      const bool filled =
          style != nullptr &&
          std::string(reinterpret_cast<const char*>(style)).find(fill) != std::string::npos;
      if (filled && d != nullptr) {
        double low = 1e9, high = -1e9;
        const std::string data(reinterpret_cast<const char*>(d));
        // Every number pair of the outline (moves, lines and curves alike).
        std::vector<double> numbers;
        // strtod leaves end at p when no number starts there; the command letter is then skipped
        // by hand.
        const char* p = data.c_str();
        while (*p != '\0') {
          char* end = nullptr;
          const double value = std::strtod(p, &end);
          if (end != p) {
            numbers.push_back(value);
            p = end;
          } else {
            ++p;
          }
        }
        // Even entries are x and odd ones y. Control points of curves count too, and as a curve
        // stays within their hull, low and high enclose the whole shape.
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
          low = std::min(low, numbers[i]);
          high = std::max(high, numbers[i]);
        }
        ++marks;
        // For month 5 the centre belongs at X(4.5), and the outline must stay between X(4) and
        // X(5).
        EXPECT_NEAR((low + high) / 2, layout.X(month - 0.5), 0.5);
        EXPECT_GT(low, layout.X(month - 1));
        EXPECT_LT(high, layout.X(month));
      }
      xmlFree(style);
      xmlFree(d);
    }
    // Without this count, a mark that was not drawn would pass, as the position checks would not
    // run.
    EXPECT_EQ(marks, 1);
  }
}

TEST(ChartDrawingTest, TheSmallestAndLargestSizesDraw) {
  const ChartData chart = ChartDataOf(ChartLoan(TableKind::PlainTable), false);
  for (const auto& [w, h] :
       {std::pair{kMinChartWidth, kMinChartHeight}, std::pair{kMaxChartSide, kMinChartHeight}}) {
    // What is checked at these limits is that the PNG decodes and has the requested size; its
    // contents are not examined.
    const Picture picture(ChartPng(chart, w, h));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width(), w);
    EXPECT_EQ(picture.height(), h);
  }
}

}  // namespace
}  // namespace morvale

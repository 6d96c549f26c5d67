/*
 * Draws the balance chart and the yearly bars with cairo and delivers them as a PNG or an SVG
 * document. LayoutChart turns the size and the chart's figures into coordinates, and a Painter
 * draws everything from that layout, so screen sizes differ only by the layout's scale. DrawChart
 * joins the two and is shared by ChartPng and ChartSvg. The one difference between them is the
 * text: given a list, the Painter collects its texts there instead of drawing them, and ChartSvg
 * writes them into the finished document as text elements. Cairo failures become DrawingFailed
 * exceptions through CheckCairo.
 */
#include "drawing/chart_drawing.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "drawing/chart_scale.h"
#include "drawing/fonts.h"

namespace morvale {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Colour parts run from 0 to 255 while cairo takes 0 to 1, hence the divisions; 255.0 keeps them
// from being integer divisions.
void SetColour(cairo_t* cr, Rgb c) {
  cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kGrid{220, 220, 220};

using Align = TextAlign;

// Draws one chart on a cairo context. Sizes given in the methods are units of the unscaled design
// and are multiplied by s_, while positions from the layout are scaled already and must not be
// multiplied again.
class Painter {
 public:
  Painter(cairo_t* cr, const ChartData& chart, const ChartLayout& layout,
          std::vector<ChartText>* texts)
      : cr_(cr), chart_(chart), l_(layout), s_(layout.scale), texts_(texts) {
    // The face is set before Draw saves the state, so every later restore comes back to it, and
    // TextWidth measures in the face that Text draws with.
    cairo_set_font_face(cr_, FontFace(FontRole::kLabels));
  }

  // The order is the stacking order, since cairo paints over what is there: background, grid, bars
  // and lines, then marks and words. Moving the axes later would put the grid lines across the
  // bars.
  void Draw(double width, double height) {
    cairo_save(cr_);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_rectangle(cr_, 0, 0, width, height);
    cairo_fill(cr_);
    MoneyAxis(l_.top, l_.bottom, l_.money_top, 4);
    MoneyAxis(l_.bars_top, l_.bars_bottom, l_.bars_money_top, 2);
    YearAxis(l_.bottom);
    YearAxis(l_.bars_bottom);
    Bars();
    Balance(chart_.regular, kRegularColour, true);
    if (chart_.accelerated) Balance(*chart_.accelerated, kAcceleratedColour, false);
    Payoffs();
    Legends();
    Titles();
    cairo_restore(cr_);
  }

 private:
  // Places text by its baseline at x, y, with the alignment and the rotation both taken about that
  // point. The size is unscaled; a collected ChartText gets the scaled size, so its reader must
  // not scale again.
  void Text(double x, double y, const std::string& text, double size, Align align, Rgb colour,
            double angle = 0) {
    if (texts_ != nullptr) {
      texts_->push_back(ChartText{x, y, text, size * s_, align, colour, angle});
      return;
    }
    cairo_save(cr_);
    cairo_set_font_size(cr_, size * s_);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    // Moving the origin to the anchor first makes the rotation turn about it, and the alignment
    // offset then runs along the turned baseline.
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, angle * M_PI / 180);
    double start = 0;
    if (align == Align::kCentre) start = -extents.x_advance / 2;
    if (align == Align::kRight) start = -extents.x_advance;
    SetColour(cr_, colour);
    cairo_move_to(cr_, start, 0);
    cairo_show_text(cr_, text.c_str());
    cairo_restore(cr_);
  }
  // Measures on the context even when texts are being collected, so label placement works out the
  // same way for both kinds of output. It leaves the font size changed, which does no harm because
  // Text sets its own size before drawing.
  double TextWidth(const std::string& text, double size) {
    cairo_set_font_size(cr_, size * s_);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    return extents.x_advance;
  }

  void MoneyAxis(double top, double bottom, double money_top, int steps) {
    cairo_set_line_width(cr_, 1 * s_);
    for (int i = 0; i <= steps; ++i) {
      const double y = bottom - (bottom - top) * i / steps;
      SetColour(cr_, i == 0 ? kInk : kGrid);
      cairo_move_to(cr_, l_.left, y);
      cairo_line_to(cr_, l_.right, y);
      cairo_stroke(cr_);
      Text(l_.left - 8 * s_, y + 5 * s_, MoneyLabel(money_top * i / steps, true), 14, Align::kRight,
           kInk);
    }
    SetColour(cr_, kInk);
    cairo_move_to(cr_, l_.left, top);
    cairo_line_to(cr_, l_.left, bottom);
    cairo_stroke(cr_);
  }

  void YearAxis(double y) {
    // LayoutChart keeps months at 1 or more, so this division holds for a chart with a zero term
    // too.
    const double month_width = (l_.right - l_.left) / l_.months;
    const std::vector<YearTick> ticks = YearTicks(chart_, month_width, 48 * s_);
    cairo_set_line_width(cr_, 1 * s_);
    for (const YearTick& tick : ticks) {
      const double x = l_.X(tick.months);
      SetColour(cr_, kInk);
      cairo_move_to(cr_, x, y);
      cairo_line_to(cr_, x, y + (tick.labelled ? 6 : 3) * s_);
      cairo_stroke(cr_);
      if (tick.labelled) Text(x, y + 22 * s_, std::to_string(tick.label), 14, Align::kCentre, kInk);
    }
    // Without a start the labels are counted years rather than calendar years, so the axis says
    // what they are.
    if (!chart_.has_start) Text(l_.right, y + 40 * s_, "years", 14, Align::kRight, kInk);
  }

  void Balance(const BalanceSeries& series, Rgb colour, bool dashed) {
    cairo_save(cr_);
    // The clip is 4 units taller than the plot at both ends; without that margin the line, 3 units
    // wide, would lose half its thickness where it runs along the top or along zero. cairo_clip
    // also clears the path, so the curve begins with an empty one.
    cairo_rectangle(cr_, l_.left, l_.top - 4 * s_, l_.right - l_.left, l_.bottom - l_.top + 8 * s_);
    cairo_clip(cr_);
    for (std::size_t m = 0; m < series.balance.size(); ++m) {
      const double x = l_.X(static_cast<double>(m));
      const double y = l_.Y(series.balance[m]);
      if (m == 0) {
        cairo_move_to(cr_, x, y);
      } else {
        cairo_line_to(cr_, x, y);
      }
    }
    SetColour(cr_, colour);
    cairo_set_line_width(cr_, 3 * s_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    if (dashed) {
      const double dashes[] = {14 * s_, 7 * s_};
      cairo_set_dash(cr_, dashes, 2, 0);
    }
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

  void Marker(double x, double y, Rgb colour, bool square) {
    const double r = 6 * s_;
    if (square) {
      cairo_rectangle(cr_, x - r, y - r, 2 * r, 2 * r);
    } else {
      // Without a new sub-path, cairo would join any current point to the start of the arc with a
      // straight line.
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, x, y, r, 0, 2 * M_PI);
    }
    SetColour(cr_, colour);
    // The path is kept after the fill so that the same shape can be outlined.
    cairo_fill_preserve(cr_);
    cairo_set_line_width(cr_, 1.5 * s_);
    SetColour(cr_, kInk);
    cairo_stroke(cr_);
  }

  std::string PayoffText(const BalanceSeries& series, const std::string& name) {
    const int m = series.payoff_month;
    if (series.paid_off) return std::string(name) + " paid off " + chart_.DateOf(m);
    return std::string(name) + ": " + MoneyLabel(series.balance.back(), false) + " left " +
           chart_.DateOf(m);
  }

  // A dotted line from the payoff month on the axis up to its label. The mark sits
  // within the payoff month, whose balance point is the month's end.
  void Payoff(const BalanceSeries& series, Rgb colour, bool square, const std::string& name,
              int slot) {
    // Month m covers the stretch from m - 1 to m on the axis, so a payoff in month 277 is marked
    // at 276.5, the middle of that month.
    const double x = l_.X(series.payoff_month - 0.5);
    const double y0 = l_.Y(series.balance.back());
    // Each slot is a row of its own, 28 or 52 units below the top of the plot, so the two labels
    // do not overlap even when the payoffs are close together.
    const double label_y = l_.top + (28 + 24 * slot) * s_;
    cairo_save(cr_);
    const double dots[] = {2 * s_, 4 * s_};
    cairo_set_dash(cr_, dots, 2, 0);
    cairo_set_line_width(cr_, 1 * s_);
    SetColour(cr_, colour);
    cairo_move_to(cr_, x, y0);
    cairo_line_to(cr_, x, label_y + 4 * s_);
    cairo_stroke(cr_);
    cairo_restore(cr_);
    Marker(x, y0, colour, square);
    const std::string text = PayoffText(series, name);
    // A label that would run past the right edge goes to the left of the dotted line instead. The
    // test allows 8 units where the label is offset by 6, which leaves a small margin.
    const bool left = x + 8 * s_ + TextWidth(text, 15) > l_.right;
    Text(left ? x - 6 * s_ : x + 6 * s_, label_y, text, 15, left ? Align::kRight : Align::kLeft,
         kInk);
  }

  // The regular mark is drawn last: if both loans end at the same point, its circle covers the
  // middle of the accelerated square and the square's corners still show.
  void Payoffs() {
    if (chart_.accelerated)
      Payoff(*chart_.accelerated, kAcceleratedColour, true, chart_.accelerated_name, 1);
    Payoff(chart_.regular, kRegularColour, false, chart_.regular_name, 0);
  }

  void Bars() {
    for (const YearBar& bar : chart_.years) {
      // Payments 1 to 12 span the axis from 0 to 12, so neighbouring years meet exactly and only
      // the gap separates their bars.
      const double x0 = l_.X(bar.first_month - 1);
      const double x1 = l_.X(bar.last_month);
      // The gap is limited to 15 percent on each side, so a bar for a very short year keeps at
      // least 70 percent of its width. A bar 10 units wide gets a gap of 1.5 and is drawn 7 wide.
      const double gap = std::min(3 * s_, (x1 - x0) * 0.15);
      const double h = l_.bars_bottom - l_.bars_top;
      const double yi = l_.bars_bottom - h * bar.interest / l_.bars_money_top;
      // Principal is stacked on interest: its bar starts at yi, where the interest ends, so the
      // total height stands for all that was paid in the year. LayoutChart scales the axis by the
      // same sum.
      const double yp = yi - h * bar.principal / l_.bars_money_top;
      SetColour(cr_, kInterestColour);
      cairo_rectangle(cr_, x0 + gap, yi, x1 - x0 - 2 * gap, l_.bars_bottom - yi);
      cairo_fill(cr_);
      SetColour(cr_, kPrincipalColour);
      cairo_rectangle(cr_, x0 + gap, yp, x1 - x0 - 2 * gap, yi - yp);
      cairo_fill(cr_);
    }
  }

  // A sample (a line or a box) and its text; returns the x after it.
  double Key(double x, double y, Rgb colour, int style, const std::string& text) {
    // Style 0 is a solid line, 1 a dashed line and anything else a filled box. The dashes are
    // those used in Balance, so the sample matches its curve.
    if (style == 0 || style == 1) {
      cairo_save(cr_);
      cairo_set_line_width(cr_, 3 * s_);
      if (style == 1) {
        const double dashes[] = {14 * s_, 7 * s_};
        cairo_set_dash(cr_, dashes, 2, 0);
      }
      SetColour(cr_, colour);
      cairo_move_to(cr_, x, y - 5 * s_);
      cairo_line_to(cr_, x + 42 * s_, y - 5 * s_);
      cairo_stroke(cr_);
      cairo_restore(cr_);
    } else {
      SetColour(cr_, colour);
      cairo_rectangle(cr_, x + 14 * s_, y - 13 * s_, 16 * s_, 14 * s_);
      cairo_fill(cr_);
    }
    Text(x + 50 * s_, y, text, 15, Align::kLeft, kInk);
    // Sample and spacing take 50 units, then come the measured text and 24 units of space, so the
    // next key follows a name of any length.
    return x + 50 * s_ + TextWidth(text, 15) + 24 * s_;
  }

  void Legends() {
    const double y = l_.top - 16 * s_;
    Text(l_.left, y, "Balance", 18, Align::kLeft, kInk);
    double x = l_.left + 140 * s_;
    x = Key(x, y, kRegularColour, 1, chart_.regular_name);
    if (chart_.accelerated) Key(x, y, kAcceleratedColour, 0, chart_.accelerated_name);
    const double yb = l_.bars_top - 14 * s_;
    Text(l_.left, yb, chart_.accelerated ? "Paid per year with the extras" : "Paid per year", 18,
         Align::kLeft, kInk);
    // The keys start at a fixed distance from the heading, which is not measured; the longer
    // heading used with extras needs the wider one. Changing a heading's words means checking this
    // distance.
    x = l_.left + (chart_.accelerated ? 300 : 140) * s_;
    x = Key(x, yb, kInterestColour, 2, "interest");
    Key(x, yb, kPrincipalColour, 2, "principal");
  }

  // The loan and the headline over everything; each money axis titled along it.
  void Titles() {
    Text(l_.left, l_.title_y, chart_.title, 20, Align::kLeft, kInk);
    Text(l_.left, l_.headline_y, chart_.headline, 16, Align::kLeft, kInk);
    const double x = l_.axis_title_x;
    // An angle of -90 makes the words read from bottom to top, centred on the middle of their
    // axis.
    Text(x, (l_.top + l_.bottom) / 2, "amount owed", 14, Align::kCentre, kInk, -90);
    Text(x, (l_.bars_top + l_.bars_bottom) / 2, "paid in the year", 14, Align::kCentre, kInk, -90);
  }

  cairo_t* cr_;
  const ChartData& chart_;
  // The chart and the layout are held by reference and must outlive the Painter; DrawChart keeps
  // both alive for the whole drawing.
  const ChartLayout& l_;
  const double s_;
  std::vector<ChartText>* texts_;
};

// Text for an XML text node or attribute.
std::string XmlEscaped(const std::string& text) {
  // Each character is looked at once, so the ampersands that the replacements bring in are not
  // escaped again. Single quotes stay as they are, which limits use in attributes to double-quoted
  // ones.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The texts as SVG <text> elements, in the drawing's coordinates.
std::string SvgTexts(const std::vector<ChartText>& texts) {
  std::string out = "<g font-family=\"" + std::string(kChartFontFamily) + ", sans-serif\">\n";
  for (const ChartText& t : texts) {
    // The anchor does in SVG what the start offset does in Painter::Text, so the viewer aligns the
    // text by its own font's width.
    const char* anchor = t.align == Align::kCentre  ? "middle"
                         : t.align == Align::kRight ? "end"
                                                    : "start";
    char head[320];
    std::snprintf(head, sizeof head,
                  "<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.2f\" fill=\"rgb(%d,%d,%d)\" "
                  "text-anchor=\"%s\"",
                  t.x, t.y, t.size, t.colour.r, t.colour.g, t.colour.b, anchor);
    out += head;
    if (t.angle != 0) {
      char turn[96];
      // The rotation names the text's own position as its centre; a plain rotate would turn it
      // about the corner of the drawing.
      std::snprintf(turn, sizeof turn, " transform=\"rotate(%.2f %.2f %.2f)\"", t.angle, t.x, t.y);
      out += turn;
    }
    out += ">" + XmlEscaped(t.text) + "</text>\n";
  }
  return out + "</g>\n";
}

}  // namespace

void CheckCairo(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) throw DrawingFailed(cairo_status_to_string(status));
}

// The write callback for cairo's streams. The closure must point to a std::string, and cairo may
// call this many times for one document, so each piece is appended.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The design is 1200 by 800 units, and the smaller ratio is the scale, so everything fits when the
// proportions differ. At 1200 by 800, bars_bottom is 760 and room is 760 - 110 - 120 = 530; the
// balance plot gets 68 percent and ends at 470.4, and the bars run from 590.4 to 760. Because the
// scale is at most height / 800, room is never less than 530 scaled units.
ChartLayout LayoutChart(const ChartData& chart, double width, double height) {
  ChartLayout l;
  l.scale = std::min(width / 1200, height / 800);
  const double s = l.scale;
  l.months = std::max(1, chart.term_months);
  l.left = 100 * s;
  l.right = width - 40 * s;
  l.title_y = 30 * s;
  l.headline_y = 56 * s;
  l.axis_title_x = 24 * s;
  l.top = 110 * s;
  l.bars_bottom = height - 40 * s;
  const double room = l.bars_bottom - l.top - 120 * s;  // the year labels and the bars' title
  l.bottom = l.top + room * 0.68;
  l.bars_top = l.bottom + 120 * s;
  l.money_top = RoundTop(chart.loan_amount);
  double highest = 0;
  for (const YearBar& bar : chart.years) highest = std::max(highest, bar.interest + bar.principal);
  // The tallest bar sets the bars' axis, independently of the balance axis, so yearly sums stay
  // readable beside a much larger loan.
  l.bars_money_top = RoundTop(highest);
  return l;
}

void DrawChart(cairo_t* cr, const ChartData& chart, double width, double height,
               std::vector<ChartText>* texts) {
  const ChartLayout layout = LayoutChart(chart, width, height);
  Painter(cr, chart, layout, texts).Draw(width, height);
}

std::string ChartPng(const ChartData& chart, int width, int height) {
  // The surface is declared before the context so that the context is destroyed first.
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height),
                  &cairo_surface_destroy);
  CheckCairo(cairo_surface_status(surface.get()));
  Context cr(cairo_create(surface.get()), &cairo_destroy);
  DrawChart(cr.get(), chart, width, height);
  // A cairo context keeps its first error and ignores later drawing, so one check after the whole
  // chart is enough.
  CheckCairo(cairo_status(cr.get()));
  std::string png;
  CheckCairo(cairo_surface_write_to_png_stream(surface.get(), AppendToString, &png));
  return png;
}

std::string ChartSvg(const ChartData& chart, int width, int height) {
  // The string is declared before the surface that writes to it, so it still exists if an
  // exception destroys the surface and cairo writes a last piece.
  std::string svg;
  Surface surface(cairo_svg_surface_create_for_stream(AppendToString, &svg, width, height),
                  &cairo_surface_destroy);
  CheckCairo(cairo_surface_status(surface.get()));
  // cairo would set the texts as glyph outlines: they go in as <text> instead.
  std::vector<ChartText> texts;
  {
    // The context lives in an inner block so that it is released before the surface is finished.
    Context cr(cairo_create(surface.get()), &cairo_destroy);
    DrawChart(cr.get(), chart, width, height, &texts);
    CheckCairo(cairo_status(cr.get()));
  }
  // Finishing makes cairo write the rest of the document; before this, the closing tag searched
  // for below need not be in the string.
  cairo_surface_finish(surface.get());
  CheckCairo(cairo_surface_status(surface.get()));
  const std::size_t end = svg.rfind("</svg>");
  if (end == std::string::npos) throw DrawingFailed("the SVG document has no end");
  // Inserted just before the closing tag, the texts come last in the document and so lie on top of
  // all the shapes.
  svg.insert(end, SvgTexts(texts));
  return svg;
}

}  // namespace morvale

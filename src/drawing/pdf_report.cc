/*
 * Sets the report's pages and then the chart through one cairo context on a PDF surface, whose
 * bytes a stream callback appends to a string. Column width, line pitch and the block's corner are
 * worked out once, from the font and the longest page, so the text keeps its place from sheet to
 * sheet. The string is complete only after the surface is finished, so that step and its status
 * check come last.
 */
#include "drawing/pdf_report.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <memory>

#include "console/cp437.h"
#include "drawing/chart_drawing.h"
#include "drawing/fonts.h"

namespace morvale {
namespace {

constexpr int kColumns = 80;
constexpr double kMargin = 36;  // points, on every side
// 80 columns of 10.5 points are 6.6 inches: within US Letter and A4 alike.
constexpr double kFontSize = 10.5;
constexpr double kMaxLinePitch = 12;  // six lines an inch, as a line printer

}  // namespace

double ReportPitch() {
  // Nothing is drawn on this one-pixel surface; a cairo context needs some target before it can
  // measure text. The font is monospaced, so the advance of "0" stands for every column.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), &cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                        &cairo_destroy);
  cairo_set_font_face(cr.get(), FontFace(FontRole::kReport));
  cairo_set_font_size(cr.get(), kFontSize);
  // As the PDF measures it: the advance not rounded to whole pixels.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr.get(), options);
  cairo_font_options_destroy(options);
  cairo_text_extents_t zero;
  cairo_text_extents(cr.get(), "0", &zero);
  return zero.x_advance;
}

PaperSize SizeOf(Paper paper) {
  return paper == Paper::kA4 ? PaperSize{595.276, 841.89} : PaperSize{612, 792};
}

std::string PdfOf(const PdfReport& report, const ChartData& chart) {
  const PaperSize paper = SizeOf(report.paper);
  // Declared before the surface, which holds its address as the stream's closure and so must go
  // first.
  std::string pdf;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_pdf_surface_create_for_stream(AppendToString, &pdf, paper.width, paper.height),
      &cairo_surface_destroy);
  CheckCairo(cairo_surface_status(surface.get()));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, report.title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, report.creator.c_str());
  if (!report.subject.empty()) {
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_SUBJECT,
                                   report.subject.c_str());
  }
  {
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> owner(cairo_create(surface.get()),
                                                             &cairo_destroy);
    cairo_t* cr = owner.get();
    cairo_set_font_face(cr, FontFace(FontRole::kReport));
    const double size = kFontSize;
    const double pitch_x = ReportPitch();
    // Starts at 1 so that a report without pages or lines does not divide by 0 below.
    std::size_t most_lines = 1;
    for (const auto& page : report.pages) most_lines = std::max(most_lines, page.size());
    // Lines are squeezed only when the longest page needs it: Letter leaves 792 - 72 = 720 points,
    // so 60 lines keep the pitch of 12 and 66 lines get about 10.9.
    const double pitch =
        std::min(kMaxLinePitch, (paper.height - 2 * kMargin) / static_cast<double>(most_lines));
    // The block of the longest page sits in the middle of the sheet.
    const double left = (paper.width - kColumns * pitch_x) / 2;
    const double top = (paper.height - pitch * static_cast<double>(most_lines)) / 2;
    cairo_font_extents_t font;
    cairo_set_font_size(cr, size);
    cairo_font_extents(cr, &font);
    for (const auto& page : report.pages) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      for (std::size_t i = 0; i < page.size(); ++i) {
        const std::string text = Cp437ToUtf8(page[i]);
        // A blank line draws nothing but still counts in i, so the lines after it keep their
        // place.
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        // cairo places text by its baseline; adding the ascent puts the top of the first line at
        // `top`.
        cairo_move_to(cr, left, top + pitch * static_cast<double>(i) + font.ascent);
        cairo_show_text(cr, text.c_str());
      }
      cairo_show_page(cr);
    }
    // The chart page: the report's title over a chart as tall as it is wide.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, kMargin, kMargin * 2);
    cairo_show_text(cr, report.title.c_str());
    cairo_save(cr);
    // DrawChart works from (0, 0), so the origin moves to the chart's corner, between save and
    // restore. On Letter the chart is 540 points square and, with a pitch of 12, reaches from 84
    // down to 624.
    cairo_translate(cr, kMargin, kMargin * 2 + pitch);
    const double width = paper.width - 2 * kMargin;
    DrawChart(cr, chart, width, width);
    cairo_restore(cr);
    cairo_show_page(cr);
    // A cairo context keeps its first error and ignores later drawing, so one check here covers
    // all the calls above.
    CheckCairo(cairo_status(cr));
  }
  // Finishing writes the rest of the document to the stream. A failure in that shows only in the
  // surface's status afterwards.
  cairo_surface_finish(surface.get());
  CheckCairo(cairo_surface_status(surface.get()));
  return pdf;
}

}  // namespace morvale

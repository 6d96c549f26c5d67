// The printed report as a PDF: every printed page on a page of its own, its lines
// set in a monospaced font (DejaVu Sans Mono through fontconfig), 80 columns, then a
// page with the chart of the request.
#pragma once

#include <string>
#include <vector>

#include "drawing/chart_data.h"

namespace morvale {

enum class Paper { kLetter, kA4 };

struct PaperSize {
  double width = 0;  // points
  double height = 0;
};
PaperSize SizeOf(Paper paper);

// The width of a column of the report text, in points (one character of the
// monospaced font).
double ReportPitch();

struct PdfReport {
  std::string title;    // the document's title, UTF-8
  std::string creator;  // the program that made it
  std::string subject;  // what it holds: the arithmetic of its figures
  Paper paper = Paper::kLetter;
  // The printed pages, each as its lines (CP437 bytes, without line ends).
  std::vector<std::vector<std::string>> pages;
};

// The PDF document; `chart` is drawn on a last page of its own. Throws
// DrawingFailed (chart_drawing.h).
std::string PdfOf(const PdfReport& report, const ChartData& chart);

}  // namespace morvale

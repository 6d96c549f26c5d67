// Fonts for the drawings, found through fontconfig and handed to cairo.
#pragma once

#include <cairo.h>

namespace morvale {

enum class FontRole {
  kLabels,  // the chart's labels: DejaVu Sans, or what fontconfig offers for it
  kReport,  // the report text: DejaVu Sans Mono, or the closest monospaced font
};

// The face of the role, loaded once and kept for the life of the program; never
// null (without any font cairo's own fallback face stands in). Thread-safe.
cairo_font_face_t* FontFace(FontRole role);

}  // namespace morvale

#include "drawing/fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

namespace morvale {
namespace {

cairo_font_face_t* Load(const char* family, int spacing) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (spacing >= 0) FcPatternAddInteger(pattern, FC_SPACING, spacing);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr)
    return cairo_toy_font_face_create(family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // The face keeps its own reference to the pattern.
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  return face;
}

}  // namespace

cairo_font_face_t* FontFace(FontRole role) {
  // Function statics: initialised once, also when several threads ask at once.
  static cairo_font_face_t* const labels = Load("DejaVu Sans", -1);
  static cairo_font_face_t* const report = Load("DejaVu Sans Mono", FC_MONO);
  return role == FontRole::kReport ? report : labels;
}

}  // namespace morvale

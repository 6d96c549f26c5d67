// screen_png: draws a terminal screen dump from `tmux capture-pane -e -p` (text with
// SGR colour sequences) as a PNG, one cell per character in DejaVu Sans Mono; block
// and shade characters are drawn as filled cells so that charts come out whole.
//   tmux capture-pane -e -p -t PANE | screen_png COLUMNS ROWS OUT.png
#include <cairo.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the whole dump, walks it once into a grid of the requested size, then draws that grid. One
// pen carries colour state across characters and rows: ApplySgr changes it, and Pen::Paint freezes
// its colours into a cell as each character is stored, with Xterm turning palette numbers into
// RGB. Drawing begins after parsing ends and sees finished cells alone, so the image size depends
// on the arguments and not on the input.
struct Rgb {
  double r = 0, g = 0, b = 0;
};

// n must not be negative, since it indexes kBase directly; Paint replaces the pen's -1 with a real
// index first.
Rgb Xterm(int n) {
  static constexpr std::array<int, 16> kBase = {
      0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
      0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
  int rgb = 0;
  if (n < 16) {
    rgb = kBase[static_cast<std::size_t>(n)];
  } else if (n < 232) {
    const int i = n - 16;
    // Cube steps 0 to 5 become 0, 95, 135, 175, 215 and 255. For n = 208, i is 192 and the steps
    // are 5, 2, 0, giving 255, 135, 0.
    const auto level = [](int v) { return v == 0 ? 0 : 55 + 40 * v; };
    rgb = level(i / 36) << 16 | level(i / 6 % 6) << 8 | level(i % 6);
  } else {
    const int v = 8 + 10 * (n - 232);
    rgb = v << 16 | v << 8 | v;
  }
  return {(rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0};
}

struct Cell {
  std::string glyph = " ";
  Rgb fg = Xterm(7), bg = Xterm(0);
};

struct Pen {
  int fg = -1, bg = -1;  // -1 the default colours
  bool bold = false, reverse = false;
  Cell Paint(const std::string& glyph) const {
    Cell cell;
    cell.glyph = glyph;
    // Bold brightens palette colours 0 to 7 (1 becomes 9), but the default foreground stays 7 even
    // in bold.
    const int f = fg < 0 ? 7 : (bold && fg < 8 ? fg + 8 : fg);
    cell.fg = Xterm(f);
    cell.bg = Xterm(bg < 0 ? 0 : bg);
    // Swapping after the defaults are resolved lets reversed default text come out black on light
    // grey.
    if (reverse) std::swap(cell.fg, cell.bg);
    return cell;
  }
};

void ApplySgr(Pen& pen, const std::string& params) {
  std::vector<int> p;
  std::size_t at = 0;
  // The <= lets an empty string run once and yield a single 0, so a bare "ESC[m" resets the pen; a
  // trailing semicolon adds a 0 the same way.
  while (at <= params.size()) {
    const std::size_t end = params.find(';', at);
    const std::string part =
        params.substr(at, end == std::string::npos ? std::string::npos : end - at);
    p.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0)
      pen = Pen{};
    else if (v == 1)
      pen.bold = true;
    else if (v == 22)
      pen.bold = false;
    else if (v == 7)
      pen.reverse = true;
    else if (v == 27)
      pen.reverse = false;
    else if (v >= 30 && v <= 37)
      pen.fg = v - 30;
    else if (v >= 90 && v <= 97)
      pen.fg = v - 90 + 8;
    else if (v == 39)
      pen.fg = -1;
    else if (v >= 40 && v <= 47)
      pen.bg = v - 40;
    else if (v >= 100 && v <= 107)
      pen.bg = v - 100 + 8;
    else if (v == 49)
      pen.bg = -1;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? pen.fg : pen.bg) = p[i + 2];
      // Steps over the 5 and the palette number, or the 1 in 38;5;1 would also switch on bold.
      i += 2;
    }
  }
}

// The fraction of a cell a block or shade character fills: {top, bottom, coverage}.
bool BlockOf(const std::string& g, double& top, double& bottom, double& alpha) {
  top = 0, bottom = 1, alpha = 1;
  if (g == "\u2588") return true;
  if (g == "\u2584") return top = 0.5, true;
  if (g == "\u2580") return bottom = 0.5, true;
  if (g == "\u2591") return alpha = 0.25, true;
  if (g == "\u2592") return alpha = 0.5, true;
  if (g == "\u2593") return alpha = 0.75, true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: screen_png COLUMNS ROWS OUT.png < dump\n");
    return 2;
  }
  const int cols = std::atoi(argv[1]), rows = std::atoi(argv[2]);
  const std::string in((std::istreambuf_iterator<char>(std::cin)),
                       std::istreambuf_iterator<char>());
  std::vector<std::vector<Cell>> screen(static_cast<std::size_t>(rows),
                                        std::vector<Cell>(static_cast<std::size_t>(cols)));
  Pen pen;
  int row = 0, col = 0;
  // Extends the pen's current background to the right edge; it does nothing once col or row is
  // past the grid.
  const auto fill_row = [&] {
    for (; col < cols && row < rows; ++col) screen[row][col] = pen.Paint(" ");
  };
  for (std::size_t i = 0; i < in.size();) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == 0x1b && i + 1 < in.size() && in[i + 1] == '[') {
      // Finds the letter that ends the sequence. Those not ending in m are skipped without effect,
      // and a sequence cut off by the end of input stops parsing.
      const std::size_t end = in.find_first_of("ABCDEFGHJKSTfmhlsu", i + 2);
      if (end == std::string::npos) break;
      if (in[end] == 'm') ApplySgr(pen, in.substr(i + 2, end - i - 2));
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      fill_row();
      ++row;
      col = 0;
      ++i;
      continue;
    }
    // The UTF-8 lead byte gives the length, so a multibyte character fills one cell: 0xe2 starts
    // three bytes.
    const std::size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    if (row < rows && col < cols) screen[row][col] = pen.Paint(in.substr(i, len));
    ++col;
    i += len;
  }
  // Completes a last row that has no newline after it.
  fill_row();

  constexpr double kCellWidth = 10, kCellHeight = 20;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(cols * kCellWidth),
                                 static_cast<int>(rows * kCellHeight));
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 16);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = screen[r][c];
      const double x = c * kCellWidth, y = r * kCellHeight;
      cairo_set_source_rgb(cr, cell.bg.r, cell.bg.g, cell.bg.b);
      cairo_rectangle(cr, x, y, kCellWidth, kCellHeight);
      cairo_fill(cr);
      double top = 0, bottom = 1, alpha = 1;
      if (BlockOf(cell.glyph, top, bottom, alpha)) {
        // Alpha blends the foreground over the background just painted, which produces the shades.
        cairo_set_source_rgba(cr, cell.fg.r, cell.fg.g, cell.fg.b, alpha);
        cairo_rectangle(cr, x, y + top * kCellHeight, kCellWidth, (bottom - top) * kCellHeight);
        cairo_fill(cr);
      } else if (cell.glyph != " ") {
        cairo_set_source_rgb(cr, cell.fg.r, cell.fg.g, cell.fg.b);
        // Cairo places text by its baseline, here 15 units below the cell's top, leaving 5 for
        // descenders.
        cairo_move_to(cr, x, y + 15);
        cairo_show_text(cr, cell.glyph.c_str());
      }
    }
  }
  cairo_destroy(cr);
  // Errors stick to a cairo surface, so a failed creation is also reported here.
  const cairo_status_t status = cairo_surface_write_to_png(surface, argv[3]);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "screen_png: %s: %s\n", argv[3], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}

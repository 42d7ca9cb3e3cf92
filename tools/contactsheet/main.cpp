// contactsheet OUT.png [--columns N] [--thumb WIDTH] [--title TEXT] "LABEL|a.png|b.png..." ...
// Each argument is one cell: its pictures side by side, scaled to WIDTH each, under its label.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One box of the grid. The pictures keep the order of the argument and are drawn left to right; a
// cell may have none and still show its label.
struct Cell {
    std::string label;
    std::vector<std::string> pictures;
};

// Splits at each bar. The first part is the label even when empty, while later empty parts are
// dropped: "A|x.png||y.png" gives label A and two pictures.
Cell ParseCell(const std::string& arg) {
    Cell cell;
    size_t from = 0;
    bool first = true;
    // The test lets from equal the size, as with an empty argument or one ending in a bar; substr
    // then yields an empty part and the missing bar ends the loop.
    while (from <= arg.size()) {
        const size_t bar = arg.find('|', from);
        const std::string part = arg.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (first) cell.label = part;
        else if (!part.empty()) cell.pictures.push_back(part);
        first = false;
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return cell;
}

int Usage() {
    std::fprintf(stderr, "usage: contactsheet OUT.png [--columns N] [--thumb WIDTH] [--title TEXT] \"LABEL|a.png|b.png\" ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string out = argv[1];
    int columns = 5, thumb = 320;
    std::string title;
    std::vector<Cell> cells;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--columns" || a == "--thumb" || a == "--title") && i + 1 < argc) {
            // atoi gives 0 for text that is no number, so the range test below rejects it too and
            // columns stays fit to divide by.
            const std::string v = argv[++i];
            if (a == "--title") title = v;
            else if (int n = std::atoi(v.c_str()); n > 0 && n < 10000) (a == "--columns" ? columns : thumb) = n;
            else return Usage();
        } else {
            cells.push_back(ParseCell(a));
        }
    }
    if (cells.empty()) return Usage();
    // Every cell gets the width of the fullest one, so columns line up; starting at 1 leaves room
    // for a picture even when all cells have only labels.
    size_t perCell = 1;
    for (const Cell& c : cells) perCell = std::max(perCell, c.pictures.size());
    const double aspect = 9.0 / 16.0, gap = 8, labelHeight = 26, titleHeight = title.empty() ? 0 : 44;
    // With thumb 320 and two pictures per cell, thumbH is 180, cellW is 640 + 2 + 8 = 650 and
    // cellH is 180 + 26 + 8 = 214.
    const double thumbH = thumb * aspect, cellW = perCell * thumb + (perCell - 1) * 2 + gap, cellH = thumbH + labelHeight + gap;
    // Rounds up, so a part-filled last row counts: 11 cells in 5 columns make 3 rows.
    const int rows = static_cast<int>((cells.size() + columns - 1) / columns);
    const int width = static_cast<int>(columns * cellW + gap), height = static_cast<int>(titleHeight + rows * cellH + gap);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.12, 0.13, 0.16);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    if (!title.empty()) {
        cairo_set_font_size(cr, 26);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, gap, 32);
        cairo_show_text(cr, title.c_str());
    }
    int missing = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const double x = gap + (i % columns) * cellW, y = titleHeight + gap + (i / columns) * cellH;
        cairo_set_font_size(cr, 16);
        cairo_set_source_rgb(cr, 1, 0.9, 0.5);
        cairo_move_to(cr, x, y + 17);
        cairo_show_text(cr, cells[i].label.c_str());
        for (size_t p = 0; p < cells[i].pictures.size(); ++p) {
            const double px = x + p * (thumb + 2), py = y + labelHeight;
            cairo_surface_t* pic = cairo_image_surface_create_from_png(cells[i].pictures[p].c_str());
            // Cairo reports a failed load through the surface's status, not a null pointer. A red
            // box takes the picture's place and the run goes on.
            if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "contactsheet: cannot read %s\n", cells[i].pictures[p].c_str());
                ++missing;
                cairo_set_source_rgb(cr, 0.5, 0.1, 0.1);
                cairo_rectangle(cr, px, py, thumb, thumbH);
                cairo_fill(cr);
            } else {
                // The smaller ratio fits the whole picture without distortion: at thumb 320,
                // 1280x720 scales by 0.25.
                const double s = std::min(thumb / double(cairo_image_surface_get_width(pic)),
                                          thumbH / double(cairo_image_surface_get_height(pic)));
                // Without the save and restore, the shift and scale would carry over to later
                // pictures and labels.
                cairo_save(cr);
                cairo_translate(cr, px, py);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, pic, 0, 0);
                // The filter belongs to the source pattern, so it must be set after the source.
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(pic);
        }
    }
    cairo_destroy(cr);
    const cairo_status_t written = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("contactsheet: %zu cells written to %s\n", cells.size(), out.c_str());
    // A missing picture still fails the run, though the sheet has been written.
    return missing ? 1 : 0;
}

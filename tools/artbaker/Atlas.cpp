#include "Atlas.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

namespace art {

namespace {
constexpr int kPadding = 2;  // px between regions, so filtering never bleeds a neighbour in
}

Atlas::~Atlas() {
    for (auto& r : regions_) cairo_surface_destroy(r.surface);
}

void Atlas::Add(const std::string& regionName, int w, int h, DrawFn draw, double pivotX, double pivotY) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr, w, h);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    regions_.push_back({regionName, s, w, h, pivotX, pivotY});
}

void Atlas::MoveRegionsTo(Atlas& other, const std::function<bool(const std::string&)>& which) {
    auto moved = std::stable_partition(regions_.begin(), regions_.end(), [&](const Region& r) { return !which(r.name); });
    other.regions_.insert(other.regions_.end(), moved, regions_.end());
    regions_.erase(moved, regions_.end());
}

std::vector<std::string> Atlas::RegionNames() const {
    std::vector<std::string> names;
    for (const auto& r : regions_) names.push_back(r.name);
    return names;
}

bool Atlas::Pack(int width, int& usedHeight) {
    std::vector<size_t> order(regions_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return regions_[a].h > regions_[b].h; });
    // Shelves, tallest first; a region goes on the first shelf with room left, else a new one.
    struct Shelf {
        int y, height, x;
    };
    std::vector<Shelf> shelves;
    int nextY = kPadding;
    for (size_t i : order) {
        Region& r = regions_[i];
        if (r.w + 2 * kPadding > width) return false;
        Shelf* home = nullptr;
        for (Shelf& s : shelves)
            if (r.h <= s.height && s.x + r.w + kPadding <= width) {
                home = &s;
                break;
            }
        if (!home) {
            shelves.push_back({nextY, r.h, kPadding});
            nextY += r.h + kPadding;
            home = &shelves.back();
        }
        r.x = home->x;
        r.y = home->y;
        home->x += r.w + kPadding;
    }
    usedHeight = nextY;
    return true;
}

bool Atlas::Write(const std::string& directory, int maxSide) {
    std::set<std::string> names;
    for (const auto& r : regions_)
        if (!names.insert(r.name).second) {
            std::fprintf(stderr, "artbaker: atlas %s has two regions named %s\n", name_.c_str(), r.name.c_str());
            return false;
        }
    // Narrowest power-of-two sheet whose packed height fits within twice its width, cut to the
    // rows it uses: a renderer holds every row of a page, and a rounded-up height was up to
    // half empty (8 MB of a window's memory over all pages).
    int width = 256, height = 0;
    for (;; width *= 2) {
        if (width > maxSide) {
            std::fprintf(stderr, "artbaker: atlas %s does not fit in %d x %d\n", name_.c_str(), maxSide, maxSide);
            return false;
        }
        int used = 0;
        if (Pack(width, used) && used <= 2 * width && used <= maxSide) {
            height = std::max(4, (used + 3) / 4 * 4);
            break;
        }
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    for (const auto& r : regions_) {
        cairo_set_source_surface(cr, r.surface, r.x, r.y);
        cairo_paint(cr);
        // Each edge pixel repeated once outward into the padding: a scaled, filtered draw that
        // samples half a texel past the region then finds the same colour, not a transparent
        // gap (a dark seam between tiles).
        struct Strip {
            double x, y, w, h, dx, dy;
        };
        const double w = r.w, h = r.h;
        const Strip strips[] = {
            {-1, 0, 1, h, -1, 0}, {w, 0, 1, h, 1, 0},   {0, -1, w, 1, 0, -1}, {0, h, w, 1, 0, 1},
            {-1, -1, 1, 1, -1, -1}, {w, -1, 1, 1, 1, -1}, {-1, h, 1, 1, -1, 1}, {w, h, 1, 1, 1, 1},
        };
        for (const Strip& e : strips) {
            cairo_save(cr);
            cairo_rectangle(cr, r.x + e.x, r.y + e.y, e.w, e.h);
            cairo_clip(cr);
            cairo_set_source_surface(cr, r.surface, r.x + e.dx, r.y + e.dy);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    std::string png = directory + "/" + name_ + ".png";
    bool ok = cairo_surface_write_to_png(sheet, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) {
        std::fprintf(stderr, "artbaker: cannot write %s\n", png.c_str());
        return false;
    }
    nlohmann::ordered_json doc;
    doc["version"] = 1;
    doc["image"] = name_ + ".png";
    doc["width"] = width;
    doc["height"] = height;
    doc["pixelsPerUnit"] = 100;
    auto& list = doc["regions"] = nlohmann::ordered_json::array();
    for (const auto& r : regions_) {
        nlohmann::ordered_json e;
        e["name"] = r.name;
        e["x"] = r.x;
        e["y"] = r.y;
        e["w"] = r.w;
        e["h"] = r.h;
        e["pivot"] = {r.pivotX, r.pivotY};
        list.push_back(std::move(e));
    }
    std::string json = directory + "/" + name_ + ".json";
    std::ofstream out(json);
    out << doc.dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "artbaker: cannot write %s\n", json.c_str());
        return false;
    }
    std::printf("artbaker: %s %dx%d, %zu regions\n", name_.c_str(), width, height, regions_.size());
    return true;
}

}  // namespace art

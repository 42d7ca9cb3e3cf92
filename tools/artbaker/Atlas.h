#pragma once
// Collects drawn regions, packs them onto one sheet with a shelf packer (2 px apart) and writes
// <name>.png with <name>.json beside it.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

class Atlas {
public:
    using DrawFn = std::function<void(cairo_t*, double w, double h)>;

    explicit Atlas(std::string name) : name_(std::move(name)) {}
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Draws one region of w x h pixels. pivot is 0..1 from the region's bottom-left.
    void Add(const std::string& regionName, int w, int h, DrawFn draw, double pivotX = 0.5, double pivotY = 0.5);

    // Moves the regions whose names `which` picks onto another sheet.
    void MoveRegionsTo(Atlas& other, const std::function<bool(const std::string&)>& which);
    // The names of the regions drawn so far, in the order they were added.
    std::vector<std::string> RegionNames() const;

    // Packs and writes into directory; returns false (and says why on stderr) on a fault.
    bool Write(const std::string& directory, int maxSide = 2048);
    int RegionCount() const { return static_cast<int>(regions_.size()); }

private:
    struct Region {
        std::string name;
        cairo_surface_t* surface;
        int w, h;
        double pivotX, pivotY;
        int x = 0, y = 0;
    };
    bool Pack(int width, int& usedHeight);
    std::string name_;
    std::vector<Region> regions_;
};

}  // namespace art

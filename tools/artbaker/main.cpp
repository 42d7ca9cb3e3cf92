// artbaker: draws the game's sprites with Cairo and writes them as atlases.
//   artbaker --out <directory>            the atlases
//   artbaker --icons <directory> <name>   the desktop icon in the hicolor sizes
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "Atlas.h"
#include "Sheets.h"

int main(int argc, char** argv) {
    std::string out;
    if (argc == 4 && std::strcmp(argv[1], "--icons") == 0) {
        const bool ok = art::BakeIcons(argv[2], argv[3]);
        cairo_debug_reset_static_data();
        FcFini();
        return ok ? 0 : 1;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: artbaker --out <directory>\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: artbaker --out <directory>\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    struct Sheet {
        const char* name;
        void (*bake)(art::Atlas&);
    };
    const Sheet sheets[] = {{"ball", art::BakeBall},       {"terrain", art::BakeTerrain},
                            {"backgrounds_day", [](art::Atlas& a) { art::BakeBackgrounds(a, "day"); }},
                            {"backgrounds_noon", [](art::Atlas& a) { art::BakeBackgrounds(a, "noon"); }},
                            {"backgrounds_night", [](art::Atlas& a) { art::BakeBackgrounds(a, "night"); }},
                            {"props", art::BakeProps},     {"enemies", art::BakeEnemies}, {"effects", art::BakeEffects},
                            {"ui", art::BakeUi},           {"devices", art::BakeDevices},
                            {"pickups", art::BakePickups}};
    std::set<std::string> written;
    auto write = [&](art::Atlas& atlas, const std::string& name) {
        written.insert(name + ".json");
        written.insert(name + ".png");
        return atlas.Write(out);
    };
    for (const Sheet& s : sheets) {
        art::Atlas atlas(s.name);
        s.bake(atlas);
        // A level draws one skin of the many the shop shows: each skin has a small sheet of its
        // own, so a window holds only the skins it has drawn.
        if (std::strcmp(s.name, "ball") == 0) {
            constexpr std::string_view kSkin = "ball/skin/";
            for (const std::string& region : atlas.RegionNames()) {
                if (!region.starts_with(kSkin)) continue;
                const std::string skin = region.substr(kSkin.size());
                art::Atlas sheet("skin_" + skin);
                atlas.MoveRegionsTo(sheet, [&skin](const std::string& n) { return n == "ball/skin/" + skin || n == "face/skin/" + skin; });
                if (!write(sheet, "skin_" + skin)) return 1;
            }
        }
        if (!write(atlas, s.name)) return 1;
    }
    // The game loads every index in the folder: a sheet renamed or split must leave no old copy.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(out, ec)) {
        const std::string file = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if ((ext == ".json" || ext == ".png") && !written.count(file)) std::filesystem::remove(entry.path(), ec);
    }
    // Hand back the font caches the text of a few sprites filled, so leak checks stay quiet.
    cairo_debug_reset_static_data();
    FcFini();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artbaker: done in %.2f s\n", seconds);
    return 0;
}

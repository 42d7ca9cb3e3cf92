#pragma once
// The art gallery: every region of every loaded atlas, every ball skin and every skeleton
// playing its animations, laid out on 1280x720 pages. Page 1 is the scene "Gallery", the
// others "Gallery2", "Gallery3"...; the left and right keys turn the pages.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ScreenLayer.h"

namespace rb {
class Scene;
class SceneManager;
class SkeletonAnimation;
struct Animation;
}  // namespace rb

namespace rb::app {

enum class GalleryItemKind { Region, Skin, Skeleton };

struct GalleryItem {
    GalleryItemKind kind = GalleryItemKind::Region;
    std::string name;      // region name, skin name or skeleton file name
    std::string caption;   // second line under the name (unlock, animation count); may be empty
    Rect cell;             // canvas px, origin bottom-left
    bool resolved = false; // its picture was found (a region loaded, a skin or skeleton draws)
};

struct GalleryPage {
    std::string title;
    std::string subtitle;
    GalleryItemKind kind = GalleryItemKind::Region;
    std::vector<GalleryItem> items;
};

// Where the gallery learns what exists. Regions are listed from the atlas indexes on disk and
// looked up in the loaded atlases, so a region that failed to load shows as a red gap.
struct GallerySources {
    std::string atlasFolder;     // *.json atlas indexes
    std::string skinCatalogue;   // the ball skin catalogue
    static GallerySources Default();
};

// Lays the pages out; items keep the order of their sources. Skeletons are every file of the
// skeleton library's folder.
std::vector<GalleryPage> PlanGallery(const GallerySources& sources = GallerySources::Default());
// The skins the gallery shows: the catalogue's order, then any the ball skeleton has besides.
std::vector<std::string> GallerySkinNames(const std::string& catalogue = GallerySources::Default().skinCatalogue);

// "Gallery" for page 0, "Gallery2" for page 1, ...
std::string GallerySceneName(int page);
// Registers one scene per page (planned when called, so load the atlases first); returns the count.
int RegisterGalleryScenes(SceneManager& scenes);
void BuildGalleryPage(Scene& scene, const std::vector<GalleryPage>& pages, int page);

// Draws one page under the interface canvas that carries its titles.
class GalleryView final : public ScreenLayer {
public:
    GalleryPage page;
    int pageIndex = 0, pageCount = 1;

    void Start() override;
    void Update() override;
    int ScreenSortingOrder() const override { return -10; }
    void DrawScreen(ScreenDrawList& draw) override;

    // Animated pictures, one per Skin or Skeleton item (null where the skeleton did not load).
    std::vector<SkeletonAnimation*> animations;

private:
    void NextAnimation(size_t item);
    std::vector<std::vector<const Animation*>> order_;  // play order per item
    std::vector<int> playing_;        // index into order_ per item
    std::vector<float> playingFor_;   // s on the current animation
};

}  // namespace rb::app

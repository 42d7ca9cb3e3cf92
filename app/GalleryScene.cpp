/*
 * Shows the game's pictures on pages of cells, in three stages. Planning reads JSON indexes and
 * folder listings into GalleryPage values, giving each item a cell but loading no picture for it.
 * Building a scene copies one page into a GalleryView, loads the skeletons it needs, fits them to
 * their cells and marks which items resolved. The view then turns pages and changes animations in
 * Update, and draws panels, pictures and labels in DrawScreen. On skin and skeleton pages
 * GalleryView::animations runs parallel to page.items, and Start must size the play state before
 * Update indexes it.
 */
#include "app/GalleryScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace rb::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Page frame, canvas px.
constexpr float kPageWidth = 1280, kPageHeight = 720;
// Leaves 1280 - 2 * 36 = 1208 px for the columns.
constexpr float kMarginX = 36;
constexpr float kGridTop = 616;     // below the title band
// Canvas y grows upward, so the rows share 616 - 52 = 564 px.
constexpr float kGridBottom = 52;   // above the footer
// Half of the gap comes off each side of a cell, so neighbours stand 8 px apart.
constexpr float kGap = 8;

// Grid shapes per kind: columns x rows.
constexpr int kRegionColumns = 8, kRegionRows = 5;
constexpr int kSkinColumns = 9, kSkinRows = 3;
constexpr int kSkeletonColumns = 6, kSkeletonRows = 2;

constexpr float kLabelHeight = 36;     // px under a region picture
constexpr float kRegionMaxScale = 1.5f;  // small icons grow this much at most
constexpr float kSkeletonHoldSeconds = 0.6f;  // pause after a one-shot animation ends
constexpr float kSkeletonMinSeconds = 1.0f;   // short animations still show for this long

const Color kBackdrop = Color::FromRGBA8(28, 32, 52);
const Color kPanel = Color::FromRGBA8(44, 52, 84);
const Color kCell = Color::FromRGBA8(66, 78, 122);
const Color kCellInset = Color::FromRGBA8(84, 98, 148);
// Fills the whole cell of an item that did not resolve, so a gap stands out on the page.
const Color kMissing = Color::FromRGBA8(170, 50, 60);
const Color kLabel = Color::FromRGBA8(236, 240, 255);
const Color kCaption = Color::FromRGBA8(170, 184, 220);

// Gives nullopt for an unreadable file, malformed text or a top level that is not an object.
// Callers rely on the last check: they index the result by key, which nlohmann::json throws on for
// an array or a number.
std::optional<json> ReadJson(const fs::path& path) {
    std::string text, error;
    if (!ReadFileText(path.string(), text, error)) return std::nullopt;
    // With exceptions turned off, a syntax error comes back as a discarded value, tested on the
    // next line.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

// Fields read without throwing: a value of the wrong type reads as the fallback.
int IntField(const json& object, const char* key, int fallback = 0) {
    // On a value that is not an object, find gives end(), so a stray number in a list reads as the
    // fallback too.
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
std::string StringField(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Fills row by row from the top left. With 8 x 5 cells a slot is 151 x 112.8 px, so cell 0 is at x
// 40, y 507.2 and measures 143 x 104.8 after the gap. The count is not checked against the rows:
// more items than columns * rows would run below the grid, so Paginate keeps within that.
std::vector<Rect> GridCells(int count, int columns, int rows) {
    const float cellW = (kPageWidth - 2 * kMarginX) / static_cast<float>(columns);
    const float cellH = (kGridTop - kGridBottom) / static_cast<float>(rows);
    std::vector<Rect> cells;
    for (int i = 0; i < count; ++i) {
        int col = i % columns, row = i / columns;
        cells.push_back({kMarginX + col * cellW + kGap / 2, kGridTop - (row + 1) * cellH + kGap / 2, cellW - kGap,
                         cellH - kGap});
    }
    return cells;
}

// Splits items into pages of columns x rows and gives each item its cell.
void Paginate(std::vector<GalleryPage>& out, GalleryPage base, std::vector<GalleryItem> items, int columns, int rows,
              const std::string& unit) {
    const size_t perPage = static_cast<size_t>(columns * rows);
    // Rounds up, and an empty list still gets one page, which then reads "0 regions". With 85
    // regions at 40 a page this gives 3 pages; the even share below is 29, so they hold 29, 29 and
    // 27 instead of 40, 40 and 5.
    const size_t pages = std::max<size_t>(1, (items.size() + perPage - 1) / perPage);
    // Spread evenly, so a sheet's last page is not a lone row.
    const size_t onEach = std::max<size_t>(1, (items.size() + pages - 1) / pages);
    for (size_t p = 0; p < pages; ++p) {
        GalleryPage page = base;
        // Both ends are clamped to the list, since the last page may hold fewer than the even
        // share.
        size_t first = std::min(items.size(), p * onEach), last = std::min(items.size(), first + onEach);
        page.items.assign(items.begin() + static_cast<std::ptrdiff_t>(first),
                          items.begin() + static_cast<std::ptrdiff_t>(last));
        auto cells = GridCells(static_cast<int>(page.items.size()), columns, rows);
        for (size_t i = 0; i < page.items.size(); ++i) page.items[i].cell = cells[i];
        // Counts the whole list, not this page; the range added below tells which part is shown,
        // counted from 1.
        page.subtitle = std::to_string(items.size()) + " " + unit;
        if (pages > 1) {
            page.subtitle += ", " + std::to_string(first + 1) + "-" + std::to_string(last);
            page.title += " (" + std::to_string(p + 1) + "/" + std::to_string(pages) + ")";
        }
        out.push_back(std::move(page));
    }
}

std::vector<fs::path> SortedFiles(const fs::path& folder, const char* extension) {
    std::vector<fs::path> files;
    for (const std::string& name : AssetFiles::List(folder.string(), extension)) files.push_back(folder / name);
    return files;
}

// Unlock rule of each catalogue skin, for the caption.
std::string UnlockCaption(const json& skin) {
    std::string type = StringField(skin, "unlockType");
    if (type == "Level") return "level " + std::to_string(IntField(skin, "unlockValue"));
    if (type == "None") return "starter";
    return type;
}

SpriteRef Lookup(const std::string& region) { return AtlasLibrary::Get().FindSprite(region); }

// The box a skeleton's pictures cover now, in its object's space.
std::optional<Rect> QuadBounds(const SkeletonAnimation& anim) {
    std::optional<Rect> box;
    for (const SkeletonQuad& q : anim.Quads()) {
        SpriteRef s = Lookup(*q.region);
        if (!s) continue;
        Vector2 size = s->WorldSize();
        // A positive size on the quad replaces the sprite's own; zero or less keeps the sprite's.
        if (q.width > 0) size.x = q.width;
        if (q.height > 0) size.y = q.height;
        // The pivot is a fraction of the size: at 0.5, 0.5 a 2 x 1 picture runs from -1, -0.5 to
        // 1, 0.5.
        const float x0 = -s->pivot.x * size.x, y0 = -s->pivot.y * size.y;
        // All four corners are needed, since a rotated quad can reach furthest with any of them.
        for (Vector2 local : {Vector2{x0, y0}, Vector2{x0 + size.x, y0}, Vector2{x0, y0 + size.y},
                              Vector2{x0 + size.x, y0 + size.y}}) {
            Vector2 p = q.world.Apply(local);
            if (!box) {
                box = Rect{p.x, p.y, 0, 0};
                continue;
            }
            // The right and top edges are taken before x and y move, because width and height are
            // measured from the old corner.
            float x1 = std::max(box->x + box->width, p.x), y1 = std::max(box->y + box->height, p.y);
            box->x = std::min(box->x, p.x);
            box->y = std::min(box->y, p.y);
            box->width = x1 - box->x;
            box->height = y1 - box->y;
        }
    }
    return box;
}

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The box that holds the skeleton through its idle (or first) animation, so it keeps still in
// its cell; other animations may lean out and are clipped to the cell.
std::optional<Rect> RestingBounds(SkeletonAnimation& anim) {
    // Starts from the pose the skeleton has now, which is all that counts when it has no
    // animations.
    std::optional<Rect> box = QuadBounds(anim);
    const SkeletonData* data = anim.data();
    if (!data || data->animations.empty()) return box;
    const Animation* rest = data->FindAnimation("idle");
    if (!rest) rest = &data->animations.front();
    anim.SetAnimation(0, rest->name, true);
    constexpr int kSamples = 12;
    // Twelve equal steps cover the animation once: 1.2 s is sampled every 0.1 s. The 0.1 s floor
    // keeps the step above zero for an animation of no length.
    const float step = std::max(rest->duration, 0.1f) / kSamples;
    for (int i = 0; i < kSamples; ++i) {
        anim.Step(step);
        if (auto b = QuadBounds(anim)) box = box ? Union(*box, *b) : *b;
    }
    // Sampling moved the pose, so it is put back before the skeleton is shown.
    anim.ResetToSetupPose();
    return box;
}

// Places the skeleton's object so `bounds` (its own space) fills `target` (canvas px).
void FitInto(SkeletonAnimation& anim, const Rect& bounds, const Rect& target) {
    // The smaller ratio keeps the proportions, and the 0.01 floor avoids dividing by zero for flat
    // bounds. Bounds 2 wide and 4 high in a 100 x 100 target give min(50, 25) = 25.
    float scale = std::min(target.width / std::max(bounds.width, 0.01f), target.height / std::max(bounds.height, 0.01f));
    Vector2 from = bounds.Center(), to = target.Center();
    anim.transform().SetLocalScale({scale, scale, 1});
    // The centre of the bounds is scaled before it is subtracted, as the object scales about its
    // own origin, which need not be the middle of the picture.
    anim.transform().SetLocalPosition({to.x - from.x * scale, to.y - from.y * scale, 0});
}

// A label that fits its width: smaller type first, then the path split over two lines.
void DrawLabel(ScreenDrawList& draw, const std::string& text, const Rect& box, float fontSize, Color color,
               bool bold = false) {
    TextStyle style;
    style.fontSize = fontSize;
    style.color = color;
    style.bold = bold;
    auto& raster = TextRasterizer::Get();
    // Below 13 px the underscore in names is lost, so long names break over two lines instead.
    const float minSize = std::min(fontSize, std::max(13.0f, fontSize * 0.75f));
    while (style.fontSize > minSize && raster.Measure(text, style).x > box.width) style.fontSize -= 1;
    // At size 16 the type may shrink to 13; at size 13 the floor is 13 too, so a long name goes
    // straight to the split. "terrain/grass/fill" becomes "terrain/grass/" over "fill". A long
    // name without a slash stays on one line.
    std::string shown = text;
    if (raster.Measure(text, style).x > box.width) {
        if (auto slash = text.find_last_of('/'); slash != std::string::npos)
            shown = text.substr(0, slash + 1) + "\n" + text.substr(slash + 1);
    }
    draw.DrawText(shown, box, style);
}

// The margins go left, bottom, right, top, and y is the lower edge, so only left and bottom move
// the corner.
Rect Inset(const Rect& r, float left, float bottom, float right, float top) {
    return {r.x + left, r.y + bottom, r.width - left - right, r.height - bottom - top};
}

}  // namespace

GallerySources GallerySources::Default() {
    return {AtlasLibrary::DefaultFolder(), AssetFiles::ContentPath("catalogues/skins.json")};
}

std::vector<std::string> GallerySkinNames(const std::string& catalogue) {
    std::vector<std::string> names;
    if (auto doc = ReadJson(catalogue); doc && (*doc)["skinList"].is_array())
        for (const json& skin : (*doc)["skinList"])
            if (std::string name = StringField(skin, "skinName"); !name.empty()) names.push_back(name);
    // Without a readable catalogue the list is just the skins of the ball skeleton.
    if (auto ball = SkeletonLibrary::Default().Get("ball"))
        for (const std::string& skin : ball->SkinNames())
            if (std::find(names.begin(), names.end(), skin) == names.end()) names.push_back(skin);
    return names;
}

// The order of the sections is the order of the pages: sheets, skins, skeletons. The last two add
// at least one page each even when empty, so the scene "Gallery" exists whatever the sources hold.
std::vector<GalleryPage> PlanGallery(const GallerySources& sources) {
    std::vector<GalleryPage> pages;

    // Sprite sheets, straight from the baked indexes so a region that failed to load shows as a gap.
    for (const fs::path& index : SortedFiles(sources.atlasFolder, ".json")) {
        auto doc = ReadJson(index);
        // Indexing a missing key adds a null to this local copy, so is_array is false and the
        // index is skipped without an exception.
        if (!doc || !(*doc)["regions"].is_array()) continue;
        std::vector<GalleryItem> items;
        for (const json& region : (*doc)["regions"]) {
            if (!region.is_object() || StringField(region, "name").empty()) continue;
            GalleryItem item;
            item.kind = GalleryItemKind::Region;
            item.name = StringField(region, "name");
            item.caption = std::to_string(IntField(region, "w")) + "x" + std::to_string(IntField(region, "h"));
            items.push_back(std::move(item));
        }
        GalleryPage base;
        base.kind = GalleryItemKind::Region;
        base.title = "Sprite sheet: " + index.stem().string();
        Paginate(pages, base, std::move(items), kRegionColumns, kRegionRows, "regions");
    }

    // Ball skins, with each one's unlock rule from the catalogue.
    {
        std::map<std::string, std::string> unlock;
        if (auto doc = ReadJson(sources.skinCatalogue); doc && (*doc)["skinList"].is_array())
            for (const json& skin : (*doc)["skinList"])
                if (std::string name = StringField(skin, "skinName"); !name.empty()) unlock[name] = UnlockCaption(skin);
        std::vector<GalleryItem> items;
        for (const std::string& skin : GallerySkinNames(sources.skinCatalogue)) {
            GalleryItem item;
            item.kind = GalleryItemKind::Skin;
            item.name = skin;
            // Names that only the ball skeleton has are not in the map and get the fallback
            // caption.
            auto it = unlock.find(skin);
            item.caption = it != unlock.end() ? it->second : "not in the shop";
            items.push_back(std::move(item));
        }
        GalleryPage base;
        base.kind = GalleryItemKind::Skin;
        base.title = "Ball skins";
        Paginate(pages, base, std::move(items), kSkinColumns, kSkinRows, "skins");
    }

    // Every skeleton in the content folder, cycling through its animations.
    {
        std::vector<GalleryItem> items;
        for (const fs::path& file : SortedFiles(SkeletonLibrary::Default().directory(), ".json")) {
            GalleryItem item;
            item.kind = GalleryItemKind::Skeleton;
            // The file name without its extension is also the name BuildGalleryPage passes to
            // Load. The caption stays empty until then, as the animation count is known only after
            // loading.
            item.name = file.stem().string();
            items.push_back(std::move(item));
        }
        GalleryPage base;
        base.kind = GalleryItemKind::Skeleton;
        base.title = "Skeletons";
        Paginate(pages, base, std::move(items), kSkeletonColumns, kSkeletonRows, "skeletons");
    }
    return pages;
}

std::string GallerySceneName(int page) { return page == 0 ? "Gallery" : "Gallery" + std::to_string(page + 1); }

int RegisterGalleryScenes(SceneManager& scenes) {
    // Each scene's builder holds a share of the plan, so it outlives this call and is there
    // however often a page is opened.
    auto pages = std::make_shared<const std::vector<GalleryPage>>(PlanGallery());
    for (int i = 0; i < static_cast<int>(pages->size()); ++i)
        scenes.Register(GallerySceneName(i), [pages, i](Scene& scene) { BuildGalleryPage(scene, *pages, i); });
    return static_cast<int>(pages->size());
}

void BuildGalleryPage(Scene& scene, const std::vector<GalleryPage>& pages, int pageIndex) {
    // The camera is made before the page check, so a bad index still gives a scene with a plain
    // backdrop.
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = kBackdrop;

    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) {
        Log::Warn("gallery: no page " + std::to_string(pageIndex + 1));
        return;
    }
    auto* view = scene.CreateObject("Gallery")->AddComponent<GalleryView>();
    // A copy, because the loop below writes resolved flags and captions into it while the plan
    // shared by the scenes stays const.
    view->page = pages[static_cast<size_t>(pageIndex)];
    view->pageIndex = pageIndex;
    view->pageCount = static_cast<int>(pages.size());

    GalleryPage& page = view->page;
    for (GalleryItem& item : page.items) {
        if (item.kind == GalleryItemKind::Region) {
            // Region items add nothing to view->animations, which stays in step with the items
            // because PlanGallery never mixes kinds on a page.
            item.resolved = Lookup(item.name) != nullptr;
            continue;
        }
        const bool skin = item.kind == GalleryItemKind::Skin;
        GameObject* go = scene.CreateObject(item.name);
        auto* anim = go->AddComponent<SkeletonAnimation>();
        // Loaded now rather than at Awake, which a scene being built may hold back: the fit needs a pose.
        if (skin) anim->initialSkinName = item.name;
        anim->Load(skin ? "ball" : item.name);
        const SkeletonData* data = anim->data();
        std::optional<Rect> bounds = anim->valid() ? RestingBounds(*anim) : std::nullopt;
        // A skin must also exist in the ball's data; otherwise the cell would show the ball under
        // a name it does not have.
        item.resolved = data && bounds && (!skin || data->FindSkin(item.name));
        if (!item.resolved) {
            Log::Warn("gallery: '" + item.name + "' does not draw");
            go->SetActive(false);
            // The null holds the item's place, so later indices still match page.items.
            view->animations.push_back(nullptr);
            continue;
        }
        if (!skin) item.caption = std::to_string(data->animations.size()) + " animations";
        // Lies 4 to 6 px inside the area DrawScreen clips to, whose label bands are 44 px for
        // skins and 50 for skeletons. Change the two together, or resting figures may be cut at
        // the edge.
        Rect picture = Inset(item.cell, 10, skin ? 50 : 56, 10, 10);
        FitInto(*anim, *bounds, picture);
        view->animations.push_back(anim);
    }

    // Titles in the interface, over the drawn page.
    Canvas* canvas = ui::CreateCanvas(scene, "GalleryCanvas", 10);
    GameObject* root = canvas->gameObject();
    Text* title = ui::CreateText(root, "Title", {0, 330}, {1100, 48}, page.title, 36);
    title->bold = true;
    title->outline = Color::FromRGBA8(20, 24, 44);
    Text* subtitle = ui::CreateText(root, "Subtitle", {0, 294}, {1100, 24}, page.subtitle, 18);
    subtitle->color = kCaption;
    Text* footer = ui::CreateText(root, "Footer", {0, -336}, {1100, 30},
                                  "Art gallery   page " + std::to_string(pageIndex + 1) + " of " +
                                      std::to_string(pages.size()) + "   left / right: turn the page",
                                  18);
    footer->color = kCaption;
}

// Sizes the play state to match animations, nulls included. Entries that are not null passed the
// data check in BuildGalleryPage, so data() can be used here without another test.
void GalleryView::Start() {
    playing_.assign(animations.size(), 0);
    playingFor_.assign(animations.size(), 0);
    // Holds pointers into the skeleton data's own animation list, so that data must stay loaded
    // and unchanged while the view lives.
    order_.assign(animations.size(), {});
    for (size_t i = 0; i < animations.size(); ++i) {
        SkeletonAnimation* anim = animations[i];
        if (!anim) continue;
        if (page.kind == GalleryItemKind::Skin) {
            anim->SetAnimation(0, "idle", true);
            anim->Step(0.11f * static_cast<float>(i));  // out of step, so the page breathes
        } else {
            // Idle first, so a page opens on every figure at rest; the rest in file order.
            for (const Animation& a : anim->data()->animations) order_[i].push_back(&a);
            // A file order of run, idle, jump plays as idle, run, jump.
            std::stable_partition(order_[i].begin(), order_[i].end(), [](const Animation* a) { return a->name == "idle"; });
            // NextAnimation adds one first, so -1 makes it begin at 0. A skeleton without
            // animations keeps the -1, which Update and DrawScreen take as nothing playing.
            playing_[i] = -1;
            NextAnimation(i);
        }
    }
}

// Wraps round after the last animation, so a skeleton with a single one replays it.
void GalleryView::NextAnimation(size_t i) {
    SkeletonAnimation* anim = animations[i];
    const auto& list = order_[i];
    if (list.empty()) return;
    playing_[i] = (playing_[i] + 1) % static_cast<int>(list.size());
    playingFor_[i] = 0;
    // Going through the setup pose keeps the end of the last animation from lingering in parts the
    // next one does not move.
    anim->ResetToSetupPose();
    anim->SetAnimation(0, list[static_cast<size_t>(playing_[i])]->name, false);
}

void GalleryView::Update() {
    // Tested before the page kind, so the keys work on region and skin pages too. They do nothing
    // past the first or last page.
    if (Input::GetAction(Action::Right).pressed && pageIndex + 1 < pageCount)
        gameObject()->scene()->engine().scenes().LoadScene(GallerySceneName(pageIndex + 1));
    else if (Input::GetAction(Action::Left).pressed && pageIndex > 0)
        gameObject()->scene()->engine().scenes().LoadScene(GallerySceneName(pageIndex - 1));

    // Skins loop their idle from Start and need no timing here.
    if (page.kind != GalleryItemKind::Skeleton) return;
    for (size_t i = 0; i < animations.size(); ++i) {
        SkeletonAnimation* anim = animations[i];
        if (!anim || playing_[i] < 0) continue;
        playingFor_[i] += Time::deltaTime();
        const auto& list = order_[i];
        if (list.empty()) continue;
        // A 0.4 s animation counts as 1 s and changes after 1.6 s; one of 2 s changes after 2.6 s.
        float length = std::max(list[static_cast<size_t>(playing_[i])]->duration, kSkeletonMinSeconds);
        if (playingFor_[i] >= length + kSkeletonHoldSeconds) NextAnimation(i);
    }
}

void GalleryView::DrawScreen(ScreenDrawList& draw) {
    draw.BeginCanvas(ScreenSortingOrder());
    draw.FillRect({0, 0, kPageWidth, kPageHeight}, kBackdrop);
    draw.FillRoundedRect({kMarginX - 14, kGridBottom - 12, kPageWidth - 2 * kMarginX + 28, kGridTop - kGridBottom + 24}, 18,
                         kPanel);
    for (size_t i = 0; i < page.items.size(); ++i) {
        const GalleryItem& item = page.items[i];
        draw.FillRoundedRect(item.cell, 10, item.resolved ? kCell : kMissing);
        const bool region = item.kind == GalleryItemKind::Region;
        // The height kept free under the picture: one label for a region, a name and a caption for
        // the other kinds.
        const float labelBand = region ? kLabelHeight : (item.kind == GalleryItemKind::Skin ? 44.0f : 50.0f);
        Rect picture = Inset(item.cell, 6, labelBand, 6, 6);
        draw.FillRoundedRect(picture, 6, kCellInset);

        if (region) {
            if (SpriteRef s = Lookup(item.name)) {
                Rect inner = Inset(picture, 4, 4, 4, 4);
                // A 32 x 32 icon has room to grow 1.71 times in a full region cell but stops at
                // 1.5, so it is drawn at 48 x 48.
                float scale = std::min({inner.width / s->w, inner.height / s->h, kRegionMaxScale});
                float w = s->w * scale, h = s->h * scale;
                draw.DrawSprite(*s, {inner.x + (inner.width - w) / 2, inner.y + (inner.height - h) / 2, w, h});
            }
        } else if (i < animations.size() && animations[i]) {
            // Cuts off animations that lean out of the resting bounds, so they do not cover the
            // label or the next cell.
            draw.PushClip(picture);
            AppendSkeletonQuads(draw.list(), animations[i]->Quads(), Lookup);
            draw.PopClip();
        }

        // Name, then a smaller caption line.
        Rect labels = Inset(item.cell, 4, 3, 4, item.cell.height - labelBand + 2);
        if (region) {
            DrawLabel(draw, item.name, labels, 13, kLabel);
        } else {
            // The planned caption shows until Start has filled the play state; after that a
            // skeleton names its current animation, as in "idle  (1/4)".
            std::string caption = item.caption;
            if (item.kind == GalleryItemKind::Skeleton && animations[i] && playing_.size() > i && playing_[i] >= 0 &&
                !order_[i].empty()) {
                const auto& list = order_[i];
                caption = list[static_cast<size_t>(playing_[i])]->name + "  (" + std::to_string(playing_[i] + 1) + "/" +
                          std::to_string(list.size()) + ")";
            }
            // With y growing upward, the upper half is the name and the lower half the caption.
            float half = labels.height / 2;
            DrawLabel(draw, item.name, {labels.x, labels.y + half, labels.width, half}, 16, kLabel, true);
            DrawLabel(draw, caption, {labels.x, labels.y, labels.width, half}, 13, kCaption);
        }
    }
}

}  // namespace rb::app

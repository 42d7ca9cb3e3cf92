/*
 * Builds the gallery's pages without a window and compares them with the atlas indexes, skin
 * catalogue and skeleton files they are drawn from. The atlases sit in a library shared by the
 * whole process, so the fixture loads them once for all its tests and clears them after the last.
 * Some tests go through the registered scenes, as the app does; others plan pages from sources of
 * their own with PlanGallery and register a builder for each. In both cases a scene has to be
 * loaded and the engine run before its GalleryView can be found and read. Each test captures the
 * log while it works.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/GalleryScene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace fs = std::filesystem;
using nlohmann::json;
using rb::app::GalleryItem;
using rb::app::GalleryItemKind;
using rb::app::GalleryView;

namespace {

// Parsing is told not to throw, so a missing or malformed file comes back as a discarded value,
// which is_discarded() tells from real content.
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// Looks at the folder itself, not its subfolders, and throws if it can't be opened. The order is
// whatever the file system gives, so callers collect the results into sorted sets.
std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    return files;
}

const std::string kContent = RB_CONTENT_DIR;

// Each page built the way the app builds it: registered scenes loaded by name, run a moment, drawn.
struct ShownPage {
    // These are copies, because the engine that owns the view is a local of ShowAllPages and is
    // gone by the time a test reads them.
    std::string title;
    std::vector<GalleryItem> items;
    std::vector<std::vector<rb::Vector2>> pivots;  // per animated item: where its pictures sit, canvas px
};

class GalleryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Cleared first, so that atlases left by another suite can't stand in for missing ones.
        rb::AtlasLibrary::Get().Clear();
        atlasCount_ = rb::AtlasLibrary::Get().LoadFolder(rb::AtlasLibrary::DefaultFolder());
    }
    static void TearDownTestSuite() { rb::AtlasLibrary::Get().Clear(); }

    // Shows every page once and returns what each showed.
    std::vector<ShownPage> ShowAllPages() {
        // The order matters: the renderer is given the engine and the device, and being declared
        // last it is destroyed before them.
        rb::Engine engine({.deterministic = true});
        auto device = rb::RenderDevice::CreateHeadless(1280, 720);
        rb::RenderSystem renderer(engine, device.get());
        int pages = rb::app::RegisterGalleryScenes(engine.scenes());
        std::vector<ShownPage> shown;
        for (int i = 0; i < pages; ++i) {
            EXPECT_TRUE(engine.scenes().LoadScene(rb::app::GallerySceneName(i)));
            engine.RunFrames(2);
            auto* view = engine.scenes().activeScene()->FindObjectOfType<GalleryView>();
            if (!view) {
                // The ASSERT macros return without a value and can't be used in a function that
                // returns one, so the failure is recorded and the page skipped.
                ADD_FAILURE() << "page " << i + 1 << " has no gallery view";
                continue;
            }
            ShownPage page{view->page.title, view->page.items, {}};
            for (rb::SkeletonAnimation* anim : view->animations) {
                std::vector<rb::Vector2> at;
                // A null animation still adds an empty list, which keeps pivots in step with the
                // view's animations and later fails as an item that shows no picture.
                if (anim)
                    for (const auto& q : anim->Quads()) at.push_back(q.world.Apply({0, 0}));
                page.pivots.push_back(std::move(at));
            }
            shown.push_back(std::move(page));
        }
        return shown;
    }

    static int atlasCount_;
};
int GalleryTest::atlasCount_ = 0;

// A multiset keeps repeats, so an item shown twice doesn't compare equal to one expected once.
std::multiset<std::string> Names(const std::vector<ShownPage>& pages, GalleryItemKind kind) {
    std::multiset<std::string> names;
    for (const auto& page : pages)
        for (const auto& item : page.items)
            if (item.kind == kind) names.insert(item.name);
    return names;
}

}  // namespace

TEST_F(GalleryTest, ShowsEveryRegionSkinAndSkeletonOnceAndEachDraws) {
    ASSERT_GT(atlasCount_, 0) << "no baked atlases in " << rb::AtlasLibrary::DefaultFolder();
    rb::ScopedLogCapture quiet;
    auto pages = ShowAllPages();

    // What should be there, read from the sources themselves.
    std::multiset<std::string> regions;
    for (const auto& index : JsonFiles(rb::AtlasLibrary::DefaultFolder())) {
        json doc = ReadJson(index);
        ASSERT_FALSE(doc.is_discarded()) << index;
        for (const auto& region : doc["regions"]) regions.insert(region["name"].get<std::string>());
    }
    // A plain set, since the catalogue and the ball skeleton may both name a skin, and that skin
    // should be shown once. It becomes a multiset for the comparison below, so a second showing
    // still fails.
    std::set<std::string> skins;
    json catalogue = ReadJson(kContent + "/catalogues/skins.json");
    for (const auto& skin : catalogue["skinList"])
        skins.insert(skin["skinName"].get<std::string>());
    auto ball = rb::SkeletonLibrary::Default().Get("ball");
    ASSERT_TRUE(ball);
    for (const auto& skin : ball->SkinNames()) skins.insert(skin);
    std::multiset<std::string> skeletons;
    for (const auto& file : JsonFiles(kContent + "/skeletons")) skeletons.insert(file.stem().string());
    // Two empty lists would compare equal, so an empty source must stop the test here.
    ASSERT_FALSE(regions.empty());
    ASSERT_FALSE(skins.empty());

    EXPECT_EQ(Names(pages, GalleryItemKind::Region), regions);
    auto shownSkins = Names(pages, GalleryItemKind::Skin);
    EXPECT_EQ(std::multiset<std::string>(skins.begin(), skins.end()), shownSkins);
    EXPECT_EQ(Names(pages, GalleryItemKind::Skeleton), skeletons);

    for (const auto& page : pages)
        for (const auto& item : page.items) EXPECT_TRUE(item.resolved) << page.title << ": " << item.name << " does not draw";
}

TEST_F(GalleryTest, CellsFitThePageWithoutOverlapAndHoldTheirPictures) {
    ASSERT_GT(atlasCount_, 0);
    rb::ScopedLogCapture quiet;
    auto pages = ShowAllPages();
    ASSERT_FALSE(pages.empty());
    for (const auto& page : pages) {
        ASSERT_FALSE(page.items.empty()) << page.title;
        // Region items have no entry in pivots, so the lists can't share an index; this one moves
        // on only for skins and skeletons.
        size_t animated = 0;
        for (size_t i = 0; i < page.items.size(); ++i) {
            const rb::Rect& c = page.items[i].cell;
            EXPECT_GT(c.width, 40) << page.title << " " << page.items[i].name;
            EXPECT_GT(c.height, 40) << page.title << " " << page.items[i].name;
            // Clear of the title band and the footer.
            EXPECT_TRUE(c.x >= 0 && c.y >= 40 && c.x + c.width <= 1280 && c.y + c.height <= 640)
                << page.title << " " << page.items[i].name;
            // Starting at i + 1 compares each pair once and never a cell with itself.
            for (size_t j = i + 1; j < page.items.size(); ++j)
                EXPECT_FALSE(c.Overlaps(page.items[j].cell)) << page.items[i].name << " / " << page.items[j].name;
            if (page.items[i].kind == GalleryItemKind::Region) continue;
            // Must stop the test before the lookup below, which would otherwise read past the end
            // of pivots.
            ASSERT_LT(animated, page.pivots.size());
            const auto& at = page.pivots[animated++];
            EXPECT_FALSE(at.empty()) << page.items[i].name << " shows no picture";
            // The point tested is each picture's own origin carried to the canvas, not its
            // corners.
            for (rb::Vector2 p : at) EXPECT_TRUE(c.Contains(p)) << page.items[i].name << " draws outside its cell";
        }
        // Catches the opposite mismatch, a page with more animations than items to hold them.
        EXPECT_EQ(animated, page.pivots.size()) << page.title;
    }
}

// A region listed in an index but absent from the loaded atlases, and a catalogue skin the ball
// has no art for, must show up as gaps rather than vanish from the count.
TEST_F(GalleryTest, MissingArtIsListedAsUnresolved) {
    ASSERT_GT(atlasCount_, 0);
    rb::ScopedLogCapture quiet;
    fs::path dir = fs::temp_directory_path() / ("rb_gallery_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir / "atlases");
    {
        // Each stream is a temporary, closed at the end of its statement, so the files are
        // complete before PlanGallery reads them. The index repeats one region the fixture has
        // loaded and adds one that no loaded atlas holds; its folder is never loaded into the
        // library.
        std::ofstream(dir / "atlases" / "extra.json")
            << R"({"version":1,"image":"extra.png","width":64,"height":64,"pixelsPerUnit":100,
                  "regions":[{"name":"props/coin","x":0,"y":0,"w":8,"h":8},
                             {"name":"extra/never_baked","x":0,"y":0,"w":8,"h":8}]})";
        std::ofstream(dir / "skins.json") << R"({"skinList":[{"skinName":"classic","unlockType":"None"},
                                                 {"skinName":"no_such_skin","unlockType":"Coin"}]})";
    }
    rb::app::GallerySources sources{(dir / "atlases").string(), (dir / "skins.json").string()};
    auto plan = rb::app::PlanGallery(sources);

    rb::Engine engine({.deterministic = true});
    std::map<std::string, bool> resolved;
    for (int i = 0; i < static_cast<int>(plan.size()); ++i) {
        // The two sources replace the indexes and the catalogue, not the skeletons, so skeleton
        // pages have no bearing on this test.
        if (plan[static_cast<size_t>(i)].kind == GalleryItemKind::Skeleton) continue;
        std::string name = "page" + std::to_string(i);
        // The builder runs after this call, so it takes i by value; plan is held by reference and
        // must outlive the engine, which its earlier declaration ensures.
        engine.scenes().Register(name, [&plan, i](rb::Scene& s) { rb::app::BuildGalleryPage(s, plan, i); });
        ASSERT_TRUE(engine.scenes().LoadScene(name));
        // One frame is enough here: the view exists once the scene is built, and its animations
        // aren't read.
        engine.RunFrames(1);
        auto* view = engine.scenes().activeScene()->FindObjectOfType<GalleryView>();
        ASSERT_TRUE(view);
        for (const auto& item : view->page.items) resolved[item.name] = item.resolved;
    }
    fs::remove_all(dir);

    // at() throws for a name that isn't there, so an item dropped from the pages fails the test
    // just as a wrong flag does.
    EXPECT_TRUE(resolved.at("props/coin"));
    EXPECT_FALSE(resolved.at("extra/never_baked"));
    EXPECT_TRUE(resolved.at("classic"));
    EXPECT_FALSE(resolved.at("no_such_skin"));
    // The ball's own skins join the catalogue's.
    EXPECT_TRUE(resolved.count("king"));
}

TEST_F(GalleryTest, SkeletonsCycleThroughTheirAnimationsStartingAtIdle) {
    ASSERT_GT(atlasCount_, 0);
    rb::ScopedLogCapture quiet;
    auto plan = rb::app::PlanGallery();
    auto skeletonPage = std::find_if(plan.begin(), plan.end(),
                                     [](const auto& p) { return p.kind == GalleryItemKind::Skeleton; });
    ASSERT_NE(skeletonPage, plan.end());
    int index = static_cast<int>(skeletonPage - plan.begin());

    rb::Engine engine({.deterministic = true});
    engine.scenes().Register("page", [&plan, index](rb::Scene& s) { rb::app::BuildGalleryPage(s, plan, index); });
    ASSERT_TRUE(engine.scenes().LoadScene("page"));
    engine.RunFrames(2);  // built at the end of the first, started in the second
    auto* view = engine.scenes().activeScene()->FindObjectOfType<GalleryView>();
    ASSERT_TRUE(view);

    // One set of names for each animation, by index. The page holds skeletons alone, so the same
    // index also finds the item.
    std::vector<std::set<std::string>> seen(view->animations.size());
    for (size_t i = 0; i < view->animations.size(); ++i) {
        auto* anim = view->animations[i];
        // The loops below use these pointers without checking them again.
        ASSERT_TRUE(anim) << view->page.items[i].name;
        // A skeleton without an idle animation may start with another, so it isn't held to this.
        if (anim->data()->FindAnimation("idle")) {
            EXPECT_EQ(anim->CurrentAnimationName(), "idle") << view->page.items[i].name;
        }
    }
    // Long enough for every one of them to have moved on from its first animation.
    float longest = 0;
    for (auto* anim : view->animations)
        for (const auto& a : anim->data()->animations) longest = std::max(longest, a.duration);
    // Counts at 60 frames a second, with at least one second for the animation, one more to spare
    // and ten extra frames. A longest animation of 2.5 s gives 3.5 * 60 + 10 = 220 frames; one of
    // 0.4 s is raised to 1 s and gives 130.
    int frames = static_cast<int>((std::max(longest, 1.0f) + 1.0f) * 60) + 10;
    for (int f = 0; f < frames; ++f) {
        engine.RunFrames(1);
        for (size_t i = 0; i < view->animations.size(); ++i)
            if (auto name = view->animations[i]->CurrentAnimationName(); !name.empty()) seen[i].insert(name);
    }
    // A skeleton with a single animation has nothing to move on to.
    for (size_t i = 0; i < view->animations.size(); ++i)
        if (view->animations[i]->data()->animations.size() > 1) {
            EXPECT_GE(seen[i].size(), 2u) << view->page.items[i].name << " never moved on";
        }
}

// The arrow keys turn the pages and stop at either end.
TEST_F(GalleryTest, ArrowKeysTurnThePagesAndStopAtTheEnds) {
    ASSERT_GT(atlasCount_, 0);
    rb::ScopedLogCapture quiet;
    rb::Engine engine({.deterministic = true});
    rb::InputSystem input(engine);
    int pages = rb::app::RegisterGalleryScenes(engine.scenes());
    // The steps below turn to a second page, so there must be one.
    ASSERT_GE(pages, 2);
    auto press = [&](rb::Key key) {
        input.KeyDown(key);
        engine.RunFrames(1);  // pressed this frame; the switch lands at its end
        // Released and run for another frame, so the next press counts as a new one and the page
        // just loaded has had a frame of its own.
        input.KeyUp(key);
        engine.RunFrames(1);
        return engine.scenes().activeScene()->name();
    };
    ASSERT_TRUE(engine.scenes().LoadScene(rb::app::GallerySceneName(0)));
    engine.RunFrames(2);
    EXPECT_EQ(press(rb::Key::LeftArrow), "Gallery");
    EXPECT_EQ(press(rb::Key::RightArrow), "Gallery2");
    EXPECT_EQ(press(rb::Key::LeftArrow), "Gallery");

    ASSERT_TRUE(engine.scenes().LoadScene(rb::app::GallerySceneName(pages - 1)));
    engine.RunFrames(2);
    EXPECT_EQ(press(rb::Key::RightArrow), rb::app::GallerySceneName(pages - 1));
    // A refused load would leave the same page active, so the name alone can't show that the key
    // tried to go too far; the log can.
    EXPECT_FALSE(quiet.Contains("not registered")) << "turned past the last page";
}

// Damaged indexes and catalogue entries are passed over; what is sound in them still shows.
TEST_F(GalleryTest, DamagedSourcesAreSkippedWithoutThrowing) {
    rb::ScopedLogCapture quiet;
    fs::path dir = fs::temp_directory_path() /
                   ("rb_gallery_damaged_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir / "atlases");
    // Each index is damaged at a different depth: the top level, the syntax, the list, and single
    // entries. In the last, a number, a name that isn't text and a missing name are dropped, while
    // props/coin keeps its place with its unusable sizes read as 0.
    const std::pair<const char*, const char*> indexes[] = {
        {"array.json", "[1, 2, 3]"},
        {"text.json", "not json at all"},
        {"regions_number.json", R"({"regions": 5})"},
        {"mixed.json", R"({"regions": [5, {"name": 3}, {"w": 4}, {"name": "props/coin", "w": "big", "h": null}]})"},
    };
    for (const auto& [name, text] : indexes) std::ofstream(dir / "atlases" / name) << text;
    // Here only the entries without a usable name are lost. A wrong unlockType or unlockValue
    // leaves the skin in, and "two" for a level is read as 0.
    std::ofstream(dir / "skins.json") << R"({"skinList": [7, {"skinName": 5},
        {"skinName": "classic", "unlockType": 4, "unlockValue": "x"}, {"skinName": "lime", "unlockType": "Level", "unlockValue": "two"}]})";

    std::vector<rb::app::GalleryPage> plan;
    EXPECT_NO_THROW(plan = rb::app::PlanGallery({(dir / "atlases").string(), (dir / "skins.json").string()}));
    // The plan stands on its own by now, so the files can go before it is examined.
    fs::remove_all(dir);

    std::map<std::string, std::string> captions;
    // Skeletons are left out because they don't come from the damaged files.
    for (const auto& page : plan)
        for (const auto& item : page.items)
            if (item.kind != GalleryItemKind::Skeleton) captions[item.name] = item.caption;
    ASSERT_TRUE(captions.count("props/coin"));
    EXPECT_EQ(captions["props/coin"], "0x0");
    ASSERT_TRUE(captions.count("classic"));
    EXPECT_EQ(captions["lime"], "level 0");
    // Only the sound region came through from the indexes.
    size_t regions = 0;
    // Counted over the pages, since the map of captions would hide a region listed twice.
    for (const auto& page : plan)
        for (const auto& item : page.items) regions += item.kind == GalleryItemKind::Region;
    EXPECT_EQ(regions, 1u);
}

/*
 * Writes small pictures and JSON indexes to temporary folders, loads them through Atlas or
 * AtlasLibrary, and checks the regions, error texts and pixels that come out. The same
 * two-coloured picture serves throughout, so a pixel's colour tells whether the right part of the
 * page was read. Later tests follow a page's memory: its pixels can be released and are read again
 * from its file on demand. The last one creates and drops textures on several threads to check the
 * record of which are alive.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"

namespace rb {
namespace {

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A 64x32 picture: left half red, right half blue.
void WritePicture(const std::string& path) {
    // The whole picture starts red; the loop then paints columns 32 to 63 blue.
    Image img(64, 32, Rgba8{255, 0, 0, 255});
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x) img.Set(x, y, Rgba8{0, 0, 255, 255});
    std::string error;
    // A fatal assertion leaves this helper, not the test that called it, so the test goes on after
    // the failure is recorded.
    ASSERT_TRUE(img.SavePng(path, error)) << error;
}

// Two regions of the 64x32 picture: the body covers the red half and gives its own pivot, the eye
// lies in the blue half and leaves the pivot out.
const char* kGoodIndex = R"({"version":1,"image":"pic.png","width":64,"height":32,"pixelsPerUnit":32,
  "regions":[{"name":"ball/body","x":0,"y":0,"w":32,"h":32,"pivot":[0.5,0.25]},
             {"name":"ball/eye","x":32,"y":8,"w":16,"h":8}]})";

TEST(Atlas, LoadsRegionsWithSizePivotAndUv) {
    test::TempDir dir("atlas_ok");
    WritePicture(dir / "pic.png");
    WriteFile(dir / "pic.json", kGoodIndex);
    std::string error;
    auto atlas = Atlas::Load(dir / "pic.json", error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->sprites().size(), 2u);
    SpriteRef body = atlas->Find("ball/body");
    ASSERT_TRUE(body);
    // The region is 32 pixels wide and high at 32 pixels per unit, which makes one unit each way.
    EXPECT_EQ(body->WorldSize(), (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(body->pivot, (Vector2{0.5f, 0.25f}));
    SpriteRef eye = atlas->Find("ball/eye");
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->pivot, (Vector2{0.5f, 0.5f})) << "pivot defaults to the centre";
    // Pixels divided by the page size: x 32/64 = 0.5, y 8/32 = 0.25, width 16/64 = 0.25, height
    // 8/32 = 0.25.
    EXPECT_EQ(eye->UvRect(), (Rect{0.5f, 0.25f, 0.25f, 0.25f}));
    // The eye's corner is pixel (32, 8), the first blue column, so a region shifted one pixel to
    // the left would read red.
    EXPECT_EQ(eye->texture->image().At(eye->x, eye->y), (Rgba8{0, 0, 255, 255}));
    EXPECT_FALSE(atlas->Find("ball/missing"));
}

TEST(Atlas, DamagedIndexGivesOneErrorNamingFileAndRegion) {
    struct Case {
        const char* name;
        std::string index;
        // A piece of the error text that points at the faulty field, region or picture.
        std::string mustMention;
    };
    // Each index is broken in one respect so that its own check has to catch it; "region outside",
    // for instance, reaches x 40 + 32 = 72 on a page 64 wide.
    const Case cases[] = {
        {"not json", R"({"version":1,"image":"pic.png", "regions":[)", "not a JSON object"},
        {"wrong version", R"({"version":2,"image":"pic.png","regions":[]})", "version"},
        {"no regions", R"({"version":1,"image":"pic.png"})", "regions"},
        {"region outside", R"({"version":1,"image":"pic.png","regions":[{"name":"big","x":40,"y":0,"w":32,"h":8}]})",
         "region 'big' lies outside"},
        {"negative size", R"({"version":1,"image":"pic.png","regions":[{"name":"neg","x":0,"y":0,"w":-3,"h":8}]})",
         "region 'neg'"},
        {"fractional x", R"({"version":1,"image":"pic.png","regions":[{"name":"frac","x":1.5,"y":0,"w":3,"h":8}]})",
         "region 'frac' needs whole numbers"},
        {"bad pivot", R"({"version":1,"image":"pic.png","regions":[{"name":"pv","x":0,"y":0,"w":3,"h":3,"pivot":[1]}]})",
         "region 'pv' has a pivot"},
        {"unnamed", R"({"version":1,"image":"pic.png","regions":[{"x":0,"y":0,"w":3,"h":3}]})", "region #0 has no name"},
        {"duplicate", R"({"version":1,"image":"pic.png","regions":[{"name":"a","x":0,"y":0,"w":3,"h":3},
            {"name":"a","x":3,"y":0,"w":3,"h":3}]})", "region 'a' appears twice"},
        {"missing picture", R"({"version":1,"image":"gone.png","regions":[]})", "picture 'gone.png'"},
        {"size mismatch", R"({"version":1,"image":"pic.png","width":128,"height":32,"regions":[]})", "128x32"},
        {"zero ppu", R"({"version":1,"image":"pic.png","pixelsPerUnit":0,"regions":[]})", "pixelsPerUnit"},
    };
    test::TempDir dir("atlas_bad");
    WritePicture(dir / "pic.png");
    for (const Case& c : cases) {
        // Every case reuses the same file name, so the error can be searched for "bad.json"
        // throughout, along with the text particular to the case.
        WriteFile(dir / "bad.json", c.index);
        // Declared inside the loop so that a message from the previous case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(Atlas::Load(dir / "bad.json", error)) << c.name;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.mustMention), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Atlas, LibraryLogsOneErrorPerBadFileAndKeepsTheGoodOnes) {
    test::TempDir dir("atlas_lib");
    WritePicture(dir / "pic.png");
    WriteFile(dir / "a_good.json", kGoodIndex);
    WriteFile(dir / "b_bad.json", R"({"version":1,"image":"nowhere.png","regions":[]})");
    WriteFile(dir / "c_missing_file_reference.txt", "not an index");
    AtlasLibrary library;
    ScopedLogCapture log;
    // One atlas loads: the bad index is reported and passed over, and the .txt file is not counted
    // as an index.
    EXPECT_EQ(library.LoadFolder(dir.path.string()), 1);
    // Counts the lines that name the file, so a failure logged at two levels of the loader would
    // show up as 2.
    int errors = 0;
    for (const auto& line : log.Lines())
        if (line.find("b_bad.json") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(library.FindSprite("ball/eye"));
    EXPECT_FALSE(library.FindSprite("nothing/here"));
    // The same name is asked for twice on purpose; the second miss must add no further warning.
    EXPECT_FALSE(library.FindSprite("nothing/here"));
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.find("nothing/here") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << "a missing region is reported once, not every frame";
}

TEST(Atlas, APageLetsItsPixelsGoAndReadsThemAgainWhenAsked) {
    // A window's renderer holds its own copy once uploaded; a lost device or a read wants them back.
    test::TempDir dir("atlas_release");
    WritePicture(dir / "pic.png");
    WriteFile(dir / "pic.json", kGoodIndex);
    std::string error;
    auto atlas = Atlas::Load(dir / "pic.json", error);
    ASSERT_TRUE(atlas) << error;
    // The sprite reference is gone after this statement; the page stays valid because atlas is
    // still held.
    const Texture& page = *atlas->Find("ball/eye")->texture;
    // The result tells whether the pixels were let go, which requires a file to read them back
    // from.
    ASSERT_TRUE(page.ReleasePixels());
    EXPECT_FALSE(page.hasPixels());
    EXPECT_EQ(page.width(), 64) << "the size is kept";
    // Asking for the image is what triggers the reload; (40, 10) lies in the right half, so it
    // must be blue.
    EXPECT_EQ(page.image().At(40, 10), (Rgba8{0, 0, 255, 255})) << "read again from its file";
    EXPECT_TRUE(page.hasPixels());

    // A picture made in memory (a text, a solid) has no file to come back from: it keeps them.
    Texture made("made", Image(2, 2, Rgba8{1, 2, 3, 255}));
    // Refusing matters here because releasing would lose the picture for good; the pixel below
    // proves it is still there.
    EXPECT_FALSE(made.ReleasePixels());
    EXPECT_EQ(made.image().At(1, 1), (Rgba8{1, 2, 3, 255}));
}

TEST(Atlas, TheLibraryLetsGoOnlyWhatPagesStillHold) {
    test::TempDir dir("atlas_library_release");
    WritePicture(dir / "pic.png");
    WriteFile(dir / "pic.json", kGoodIndex);
    AtlasLibrary library;
    ASSERT_EQ(library.LoadFolder(dir.path.string()), 1);
    const Texture& page = *library.FindSprite("ball/eye")->texture;
    // The result is the number of bytes freed: 64 x 32 pixels of 4 bytes each, 8192 for this one
    // page.
    EXPECT_EQ(library.ReleasePixels(), static_cast<size_t>(page.width()) * page.height() * 4);
    // The page holds no pixels by now, so it adds nothing to the sum.
    EXPECT_EQ(library.ReleasePixels(), 0u) << "nothing is let go twice";
    EXPECT_EQ(page.image().At(40, 10), (Rgba8{0, 0, 255, 255})) << "a page drawn later reads its file again";
}

TEST(Atlas, UnreadableIndexFileIsAnErrorNotACrash) {
    std::string error;
    // Load returns nothing and puts the path in the error, so a caller can report it without a
    // throw.
    EXPECT_FALSE(Atlas::Load("/nonexistent/dir/x.json", error));
    EXPECT_NE(error.find("/nonexistent/dir/x.json"), std::string::npos);
}

TEST(Atlas, PagesMadeAndDroppedOnSeveralThreadsAtOnceAreKnownAliveExactlyWhileTheyLive) {
    // The library decodes its pages side by side, and the renderer asks which textures live.
    constexpr int kThreads = 8, kEach = 400;
    // Each thread writes to its own slot of these vectors, which are sized beforehand, so the test
    // needs no lock and the shared state under strain is the textures' own.
    std::vector<std::vector<std::shared_ptr<Texture>>> kept(kThreads);
    std::vector<std::vector<uint64_t>> dropped(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                auto texture = std::make_shared<Texture>("page", Image(1, 1, Rgba8{}));
                // Odd rounds drop their texture and even ones keep it, so each thread ends with
                // 200 of either kind.
                if (i % 2) {
                    // The id is noted while the texture still exists; the last reference goes at
                    // the end of this round.
                    dropped[t].push_back(texture->id());
                } else {
                    kept[t].push_back(std::move(texture));
                }
            }
        });
    // All threads must have finished before the slots are read and the ids are checked.
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        for (const auto& texture : kept[t]) EXPECT_TRUE(Texture::IsAlive(texture->id()));
        // This also requires that an id is not handed out again: a dropped one reused by a living
        // texture would count as alive.
        for (uint64_t id : dropped[t]) EXPECT_FALSE(Texture::IsAlive(id));
    }
}

}  // namespace
}  // namespace rb

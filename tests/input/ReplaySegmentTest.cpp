// Scene-synchronised replay segments: the file form, and playback that holds a segment's events
// until its scene is active.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace rb {
namespace {

// The two headers differ in the version alone, so a test can show that the version decides whether
// segment lines are allowed.
const std::string kHeadV1 = R"({"replay":"rollbound-input","version":1,"seed":7,"scene":"Splash","frame_time":0.02})";
const std::string kHeadV2 = R"({"replay":"rollbound-input","version":2,"seed":7,"scene":"Splash","frame_time":0.02})";

std::optional<InputReplay> ParseText(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return InputReplay::Parse(in, error);
}

// Returns the whole file as text. A file that cannot be opened gives an empty string, so the
// searches on it fail as ordinary expectations.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process id in the name keeps test runs that happen at the same time from overwriting each
// other's files.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".jsonl")).string();
}

TEST(ReplaySegment, ParseSaveRoundTripKeepsSegmentsWhereTheyStand) {
    // An empty segment in the middle and one at the end still count: each waits for its scene.
    const std::string text = kHeadV2 + "\n" +
                             R"({"f":3,"e":"down","a":"Right"})" "\n"
                             R"({"segment":"Level 1"})" "\n"
                             R"({"f":0,"e":"up","a":"Right"})" "\n"
                             R"({"f":40,"e":"down","a":"Jump"})" "\n"
                             R"({"segment":"Level 2"})" "\n"
                             R"({"segment":"Menu"})" "\n"
                             R"({"f":5,"e":"pointer","id":1,"ph":"down","x":640.0,"y":135.0,"touch":true})" "\n"
                             R"({"segment":"Level 3"})" "\n";
    std::string error;
    auto replay = ParseText(text, error);
    ASSERT_TRUE(replay) << error;
    ASSERT_EQ(replay->events.size(), 4u);
    // The number is the index of the segment's first event. One event stands before Level 1,
    // giving 1; its two events put Level 2 at 3; Level 2 is empty, so Menu starts at 3 too; Menu's
    // single event leaves Level 3 at 4, one past the last event.
    const std::vector<ReplaySegment> expected = {{"Level 1", 1}, {"Level 2", 3}, {"Menu", 3}, {"Level 3", 4}};
    EXPECT_EQ(replay->segments, expected);

    const std::string path = TempPath("rb_replay_segments");
    ASSERT_TRUE(replay->Save(path, error)) << error;
    auto again = InputReplay::Load(path, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->header, replay->header);
    EXPECT_EQ(again->events, replay->events);
    EXPECT_EQ(again->segments, replay->segments);
    // Saving picks the version from the content: with segments present it has to be 2, or the
    // reader would refuse the segment lines.
    EXPECT_NE(ReadFile(path).find(R"("version":2)"), std::string::npos);
    std::filesystem::remove(path);
}

TEST(ReplaySegment, ReplaysWithoutSegmentsStayVersionOne) {
    const std::string text = kHeadV1 + "\n" + R"({"f":20,"e":"down","a":"Right"})" + "\n";
    std::string error;
    auto replay = ParseText(text, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_TRUE(replay->segments.empty());
    const std::string path = TempPath("rb_replay_plain");
    ASSERT_TRUE(replay->Save(path, error)) << error;
    // Older builds read what we write as long as no segment needs the new version.
    EXPECT_NE(ReadFile(path).find(R"("version":1)"), std::string::npos);
    std::filesystem::remove(path);
}

TEST(ReplaySegment, MalformedSegmentLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* errorHas;
    };
    const Case cases[] = {
        {"segment in a version 1 file", kHeadV1 + "\n" + R"({"segment":"Level 1"})", "line 2: segment lines need"},
        {"scene is a number", kHeadV2 + "\n" + R"({"segment":2})", "line 2: segment needs a scene name"},
        {"scene is empty", kHeadV2 + "\n" + R"({"f":1,"e":"focus_lost"})" + "\n" + R"({"segment":""})",
         "line 3: segment needs a scene name"},
        {"segment with an event on it", kHeadV2 + "\n" + R"({"segment":"Menu","f":1,"e":"focus_lost"})",
         "line 2: a segment line carries"},
        {"backwards inside a segment",
         kHeadV2 + "\n" + R"({"segment":"Menu"})" + "\n" + R"({"f":9,"e":"focus_lost"})" + "\n" +
             R"({"f":8,"e":"focus_lost"})",
         "line 4: frame goes backwards"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseText(c.text, error)) << c.name;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
    // Each segment counts its frames afresh, so a lower frame after a segment line is fine.
    std::string error;
    EXPECT_TRUE(ParseText(kHeadV2 + "\n" + R"({"f":90,"e":"focus_lost"})" + "\n" + R"({"segment":"Menu"})" + "\n" +
                              R"({"f":0,"e":"focus_lost"})",
                          error))
        << error;
}

TEST(ReplaySegment, SegmentOfFindsTheLastSegmentStartedAtOrBeforeTheEvent) {
    InputReplay r;
    r.events.resize(5);
    r.segments = {{"A", 1}, {"B", 3}, {"C", 3}};
    // Segments B and C both start at event 3, which means B is empty and event 3 belongs to C,
    // index 2. Event 0 lies before A's start at 1 and so belongs to no segment.
    const std::pair<size_t, std::optional<size_t>> cases[] = {{0, std::nullopt}, {1, 0}, {2, 0}, {3, 2}, {4, 2}};
    for (const auto& [event, segment] : cases) EXPECT_EQ(r.SegmentOf(event), segment) << "event " << event;
}

// What one load of a scene saw: its first Update's frame and each Jump press. Kept outside the
// scene, which is gone once the next one loads.
struct SceneSeen {
    std::optional<uint64_t> firstFrame;
    std::vector<uint64_t> jumpFrames;
};

// Records into a SceneSeen that it does not own. The pointer has to be set right after the
// component is added, before its first Update, which uses it without a check.
class JumpWatcher : public Component {
public:
    SceneSeen* seen = nullptr;
    void Update() override {
        // Takes the engine's running frame count, not a count per scene, so tests add the offset
        // to firstFrame to get the expected frame.
        const uint64_t frame = scene()->engine().time().frameCount;
        if (!seen->firstFrame) seen->firstFrame = frame;
        if (Input::GetAction(Action::Jump).pressed) seen->jumpFrames.push_back(frame);
    }
};

// Scenes with a watcher each; loads are fed to the input system as the app feeds them.
struct SceneFlow {
    // The engine is declared first because the input system is built on it, and members are
    // constructed in order of declaration.
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    // A deque keeps references to its elements valid when more are appended at the end. Watchers
    // hold pointers into it, and a vector could move the entries when a scene is loaded again.
    std::map<std::string, std::deque<SceneSeen>> loads;  // per scene name, one per load
    SceneFlow() {
        for (const char* name : {"A", "B"})
            engine.scenes().Register(name, [this, name](Scene& s) {
                // Runs on each load of the scene, so every load gets an entry of its own and a
                // second visit does not write into the first one's record.
                s.CreateObject("Watcher")->AddComponent<JumpWatcher>()->seen = &loads[name].emplace_back();
            });
        // Playback learns about scene changes only through SceneStarted; without this link no
        // segment would open.
        engine.scenes().sceneLoaded.Add([this](Scene& s) { input.SceneStarted(s.name()); });
    }
    SceneSeen& Last(const std::string& scene) { return loads.at(scene).back(); }
};

// Turns each jump frame f into a Down at f and an Up at f + 1, and starts each segment at the
// number of events gathered so far. For A {2}, B {}, A {4} the segments start at 0, 2 and 2, with
// four events in all. Jump frames have to be given in ascending order within a segment.
InputReplay SegmentedReplay(const std::vector<std::pair<std::string, std::vector<uint64_t>>>& segments) {
    InputReplay r;
    for (const auto& [scene, jumps] : segments) {
        r.segments.push_back({scene, r.events.size()});
        for (uint64_t f : jumps) {
            r.events.push_back({f, InputEvent::Down(Action::Jump)});
            r.events.push_back({f + 1, InputEvent::Up(Action::Jump)});
        }
    }
    return r;
}

TEST(ReplaySegment, EventsCountFromTheFirstFrameTheirSceneIsActive) {
    ScopedLogCapture log;
    SceneFlow flow;
    flow.input.StartPlayback(SegmentedReplay({{"B", {0, 6}}}));
    flow.engine.scenes().LoadScene("A");
    flow.engine.RunFrames(10);  // however long A lasts, B's events wait
    EXPECT_TRUE(flow.Last("A").jumpFrames.empty());
    EXPECT_EQ(flow.input.awaitedScene(), "B");
    flow.engine.scenes().LoadScene("B");
    flow.engine.RunFrames(10);
    SceneSeen& b = flow.Last("B");
    ASSERT_TRUE(b.firstFrame);
    // Frame 0 of the segment is the scene's first Update itself, so the presses fall on firstFrame
    // and firstFrame + 6, whatever the engine's count was by then.
    EXPECT_EQ(b.jumpFrames, (std::vector<uint64_t>{*b.firstFrame, *b.firstFrame + 6}));
    EXPECT_EQ(flow.input.awaitedScene(), std::nullopt);
    // Ten frames cover the last event, the release at frame 7 of the segment, so nothing is left
    // to play or to wait for.
    EXPECT_TRUE(flow.input.playbackFinished());
}

TEST(ReplaySegment, AnEarlierSceneArrivingAgainOpensTheNextSegmentForIt) {
    ScopedLogCapture log;
    SceneFlow flow;
    // A, then B, then A again: the arrivals open the segments one by one, in file order.
    flow.input.StartPlayback(SegmentedReplay({{"A", {2}}, {"B", {}}, {"A", {4}}}));
    flow.engine.scenes().LoadScene("A");
    flow.engine.RunFrames(8);
    flow.engine.scenes().LoadScene("B");
    flow.engine.RunFrames(8);
    // B's segment has no events, yet it still had to be opened by B's arrival before the wait
    // could move on to A.
    EXPECT_EQ(flow.input.awaitedScene(), "A");
    flow.engine.scenes().LoadScene("A");
    flow.engine.RunFrames(8);
    ASSERT_EQ(flow.loads["A"].size(), 2u);
    const SceneSeen& first = flow.loads["A"][0];
    const SceneSeen& second = flow.loads["A"][1];
    EXPECT_EQ(first.jumpFrames, (std::vector<uint64_t>{*first.firstFrame + 2}));
    // The offset of 4 belongs to the third segment. Had the second visit replayed the first
    // segment, the jump would fall on firstFrame + 2.
    EXPECT_EQ(second.jumpFrames, (std::vector<uint64_t>{*second.firstFrame + 4}));
    EXPECT_TRUE(flow.Last("B").jumpFrames.empty());
}

TEST(ReplaySegment, AWrongSceneDoesNotOpenALaterSegment) {
    ScopedLogCapture log;
    SceneFlow flow;
    // B must come first; an A before it neither opens B's segment nor skips ahead to A's.
    flow.input.StartPlayback(SegmentedReplay({{"B", {1}}, {"A", {1}}}));
    flow.engine.scenes().LoadScene("A");
    flow.engine.RunFrames(6);
    EXPECT_TRUE(flow.Last("A").jumpFrames.empty());
    EXPECT_EQ(flow.input.awaitedScene(), "B");
    flow.engine.scenes().LoadScene("B");
    flow.engine.RunFrames(6);
    EXPECT_EQ(flow.Last("B").jumpFrames, (std::vector<uint64_t>{*flow.Last("B").firstFrame + 1}));
    // The visit to A before B is not remembered: once B's events are done, A has to arrive again
    // to open its segment.
    EXPECT_EQ(flow.input.awaitedScene(), "A");
}

TEST(ReplaySegment, ASceneReplacedBeforeItsFirstFrameOpensNothing) {
    ScopedLogCapture log;
    Engine engine({.deterministic = true});
    // SceneFlow is not used here, as the scene arrivals are reported by hand. The engine still
    // needs an active scene to run frames in.
    engine.scenes().CreateEmptyActiveScene();
    InputSystem input(engine);
    input.StartPlayback(SegmentedReplay({{"A", {0}}, {"B", {0}}}));
    // A never had a frame of its own, so its events cannot have been meant for B's frames.
    input.SceneStarted("A");
    // Comes with no frame in between, so B takes A's place before A was ever active.
    input.SceneStarted("B");
    engine.RunFrames(3);
    // Three frames later A is still awaited: its own arrival was overtaken, and B's arrival
    // matches only the segment behind it.
    EXPECT_EQ(input.awaitedScene(), "A");
    input.SceneStarted("A");
    engine.RunFrames(1);
    EXPECT_TRUE(input.GetAction(Action::Jump).pressed);
    // A's segment consists of a press at frame 0 and a release at frame 1, and the wait for B
    // begins only when both have been played.
    engine.RunFrames(1);  // A's release
    EXPECT_EQ(input.awaitedScene(), "B");
}

TEST(ReplaySegment, EventsBeforeTheFirstSegmentKeepTheirFrames) {
    ScopedLogCapture log;
    SceneFlow flow;
    InputReplay r = SegmentedReplay({{"B", {0}}});
    r.events.insert(r.events.begin(), {{4, InputEvent::Down(Action::Jump)}, {5, InputEvent::Up(Action::Jump)}});
    // Two events were put in front by hand, so the segment's start has to move from 0 to 2. Left
    // at 0, they would count as B's and be held back until B arrives.
    r.segments[0].firstEvent = 2;
    flow.input.StartPlayback(r);
    flow.engine.scenes().LoadScene("A");
    flow.engine.RunFrames(8);
    // Events ahead of the first segment count from the start of playback rather than from a
    // scene's arrival, so the expected value is plain frame 4, with no firstFrame added.
    EXPECT_EQ(flow.Last("A").jumpFrames, (std::vector<uint64_t>{4}));
}

}  // namespace
}  // namespace rb

/*
 * Drives scripted device calls through an InputSystem while it records to a file, then loads that
 * file and plays it into a fresh engine to check that gameplay sees the same thing. Device
 * activity is sent before each RunFrames(1) and results are read after it, and both recording and
 * playback start before frame 1, so frame numbers line up. Recording is stopped before the file is
 * loaded. Other tests feed the parser broken text, check how map paths are stored and resolved,
 * and compare the final position of an object moved by input and random numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace rb {
namespace {

// Everything gameplay can read in one frame, flattened for comparison.
struct FrameTrace {
    // Indexed by the numeric value of Action, so entry i belongs to static_cast<Action>(i).
    std::array<ButtonState, kActionCount> actions{};
    std::vector<PointerEvent> pointers;
    bool focusLost = false;
    bool gamepad = false;
    // Memberwise, so a field added to the struct joins the comparison by itself, provided its type
    // has an == of its own.
    bool operator==(const FrameTrace&) const = default;
};

// Call it after RunFrames and before the next one. The pointer list is copied into the trace, so
// what later frames do to the input system cannot change a trace already taken.
FrameTrace Capture(const InputSystem& in) {
    FrameTrace t;
    for (int i = 0; i < kActionCount; ++i) t.actions[i] = in.GetAction(static_cast<Action>(i));
    t.pointers = in.PointerEvents();
    t.focusLost = in.FocusLostThisFrame();
    t.gamepad = in.AnyGamepadInUse();
    return t;
}

// The process id keeps test processes that run side by side from writing to each other's file.
// Within one process the same name gives the same path, so each test needs its own name.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            (name + "_" + std::to_string(::getpid()) + ".jsonl"))
        .string();
}

// Device activity before given frames: holds, taps inside a frame, two fingers, gamepad, focus loss.
const std::map<int, std::function<void(InputSystem&)>>& Script() {
    // Keys are frame numbers counted from 1, and a frame without an entry gets no device activity.
    // Both calls of frame 4 come before that frame runs, so the Space tap begins and ends inside
    // one frame and must still show up as a press.
    static const std::map<int, std::function<void(InputSystem&)>> script = {
        {1, [](InputSystem& in) { in.KeyDown(Key::RightArrow); }},
        {3, [](InputSystem& in) { in.PointerDown(11, {1100.25f, 80.5f}, true); }},
        {4, [](InputSystem& in) { in.KeyDown(Key::Space); in.KeyUp(Key::Space); }},
        {5, [](InputSystem& in) { in.PointerDown(12, {200, 90}, true); in.PointerMove(12, {210.125f, 91}, true); }},
        {6, [](InputSystem& in) { in.PointerUp(12, {210, 91}, true); in.KeyUp(Key::RightArrow); }},
        {8, [](InputSystem& in) { in.GamepadButtonDown(0, GamepadButton::A); in.GamepadStickX(0, -0.8f); }},
        {9, [](InputSystem& in) { in.FocusLost(); }},
        {11, [](InputSystem& in) { in.PointerMove(kMousePointerId, {640, 360}, false); in.KeyDown(Key::Escape); }},
        {12, [](InputSystem& in) { in.KeyUp(Key::Escape); }},
    };
    return script;
}

// The last script entry is at frame 12, so the run ends with two frames without new activity.
constexpr int kFrames = 14;

TEST(InputReplay, PlaybackReproducesTheRecordedFrames) {
    const std::string path = TempPath("rb_replay_roundtrip");
    // The seed needs all 64 bits: it is above the signed range and odd, so passing through a
    // signed integer or a double on the way to the file and back would change it and fail the
    // header comparison.
    const ReplayHeader header{0xabcdef0123456789ULL, "Level 7", 1.0f / 60.0f, 1200};
    std::vector<FrameTrace> recorded;
    {
        // The recording engine lives in its own block and is gone before playback, so no button
        // state can carry over from one run to the other.
        Engine engine({.deterministic = true});
        engine.scenes().CreateEmptyActiveScene();
        InputSystem input(engine);
        std::string error;
        ASSERT_TRUE(input.StartRecording(path, header, error)) << error;
        for (int frame = 1; frame <= kFrames; ++frame) {
            // Activity goes in before the frame is run, so what the script lists under frame 4 is
            // what Capture sees after the fourth RunFrames.
            if (auto it = Script().find(frame); it != Script().end()) it->second(input);
            engine.RunFrames(1);
            recorded.push_back(Capture(input));
        }
        input.StopRecording();
    }
    std::string error;
    auto replay = InputReplay::Load(path, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header, header);

    std::vector<FrameTrace> played;
    {
        Engine engine({.deterministic = true});
        engine.scenes().CreateEmptyActiveScene();
        InputSystem input(engine);
        // Started before the first RunFrames, just as StartRecording was; starting later would
        // shift events against the recorded frames.
        input.StartPlayback(*replay);
        for (int frame = 1; frame <= kFrames; ++frame) {
            input.KeyDown(Key::LeftArrow);  // live devices are shut out during playback
            engine.RunFrames(1);
            played.push_back(Capture(input));
        }
        EXPECT_TRUE(input.playbackFinished());
    }
    // Must hold before the loop, which uses one index for both vectors.
    ASSERT_EQ(played.size(), recorded.size());
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], recorded[i]) << "frame " << i + 1;
    // The script is not idle: the trace must hold the things it claims to cover.
    EXPECT_TRUE(recorded[3].actions[static_cast<size_t>(Action::Jump)].pressed);
    // Indices are one below the frame number: the focus loss sent before frame 9 lands in
    // recorded[8], the gamepad activity of frame 8 in recorded[7].
    EXPECT_TRUE(recorded[8].focusLost);
    EXPECT_TRUE(recorded[7].gamepad);
    std::filesystem::remove(path);
}

TEST(InputReplay, MalformedFilesAreRefusedWithTheLine) {
    const std::string head = R"({"replay":"rollbound-input","version":1,"seed":5,"scene":"Menu","frame_time":0.0166})";
    struct Case {
        const char* name;
        std::string text;
        // A fragment searched for in the message, so the rest of the wording may change freely.
        const char* errorHas;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not json", "{oops\n", "line 1"},
        {"wrong magic", R"({"replay":"other","version":1})", "header"},
        {"future version", R"({"replay":"rollbound-input","version":9,"seed":1,"scene":"","frame_time":0.01})",
         "version"},
        {"zero frame time", R"({"replay":"rollbound-input","version":1,"seed":1,"scene":"","frame_time":0})",
         "frame_time"},
        {"unknown action", head + "\n" + R"({"f":1,"e":"down","a":"Fly"})", "line 2"},
        {"action as number", head + "\n" + R"({"f":1,"e":"down","a":3})", "line 2"},
        {"frame backwards", head + "\n" + R"({"f":5,"e":"focus_lost"})" + "\n" + R"({"f":4,"e":"focus_lost"})",
         "line 3"},
        {"negative frame", head + "\n" + R"({"f":-1,"e":"focus_lost"})", "line 2"},
        {"pointer without x", head + "\n" + R"({"f":1,"e":"pointer","id":1,"ph":"down","y":1,"touch":true})",
         "pointer"},
        {"bad phase", head + "\n" + R"({"f":1,"e":"pointer","id":1,"ph":"hover","x":1,"y":1,"touch":true})",
         "pointer"},
        {"unknown kind", head + "\n" + R"({"f":1,"e":"teleport"})", "teleport"},
        {"array line", head + "\n[1,2]", "line 2"},
        {"zero frame limit", R"({"replay":"rollbound-input","version":1,"seed":1,"scene":"","frame_time":0.01,"frames":0})",
         "frames"},
        {"frame limit as text", R"({"replay":"rollbound-input","version":1,"seed":1,"scene":"","frame_time":0.01,"frames":"9"})",
         "frames"},
        // A replay may name a map beside it or below it, and nothing else.
        {"map above the replay", R"({"replay":"rollbound-input","version":1,"seed":1,"scene":"","frame_time":0.01,"map":"../x.tmj"})",
         "map must name"},
        {"map by absolute path", R"({"replay":"rollbound-input","version":1,"seed":1,"scene":"","frame_time":0.01,"map":"/etc/x.tmj"})",
         "map must name"},
        {"map that is no map", R"({"replay":"rollbound-input","version":1,"seed":1,"scene":"","frame_time":0.01,"map":"save.json"})",
         "map must name"},
        {"map as a number", R"({"replay":"rollbound-input","version":1,"seed":1,"scene":"","frame_time":0.01,"map":7})",
         "map must name"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        // Fresh for each case, so a message left by an earlier case cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(InputReplay::Parse(in, error)) << c.name;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
    // The accepted counterpart: a blank line between header and event is skipped, and the header
    // may leave out both "frames" and "map".
    std::istringstream ok(head + "\n\n" + R"({"f":2,"e":"gamepad","in_use":true})" + "\n");
    std::string error;
    auto r = InputReplay::Parse(ok, error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_EQ(r->events[0], (StampedInputEvent{2, InputEvent::Gamepad(true)}));
}

// The header is saved with a path relative to the replay, and Load returns it joined to the
// replay's own directory. Only the folder is created, not the map, so loading must not depend on
// the map being there.
TEST(InputReplay, AMapNamedInTheHeaderIsFoundBesideTheReplayAndWrittenBack) {
    const auto dir = std::filesystem::temp_directory_path() / ("rb_replay_map_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "maps");
    const std::string path = (dir / "run.replay").string();
    InputReplay replay;
    replay.header.scene = "Map";
    replay.header.map = "maps/my level.tmj";
    std::string error;
    ASSERT_TRUE(replay.Save(path, error)) << error;
    auto loaded = InputReplay::Load(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->header.map, (dir / "maps/my level.tmj").string());
    // Saving again to the same path replaces the first file. An empty map has to stay empty on
    // loading instead of turning into the replay's directory.
    replay.header.map.clear();
    ASSERT_TRUE(replay.Save(path, error)) << error;
    EXPECT_EQ(InputReplay::Load(path, error)->header.map, "") << "no map: the scene is played";
    std::filesystem::remove_all(dir);
}

TEST(InputReplay, MissingFileAndUnwritablePathReportFailure) {
    std::string error;
    EXPECT_FALSE(InputReplay::Load("/nonexistent/dir/replay.jsonl", error));
    EXPECT_NE(error.find("/nonexistent/dir/replay.jsonl"), std::string::npos);
    Engine engine({.deterministic = true});
    InputSystem input(engine);
    // Load has just filled this string; without clearing it the last check would pass on the old
    // message.
    error.clear();
    EXPECT_FALSE(input.StartRecording("/nonexistent/dir/replay.jsonl", {}, error));
    EXPECT_FALSE(input.isRecording());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace rb

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace rb {
namespace {

// Moves by the held direction, and hops a random height on each jump press.
struct Walker : Component {
    // Each axis covers a different kind of input: x follows held buttons, y random hops, z pointer
    // positions. A difference in one of them shows up in the final position.
    void Update() override {
        Vector3 p = transform().LocalPosition();
        // At a step of 1/60 s this moves 0.05 units a frame; with both directions held the two
        // moves cancel out.
        if (Input::GetAction(Action::Left).held) p.x -= 3.0f * Time::deltaTime();
        if (Input::GetAction(Action::Right).held) p.x += 3.0f * Time::deltaTime();
        // One random number is drawn per press, so a press lost or added in playback changes the
        // height.
        if (Input::GetAction(Action::Jump).pressed) p.y += Random::Range(0.5f, 2.0f);
        for (const PointerEvent& e : Input::PointerEvents())
            if (e.phase == PointerPhase::Down) p.z += e.position.x * 0.001f;
        transform().SetLocalPosition(p);
    }
};

// Builds a new engine for every call, so runs share nothing but the arguments. perFrame is called
// with frames from 1, before that frame runs, and the position is returned by value because the
// engine and its objects end with the function.
Vector3 RunWalker(uint64_t seed, const std::function<void(InputSystem&, int)>& perFrame, int frames) {
    Engine engine({.deterministic = true, .seed = seed});
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Level 3");
    InputSystem input(engine);
    GameObject* ball = scene.CreateObject("ball");
    ball->AddComponent<Walker>();
    for (int frame = 1; frame <= frames; ++frame) {
        perFrame(input, frame);
        engine.RunFrames(1);
    }
    return ball->transform().LocalPosition();
}

TEST(InputReplay, DeterministicRunReplaysBitForBit) {
    const std::string path = TempPath("rb_replay_walker");
    const uint64_t seed = 424242;
    const int frames = 240;
    auto live = [&](InputSystem& in, int frame) {
        if (frame == 1) {
            std::string error;
            ASSERT_TRUE(in.StartRecording(path, {seed, "Level 3", 1.0f / 60.0f}, error)) << error;
        }
        // The periods 37, 23, 50 and 31 share no factors, so the inputs overlap differently as the
        // run goes on. D goes down at frames 5, 42, 79 and so on, and comes up 15 frames later.
        if (frame % 37 == 5) in.KeyDown(Key::D);
        if (frame % 37 == 20) in.KeyUp(Key::D);
        // Down at 23, up at 25. Frame 2 also matches the second test, so the run includes a
        // release without a press before it.
        if (frame % 23 == 0) in.GamepadButtonDown(1, GamepadButton::A);
        if (frame % 23 == 2) in.GamepadButtonUp(1, GamepadButton::A);
        if (frame % 50 == 7) in.GamepadStickX(1, -0.9f);
        if (frame % 50 == 30) in.GamepadStickX(1, 0.1f);
        // The frame number serves as pointer id, and the lift six frames later works it out again:
        // down at 34 with id 34, up at 40 with id 40 - 6 = 34.
        if (frame % 31 == 3) in.PointerDown(frame, {static_cast<float>(frame * 3), 100}, true);
        if (frame % 31 == 9) in.PointerUp(frame - 6, {0, 0}, true);
        // D has been down since frame 190 and is lifted at 205, so focus goes while a key is held.
        if (frame == 200) in.FocusLost();
        if (frame == frames) in.StopRecording();
    };
    Vector3 recorded = RunWalker(seed, live, frames);

    std::string error;
    auto replay = InputReplay::Load(path, error);
    ASSERT_TRUE(replay) << error;
    ASSERT_FALSE(replay->events.empty());
    // The seed comes from the loaded header, not the local constant, so storing and reading it is
    // tested too. The callback sends no device input; all movement comes from the replay.
    Vector3 played = RunWalker(replay->header.seed, [&](InputSystem& in, int frame) {
        if (frame == 1) in.StartPlayback(*replay);
    }, frames);
    EXPECT_EQ(played, recorded) << "exact, not merely close";
    EXPECT_NE(recorded, Vector3{}) << "the run moved";
    // Same events, different seed. Only y is compared because it is the one axis that uses random
    // numbers.
    Vector3 otherSeed = RunWalker(seed + 1, [&](InputSystem& in, int frame) {
        if (frame == 1) in.StartPlayback(*replay);
    }, frames);
    EXPECT_NE(otherSeed.y, recorded.y) << "the seed matters, so the header must carry it";
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace rb

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace rb {
namespace {

// Everything gameplay can read in one frame, flattened for comparison.
struct FrameTrace {
    std::array<ButtonState, kActionCount> actions{};
    std::vector<PointerEvent> pointers;
    bool focusLost = false;
    bool gamepad = false;
    bool operator==(const FrameTrace&) const = default;
};

FrameTrace Capture(const InputSystem& in) {
    FrameTrace t;
    for (int i = 0; i < kActionCount; ++i) t.actions[i] = in.GetAction(static_cast<Action>(i));
    t.pointers = in.PointerEvents();
    t.focusLost = in.FocusLostThisFrame();
    t.gamepad = in.AnyGamepadInUse();
    return t;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            (name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".jsonl"))
        .string();
}

// Device activity before given frames: holds, taps inside a frame, two fingers, gamepad, focus loss.
const std::map<int, std::function<void(InputSystem&)>>& Script() {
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

constexpr int kFrames = 14;

TEST(InputReplay, PlaybackReproducesTheRecordedFrames) {
    const std::string path = TempPath("rb_replay_roundtrip");
    const ReplayHeader header{0xabcdef0123456789ULL, "Level 7", 1.0f / 60.0f};
    std::vector<FrameTrace> recorded;
    {
        Engine engine({.deterministic = true});
        engine.scenes().CreateEmptyActiveScene();
        InputSystem input(engine);
        std::string error;
        ASSERT_TRUE(input.StartRecording(path, header, error)) << error;
        for (int frame = 1; frame <= kFrames; ++frame) {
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
        input.StartPlayback(*replay);
        for (int frame = 1; frame <= kFrames; ++frame) {
            input.KeyDown(Key::LeftArrow);  // live devices are shut out during playback
            engine.RunFrames(1);
            played.push_back(Capture(input));
        }
        EXPECT_TRUE(input.playbackFinished());
    }
    ASSERT_EQ(played.size(), recorded.size());
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], recorded[i]) << "frame " << i + 1;
    // The script is not idle: the trace must hold the things it claims to cover.
    EXPECT_TRUE(recorded[3].actions[static_cast<size_t>(Action::Jump)].pressed);
    EXPECT_TRUE(recorded[8].focusLost);
    EXPECT_TRUE(recorded[7].gamepad);
    std::filesystem::remove(path);
}

TEST(InputReplay, MalformedFilesAreRefusedWithTheLine) {
    const std::string head = R"({"replay":"rollbound-input","version":1,"seed":5,"scene":"Menu","frame_time":0.0166})";
    struct Case {
        const char* name;
        std::string text;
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
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(InputReplay::Parse(in, error)) << c.name;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
    std::istringstream ok(head + "\n\n" + R"({"f":2,"e":"gamepad","in_use":true})" + "\n");
    std::string error;
    auto r = InputReplay::Parse(ok, error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_EQ(r->events[0], (StampedInputEvent{2, InputEvent::Gamepad(true)}));
}

TEST(InputReplay, MissingFileAndUnwritablePathReportFailure) {
    std::string error;
    EXPECT_FALSE(InputReplay::Load("/nonexistent/dir/replay.jsonl", error));
    EXPECT_NE(error.find("/nonexistent/dir/replay.jsonl"), std::string::npos);
    Engine engine({.deterministic = true});
    InputSystem input(engine);
    error.clear();
    EXPECT_FALSE(input.StartRecording("/nonexistent/dir/replay.jsonl", {}, error));
    EXPECT_FALSE(input.isRecording());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace rb

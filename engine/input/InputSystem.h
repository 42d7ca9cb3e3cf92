#pragma once
// One per-frame input state, fed by keyboard, mouse, touch and gamepads (through the SDL feeder
// or, in tests, by direct calls). Device changes collect between frames; at the start of each
// frame (FramePhase::BeforeFrame) they become the state the whole frame reads. The same
// merged events can be recorded to a replay and played back in place of the devices.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Action.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputReplay.h"
#include "engine/input/Pointer.h"

namespace rb {

class Engine;
class ReplayWriter;

class InputSystem {
public:
    explicit InputSystem(Engine& engine, InputBindings bindings = {});
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The newest input system alive (what the static Input reads).
    static InputSystem* Current();

    // Device side. Ignored while a replay plays back.
    void KeyDown(Key key);
    void KeyUp(Key key);
    void GamepadConnected(int device);
    void GamepadDisconnected(int device);
    void GamepadButtonDown(int device, GamepadButton button);
    void GamepadButtonUp(int device, GamepadButton button);
    // Left stick x, -1 (full left) .. 1 (full right).
    void GamepadStickX(int device, float value);
    void PointerDown(int64_t id, Vector2 canvasPosition, bool isTouch);
    void PointerMove(int64_t id, Vector2 canvasPosition, bool isTouch);
    void PointerUp(int64_t id, Vector2 canvasPosition, bool isTouch);
    // The window lost focus: everything held is let go (fingers are cancelled, not clicked).
    void FocusLost();

    // The key table in force. Replacing it lets go of every key held under the old one, so no
    // action stays down for a key that no longer drives it.
    const InputBindings& bindings() const { return bindings_; }
    void SetBindings(InputBindings bindings);
    // The next key pressed goes to onKey instead of to an action (a settings screen waiting for
    // the key to bind). Nothing is captured during a replay.
    void CaptureNextKey(std::function<void(Key)> onKey) { keyCapture_ = std::move(onKey); }
    void CancelKeyCapture() { keyCapture_ = nullptr; }
    bool capturingKey() const { return static_cast<bool>(keyCapture_); }

    // Frame side: the state of the current frame.
    ButtonState GetAction(Action action) const { return frame_[static_cast<size_t>(action)]; }
    const std::vector<PointerEvent>& PointerEvents() const { return framePointerEvents_; }
    std::vector<PointerState> Pointers() const;
    bool AnyGamepadInUse() const { return frameGamepadInUse_; }
    bool FocusLostThisFrame() const { return frameFocusLost_; }
    // Every merged event the current frame was built from, in order.
    const std::vector<StampedInputEvent>& FrameEvents() const { return frameEvents_; }

    // Streams every merged event to a JSON-lines file from the next frame on.
    bool StartRecording(const std::string& path, const ReplayHeader& header, std::string& error);
    void StopRecording();
    bool isRecording() const { return writer_ != nullptr; }
    // True once a write failed; the recording stopped then and the log says why.
    bool recordingFailed() const { return recordingFailed_; }

    // Replaces the devices with a replay; events are applied at the frame they carry.
    void StartPlayback(InputReplay replay);
    void StopPlayback();
    bool isPlayingBack() const { return playback_.has_value(); }
    // Playing back and past the last event.
    bool playbackFinished() const;
    // The named scene has just become active; the next frame is its first. Replay segments
    // are held until their scene arrives this way.
    void SceneStarted(const std::string& name);
    // The scene whose arrival the next replay event waits for; nullopt when nothing waits.
    std::optional<std::string> awaitedScene() const;

    // Runs from the BeforeFrame hook; public so tools can drive frames without an engine loop.
    void BeginFrame(uint64_t frame);

private:
    void HoldSource(uint64_t source, Action action);
    void ReleaseSource(uint64_t source);
    bool ActionHeldBySources(Action action) const;
    void Emit(const InputEvent& event);
    void Apply(const InputEvent& event);
    void SetGamepadInUse(bool value);
    bool Live() const { return !playback_.has_value(); }
    void PlayBack(uint64_t frame);
    // The frame an event is due in; nullopt while its segment's scene has not arrived.
    std::optional<uint64_t> DueFrame(size_t eventIndex) const;

    Engine* engine_;
    InputBindings bindings_;
    std::function<void(Key)> keyCapture_;
    uint32_t hook_ = 0;
    InputSystem* previous_ = nullptr;

    // Device side.
    std::map<uint64_t, Action> holds_;  // what each key/button/stick direction holds
    std::map<int, int> stickDirection_;  // device -> -1, 0, +1
    std::set<int> gamepads_;
    bool liveGamepadInUse_ = false;

    // Merged state between frames.
    std::array<bool, kActionCount> held_{};
    std::array<bool, kActionCount> pendingPressed_{};
    std::array<bool, kActionCount> pendingReleased_{};
    std::vector<PointerEvent> pendingPointerEvents_;
    std::vector<InputEvent> pendingEvents_;
    std::map<int64_t, PointerState> pointers_;
    bool pendingFocusLost_ = false;
    bool gamepadInUse_ = false;

    // The current frame.
    std::array<ButtonState, kActionCount> frame_{};
    std::vector<PointerEvent> framePointerEvents_;
    std::vector<StampedInputEvent> frameEvents_;
    bool frameFocusLost_ = false;
    bool frameGamepadInUse_ = false;

    std::unique_ptr<ReplayWriter> writer_;
    bool recordingFailed_ = false;
    std::optional<InputReplay> playback_;
    size_t playbackNext_ = 0;
    std::vector<uint64_t> segmentStarts_;      // first frame of each segment whose scene arrived
    std::optional<std::string> startedScene_;  // arrived since the last frame began
};

}  // namespace rb

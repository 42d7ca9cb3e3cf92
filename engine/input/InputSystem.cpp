/*
 * Merges keys, gamepads and pointers into one stream of input events and publishes it once per
 * frame. Device calls pass through HoldSource and ReleaseSource, or straight to Emit, into Apply,
 * which updates live state and pending lists. BeginFrame, hooked before the frame, stamps and
 * records the pending events and copies them into the frame state that readers see. Playback feeds
 * recorded events into the same Apply, while device calls return early unless Live() holds. Event
 * order is kept throughout, since recording and playback depend on it.
 */
#include "engine/input/InputSystem.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rb {

// Streams replay lines to a file, flushing each frame so a crash keeps what was played.
class ReplayWriter {
public:
    std::ofstream out;
};

namespace {
// The newest system; each one remembers the one it replaced in previous_.
InputSystem* g_current = nullptr;

// Runs before every other BeforeFrame hook: the frame's input must exist before anyone reads it.
constexpr int kInputHookOrder = -1000;

enum class SourceKind : uint64_t { Key = 1, GamepadButton = 2, Stick = 3 };

// Packs kind, device and code into one key: kind in bits 56 to 63, device in 16 to 47, code in 0
// to 15. Stick, device 2, code 1 gives 0x0300000000020001. The device passes through uint32_t
// first, so a negative number cannot spread its sign bits into the kind.
uint64_t SourceId(SourceKind kind, int device, int code) {
    return (static_cast<uint64_t>(kind) << 56) | (static_cast<uint64_t>(static_cast<uint32_t>(device)) << 16) |
           static_cast<uint64_t>(static_cast<uint16_t>(code));
}

// The shift leaves the kind above bit 31, and the 32-bit cast cuts it off.
int DeviceOf(uint64_t source) { return static_cast<int>(static_cast<uint32_t>(source >> 16)); }
SourceKind KindOf(uint64_t source) { return static_cast<SourceKind>(source >> 56); }

size_t Index(Action a) { return static_cast<size_t>(a); }
}  // namespace

InputSystem::InputSystem(Engine& engine, InputBindings bindings) : engine_(&engine), bindings_(std::move(bindings)) {
    previous_ = g_current;
    g_current = this;
    // The hook captures this, so the destructor has to remove it before the object goes away.
    hook_ = engine_->AddHook(FramePhase::BeforeFrame, [this] { BeginFrame(engine_->time().frameCount); },
                             kInputHookOrder);
}

InputSystem::~InputSystem() {
    engine_->RemoveHook(hook_);
    // Restores the replaced system if this one is still current. The pointer is put back as it is,
    // so the older system is expected to outlive the newer one.
    if (g_current == this) g_current = previous_;
}

InputSystem* InputSystem::Current() { return g_current; }

// ---- device side ----

void InputSystem::SetBindings(InputBindings bindings) {
    // Held keys are let go before the table changes, so no action stays down because of a key that
    // no longer drives it. Gamepad holds stay as they are. The sources are gathered first because
    // ReleaseSource erases from holds_ and would upset the loop.
    std::vector<uint64_t> keys;
    for (const auto& [source, action] : holds_)
        if (KindOf(source) == SourceKind::Key) keys.push_back(source);
    for (uint64_t s : keys) ReleaseSource(s);
    bindings_ = std::move(bindings);
}

void InputSystem::KeyDown(Key key) {
    if (!Live()) return;
    // A waiting capture takes one key press in place of its action. It is cleared before the call,
    // so a new capture set inside the callback survives. The later KeyUp finds no hold and does
    // nothing.
    if (keyCapture_) {
        auto onKey = std::move(keyCapture_);
        keyCapture_ = nullptr;
        onKey(key);
        return;
    }
    if (auto a = bindings_.ForKey(key)) HoldSource(SourceId(SourceKind::Key, 0, static_cast<int>(key)), *a);
}

void InputSystem::KeyUp(Key key) {
    if (!Live()) return;
    // Releases by source without consulting the bindings, so the action that ends is the one that
    // was started.
    ReleaseSource(SourceId(SourceKind::Key, 0, static_cast<int>(key)));
}

void InputSystem::GamepadConnected(int device) {
    if (!Live()) return;
    gamepads_.insert(device);
}

void InputSystem::GamepadDisconnected(int device) {
    if (!Live()) return;
    gamepads_.erase(device);
    stickDirection_.erase(device);
    // Releases this device's buttons and stick; keys are skipped because their source carries
    // device 0, which may also be a gamepad's number.
    std::vector<uint64_t> gone;
    for (const auto& [source, action] : holds_)
        if (KindOf(source) != SourceKind::Key && DeviceOf(source) == device) gone.push_back(source);
    for (uint64_t s : gone) ReleaseSource(s);
    if (gamepads_.empty()) SetGamepadInUse(false);
}

void InputSystem::GamepadButtonDown(int device, GamepadButton button) {
    if (!Live()) return;
    gamepads_.insert(device);
    // Set even for a button without a binding, and before the hold, so the flag event precedes the
    // action event.
    SetGamepadInUse(true);
    if (auto a = bindings_.ForButton(button))
        HoldSource(SourceId(SourceKind::GamepadButton, device, static_cast<int>(button)), *a);
}

void InputSystem::GamepadButtonUp(int device, GamepadButton button) {
    if (!Live()) return;
    ReleaseSource(SourceId(SourceKind::GamepadButton, device, static_cast<int>(button)));
}

void InputSystem::GamepadStickX(int device, float value) {
    if (!Live()) return;
    gamepads_.insert(device);
    // A new device starts at 0, the middle; 1 is right and -1 is left.
    int& dir = stickDirection_[device];
    int next = dir;
    // With thresholds 0.5 and 0.35, a stick at 0.6 holds right, keeps it at 0.4 and lets go at
    // 0.3. Going from 0.6 straight to -0.4 gives the middle, and to -0.6 gives left.
    if (value >= bindings_.stickPressThreshold) next = 1;
    else if (value <= -bindings_.stickPressThreshold) next = -1;
    else if (value > -bindings_.stickReleaseThreshold && value < bindings_.stickReleaseThreshold) next = 0;
    else if (dir != 0 && (value > 0) != (dir > 0)) next = 0;  // swung past the middle inside the gap
    if (next == dir) return;
    // The old side is released before the new one is held, so a swing from right to left emits
    // Right up and then Left down.
    if (dir != 0) ReleaseSource(SourceId(SourceKind::Stick, device, dir > 0 ? 1 : 0));
    dir = next;
    if (dir != 0) {
        SetGamepadInUse(true);
        // The stick's actions are fixed here; the bindings supply just its thresholds.
        HoldSource(SourceId(SourceKind::Stick, device, dir > 0 ? 1 : 0), dir > 0 ? Action::Right : Action::Left);
    }
}

void InputSystem::PointerDown(int64_t id, Vector2 pos, bool isTouch) {
    if (!Live()) return;
    auto it = pointers_.find(id);
    if (it != pointers_.end() && it->second.isDown) return;  // a second down without an up: keep the first
    SetGamepadInUse(false);
    Emit(InputEvent::Point({id, PointerPhase::Down, pos, isTouch}));
}

void InputSystem::PointerMove(int64_t id, Vector2 pos, bool isTouch) {
    if (!Live()) return;
    auto it = pointers_.find(id);
    // A mouse may move with no button down, so the test applies to touch alone. Unlike a press, a
    // move leaves the gamepad-in-use flag as it is.
    if (isTouch && (it == pointers_.end() || !it->second.isDown)) return;  // a finger we never saw go down
    Emit(InputEvent::Point({id, PointerPhase::Move, pos, isTouch}));
}

void InputSystem::PointerUp(int64_t id, Vector2 pos, bool isTouch) {
    if (!Live()) return;
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.isDown) return;
    Emit(InputEvent::Point({id, PointerPhase::Up, pos, isTouch}));
}

void InputSystem::FocusLost() {
    if (!Live()) return;
    // Emits action releases first, then pointer cancels, then the focus event. Both lists are
    // copied beforehand, because the releases erase from holds_ and a cancelled finger is erased
    // from pointers_.
    std::vector<uint64_t> all;
    for (const auto& [source, action] : holds_) all.push_back(source);
    for (uint64_t s : all) ReleaseSource(s);
    // A stick still pushed over when input resumes then counts as a fresh press.
    stickDirection_.clear();
    std::vector<PointerState> down;
    for (const auto& [id, p] : pointers_)
        if (p.isDown) down.push_back(p);
    for (const auto& p : down) Emit(InputEvent::Point({p.id, PointerPhase::Cancel, p.position, p.isTouch}));
    Emit(InputEvent::Focus());
}

void InputSystem::HoldSource(uint64_t source, Action action) {
    if (holds_.count(source)) return;  // key repeat
    // Has to be asked before the source is added. With the left arrow and A both on Left, the
    // first press emits Down, the second emits nothing, and Up follows when the last of the two is
    // let go.
    bool wasHeld = ActionHeldBySources(action);
    holds_[source] = action;
    if (!wasHeld) Emit(InputEvent::Down(action));
}

void InputSystem::ReleaseSource(uint64_t source) {
    auto it = holds_.find(source);
    // Reached by keys without a binding and by sources already released through a focus loss or
    // new bindings.
    if (it == holds_.end()) return;
    Action action = it->second;
    holds_.erase(it);
    if (!ActionHeldBySources(action)) Emit(InputEvent::Up(action));
}

bool InputSystem::ActionHeldBySources(Action action) const {
    for (const auto& [source, a] : holds_)
        if (a == action) return true;
    return false;
}

void InputSystem::SetGamepadInUse(bool value) {
    if (liveGamepadInUse_ == value) return;
    liveGamepadInUse_ = value;
    Emit(InputEvent::Gamepad(value));
}

void InputSystem::Emit(const InputEvent& event) { Apply(event); }

// ---- merged state ----

void InputSystem::Apply(const InputEvent& e) {
    // Live state and pending edges are kept apart, so a tap that starts and ends between two
    // frames is not lost: that frame reads as not held, pressed and released.
    switch (e.type) {
        case InputEvent::Type::ActionDown:
            held_[Index(e.action)] = true;
            pendingPressed_[Index(e.action)] = true;
            break;
        case InputEvent::Type::ActionUp:
            held_[Index(e.action)] = false;
            pendingReleased_[Index(e.action)] = true;
            break;
        case InputEvent::Type::Pointer: {
            const PointerEvent& p = e.pointer;
            PointerState& s = pointers_[p.id];
            s.id = p.id;
            s.position = p.position;
            s.isTouch = p.isTouch;
            if (p.phase == PointerPhase::Down) s.isDown = true;
            // A lifted finger is removed, while a mouse stays listed with isDown false because it
            // still has a position.
            if (p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel) {
                s.isDown = false;
                if (p.isTouch) pointers_.erase(p.id);
            }
            // Many moves of one pointer in a row only matter for where they end.
            if (p.phase == PointerPhase::Move && !pendingPointerEvents_.empty() &&
                pendingPointerEvents_.back().phase == PointerPhase::Move && pendingPointerEvents_.back().id == p.id &&
                !pendingEvents_.empty() && pendingEvents_.back().type == InputEvent::Type::Pointer) {
                // Both lists are overwritten together to stay in step. Any other event in between,
                // such as a jump, prevents the merge, so the move keeps its place relative to it.
                pendingPointerEvents_.back() = p;
                pendingEvents_.back() = e;
                return;
            }
            pendingPointerEvents_.push_back(p);
            break;
        }
        case InputEvent::Type::FocusLost: pendingFocusLost_ = true; break;
        case InputEvent::Type::GamepadInUse: gamepadInUse_ = e.flag; break;
    }
    pendingEvents_.push_back(e);
}

void InputSystem::BeginFrame(uint64_t frame) {
    // Comes before the pending events are collected, so replayed events that are due belong to
    // this very frame. PlayBack also reads startedScene_, which is why the reset follows it.
    if (playback_) PlayBack(frame);
    startedScene_.reset();
    frameEvents_.clear();
    for (const auto& e : pendingEvents_) frameEvents_.push_back({frame, e});
    pendingEvents_.clear();
    if (writer_) {
        for (const auto& e : frameEvents_) writer_->out << InputReplay::EventLine(e) << '\n';
        if (!frameEvents_.empty()) writer_->out.flush();
        // A failed write ends the recording but not the game; recordingFailed_ keeps the fact
        // after the writer is gone.
        if (!writer_->out) {
            Log::Error("input replay: a write failed; the recording stopped at frame " + std::to_string(frame));
            recordingFailed_ = true;
            writer_.reset();
        }
    }
    for (size_t i = 0; i < kActionCount; ++i) {
        // Takes held, pressed and released in that order, then clears the edges so that each shows
        // in one frame.
        frame_[i] = {held_[i], pendingPressed_[i], pendingReleased_[i]};
        pendingPressed_[i] = pendingReleased_[i] = false;
    }
    framePointerEvents_ = std::move(pendingPointerEvents_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    pendingPointerEvents_.clear();
    frameFocusLost_ = pendingFocusLost_;
    pendingFocusLost_ = false;
    frameGamepadInUse_ = gamepadInUse_;
}

std::vector<PointerState> InputSystem::Pointers() const {
    std::vector<PointerState> out;
    // Copies the live table rather than a per-frame snapshot, unlike the events and actions.
    for (const auto& [id, p] : pointers_) out.push_back(p);
    return out;
}

// ---- replays ----

bool InputSystem::StartRecording(const std::string& path, const ReplayHeader& header, std::string& error) {
    // Kept local until the header is on disk, so a failed start leaves writer_ and
    // recordingFailed_ unchanged.
    auto w = std::make_unique<ReplayWriter>();
    w->out.open(path, std::ios::trunc);
    if (!w->out) {
        error = "cannot write replay '" + path + "'";
        return false;
    }
    w->out << InputReplay::HeaderLine(header) << '\n';
    w->out.flush();
    if (!w->out) {
        error = "cannot write replay '" + path + "'";
        return false;
    }
    writer_ = std::move(w);
    recordingFailed_ = false;
    return true;
}

void InputSystem::StopRecording() {
    if (writer_) writer_->out.flush();
    writer_.reset();
}

void InputSystem::StartPlayback(InputReplay replay) {
    // Whatever the devices held is let go first, so live state cannot leak into the replay.
    holds_.clear();
    // The state is wiped directly rather than through ReleaseSource, which would queue Up events
    // that are not part of the replay.
    stickDirection_.clear();
    held_ = {};
    pendingPressed_ = {};
    pendingReleased_ = {};
    pendingPointerEvents_.clear();
    pendingEvents_.clear();
    pointers_.clear();
    pendingFocusLost_ = false;
    gamepadInUse_ = liveGamepadInUse_ = false;
    playback_ = std::move(replay);
    playbackNext_ = 0;
    segmentStarts_.clear();
}

void InputSystem::StopPlayback() { playback_.reset(); }

// False when no replay is loaded, and true at once for a replay without events.
bool InputSystem::playbackFinished() const { return playback_ && playbackNext_ >= playback_->events.size(); }

void InputSystem::SceneStarted(const std::string& name) {
    // Two switches between frames: only the last scene is ever active in a frame.
    startedScene_ = name;
}

std::optional<std::string> InputSystem::awaitedScene() const {
    // DueFrame is empty just when the next event's segment has not opened. The result is the next
    // segment to open, which can lie before that event's own when segments without events come
    // between, and its index is therefore in range.
    if (!playback_ || playbackFinished() || DueFrame(playbackNext_)) return std::nullopt;
    return playback_->segments[segmentStarts_.size()].scene;
}

// Turns a stamp into an engine frame: stamp 12 in a segment opened at frame 300 is due at 312,
// while a stamp before the first segment is used as it is. Needs a loaded replay and a valid
// index.
std::optional<uint64_t> InputSystem::DueFrame(size_t eventIndex) const {
    const uint64_t stamp = playback_->events[eventIndex].frame;
    std::optional<size_t> segment = playback_->SegmentOf(eventIndex);
    if (!segment) return stamp;
    if (*segment >= segmentStarts_.size()) return std::nullopt;
    return segmentStarts_[*segment] + stamp;
}

void InputSystem::PlayBack(uint64_t frame) {
    const auto& segments = playback_->segments;
    if (startedScene_) {
        // Each arrival opens at most one segment, in file order, so a scene met twice (a level
        // played again) matches the segments written for it one by one.
        std::string note;
        if (segmentStarts_.size() < segments.size() && segments[segmentStarts_.size()].scene == *startedScene_) {
            // The start is this frame itself, so events stamped 0 are applied in the loop below
            // without a frame's delay.
            segmentStarts_.push_back(frame);
            note = "; segment " + std::to_string(segmentStarts_.size()) + " of " + std::to_string(segments.size());
        }
        Log::Info("input replay: '" + *startedScene_ + "' active from frame " + std::to_string(frame) + note);
    }
    const auto& events = playback_->events;
    while (playbackNext_ < events.size()) {
        std::optional<uint64_t> due = DueFrame(playbackNext_);
        // Stops at the first event that is not due or whose scene has not started, which keeps
        // file order. An overdue event is applied now instead of being skipped.
        if (!due || *due > frame) break;
        Apply(events[playbackNext_++].event);
    }
}

}  // namespace rb

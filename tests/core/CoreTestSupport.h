#pragma once
// Shared fixtures for the core tests: a component that writes every callback it receives into
// a journal, with optional actions to run inside those callbacks.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace rbtest {

// Declare it before the engine or world it watches: scene teardown still writes OnDestroy lines.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
    // Index of the first occurrence, or -1.
    int IndexOf(const std::string& line) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }
    void Clear() { lines.clear(); }
};

class Recorder : public rb::Component {
public:
    Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDestroy, onEnable;

    void Awake() override { Note("Awake"); if (onAwake) onAwake(*this); }
    void OnEnable() override { Note("OnEnable"); if (onEnable) onEnable(*this); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); if (onStart) onStart(*this); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); if (onUpdate) onUpdate(*this); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); if (onDestroy) onDestroy(*this); }

    const std::string& label() const { return label_; }

private:
    void Note(const char* what) { journal_->Add(label_ + "." + what); }
    Journal* journal_;
    std::string label_;
};

// A deterministic engine (60 frames per second) with one empty active scene.
struct World {
    rb::Engine engine{{.deterministic = true}};
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
};

// A component with no per-frame callbacks, for routines and plain lifecycle checks.
class Host : public rb::Component {};

}  // namespace rbtest

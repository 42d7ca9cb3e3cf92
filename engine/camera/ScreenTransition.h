#pragma once
// The screen's enter and exit transitions (fade or circle wipe, looks from camera.json). Enter
// uncovers the screen, exit covers it and keeps it covered; each raises its ended event once.
// Runs on real time and draws over every canvas.
#include <optional>
#include <string>

#include "engine/camera/CameraConfig.h"
#include "engine/core/Event.h"
#include "engine/render/ScreenLayer.h"

namespace rb {

class ScreenTransition final : public ScreenLayer {
public:
    std::string enterLook;   // empty: the configured default
    std::string exitLook;
    int sortingOrder = 30000;

    EventList<> enterEnded;
    EventList<> exitEnded;

    static ScreenTransition* Main();

    void StartEnter();
    void StartExit();
    bool isRunning() const { return running_.has_value(); }
    // 0 = screen clear, 1 = fully covered.
    float Coverage() const { return coverage_; }

    void Update() override;
    int ScreenSortingOrder() const override { return sortingOrder; }
    void DrawScreen(ScreenDrawList& draw) override;

private:
    struct Running {
        TransitionLook look;
        bool enter = true;
        float time = 0;
    };
    std::optional<Running> running_;
    float coverage_ = 0;
};

}  // namespace rb

#pragma once
// The loading screen's tuning from content/config/loading.json. A missing file or a bad value
// keeps the default of that value and logs a line naming it.
#include <string>

#include "engine/tween/Ease.h"

namespace rb::game {

class Loading;

struct LoadingSettings {
    float loadingDurationSeconds = 1.5f;
    Ease loadingCurve = Ease::OutQuad;
    std::string background = "ui/panel_dark";
    std::string bar = "ui/progress_fill";
    std::string barFrame = "ui/progress_bg";
    std::string squidBackground = "ui/panel";
    std::string squidBar = "ui/boss_bar_fill";
    std::string squidBarFrame = "ui/boss_bar_bg";

    static std::string DefaultPath();
    static LoadingSettings FromFile(const std::string& path);
    static LoadingSettings FromText(const std::string& json, const std::string& sourceName);
    void ApplyTo(Loading& loading) const;
};

}  // namespace rb::game

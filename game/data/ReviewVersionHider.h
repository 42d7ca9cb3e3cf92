#pragma once
// Hides its object when the installed app is the version under store review (checked once,
// when its scene starts, against the review version known at that moment).
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace rb::game {

class ReviewVersionHider : public Component {
public:
    void Start() override;

    // The installed version: the build's, unless a test or tool has set another.
    static std::string InstalledVersion();
    static void OverrideInstalledVersion(std::optional<std::string> version);
    // The installed version equals GameDataManager's versionReview (false without a manager).
    static bool IsReviewVersion();
};

}  // namespace rb::game

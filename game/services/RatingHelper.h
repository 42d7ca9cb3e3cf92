#pragma once
// Runs the store's in-app review when the player accepts the rating prompt. A failed request
// ends quietly: nothing is shown.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/sdk/ReviewFlow.h"

namespace rb {
class Engine;
}

namespace rb::game {

class RatingHelper final : public Component, public SingleInstance<RatingHelper> {
public:
    // Makes the review service for each Rate (default: the desktop service).
    static inline std::function<std::unique_ptr<sdk::IReviewService>(Engine&)> serviceFactory;

    void Awake() override { ClaimInstance(); }
    void OnDestroy() override { ReleaseInstance(); }

    void Rate();
    // The review information of the flow under way, if one is.
    static const std::optional<sdk::ReviewInfo>& reviewInfo() { return _playReviewInfo; }

private:
    Routine ReviewRoutine();

    static inline std::unique_ptr<sdk::IReviewService> _reviewManager;
    static inline std::optional<sdk::ReviewInfo> _playReviewInfo;
};

}  // namespace rb::game

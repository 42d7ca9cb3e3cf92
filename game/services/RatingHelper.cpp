#include "game/services/RatingHelper.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace rb::game {

void RatingHelper::Rate() { StartRoutine(ReviewRoutine()); }

Routine RatingHelper::ReviewRoutine() {
    Engine& engine = scene()->engine();
    _reviewManager = serviceFactory ? serviceFactory(engine) : std::make_unique<sdk::DesktopReviewService>(engine.mainThread());
    struct Request {
        bool done = false;
        std::optional<sdk::ReviewInfo> info;
        std::string error;
    };
    auto request = std::make_shared<Request>();
    _reviewManager->RequestReviewFlow([request](std::optional<sdk::ReviewInfo> info, std::string error) {
        request->done = true;
        request->info = std::move(info);
        request->error = std::move(error);
    });
    co_await WaitUntil([request] { return request->done; });
    if (!request->error.empty() || !request->info) co_return;
    _playReviewInfo = request->info;
    auto launched = std::make_shared<bool>(false);
    _reviewManager->LaunchReviewFlow(*_playReviewInfo, [launched] { *launched = true; });
    co_await WaitUntil([launched] { return *launched; });
    _playReviewInfo.reset();
}

}  // namespace rb::game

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
    // The waits read through plain pointers: the frame's shared_ptr keeps the state alive, and a
    // copy inside a co_await temporary is not safe with every compiler we build on.
    Request* req = request.get();
    co_await WaitUntil([req] { return req->done; });
    if (!request->error.empty() || !request->info) co_return;
    _playReviewInfo = request->info;
    auto launched = std::make_shared<bool>(false);
    _reviewManager->LaunchReviewFlow(*_playReviewInfo, [launched] { *launched = true; });
    bool* flowDone = launched.get();
    co_await WaitUntil([flowDone] { return *flowDone; });
    _playReviewInfo.reset();
}

}  // namespace rb::game

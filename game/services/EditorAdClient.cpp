/*
 * Plays ads as a timed card. Open puts up the card and keeps the caller's callback, the countdown
 * moves only through Tick, and a card that runs out or is closed early ends in Finish, which
 * reports true or false respectively.
 */
#include "game/services/EditorAdClient.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rb::game {

void EditorAdClient::Initialized() { Log::Debug("EditorAdClient Initialized"); }

void EditorAdClient::Open(bool rewarded, Result actionFinishAd) {
    if (_card.showing) {
        // The card on screen keeps its caller; the newcomer is told at once that nothing played.
        if (actionFinishAd) actionFinishAd(false);
        return;
    }
    _card = AdCard{};
    _card.showing = true;
    _card.rewarded = rewarded;
    _card.secondsLeft = rewarded ? rewardedSeconds : interstitialSeconds;
    _card.canClose = rewarded;
    _adCallback = std::move(actionFinishAd);
    // A duration of zero or less finishes at once, so the callback runs before Open returns.
    if (_card.secondsLeft <= 0) Tick(0);
}

void EditorAdClient::Finish(bool outcome) {
    // The card and callback are cleared before the call, so the callback can open another ad
    // without being turned away.
    _card = AdCard{};
    Result cb = std::move(_adCallback);
    _adCallback = nullptr;
    if (cb) cb(outcome);
}

void EditorAdClient::ShowRewardVideo(Result actionFinishAd) {
    Log::Debug("EditorAdClient ShowRewardVideo");
    Open(true, std::move(actionFinishAd));
}

void EditorAdClient::ShowInterstitial(Result actionFinishAd) { Open(false, std::move(actionFinishAd)); }

void EditorAdClient::Tick(double realSeconds) {
    if (!_card.showing) return;
    _card.secondsLeft = std::max(0.0, _card.secondsLeft - std::max(0.0, realSeconds));
    if (_card.secondsLeft > 0) return;
    Finish(true);
}

bool EditorAdClient::CloseCard() {
    // Only a rewarded card sets canClose; an interstitial has to run out.
    if (!_card.showing || !_card.canClose) return false;
    Finish(false);
    return true;
}

void EditorAdClient::ShowBannerAd(Result actionFinishAd) {
    Log::Debug("EditorAdClient ShowBannerAd");
    if (actionFinishAd) actionFinishAd(true);
}

void EditorAdClient::HideBannerAd() { Log::Debug("EditorAdClient HideBannerAd"); }

}  // namespace rb::game

#include "game/services/EditorAdClient.h"

#include "engine/core/Log.h"

namespace rb::game {

void EditorAdClient::Initialized() { Log::Debug("EditorAdClient Initialized"); }

void EditorAdClient::ShowRewardVideo(Result actionFinishAd) {
    Log::Debug("EditorAdClient ShowRewardVideo");
    if (actionFinishAd) actionFinishAd(true);
}

void EditorAdClient::ShowInterstitial(Result actionFinishAd) {
    if (actionFinishAd) actionFinishAd(true);
}

void EditorAdClient::ShowBannerAd(Result actionFinishAd) {
    Log::Debug("EditorAdClient ShowBannerAd");
    if (actionFinishAd) actionFinishAd(true);
}

void EditorAdClient::HideBannerAd() { Log::Debug("EditorAdClient HideBannerAd"); }

}  // namespace rb::game

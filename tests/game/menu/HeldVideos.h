#pragma once
// An advertisement client whose rewarded videos wait for the test's answer (Watch() pays the one
// on screen), and a menu fixture with it behind the advertisement facade and a popup hub that
// has its receive-skin popup.
#include <cmath>
#include <memory>

#include "game/menu/PopupMenuController.h"
#include "game/menu/PopupReceiveSkin.h"
#include "game/services/AdManager.h"
#include "game/services/IAdClient.h"
#include "tests/game/menu/MenuFixture.h"

namespace rb::game::test {

struct HeldVideos final : IAdClient {
    Result pending;
    void Initialized() override {}
    void OnApplicationPause(bool) override {}
    bool IsRewardVideoLoaded() override { return true; }
    void ShowRewardVideo(Result cb) override { pending = std::move(cb); }
    bool IsInterstitialLoaded() override { return false; }
    void ShowInterstitial(Result cb) override {
        if (cb) cb(false);
    }
    void ShowBannerAd(Result cb) override {
        if (cb) cb(true);
    }
    void HideBannerAd() override {}
    void Watch() {
        Result cb = std::move(pending);
        pending = nullptr;
        if (cb) cb(true);
    }
};

class HeldVideosFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        AdManager::clientFactory = [this] {
            auto c = std::make_unique<HeldVideos>();
            videos = c.get();
            return c;
        };
        engine.scenes().activeScene()->CreateObject("Ads")->AddComponent<AdManager>();
        hub = engine.scenes().activeScene()->CreateObject("Hub")->AddComponent<PopupMenuController>();
        hub->controller = layer.controller;
        hub->popupReceiveSkin = BuildPopupReceiveSkin(layer.root);
    }
    void TearDown() override {
        AdManager::clientFactory = nullptr;
        MenuFixture::TearDown();
    }
    void Run(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60))); }

    HeldVideos* videos = nullptr;
    PopupMenuController* hub = nullptr;
};

}  // namespace rb::game::test

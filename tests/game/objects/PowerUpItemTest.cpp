/*
 * Checks the items a ball can pick up: when they are offered, what they grant, how they move and
 * sound while waiting, and how a reward video stands between touch and grant. MakeItem builds any
 * item type with the same set of child objects, and MakeScene sets the number of lives and, if
 * wanted, the ad client. Video tests use HeldVideos, which keeps the callback until the test
 * reports an outcome. An item needs one frame after its fields are set before the tests judge
 * whether it is offered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "game/services/SimpleAudio.h"
#include "game/ball/BallAnimation.h"
#include "game/ball/BallHealth.h"
#include "game/objects/HeartItem.h"
#include "game/objects/HpItem.h"
#include "game/objects/MagnetItem.h"
#include "game/objects/TrySkinItem.h"
#include "game/objects/XCoinItem.h"
#include "engine/core/Time.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// Videos wait for the test's answer; `loaded` false is a video not ready yet.
struct HeldVideos final : IAdClient {
    // A test may change this after the scene is built, because it is read afresh at each readiness
    // check.
    bool loaded = true;
    // Counting checks apart from shows lets a test see that a touch asked for a video even when
    // none could be shown.
    int shows = 0, readyChecks = 0;
    // Holds the callback of the latest show; another show replaces it.
    Result pending;
    void Initialized() override {}
    void OnApplicationPause(bool) override {}
    bool IsRewardVideoLoaded() override {
        ++readyChecks;
        return loaded;
    }
    void ShowRewardVideo(Result cb) override {
        ++shows;
        // Nothing is called here, so the item stays between touch and reward until the test calls
        // Report.
        pending = std::move(cb);
    }
    bool IsInterstitialLoaded() override { return false; }
    void ShowInterstitial(Result cb) override {
        if (cb) cb(false);
    }
    void ShowBannerAd(Result) override {}
    void HideBannerAd() override {}
    // Reports as the device client does: true when watched to the end, false when it closes.
    void Report(bool watched) {
        // The callback is not cleared after use, so a test can report twice for one show. Without
        // an earlier show this does nothing.
        if (pending) pending(watched);
    }
};

struct ItemParts {
    GameObject* go = nullptr;
    GameObject* icon = nullptr;
    GameObject* container = nullptr;
    GameObject* effect = nullptr;
    GameObject* adsIcon = nullptr;
    CircleCollider2D* area = nullptr;
};

// Item must have the icon, container, effect, adsIcon and mask fields set below. Extra ones, such
// as a skin or audio, are left to the caller, who has to set them before running the first frame.
template <class Item>
Item* MakeItem(LevelScene& s, ItemParts& p, Vector3 at = {3, 1, 0}) {
    p.go = s.scene->CreateObject("Item");
    p.go->transform().SetPosition(at);
    p.area = p.go->AddComponent<CircleCollider2D>();
    p.area->SetTrigger(true);
    p.container = s.scene->CreateObject("Container", p.go);
    // The icon is a sibling of the container, not its child, so it can still drift up once the
    // container is switched off.
    p.icon = s.scene->CreateObject("Icon", p.go);
    // As a child of the icon, the ad marker moves along with it.
    p.adsIcon = s.scene->CreateObject("AdsIcon", p.icon);
    p.effect = s.scene->CreateObject("Effect", p.go);
    p.effect->SetActive(false);
    auto* item = p.go->AddComponent<Item>();
    item->icon = p.icon;
    item->container = p.container;
    item->effect = p.effect;
    item->adsIcon = p.adsIcon;
    item->mask = 1u << Physics2D::NameToLayer("Ball");
    return item;
}

Collider2D* BallBody(LevelScene& s) { return s.ballObj->GetComponent<CircleCollider2D>(); }

// Building the scene in the return statement constructs it directly in the caller's variable, so
// it is never copied or moved. The ad factory has run by the time this returns, since the video
// tests use the client it made straight away.
LevelScene MakeScene(int lives, std::function<std::unique_ptr<IAdClient>()> ads = nullptr) {
    return LevelScene({.lives = lives, .adClient = std::move(ads)});
}

// The table in the next test holds its items as PowerUpItem, so the cast brings back the concrete
// type whose TriggerEnter is wanted. The item must really be of type Item.
template <class Item>
void TouchWithBall(LevelScene& s, PowerUpItem& item) {
    static_cast<Item&>(item).TriggerEnter(BallBody(s));
}

// Each row says how to build an item, how to touch it and what it must have granted. The grant is
// checked last, about 2.4 seconds after the touch, so it must also still hold by then.
TEST(PowerUpItemTest, EachFreeItemBobsThenGrantsOnceAndDriftsAway) {
    struct Case {
        const char* name;
        std::function<PowerUpItem*(LevelScene&, ItemParts&)> make;
        std::function<void(LevelScene&, PowerUpItem&)> touch;
        std::function<void(LevelScene&, PowerUpItem&)> granted;
    } cases[] = {
        {"heart", [](LevelScene& s, ItemParts& p) { return MakeItem<HeartItem>(s, p); }, TouchWithBall<HeartItem>,
         [](LevelScene& s, PowerUpItem&) { EXPECT_EQ(s.data->GetCurrentLife(), 2); }},
        {"hit point", [](LevelScene& s, ItemParts& p) { return MakeItem<HpItem>(s, p); },
         [](LevelScene& s, PowerUpItem& item) {
             // The hit makes room for healing: 3 falls to 2 and the item brings it back to 3. The
             // loop calls this twice, and a final 3 is right only if the second hit, coming within
             // the blink of the first, takes nothing.
             s.ball->health->Damage(DamageType::Object, 1, nullptr, true);
             TouchWithBall<HpItem>(s, item);
         },
         [](LevelScene& s, PowerUpItem&) {
             EXPECT_EQ(s.controller->currentHp, 3);
             EXPECT_EQ(s.ball->health->currentHp, 3);
         }},
        {"magnet", [](LevelScene& s, ItemParts& p) { return MakeItem<MagnetItem>(s, p); }, TouchWithBall<MagnetItem>,
         [](LevelScene& s, PowerUpItem&) { EXPECT_TRUE(s.controller->IsMagnetActive()); }},
        {"try skin",
         [](LevelScene& s, ItemParts& p) {
             auto* item = MakeItem<TrySkinItem>(s, p);
             item->skin = s.scene->CreateObject("Skin", p.icon)->AddComponent<SkeletonAnimation>("ball");
             return item;
         },
         [](LevelScene&, PowerUpItem& item) { static_cast<TrySkinItem&>(item).TrySkin(); },
         [](LevelScene& s, PowerUpItem& item) {
             const std::string lent = static_cast<TrySkinItem&>(item).trySkinName();
             EXPECT_FALSE(lent.empty());
             // A new scene owns few skins, so the one lent has to be one the player does not have
             // yet.
             EXPECT_FALSE(s.data->IsSkinUnlock(lent)) << lent << " is owned already";
             EXPECT_EQ(s.controller->currentSkin, lent);
             EXPECT_EQ(s.ball->animation->skeleton->initialSkinName, lent);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One life, because a heart is not offered when there are more.
        LevelScene s = MakeScene(1);
        ItemParts p;
        PowerUpItem* item = c.make(s, p);
        // The item decides in its first frame whether to show itself and its ad marker, so both
        // are checked only after it.
        s.engine.RunFrames(1);
        ASSERT_TRUE(p.go->activeSelf());
        EXPECT_FALSE(p.adsIcon->activeSelf()) << "a free item shows no ad marker";
        const float rest = p.icon->transform().Position().y;
        s.Run(0.5);
        EXPECT_GT(p.icon->transform().Position().y, rest + 0.1f) << "it bobs while it waits";

        c.touch(s, *item);
        c.touch(s, *item);  // a second touch pays nothing more
        EXPECT_TRUE(item->collected());
        EXPECT_FALSE(p.container->activeSelf());
        EXPECT_TRUE(p.effect->activeSelf());
        EXPECT_FALSE(p.area->enabled());

        // The height at the moment of the touch is the base for both checks that follow, as the
        // bob may have left the icon anywhere in its swing.
        const float takenAt = p.icon->transform().Position().y;
        s.Run(0.9);
        EXPECT_NEAR(p.icon->transform().Position().y, takenAt, 0.01f) << "the bob stops where it is, the flight waits 1 s";
        // Together with the 0.9 seconds before, this is 2.4 seconds after the touch, which leaves
        // about 1.4 for the drift.
        s.Run(1.5);
        EXPECT_GT(p.icon->transform().Position().y, takenAt + 1.0f) << "then it drifts up";
        c.granted(s, *item);
    }
}

TEST(PowerUpItemTest, OnlyTheBallTakesAnItemNotItsMagnetReach) {
    LevelScene s = MakeScene(1);
    ItemParts p;
    auto* item = MakeItem<HpItem>(s, p);
    s.engine.RunFrames(1);
    // The body has the BallArea layer, which is not in the item's mask. The ball's own touch
    // afterwards shows that the refused one did not use up the item.
    item->TriggerEnter(s.Body("Reach", {3, 1, 0}, "BallArea")->GetComponent<CircleCollider2D>());
    EXPECT_FALSE(item->collected());
    item->TriggerEnter(BallBody(s));
    EXPECT_TRUE(item->collected());
}

TEST(PowerUpItemTest, AHeartIsOfferedOnlyOnTheLastLifeAndNeverWithUnlimitedLives) {
    struct Case {
        int lives;
        bool unlimited;
        bool offered;
    } cases[] = {{1, false, true}, {2, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + (c.unlimited ? " lives, unlimited" : " lives"));
        LevelScene s = MakeScene(c.lives);
        // Has to come before the first frame, in which the heart checks the lives.
        if (c.unlimited) s.data->SetInfinityLife();
        ItemParts p;
        MakeItem<HeartItem>(s, p);
        s.engine.RunFrames(1);
        EXPECT_EQ(p.go->activeSelf(), c.offered);
    }
}

// Each way a video can end, for a heart that costs one: only a watched video pays, and pays
// once; anything else leaves the heart to be taken again.
TEST(PowerUpItemTest, AHeartBehindAVideoPaysOnlyAWatchedOneAndOnlyOnce) {
    struct Case {
        const char* name;
        bool online;
        bool loaded;
        std::function<void(HeldVideos&)> answer;
        int lives;
    } cases[] = {
        {"watched", true, true, [](HeldVideos& v) { v.Report(true), v.Report(false); }, 1 + 3},
        {"reported watched twice", true, true, [](HeldVideos& v) { v.Report(true), v.Report(true); }, 1 + 3},
        {"closed early", true, true, [](HeldVideos& v) { v.Report(false); }, 1},
        {"no video ready", true, false, [](HeldVideos&) {}, 1},
        {"no internet", false, true, [](HeldVideos&) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene owns the client; this plain pointer, filled in by the factory, lets the test
        // steer it.
        HeldVideos* videos = nullptr;
        LevelScene s = MakeScene(1, [&videos] {
            auto v = std::make_unique<HeldVideos>();
            videos = v.get();
            return v;
        });
        s.data->adLife = 1000;  // the menu's reward; a heart gives its own few lives
        s.ads->isOnline = [online = c.online] { return online; };
        videos->loaded = c.loaded;
        ItemParts p;
        auto* heart = MakeItem<HeartItem>(s, p);
        heart->watchAd = true;
        s.engine.RunFrames(1);
        EXPECT_TRUE(p.adsIcon->activeSelf());
        // Drops whatever was logged while the scene started, so that the first entry left is the
        // one caused by the touch.
        s.events.clear();

        heart->TriggerEnter(BallBody(s));
        heart->TriggerEnter(BallBody(s));  // impatient: still one video
        // Offline or without a loaded video nothing is shown, and the count stays 0 after both
        // touches.
        EXPECT_EQ(videos->shows, c.online && c.loaded ? 1 : 0);
        c.answer(*videos);
        EXPECT_EQ(s.data->GetCurrentLife(), c.lives);
        const bool paid = c.lives > 1;
        EXPECT_EQ(heart->collected(), paid);
        EXPECT_EQ(p.area->enabled(), !paid);
        ASSERT_FALSE(s.events.empty());
        // The click is expected in every row, even where no video could be shown; the finish event
        // further down is expected only where the heart paid.
        EXPECT_EQ(s.events.front().name, "count_ad_in_game_click");
        ASSERT_EQ(s.events.front().params.size(), 2u);
        EXPECT_EQ(s.events.front().params[0].first + "=" + s.events.front().params[0].second.Text(), "level=lv_2");
        EXPECT_EQ(s.events.front().params[1].first + "=" + s.events.front().params[1].second.Text(), "type=heart");
        const bool finished = std::any_of(s.events.begin(), s.events.end(),
                                          [](const LogLine& l) { return l.name == "count_ad_in_game_finish"; });
        EXPECT_EQ(finished, paid);
        if (!paid) {
            // Left as it was: the next touch asks again.
            const int checks = videos->readyChecks;
            s.ads->isOnline = [] { return true; };
            videos->loaded = true;
            heart->TriggerEnter(BallBody(s));
            EXPECT_GT(videos->readyChecks, checks);
            // The heart closed early has already shown one video and reaches 2; the rows that
            // showed none reach 1.
            EXPECT_EQ(videos->shows, c.online && c.loaded ? 2 : 1);
        }
    }
}

TEST(PowerUpItemTest, AVideoThatEndsAfterItsItemIsGoneChangesNothing) {
    HeldVideos* videos = nullptr;
    LevelScene s = MakeScene(1, [&videos] {
        auto v = std::make_unique<HeldVideos>();
        videos = v.get();
        return v;
    });
    ItemParts p;
    auto* heart = MakeItem<HeartItem>(s, p);
    heart->watchAd = true;
    s.engine.RunFrames(1);
    heart->TriggerEnter(BallBody(s));
    Destroy(p.go);
    // A frame passes between destroying the item and the report, so the answer comes when the item
    // is gone. From here on heart must not be used.
    s.engine.RunFrames(1);
    // HeldVideos still holds the callback the heart passed in, so that callback has to cope with
    // its item no longer existing.
    videos->Report(true);
    EXPECT_EQ(s.data->GetCurrentLife(), 1);
}

// The ball heals with the HUD: after a hit and a hit point, the next hit leaves two of three.
TEST(PowerUpItemTest, AHitPointHealsTheBallAsTheHudShows) {
    LevelScene s = MakeScene(3);
    ItemParts p;
    auto* hp = MakeItem<HpItem>(s, p);
    s.engine.RunFrames(1);
    BallHealth& health = *s.ball->health;
    // Ball and controller each keep a hit point count, and every step checks both: 3 to 2 by the
    // hit, back to 3 by the item, then 2 again.
    health.Damage(DamageType::Object, 1, nullptr, true);
    ASSERT_EQ(health.currentHp, 2);
    ASSERT_EQ(s.controller->currentHp, 2);
    hp->TriggerEnter(BallBody(s));
    EXPECT_EQ(health.currentHp, 3);
    EXPECT_EQ(s.controller->currentHp, 3);
    s.Run(1.5);  // past the blink of the first hit
    health.Damage(DamageType::Object, 1, nullptr, true);
    EXPECT_EQ(health.currentHp, 2);
    EXPECT_EQ(s.controller->currentHp, 2);
}

// Nothing would ever resume a level paused for a wheel it does not have.
TEST(PowerUpItemTest, AMultiplierCoinWithoutAWheelLeavesTheLevelPlaying) {
    LevelScene s = MakeScene(3);
    ItemParts p;
    auto* item = MakeItem<XCoinItem>(s, p);
    s.engine.RunFrames(1);
    item->XCoin();
    EXPECT_TRUE(item->collected());
    EXPECT_EQ(s.controller->gameState, GameState::Playing);
    // A scale other than 1 would mean that time was left slowed or stopped after the coin was
    // taken.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(s.controller->xCoinValue, 1);
}

// A level's items would hum together from everywhere: only one in view (or nearly) is heard.
TEST(PowerUpItemTest, AWaitingItemHumsOnlyWhileInView) {
    LevelScene s = MakeScene(1);
    GameObject* cam = s.scene->CreateObject("Camera");
    // The item waits at x 40, so the camera starts 40 units away from it and is later moved to
    // within 2.
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 4.8f;
    ItemParts p;
    auto* item = MakeItem<MagnetItem>(s, p, {40, 1, 0});
    GameObject* sound = s.scene->CreateObject("Sound", p.go);
    AudioSource* source = sound->AddComponent<AudioSource>();
    // Shares its object with the AudioSource above, through which the test observes what is
    // played.
    item->audio = sound->AddComponent<SimpleAudio>();
    item->stay = AudioClip::Silence("stay", 1.0);
    s.engine.RunFrames(2);
    EXPECT_FALSE(item->humming());
    EXPECT_FALSE(source->isPlaying());
    cam->transform().SetPosition({38, 0, -10});
    s.engine.RunFrames(1);
    EXPECT_TRUE(item->humming());
    EXPECT_TRUE(source->isPlaying());
    // The clip is silent, so the test compares which clip is playing, not what can be heard.
    EXPECT_EQ(source->playingClip(), item->stay);
}

// Builds skeleton data with named but empty skins, enough for an item that picks by name. The list
// is taken by value because its strings are moved out.
std::shared_ptr<SkeletonData> SkinsOnly(std::vector<std::string> names) {
    auto data = std::make_shared<SkeletonData>();
    for (std::string& n : names) data->skins.push_back(Skin{.name = std::move(n), .entries = {}});
    return data;
}

TEST(PowerUpItemTest, ATrySkinItemLendsASkinNotOwnedElseAnyButTheOneWornElseSwitchesOff) {
    struct Case {
        const char* name;
        std::vector<std::string> skeletonSkins;
        std::vector<std::string> owned;  // besides the starting "classic", worn
        std::vector<std::string> candidates;
    } cases[] = {
        {"some not owned", {"default", "classic", "lime", "ocean"}, {"lime"}, {"ocean"}},
        {"all owned", {"default", "classic", "lime", "ocean"}, {"lime", "ocean"}, {"lime", "ocean"}},
        {"only the worn one", {"default", "classic"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s = MakeScene(3);
        for (const std::string& skin : c.owned) s.data->UnlockSkin(skin);
        s.data->SetSkin("classic");
        ItemParts p;
        auto* item = MakeItem<TrySkinItem>(s, p);
        auto* view = s.scene->CreateObject("Skin", p.icon)->AddComponent<SkeletonAnimation>();
        view->SetSkeletonData(SkinsOnly(c.skeletonSkins));
        item->skin = view;
        // The lists are compared element by element, so the order, that of the skeleton's skins,
        // counts too.
        EXPECT_EQ(item->Candidates(), c.candidates);
        s.engine.RunFrames(1);
        EXPECT_EQ(p.go->activeSelf(), !c.candidates.empty());
        if (!c.candidates.empty()) {
            // Any candidate will do, so the test does not depend on which one the item picks.
            EXPECT_NE(std::find(c.candidates.begin(), c.candidates.end(), item->trySkinName()), c.candidates.end());
            EXPECT_EQ(view->initialSkinName, item->trySkinName());
        }
    }
}

}  // namespace
}  // namespace playtest

// The race as the game builds it: the scene's controller, rivals and popups, driven through the
// hold button, the keys and the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "game/ball/BallAnimation.h"
#include "game/minigame/PopupWinSquidGame.h"
#include "game/minigame/SquidGameController.h"
#include "game/minigame/SquidPlayer.h"
#include "game/scenes/SquidGameScene.h"
#include "game/level/InGamePopupsFixture.h"

namespace ingame {
namespace {

using State = SquidGameController::GameState;

// Builds a complete race for each test. Some tests call TearDown and SetUp themselves between
// cases, so both have to work more than once on the same engine.
class RaceTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ForgetPrefs();
        Time::SetTimeScale(1.0f);
        platform::Device::SetNetworkOverride(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        scene = &engine.scenes().CreateEmptyActiveScene("SquidGame");
        data = scene->CreateObject("GameData")->AddComponent<GameDataManager>();
        // The store is set before the user data is loaded, because loading reads from it.
        data->saveService = std::make_shared<platform::KeyValueStore>("");
        data->startData = StartData{1, 3, "classic"};
        data->LoadUserData();
        data->squidDifficulty = 0;  // the tests set the race's difficulty themselves
        // The factory must be in place before the ad manager is added. The manager owns the client
        // it receives; the fixture keeps a plain pointer so a test can answer a video when it
        // chooses.
        AdManager::clientFactory = [this] {
            auto c = std::make_unique<HeldAdClient>();
            ads = c.get();
            return c;
        };
        scene->CreateObject("Ads")->AddComponent<AdManager>();
        BuildSquidGameScene(*scene);
        // The instance exists once the scene has been built, so it is fetched afterwards.
        race = SquidGameController::Instance();
        ASSERT_TRUE(race);
        // Counters stand in for the scene changes, so a finished race can still be inspected and
        // extra exits show up as a count above one.
        race->loadMenu = [this] { ++menuLoads; };
        race->reloadScene = [this] { ++reloads; };
    }
    void TearDown() override {
        // The factory is static and captures this fixture, so it must not outlive it.
        AdManager::clientFactory = nullptr;
        platform::Device::SetNetworkOverride(std::nullopt);
        ForgetPrefs();
    }

    // Rounds because the division can land just under a whole number, and a plain cast would then
    // lose a frame.
    void Run(float seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Tests the condition before each frame, so one that already holds runs no frames, and once
    // more after the last frame.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            engine.RunFrames(1);
        }
        return done();
    }
    // Searching backwards from position 0 makes this a prefix test, so whatever follows RED in the
    // label does not matter.
    bool Red() const { return race->lightText.Get() && race->lightText->text.rfind("RED", 0) == 0; }
    // Waits for the rivals, holds to start, lets go at once.
    void StartRace() {
        ASSERT_TRUE(RunUntil([this] { return race->holdButton->activeSelf(); }, 10)) << "the rivals never got ready";
        // The argument runs against intuition: false means holding and true means letting go. The
        // first hold is what starts the race.
        race->TouchMove(false);
        engine.RunFrames(1);
        race->TouchMove(true);
        ASSERT_EQ(race->state, State::Playing);
    }
    void RunToRed() { ASSERT_TRUE(RunUntil([this] { return Red(); }, 20)); }
    // Puts the player's ball `units` short of the finish line.
    void BallShortOfFinish(float units) {
        // The race runs towards smaller x, so short of the line means a larger x. Height and lane
        // are kept.
        Vector3 p = race->ball->transform().Position();
        race->ball->transform().SetPosition({race->finishLine->transform().Position().x + units, p.y, p.z});
    }
    void NoRivals() {
        // The list is cleared after the objects are destroyed so that the controller has no rivals
        // left to visit.
        for (auto& r : race->listNPC)
            if (SquidPlayer* p = r.Get()) Destroy(p->gameObject());
        race->listNPC.clear();
    }

    Engine engine{{.deterministic = true}};
    // Declared after the engine because it is constructed from it.
    InputSystem input{engine};
    Scene* scene = nullptr;
    GameDataManager* data = nullptr;
    HeldAdClient* ads = nullptr;
    SquidGameController* race = nullptr;
    int menuLoads = 0, reloads = 0;
};

TEST(SquidGamePayout, ByRankAndLevelAndTheClockText) {
    // First place climbs from 2000 at level 0 to 3000 at level 10, and level 99 pays the same as
    // 10. Fourth and eleventh place both get 500.
    struct Case {
        int rank, level, coins;
    } cases[] = {{1, 0, 2000}, {2, 5, 2000}, {3, 5, 1500}, {4, 5, 500}, {11, 10, 500}, {1, 10, 3000}, {1, 99, 3000}};
    for (const Case& c : cases)
        EXPECT_EQ(SquidGameController::Payout(c.rank, c.level), c.coins) << "rank " << c.rank << " level " << c.level;
    EXPECT_EQ(SquidGameController::FormatClock(90), "01:30");
    EXPECT_EQ(SquidGameController::FormatClock(60), "01:00");
    // Part of a second is dropped. Negative and NaN times must also read as zero; NaN needs its
    // own care because comparisons with it are false.
    EXPECT_EQ(SquidGameController::FormatClock(0.4f), "00:00");
    EXPECT_EQ(SquidGameController::FormatClock(-3), "00:00");
    EXPECT_EQ(SquidGameController::FormatClock(std::nanf("")), "00:00");
}

TEST_F(RaceTest, TheRaceLevelSpeedsTheSongAndShortensGreenInFloatingPoint) {
    // The level and the tuning values are set before the start, which is when they take effect.
    data->SetSquidGameLevel(5);
    race->greenDuration = 4;
    race->difficultyDelta = 0.1f;
    NoRivals();
    StartRace();
    // Level 5 changes both values by five percent: 4 s of green becomes 3.8 s, and the pitch goes
    // from 1 to 1.05.
    EXPECT_NEAR(race->greenDuration, 3.8f, 1e-4f);
    EXPECT_NEAR(race->audio->pitch, 1.05f, 1e-4f);
    // The mixer gets the inverse of the song's pitch, about 0.952 here, so the two multiply to 1.
    EXPECT_NEAR(*AudioSystem::Instance().mixer().GetFloat("pitchBend"), 1 / 1.05f, 1e-3f);
    RunToRed();
    // By the first red light the delta of 0.1 has been applied once: 3.8 x 0.9 = 3.42 and 1.05 x
    // 1.1 = 1.155.
    EXPECT_NEAR(race->greenDuration, 3.42f, 1e-3f);
    EXPECT_NEAR(race->audio->pitch, 1.155f, 1e-3f);
}

TEST_F(RaceTest, OutsideValuesCannotStopThePhasesOrThePitch) {
    struct Case {
        // The cases are a negative stored level, an enormous remote difficulty and a NaN.
        int storedLevel;
        float remoteDifficulty;
    } cases[] = {{-50, 0}, {10, 1e9f}, {3, std::nanf("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.storedLevel << ", remote " << c.remoteDifficulty);
        TearDown();
        SetUp();
        data->SetSquidGameLevel(c.storedLevel);
        data->squidDifficulty = c.remoteDifficulty;
        NoRivals();
        StartRace();
        EXPECT_GE(race->level(), 0);
        EXPECT_LE(race->level(), SquidGameController::kMaxLevel);
        // Six rounds let the change made in each one build up, which is where the limits are
        // needed. A NaN would fail these comparisons too.
        for (int phase = 0; phase < 6; ++phase) {
            RunToRed();
            ASSERT_TRUE(RunUntil([this] { return !Red(); }, 10)) << "a red light never ended";
            EXPECT_GE(race->greenDuration, SquidGameController::kMinGreenSeconds);
            EXPECT_GT(race->audio->pitch, 0.0f);
            EXPECT_LE(race->audio->pitch, SquidGameController::kMaxPitch);
        }
    }
}

TEST_F(RaceTest, HoldingIsSafeInTheGraceAndShotAfterIt) {
    // Each hold lasts two frames. Starting at 0.45 s it ends near 0.48 s, inside the half second
    // of grace; starting at 0.6 s it is past it.
    struct Case {
        float holdAt;  // s into the red light
        bool shot;
    } cases[] = {{0.1f, false}, {0.45f, false}, {0.6f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hold at " << c.holdAt << " s into red");
        TearDown();
        SetUp();
        NoRivals();
        StartRace();
        RunToRed();
        Run(c.holdAt);
        race->TouchMove(false);
        engine.RunFrames(2);
        // When a shot is expected the hold is kept, so the ball is still moving when the check
        // comes.
        if (!c.shot) race->TouchMove(true);
        Run(0.3f);
        EXPECT_EQ(race->state == State::End, c.shot);
    }
}

TEST_F(RaceTest, APauseStopsTheClockAndThePhasesAndCannotRestartAFinishedRace) {
    NoRivals();
    StartRace();
    Run(1);
    const float clock = race->gameTimeCount();
    race->Pause();
    // Longer than a whole green light, so a phase still counting through the pause would have
    // turned red.
    Run(race->greenDuration + 1);
    EXPECT_FLOAT_EQ(race->gameTimeCount(), clock);
    EXPECT_FALSE(Red()) << "green went on counting through the pause";
    race->Resume();
    RunToRed();

    // Placed during red while the ball stands still. The test waits for green before holding, so
    // the race ends by crossing the line and not by a shot.
    BallShortOfFinish(0.05f);
    ASSERT_TRUE(RunUntil([this] { return !Red(); }, 10));
    race->TouchMove(false);
    Run(0.2f);
    ASSERT_EQ(race->state, State::End);
    race->Pause();
    race->Resume();
    EXPECT_EQ(race->state, State::End) << "a pause after the finish brought the race back";
}

TEST_F(RaceTest, FinishingBehindTwoRivalsPaysThirdPlaceOnceBeforeTheAdvertisement) {
    data->SetSquidGameLevel(4);
    NoRivals();
    StartRace();
    const int coinsBefore = data->GetCurrentCoin();
    // This field counts the racers already over the line, so the player comes in at 2 + 1 = 3.
    race->playerRank = 2;  // two rivals are already over the line
    BallShortOfFinish(0.1f);
    race->TouchMove(false);
    ASSERT_TRUE(RunUntil([this] { return race->state == State::End; }, 2));
    EXPECT_EQ(race->finalRank(), 3);
    auto* popup = dynamic_cast<PopupWinSquidGame*>(PopupInGameController::Instance()->popupWin.Get());
    ASSERT_TRUE(popup);
    ASSERT_TRUE(RunUntil([&] { return popup->gameObject()->activeInHierarchy(); }, 10)) << "no result popup";
    // Third place at level 4 pays 1400, a hundred less than the 1500 it pays at level 5.
    EXPECT_EQ(popup->coinText->text, "+ 1400");
    // The total stays at eleven, the player and ten rivals, although the rivals were removed. The
    // rank reaches its final value over time, so the test waits for it.
    ASSERT_TRUE(RunUntil([&] { return popup->rankText->text == "3/11"; }, 5));
    // The close button is not there at once; this wait gives it time to appear.
    Run(2.5f);
    popup->watchAdButton->Press();  // a video starts...
    ASSERT_TRUE(popup->closeButton->gameObject()->activeInHierarchy());
    popup->closeButton->Press();    // ...but the player closes first
    EXPECT_EQ(data->GetCurrentCoin(), coinsBefore + 1400) << "paid before the interstitial";
    EXPECT_EQ(data->GetSquidGameLevel(), 5);
    // The payment was settled on closing, so neither this answer nor the second close may change
    // the balance or load the menu again.
    ads->Answer(true);  // the video's late reward
    popup->OnClose();
    Run(0.5f);
    EXPECT_EQ(data->GetCurrentCoin(), coinsBefore + 1400) << "paid twice";
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(RaceTest, TheDoubleCoinVideoPaysTwiceTheCoinsAndTheLevelStopsAtTen) {
    data->SetSquidGameLevel(10);
    NoRivals();
    StartRace();
    const int coinsBefore = data->GetCurrentCoin();
    // Coming first at level 10 pays 3000, which the video doubles to 6000.
    BallShortOfFinish(0.1f);
    race->TouchMove(false);
    auto* popup = dynamic_cast<PopupWinSquidGame*>(PopupInGameController::Instance()->popupWin.Get());
    ASSERT_TRUE(RunUntil([&] { return popup && popup->gameObject()->activeInHierarchy(); }, 10));
    popup->watchAdButton->Press();
    ads->Answer(true);
    EXPECT_EQ(data->GetCurrentCoin(), coinsBefore + 2 * 3000);
    // A win normally raises the level by one, but 10 is the top.
    EXPECT_EQ(data->GetSquidGameLevel(), 10);
    popup->OnClose();
    EXPECT_EQ(data->GetCurrentCoin(), coinsBefore + 2 * 3000);
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(RaceTest, TheRaceIsPaidOnceWhateverExitsTheResultCalls) {
    NoRivals();
    std::function<void()> watched, closed;
    // Replaces the result popup and keeps its two callbacks, so the test can call them in an order
    // the buttons might not allow.
    PopupInGameController::Instance()->winInit = [&](int, int, int, std::function<void()> w, std::function<void()> c) {
        watched = std::move(w);
        closed = std::move(c);
    };
    StartRace();
    const int coinsBefore = data->GetCurrentCoin();
    BallShortOfFinish(0.1f);
    race->TouchMove(false);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(closed); }, 10));
    // The first exit settles the race. The two calls after it must add no coins, no level and no
    // second menu load.
    closed();
    watched();
    closed();
    EXPECT_EQ(data->GetCurrentCoin(), coinsBefore + SquidGameController::Payout(1, race->level()));
    EXPECT_EQ(data->GetSquidGameLevel(), race->level() + 1);
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(RaceTest, CrossingAsTheClockRunsOutWinsAndATimeOutShoots) {
    NoRivals();
    // The green light is far longer than the race, so no red light can interfere with the result.
    race->gameDuration = 0.5f;
    race->greenDuration = 5;
    StartRace();
    // The ball covers speed x 0.5 s before time is up, so starting 0.01 nearer than that puts the
    // crossing right at the end. The finish has to take priority over the time-out.
    BallShortOfFinish(race->ballMoveSpeed * 0.5f - 0.01f);  // reaches the line as the time ends
    race->TouchMove(false);
    Run(0.6f);
    EXPECT_EQ(race->state, State::End);
    EXPECT_EQ(race->finalRank(), 1) << "the finish in the clock's last frame is a win";

    TearDown();
    SetUp();
    NoRivals();
    race->gameDuration = 0.5f;
    race->greenDuration = 5;
    StartRace();
    Run(0.7f);
    EXPECT_EQ(race->state, State::End);
    // A rank of 0 marks a race that was not finished.
    EXPECT_EQ(race->finalRank(), 0) << "standing still until the time is up is a loss";
}

TEST_F(RaceTest, TheHoldButtonReportsPressAndReleaseAndKeysHoldToo) {
    NoRivals();
    ASSERT_TRUE(RunUntil([this] { return race->holdButton->activeSelf(); }, 10));
    auto* trigger = race->holdButton->GetComponent<EventTrigger>();
    ASSERT_TRUE(trigger);
    // Fires the trigger's events directly, which checks how the button was wired to the
    // controller.
    trigger->onPointerDown.Invoke();
    EXPECT_TRUE(race->isHoldingMove());
    trigger->onPointerUp.Invoke();
    EXPECT_FALSE(race->isHoldingMove()) << "a release must stop the ball";
    for (Key key : {Key::Space, Key::RightArrow}) {
        // A frame must run after each change, since the controller sees keys when it updates.
        input.KeyDown(key);
        engine.RunFrames(1);
        EXPECT_TRUE(race->isHoldingMove());
        input.KeyUp(key);
        engine.RunFrames(1);
        EXPECT_FALSE(race->isHoldingMove());
    }
    input.GamepadButtonDown(0, GamepadButton::A);
    engine.RunFrames(1);
    EXPECT_TRUE(race->isHoldingMove());
    input.GamepadButtonUp(0, GamepadButton::A);
    engine.RunFrames(1);
    EXPECT_FALSE(race->isHoldingMove());
}

TEST_F(RaceTest, RivalsStopOnRedFinishWithoutBeingShotAndWaitOutAPause) {
    // With no change between rounds, the light keeps the same length throughout this test.
    race->difficultyDelta = 0;
    ASSERT_EQ(race->listNPC.size(), 10u);
    // One rival starts a step short of the line: it crosses on the first green and runs on.
    SquidPlayer* winner = race->listNPC[0].Get();
    Transform& mark = winner->start->transform();
    // Moves the rival's starting mark and not the rival itself, so it walks to the new place while
    // getting ready.
    mark.SetPosition({race->finishLine->transform().Position().x + 0.2f, mark.Position().y, mark.Position().z});
    StartRace();
    RunToRed();
    EXPECT_TRUE(winner->isWin);
    // A rival's finish raises the same counter that the player's final rank is worked out from.
    EXPECT_EQ(race->playerRank, 1);
    // Everyone else who still moves half a second into red is shot; the rest stand.
    Run(SquidGameController::kGraceSeconds + 0.2f);
    EXPECT_FALSE(winner->isDead) << "a rival over the line was shot";
    // The loop starts at 1 because the winner, at index 0, is over the line and runs on.
    for (size_t i = 1; i < race->listNPC.size(); ++i)
        EXPECT_FALSE(race->listNPC[i]->isMoving) << "rival " << i << " still moves well into red";
    // Pausing while reactions are due holds them until the race resumes.
    ASSERT_TRUE(RunUntil([this] { return !Red(); }, 10));
    // Pauses just as green returns, before the rivals have reacted. None may start during the 2 s
    // that follow.
    race->Pause();
    Run(2);
    for (size_t i = 1; i < race->listNPC.size(); ++i) EXPECT_FALSE(race->listNPC[i]->isMoving) << "rival " << i;
    race->Resume();
    Run(0.6f + winner->delayGreen + 0.1f);  // the doll's turn, then the slowest reaction
    // Rivals shot during red are left out by comparing the runners with those still alive, not
    // with a fixed nine.
    int running = 0;
    for (size_t i = 1; i < race->listNPC.size(); ++i) running += race->listNPC[i]->isMoving ? 1 : 0;
    int alive = 0;
    for (size_t i = 1; i < race->listNPC.size(); ++i) alive += race->listNPC[i]->isDead ? 0 : 1;
    EXPECT_EQ(running, alive) << "every rival still in the race runs again after the pause";
}

}  // namespace
}  // namespace ingame

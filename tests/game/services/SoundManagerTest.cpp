/*
 * Checks that SoundManager turns two stored on/off settings into mixer levels, hands out effect
 * players from a growing pool, loops music and pauses both. Each case builds its own SoundScene
 * and steps the engine by whole frames, with clips of ten and twenty frames so that an ending can
 * be pinned to one exact frame. The mixer and PlayerPrefs are reached statically and outlive a
 * single scene, so tests set them up or read them directly around the scene. Settings reach the
 * mixer either at once through a setter or on the first frame, when the manager starts.
 */
#include "game/services/SoundManager.h"

#include <gtest/gtest.h>

#include "platform/TempFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "game/services/SoundFixture.h"

namespace rb::game {
namespace {

using test::SoundScene;

TEST(SoundManager, FreshInstallHasBothOnAndStartAppliesThem) {
    SoundScene s;
    AudioSystem::Instance().mixer().SetFloat("Bgm", -30.0f);  // left over from an earlier scene
    EXPECT_TRUE(SoundManager::IsBgm());
    EXPECT_TRUE(SoundManager::IsSfx());
    // The -30 dB planted above makes this frame matter: a reading of 0 dB afterwards can only come
    // from the manager applying its settings at start.
    s.engine.RunFrames(1);
    EXPECT_EQ(AudioSystem::Instance().mixer().GetFloat("Bgm"), 0.0f);
    EXPECT_EQ(AudioSystem::Instance().mixer().GetFloat("Sfx"), 0.0f);
}

TEST(SoundManager, SwitchingStoresTheSettingAndSetsTheMixer) {
    // The stored numbers run against intuition: 0 stands for on and -1 for off. On maps to 0 dB
    // and off to -80 dB, and the two channels must not affect each other, hence all four
    // combinations.
    struct Case {
        bool bgm;
        bool sfx;
        int storedBgm, storedSfx;
        float bgmDb, sfxDb;
    };
    const Case cases[] = {
        {false, true, -1, 0, -80.0f, 0.0f},
        {true, false, 0, -1, 0.0f, -80.0f},
        {false, false, -1, -1, -80.0f, -80.0f},
        {true, true, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SoundScene s;
        s.manager->SetBgm(c.bgm);
        s.manager->SetSfx(c.sfx);
        // The default of 99 is neither 0 nor -1, so a key that was never written fails the check
        // instead of passing as a setting.
        EXPECT_EQ(platform::PlayerPrefs::GetInt("bgm", 99), c.storedBgm);
        EXPECT_EQ(platform::PlayerPrefs::GetInt("sfx", 99), c.storedSfx);
        EXPECT_EQ(AudioSystem::Instance().mixer().GetFloat("Bgm"), c.bgmDb);
        EXPECT_EQ(AudioSystem::Instance().mixer().GetFloat("Sfx"), c.sfxDb);
        EXPECT_EQ(SoundManager::IsBgm(), c.bgm);
        EXPECT_EQ(SoundManager::IsSfx(), c.sfx);
    }
}

TEST(SoundManager, SettingsSurviveARestartAndAreReappliedOnStart) {
    test::TempFolder folder;
    {
        // Plays the first session. The store is opened after the scene is built and closed before
        // the next one starts, so only the folder carries the setting across.
        SoundScene s;
        platform::PlayerPrefs::Open(std::make_shared<platform::KeyValueStore>(folder.path()));
        s.manager->SetBgm(false);
        platform::PlayerPrefs::Close();
    }
    SoundScene s;  // forgets the in-memory values and resets the mixer
    // No store is open yet, so this reads the default, on. It proves that the off read after Open
    // comes from the folder and not from memory.
    EXPECT_TRUE(SoundManager::IsBgm());
    platform::PlayerPrefs::Open(std::make_shared<platform::KeyValueStore>(folder.path()));
    EXPECT_FALSE(SoundManager::IsBgm());
    EXPECT_TRUE(SoundManager::IsSfx());
    // The store has to be open before this frame, because start reads the settings here and sets
    // the mixer once from them.
    s.engine.RunFrames(1);
    EXPECT_EQ(AudioSystem::Instance().mixer().GetFloat("Bgm"), -80.0f);
    EXPECT_EQ(AudioSystem::Instance().mixer().GetFloat("Sfx"), 0.0f);
    platform::PlayerPrefs::Close();
}

TEST(SoundManager, AnyStoredValueButZeroReadsAsOff) {
    SoundScene s;
    // The setters write only 0 or -1, so 1 stands for a value from elsewhere; reading compares
    // with 0 rather than with -1.
    platform::PlayerPrefs::SetInt("sfx", 1);
    EXPECT_FALSE(SoundManager::IsSfx());
}

TEST(SoundManager, PoolGrowsByNameAndReusesTheFirstFreePlayer) {
    SoundScene s;
    Sfx* a = s.manager->PlaySfx(s.tenFrames);
    Sfx* b = s.manager->PlaySfx(s.tenFrames);
    Sfx* c = s.manager->PlaySfx(s.twentyFrames);
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(s.manager->sfxList.size(), 3u);
    EXPECT_EQ(a->gameObject()->name, "sfx_number_0");
    EXPECT_EQ(b->gameObject()->name, "sfx_number_1");
    EXPECT_EQ(c->gameObject()->name, "sfx_number_2");
    EXPECT_EQ(a->gameObject()->parent(), s.manager->gameObject());
    EXPECT_FLOAT_EQ(a->source()->volume, 0.8f);  // copied from the template
    // Ten frames end the first two effects together, while the twenty-frame one still has ten to
    // go and keeps its player busy.
    s.engine.RunFrames(10);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(c->gameObject()->activeSelf());
    // Both a and b are free, and the search goes from the front of the list, so a comes back first
    // and b second. The third request finds all three busy and adds a player named after its
    // index, 3. Six plays thus leave four players.
    EXPECT_EQ(s.manager->PlaySfx(s.tenFrames), a);
    EXPECT_EQ(s.manager->PlaySfx(s.tenFrames), b);
    EXPECT_EQ(s.manager->PlaySfx(s.tenFrames)->gameObject()->name, "sfx_number_3");
    EXPECT_EQ(s.manager->sfxList.size(), 4u);
}

TEST(SoundManager, WithoutTemplateNothingPlaysButTheCallerGoesOn) {
    SoundScene s(/*withTemplate=*/false);
    int completed = 0;
    // No frame is run here: the callback has to fire inside the call itself, so that a caller who
    // continues in the callback is not left waiting for a sound that never starts.
    EXPECT_EQ(s.manager->PlaySfx(s.tenFrames, false, 0, [&] { completed++; }), nullptr);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(s.manager->sfxList.empty());
}

TEST(SoundManager, ButtonSoundCompletesOnTheFrameItEnds) {
    for (float timeScale : {1.0f, 0.0f}) {  // a paused game still hears its buttons end
        SoundScene s;
        Time::SetTimeScale(timeScale);
        int completed = 0;
        bool playerActiveInCallback = false;
        // The callback captures this variable by reference and it is filled only after
        // PlayButtonSound returns. That works because completion comes on a later frame; a
        // callback run inside the call would dereference null.
        Sfx* player = nullptr;
        s.manager->PlayButtonSound([&] {
            completed++;
            playerActiveInCallback = player->gameObject()->activeSelf();
        });
        player = s.manager->sfxList.front().Get();
        s.engine.RunFrames(9);
        EXPECT_EQ(completed, 0) << "time scale " << timeScale;
        s.engine.RunFrames(1);
        EXPECT_EQ(completed, 1) << "time scale " << timeScale;
        EXPECT_TRUE(playerActiveInCallback);  // it goes back to the pool after the callback
        EXPECT_FALSE(player->gameObject()->activeSelf());
        // Running on well past the end shows that the callback fires once and is not repeated.
        s.engine.RunFrames(30);
        EXPECT_EQ(completed, 1);
        // The time scale is global, so it is put back before the next round and the next test.
        Time::SetTimeScale(1.0f);
    }
}

TEST(SoundManager, DelayedEffectCompletesAfterDelayAndClip) {
    SoundScene s;
    int completed = 0;
    s.manager->PlaySfx(s.tenFrames, false, 0.5f, [&] { completed++; });
    // At 60 frames a second the 0.5 s delay takes 30 frames and the clip 10, so completion falls
    // on frame 40 and must not show on 39.
    s.engine.RunFrames(39);
    EXPECT_EQ(completed, 0);
    s.engine.RunFrames(1);
    EXPECT_EQ(completed, 1);
}

TEST(SoundManager, CallbackThatPlaysAgainGetsAnotherPlayer) {
    SoundScene s;
    int second = 0;
    // The inner play is requested while the first player is still active, so the pool cannot
    // return it and has to add a second. The clips then run back to back, 10 + 10 frames, which is
    // why 20 frames are enough.
    s.manager->PlaySfx(s.tenFrames, false, 0, [&] { s.manager->PlaySfx(s.tenFrames, false, 0, [&] { second++; }); });
    s.engine.RunFrames(20);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(s.manager->sfxList.size(), 2u);
}

TEST(SoundManager, PlayBgmKeepsTheSameClipAndRestartsForANewOne) {
    SoundScene s;
    s.manager->PlayBgm(s.twentyFrames);
    s.engine.RunFrames(5);
    AudioSource* src = s.music->source();
    s.manager->PlayBgm(s.twentyFrames);
    // Five frames at 60 a second give about 0.083 s; a restart would have put the time back to 0.
    EXPECT_NEAR(src->time(), 5.0 / 60.0, 1e-6);
    // Brings the total to 35 frames, past the end of the twenty-frame clip, so only a looping
    // source is still playing.
    s.engine.RunFrames(30);
    EXPECT_TRUE(src->isPlaying());  // music always loops
    s.manager->PlayBgm(s.tenFrames);
    EXPECT_EQ(src->time(), 0.0);
    EXPECT_EQ(src->playingClip(), s.tenFrames);
    EXPECT_TRUE(src->loop);
    EXPECT_EQ(src->outputAudioMixerGroup, AudioSystem::Instance().mixer().FindGroup("Bgm"));
}

TEST(SoundManager, PauseHoldsMusicAndEffectsWithoutEndingThem) {
    SoundScene s;
    s.manager->PlayBgm(s.twentyFrames);
    int completed = 0;
    s.manager->PlaySfx(s.tenFrames, false, 0, [&] { completed++; });
    s.engine.RunFrames(3);
    s.manager->Pause(true);
    // Three of the ten frames are used up before the pause, and these 60 must not count. After
    // resuming, six more make nine, still short, and the next one ends the clip.
    s.engine.RunFrames(60);
    EXPECT_EQ(completed, 0);  // a paused effect has not ended
    EXPECT_TRUE(s.music->source()->isPaused());
    s.manager->Pause(false);
    s.engine.RunFrames(6);
    EXPECT_EQ(completed, 0);
    s.engine.RunFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(s.music->IsPlaying());
}

TEST(SoundManager, NewestInstanceWins) {
    SoundScene s;
    GameObject* second = s.scene.CreateObject("SoundManager2");
    auto* newer = second->AddComponent<SoundManager>();
    // The newer manager takes over as soon as it is added, before any frame. The older object is
    // looked up only after the next frame, and by then it is gone.
    EXPECT_EQ(SoundManager::Instance(), newer);
    s.engine.RunFrames(1);
    EXPECT_EQ(s.scene.Find("SoundManager"), nullptr);
    EXPECT_EQ(SoundManager::Instance(), newer);
}

}  // namespace
}  // namespace rb::game

/*
 * Checks how long a sound source plays, counted in engine frames, and what it passes to the output
 * device. Most tests share a fixture with one source in an empty scene: they set clip and playback
 * fields, call Play, step the engine frame by frame and read back isPlaying and time. The time
 * scale, the log level and AudioSystem are reached through statics rather than through the
 * fixture, so a test that changes the scale or installs a device sets it back before it ends.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rb {
namespace {

// 60 frames per second, so a clip of n/60 s lasts exactly n frames.
struct SourceFixture : ::testing::Test {
    // The initialisers run in declaration order and each uses the member above it, so these four
    // lines cannot be reordered.
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    GameObject* object = scene.CreateObject("speaker");
    AudioSource* source = object->AddComponent<AudioSource>();

    // Frames until the source stops, or -1 after limit frames.
    int FramesUntilStopped(int limit = 600) {
        // Counting starts at 1 because the check comes after the frame has run: a source that
        // stops during the first frame gives 1, not 0. The default limit of 600 frames is 10 s.
        for (int i = 1; i <= limit; ++i) {
            engine.RunFrames(1);
            if (!source->isPlaying()) return i;
        }
        return -1;
    }
};

TEST_F(SourceFixture, OneShotEndsOnTheFrameItsClipEnds) {
    struct Case {
        double seconds;
        float pitch;
        float delay;
        int frames;
    };
    // Expected frames are (seconds / pitch + delay) * 60: 0.5 s at pitch 2 lasts 0.25 s, or 15
    // frames, and 0.25 s after a 0.5 s delay ends at 0.75 s, or 45. The delay is not divided by
    // the pitch in that row, since the pitch there is 1. The 1/120 s clip is half a frame long and
    // still takes one whole frame.
    const Case cases[] = {
        {0.25, 1.0f, 0.0f, 15}, {0.5, 1.0f, 0.0f, 30}, {0.5, 2.0f, 0.0f, 15},
        {0.5, 0.5f, 0.0f, 60},  {0.25, 1.0f, 0.5f, 45}, {1.0 / 120, 1.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        source->clip = AudioClip::Silence("c", c.seconds, 24000);
        source->pitch = c.pitch;
        source->PlayDelayed(c.delay);
        // No frame has run yet, and one case is still waiting out its delay, but the source must
        // already report that it plays.
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(FramesUntilStopped(), c.frames) << c.seconds << " s at pitch " << c.pitch << " after " << c.delay;
    }
}

TEST_F(SourceFixture, LoopWrapsAndClearingLoopFinishesThePass) {
    source->clip = AudioClip::Silence("loop", 0.5, 24000);
    source->loop = true;
    source->Play();
    engine.RunFrames(40);
    EXPECT_TRUE(source->isPlaying());
    // The clip is 30 frames long, so after 40 frames the source is 10 frames into its second pass.
    EXPECT_NEAR(source->time(), 10.0 / 60.0, 1e-6);
    source->loop = false;
    // Clearing loop does not cut the sound off: the 30 - 10 = 20 frames left of the current pass
    // are still played.
    EXPECT_EQ(FramesUntilStopped(), 20);
}

TEST_F(SourceFixture, RealTimeByDefaultScaledWhenAsked) {
    source->clip = AudioClip::Silence("c", 0.5, 24000);
    Time::SetTimeScale(0.0f);
    source->Play();
    EXPECT_EQ(FramesUntilStopped(), 30);  // the pause does not hold sound
    source->followsTimeScale = true;
    source->Play();
    // At scale 0 a source that follows the time scale makes no progress, so time() is exactly 0
    // after 100 frames, yet it still counts as playing.
    engine.RunFrames(100);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
    Time::SetTimeScale(1.0f);
    // Nothing was used up while time stood still, so the full 30 frames remain.
    EXPECT_EQ(FramesUntilStopped(), 30);
}

TEST_F(SourceFixture, PauseHoldsPositionAndStopsReportingPlaying) {
    source->clip = AudioClip::Silence("c", 0.5, 24000);
    source->Play();
    engine.RunFrames(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    engine.RunFrames(100);
    source->UnPause();
    // The 100 paused frames do not count: 10 of 30 were played before the pause, which leaves 20.
    EXPECT_EQ(FramesUntilStopped(), 20);
}

TEST_F(SourceFixture, InactiveSourceNeitherPlaysNorKeepsPlaying) {
    source->clip = AudioClip::Silence("c", 0.5, 24000);
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    ScopedLogCapture log;
    Log::SetMinimumLevel(LogLevel::Debug);
    // Play on an inactive object is dropped with a log message, not remembered, which is why the
    // test calls Play again after reactivating the object.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("inactive; Play ignored"));
    object->SetActive(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SourceFixture, PlayWithoutClipDoesNothingAndRestartBeginsAgain) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->clip = AudioClip::Silence("c", 0.5, 24000);
    source->Play();
    engine.RunFrames(20);
    // Play on a source that is already sounding starts over, so the 20 frames played so far are
    // discarded and the full 30 follow.
    source->Play();
    EXPECT_EQ(source->time(), 0.0);
    EXPECT_EQ(FramesUntilStopped(), 30);
}

TEST(AudioSource, KeptObjectsPlayOnAcrossASceneSwitchAndTheRestStop) {
    Engine engine({.deterministic = true});
    engine.scenes().Register("A", [](Scene&) {});
    engine.scenes().Register("B", [](Scene&) {});
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    engine.RunFrames(1);
    Scene* a = engine.scenes().activeScene();
    GameObject* music = a->CreateObject("music");
    auto* kept = music->AddComponent<AudioSource>();
    DontDestroyOnLoad(music);
    auto* dropped = a->CreateObject("sfx")->AddComponent<AudioSource>();
    // The scene switch destroys this source, so the raw pointer must not be used after it; the
    // weak reference can still be tested then.
    WeakRef<AudioSource> droppedRef(dropped);
    kept->clip = AudioClip::Silence("song", 2.0, 24000);
    kept->loop = true;
    dropped->clip = AudioClip::Silence("fx", 2.0, 24000);
    kept->Play();
    dropped->Play();
    engine.RunFrames(30);
    ASSERT_TRUE(engine.scenes().LoadScene("B"));
    engine.RunFrames(31);
    EXPECT_FALSE(droppedRef);
    EXPECT_TRUE(kept->isPlaying());
    // 30 frames before the switch and 31 after it make 61 without a gap. That is below the 2 s
    // clip length, so the loop has not wrapped.
    EXPECT_NEAR(kept->time(), 61.0 / 60.0, 1e-6);
}

// Records what reaches the device, to check that a sounding source is rendered with its gains.
struct RecordingDevice final : IAudioDevice {
    std::vector<VoiceState> last;
    std::vector<uint32_t> stopped;
    bool IsSilent() const override { return false; }
    // The voices are copied because the span is just a view, and the test reads them after the
    // call has returned.
    void Update(std::span<const VoiceState> v) override { last.assign(v.begin(), v.end()); }
    void StopVoice(uint32_t id) override { stopped.push_back(id); }
};

TEST_F(SourceFixture, DeviceGetsGroupGainAndHearsTheStop) {
    auto device = std::make_unique<RecordingDevice>();
    // Ownership moves to AudioSystem on the next line, so this pointer is used only until
    // CloseDevice.
    RecordingDevice* rec = device.get();
    AudioSystem::Instance().SetDevice(std::move(device));
    AudioSystem::Instance().mixer().Reset();
    AudioSystem::Instance().mixer().SetFloat("Sfx", -20.0f);
    source->outputAudioMixerGroup = AudioSystem::Instance().mixer().FindGroup("Sfx");
    source->clip = AudioClip::Silence("c", 0.5, 24000);
    source->volume = 0.5f;
    source->pitch = 1.5f;
    source->Play();
    engine.RunFrames(1);
    ASSERT_EQ(rec->last.size(), 1u);
    // -20 dB is a factor of 10^(-20/20) = 0.1, and the source's volume of 0.5 brings it to 0.05.
    EXPECT_NEAR(rec->last[0].gain, 0.05f, 1e-6);
    EXPECT_EQ(rec->last[0].rate, 1.5f);
    // 0.5 s at 24000 samples per second; the pitch changes the rate, not the sample data.
    EXPECT_EQ(rec->last[0].samples->size(), 12000u);
    EXPECT_EQ(rec->last[0].keyShift, 1.0f);
    source->outputAudioMixerGroup = AudioSystem::Instance().mixer().FindGroup("PitchBend");
    AudioSystem::Instance().mixer().SetFloat("pitchBend", 0.8f);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(rec->last[0].keyShift, 0.8f);
    EXPECT_FLOAT_EQ(rec->last[0].gain, 0.05f);  // under Sfx, so the effects setting covers it
    uint32_t id = rec->last[0].id;
    source->Stop();
    // Stop reaches the device within the call, without another frame, and names this voice exactly
    // once.
    EXPECT_EQ(rec->stopped, std::vector<uint32_t>{id});
    // Device and mixer belong to the shared AudioSystem and would outlive the fixture, so both are
    // put back for the tests that follow.
    AudioSystem::Instance().CloseDevice();
    AudioSystem::Instance().mixer().Reset();
}

}  // namespace
}  // namespace rb

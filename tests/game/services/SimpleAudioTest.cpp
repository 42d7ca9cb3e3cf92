/*
 * Tests two small players that sit on an object beside an AudioSource: SimpleAudio for a single
 * sound and Bgm for music. Clip lengths are whole frames at 60 per second, so the tests can step
 * the engine and know whether a clip is still sounding. The two differ in what Stop does:
 * SimpleAudio deactivates its object, whereas Bgm leaves it active.
 */
#include "game/services/SimpleAudio.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/Bgm.h"

namespace rb::game {
namespace {

// Members are initialised top to bottom, each from the ones above, so their order must stay. The
// clip lasts 10 frames.
struct Speaker {
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    GameObject* object = scene.CreateObject("enemy_sound");
    AudioSource* source = object->AddComponent<AudioSource>();
    SimpleAudio* audio = object->AddComponent<SimpleAudio>();
    AudioClipRef clip = AudioClip::Silence("hum", 10.0 / 60.0);
};

TEST(SimpleAudio, StartAppliesLoopAndAutoPlaysItsPresetClip) {
    struct Case {
        bool autoPlay;
        bool loop;
        bool playingAfterOneSecond;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{true, true, true}}) {
        Speaker s;
        s.source->clip = s.clip;
        s.audio->autoPlay = c.autoPlay;
        s.audio->loop = c.loop;
        // Start runs in this frame, so the fields have to be set before it.
        s.engine.RunFrames(1);
        EXPECT_EQ(s.source->isPlaying(), c.autoPlay);
        EXPECT_EQ(s.source->loop, c.loop);
        // 60 more frames are six times the clip's length: only a looping source is still playing.
        s.engine.RunFrames(60);
        EXPECT_EQ(s.source->isPlaying(), c.playingAfterOneSecond) << c.autoPlay << c.loop;
    }
}

TEST(SimpleAudio, PlayOnAwakeIsSwitchedOff) {
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    GameObject* o = scene.CreateObject("o");
    // Kept inactive while it is built, so playOnAwake and the clip are in place before the source
    // wakes.
    o->SetActive(false);
    auto* src = o->AddComponent<AudioSource>();
    src->playOnAwake = true;
    src->clip = AudioClip::Silence("c", 1.0);
    o->AddComponent<SimpleAudio>();
    o->SetActive(true);  // the source wakes first and starts; the player silences it
    EXPECT_FALSE(src->playOnAwake);
    EXPECT_FALSE(src->isPlaying());
}

TEST(SimpleAudio, StopSilencesTheObjectUntilItIsReactivated) {
    Speaker s;
    s.audio->Play(s.clip, true);
    EXPECT_TRUE(s.source->isPlaying());
    s.audio->Stop();
    EXPECT_FALSE(s.object->activeSelf());
    EXPECT_EQ(s.source->clip, nullptr);
    // Play does not wake a stopped object, so nothing sounds until the caller activates it again.
    s.audio->Play(s.clip, true);
    EXPECT_FALSE(s.source->isPlaying());
    s.object->SetActive(true);
    s.audio->Play(s.clip, false);
    EXPECT_TRUE(s.source->isPlaying());
}

TEST(SimpleAudio, PlayReplacesAndSetLoopLetsTheCurrentPassFinish) {
    Speaker s;
    AudioClipRef warning = AudioClip::Silence("warning", 30.0 / 60.0);
    s.engine.RunFrames(1);  // Start sets the source's looping from the field
    s.audio->Play(warning, true);
    // The clip is 30 frames long, so frame 40 is 10 frames into the second pass. With looping off,
    // the pass still runs to frame 60: playing after 19 more frames, silent after the 20th.
    s.engine.RunFrames(40);
    EXPECT_TRUE(s.source->isPlaying());
    s.audio->SetLoop(false);
    s.engine.RunFrames(19);
    EXPECT_TRUE(s.source->isPlaying());
    s.engine.RunFrames(1);
    EXPECT_FALSE(s.source->isPlaying());
    s.audio->Play(warning, false);
    s.audio->Play(s.clip, false);
    EXPECT_EQ(s.source->playingClip(), s.clip);
}

TEST(SimpleAudio, DataCanWireItsOperations) {
    Speaker s;
    s.source->clip = s.clip;
    // Operations are addressed as object name, a dot, then the method. Play without arguments uses
    // the source's preset clip.
    EXPECT_TRUE(s.scene.CallOperation("enemy_sound.Play"));
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_TRUE(s.scene.CallOperation("enemy_sound.Stop"));
    EXPECT_FALSE(s.object->activeSelf());
}

TEST(Bgm, StopKeepsTheObjectAndNewestWins) {
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    GameObject* a = scene.CreateObject("music_a");
    a->AddComponent<AudioSource>();
    auto* first = a->AddComponent<Bgm>();
    first->Play(AudioClip::Silence("song", 1.0));
    first->Stop();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(first->IsPlaying());
    // Asks with a new clip of the same name and length; after Stop the answer is no.
    EXPECT_FALSE(first->IsPlayingClip(AudioClip::Silence("song", 1.0)));
    GameObject* b = scene.CreateObject("music_b");
    b->AddComponent<AudioSource>();
    auto* second = b->AddComponent<Bgm>();
    // The newer player takes over as soon as it is added, while the older object is gone after the
    // next frame.
    EXPECT_EQ(Bgm::Instance(), second);
    engine.RunFrames(1);
    EXPECT_EQ(scene.Find("music_a"), nullptr);
}

}  // namespace
}  // namespace rb::game

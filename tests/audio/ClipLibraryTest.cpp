/*
 * Checks the path from JSON clip descriptions to samples: parsing with precise errors, lengths
 * known ahead of time, synthesis on demand, release of idle samples, and the synthesiser's output
 * itself. Most library tests feed a small text to a fresh ClipLibrary and compare the returned
 * report with the captured log and with what Find gives. Synthesiser tests skip the library and
 * build a ClipDescription by hand. The last tests load the game's real content, once through the
 * shared AudioSystem and once through a library of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/core/Log.h"

namespace rb {
namespace {

// The body may hold several entries separated by commas, as the tests for duplicates and lengths
// use it.
std::string OneClip(const std::string& body) { return R"({"clips": [)" + body + "]}"; }

TEST(ClipLibrary, MalformedEntryGivesOneErrorNamingFileAndEntryAndTheRestLoad) {
    struct Case {
        const char* entry;
        const char* expected;  // part of the one error line
    };
    // Errors name the clip, or the entry's index when it has no name, and then the layer or track
    // by index. Having both 'layers' and 'tracks' is refused with the same message as having
    // neither. In the last row a beat at tempo 20 lasts 60 / 20 = 3 s, so 128 beats take 384 s,
    // well over the limit of 180 s.
    const Case cases[] = {
        {R"({"name": "a", "layers": [{"wave": "sqare"}]})", "clip 'a': layer 0: unknown wave 'sqare'"},
        {R"({"name": "a", "layers": [{"duraton": 0.2}]})", "clip 'a': layer 0: unknown key 'duraton'"},
        {R"({"name": "a", "layers": [{"from": -5}]})", "clip 'a': layer 0: 'from' = -5 is outside"},
        {R"({"name": "a", "layers": [{"volume": "loud"}]})", "clip 'a': layer 0: 'volume' must be a number"},
        {R"({"name": "a", "layers": []})", "clip 'a': 'layers' must be a list that is not empty"},
        {R"({"name": "a"})", "clip 'a': needs either 'layers'"},
        {R"({"name": "a", "layers": [{}], "tracks": [{}]})", "clip 'a': needs either 'layers'"},
        {R"({"layers": [{}]})", "entry 0: needs a 'name'"},
        {R"({"name": "a", "tracks": [{"notes": "C4:1 H4:1"}]})", "clip 'a': track 0: 'H4' is not a note"},
        {R"({"name": "a", "tracks": [{"notes": "C4:0"}]})", "clip 'a': track 0: note 'C4:0' has a bad length"},
        {R"({"name": "a", "tracks": [{"notes": "C4:x"}]})", "clip 'a': track 0: note 'C4:x' has a bad length"},
        {R"({"name": "a", "tracks": [{"wave": "sine"}]})", "clip 'a': track 0: needs 'notes'"},
        {R"({"name": "a", "layers": [{"envelope": {"sustain": 2}}]})", "clip 'a': layer 0: envelope: 'sustain' = 2"},
        {R"({"name": "a", "layers": [{"duration": 0, "envelope": {"release": 0}}]})", "clip 'a': has no length"},
        {R"({"name": "a", "tempo": 20, "tracks": [{"notes": "C4:64 C4:64"}]})", "clip 'a': is longer than 180 s"},
    };
    for (const Case& c : cases) {
        ClipLibrary lib;
        ScopedLogCapture log;
        // The good entry comes after the bad one, so finding it shows that loading goes on past an
        // error instead of stopping there.
        std::string text = R"({"clips": [)" + std::string(c.entry) + R"(, {"name": "good", "layers": [{}]}]})";
        ClipLoadReport r = lib.LoadText(text, "content/audio/test.json");
        // This has to be an ASSERT: the next check reads errors[0], which does not exist if the
        // list is empty.
        ASSERT_EQ(r.errors.size(), 1u) << c.entry;
        EXPECT_NE(r.errors[0].find("content/audio/test.json: " + std::string(c.expected)), std::string::npos)
            << "got: " << r.errors[0];
        EXPECT_TRUE(log.Contains(c.expected)) << c.entry;
        EXPECT_EQ(r.loaded, 1) << c.entry;
        EXPECT_NE(lib.Find("good"), nullptr);
        // A rejected entry leaves nothing behind under its name, not even a partly built clip.
        EXPECT_EQ(lib.Find("a"), nullptr);
    }
}

TEST(ClipLibrary, BrokenFilesNameTheFile) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The rows fail at successive stages: text that is not JSON, JSON of the wrong shape, and the
    // right shape with a sample rate out of range.
    const Case cases[] = {
        {R"({"clips": [ {"name": )", "broken.json: not valid JSON at byte"},
        {R"([1, 2])", "broken.json: needs an object with a list 'clips'"},
        {R"({"sampleRate": 100, "clips": []})", "broken.json: 'sampleRate' must be"},
    };
    for (const Case& c : cases) {
        ClipLibrary lib;
        ScopedLogCapture log;
        ClipLoadReport r = lib.LoadText(c.text, "broken.json");
        ASSERT_EQ(r.errors.size(), 1u) << c.text;
        EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << r.errors[0];
        EXPECT_EQ(lib.Count(), 0u);
    }
    ClipLibrary lib;
    ScopedLogCapture log;
    // A file that cannot be read is reported in the same way as a bad one, as one error in the
    // report and a line in the log.
    EXPECT_EQ(lib.LoadFile("/nonexistent/x.json").errors.size(), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/x.json: cannot be read"));
}

TEST(ClipLibrary, DuplicateNameKeepsTheFirst) {
    ClipLibrary lib;
    ScopedLogCapture log;
    auto r = lib.LoadText(OneClip(R"({"name": "a", "layers": [{"duration": 0.1}]}, {"name": "a", "layers": [{"duration": 0.5}]})"), "d.json");
    EXPECT_EQ(r.loaded, 1);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("clip 'a': the name is already taken"), std::string::npos);
    // The first entry's 0.1 s plus 0.05 s from the fields it leaves at their defaults. Had the
    // second entry replaced it, the length would be 0.4 s greater.
    EXPECT_NEAR(lib.Find("a")->length(), 0.15, 1e-4);
}

TEST(ClipLibrary, LengthIsKnownBeforeSynthesisAndMatchesIt) {
    ClipLibrary lib;
    auto r = lib.LoadText(OneClip(R"({"name": "fx", "layers": [{"start": 0.1, "duration": 0.2, "envelope": {"release": 0.1}}]},
        {"name": "song", "tempo": 120, "tracks": [{"notes": "C4:1 r:1 E4+G4:2"}, {"notes": "C3:1", "repeat": 3}]})"), "t.json");
    ASSERT_EQ(r.loaded, 2);
    AudioClipRef fx = lib.Find("fx");
    AudioClipRef song = lib.Find("song");
    // Start 0.1 + duration 0.2 + release 0.1: the release is added after the duration, not taken
    // out of it.
    EXPECT_NEAR(fx->length(), 0.4, 1e-4);
    // The first track has 1 + 1 + 2 beats, the rest included, at 0.5 s each. The repeated second
    // track does not run past that, and the longest track sets the length.
    EXPECT_NEAR(song->length(), 2.0, 1e-4);  // four beats at 120 per minute
    EXPECT_FALSE(song->isSynthesized());
    // Data() is what triggers the synthesis, and the number of samples it yields must equal the
    // count announced beforehand.
    EXPECT_EQ(static_cast<int64_t>(song->Data()->size()), song->sampleCount());
    EXPECT_TRUE(song->isSynthesized());
}

// Low memory lets idle long sounds go; they come back the same when next played.
TEST(ClipLibrary, IdleLongClipsReleaseTheirSamplesAndSynthesiseThemAgain) {
    int made = 0;
    // The generator counts its calls, so the test can tell a fresh synthesis from samples that
    // were kept.
    auto counting = [&made](int64_t n) {
        ++made;
        return AudioClip::Samples(static_cast<size_t>(n), 0.25f);
    };
    ClipLibrary lib;
    // A rate of 10 samples per second makes long clips cheap: 100 samples already last 10 s.
    lib.Add(std::make_shared<AudioClip>("song", 10, 100, counting));  // 10 s
    lib.Add(std::make_shared<AudioClip>("jump", 10, 2, counting));    // 0.2 s
    // This clip is also 10 s long but has no generator to make its samples again, so it must never
    // be released.
    lib.Add(AudioClip::FromSamples("given", 10, AudioClip::Samples(100, 0.5f)));
    lib.SynthesizeAll();
    ASSERT_EQ(made, 2);
    {
        // Holding the result of Data() is what marks the samples as in use; the inner block ends
        // that hold before the next release.
        auto playing = lib.Find("song")->Data();
        EXPECT_EQ(lib.ReleaseUnusedSamples(5.0), 0) << "a sound being played keeps its samples";
    }
    // The argument is a length in seconds: at 10 s the song is above 5.0, at 0.2 s the jump is
    // below it.
    EXPECT_EQ(lib.ReleaseUnusedSamples(5.0), 1) << "the song goes; the short effect and the given samples stay";
    EXPECT_FALSE(lib.Find("song")->isSynthesized());
    EXPECT_TRUE(lib.Find("jump")->isSynthesized());
    EXPECT_TRUE(lib.Find("given")->isSynthesized());
    auto again = lib.Find("song")->Data();
    EXPECT_EQ(made, 3);
    // The generator has now run a third time and the content is the same, so a release cannot be
    // heard later.
    EXPECT_EQ(*again, AudioClip::Samples(100, 0.25f));
}

TEST(ClipSynthesizer, SamplesAreBoundedAudibleAndRepeatable) {
    ClipDescription d;
    d.volume = 4.0f;  // loud enough to need the limiter
    ToneLayer a;
    a.wave = Waveform::Square;
    a.duration = 0.2f;
    ToneLayer b;
    b.wave = Waveform::Noise;
    b.duration = 0.2f;
    d.layers = {a, b};
    auto first = ClipSynthesizer::Synthesize(d);
    auto second = ClipSynthesizer::Synthesize(d);
    // Exact equality although one layer is noise: the noise has to come out the same for the same
    // description.
    EXPECT_EQ(first, second);
    float peak = 0;
    for (float s : first) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 1.0f);
    // The lower bound keeps an all-silent result from passing the check on the upper one.
    EXPECT_GT(peak, 0.5f);
    // The release has ended by the last sample.
    EXPECT_NEAR(first.back(), 0.0f, 0.05f);
}

TEST(ClipSynthesizer, SineFollowsItsPitch) {
    ClipDescription d;
    ToneLayer l;
    // Equal start and end frequencies give a steady tone without a sweep, so the crossings can be
    // counted against one pitch.
    l.fromHz = l.toHz = 441.0f;
    l.duration = 1.0f;
    l.envelope = {0, 0, 1, 0};
    d.layers = {l};
    auto s = ClipSynthesizer::Synthesize(d);
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    // A sine changes sign twice per cycle, so 441 Hz over 1 s gives 882 changes; the tolerance of
    // 2 covers the ends.
    EXPECT_NEAR(crossings, 2 * 441, 2);
}

TEST(ClipSynthesizer, NoteNames) {
    struct Case {
        const char* note;
        float hz;
    };
    // An octave down halves the frequency, and C#4 and Db4 are the same pitch. A name that is not
    // accepted gives -1: an unknown letter, a missing octave, an octave out of range, extra
    // digits, or E#.
    const Case cases[] = {{"A4", 440.0f}, {"A3", 220.0f}, {"C4", 261.626f}, {"C#4", 277.183f},
                          {"Db4", 277.183f}, {"B0", 30.868f}, {"x4", -1}, {"C", -1}, {"C9", -1}, {"C44", -1}, {"E#", -1}};
    for (const Case& c : cases)
        EXPECT_NEAR(ClipSynthesizer::NoteToHz(c.note), c.hz, 0.01f) << c.note;
}

TEST(GameSounds, SilentStartUpDescribesEverythingAndSynthesisesNothing) {
    AudioSystem& audio = AudioSystem::Instance();
    // The device is closed before loading, so that the content is read in the silent state, and
    // the library is emptied so that clips left by other tests are not counted.
    audio.CloseDevice();
    audio.clips().Clear();
    ClipLoadReport r = audio.LoadContent();
    EXPECT_TRUE(r.errors.empty());
    // Without this minimum the loop below would also pass on an empty library.
    ASSERT_GE(audio.clips().Count(), 50u);
    for (const auto& name : audio.clips().Names()) EXPECT_FALSE(audio.clips().Find(name)->isSynthesized()) << name;
    audio.clips().Clear();
}

TEST(GameSounds, EveryDescriptionInContentLoadsCleanly) {
    ClipLibrary lib;
    ClipLoadReport r = lib.LoadDirectory(std::string(RB_CONTENT_DIR) + "/audio");
    // front() is safe to write here because the message is evaluated only when the check fails,
    // and then the list has an entry.
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_GE(r.loaded, 50);
    for (const char* music : {"bgmLevel1", "bgmLevel2", "bgmBoss", "bgmMenu", "greenLightSong"}) {
        ASSERT_NE(lib.Find(music), nullptr) << music;
        EXPECT_GT(lib.Find(music)->length(), 4.0) << music;
    }
}

}  // namespace
}  // namespace rb

#pragma once
// Turns a short sound description into samples: tone layers (oscillator, pitch sweep, envelope,
// noise, low-pass) for effects, note tracks at a tempo for music. Deterministic: the same
// description always gives the same samples.
#include <cstdint>
#include <string>
#include <vector>

namespace rb {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  // s
    float decay = 0.05f;    // s
    float sustain = 0.7f;   // level 0..1
    float release = 0.05f;  // s, after the note ends
};

struct ToneLayer {
    Waveform wave = Waveform::Sine;
    float start = 0.0f;        // s from the clip's start
    float duration = 0.1f;     // s until the release begins
    float fromHz = 440.0f;
    float toHz = 440.0f;       // sweep target, reached at the end of duration
    bool exponentialSweep = true;
    float volume = 1.0f;
    float duty = 0.5f;         // square waves: share of the cycle spent high
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    float lowpassHz = 0.0f;    // 0: no filter
    Envelope envelope;
};

struct Note {
    float beat = 0.0f;          // start, in beats
    float beats = 1.0f;         // length, in beats
    std::vector<float> hz;      // empty for a rest; more than one for a chord
};

struct NoteTrack {
    Waveform wave = Waveform::Square;
    float volume = 0.3f;
    float duty = 0.5f;
    float gate = 0.85f;         // share of each note that sounds before its release
    float lowpassHz = 0.0f;
    Envelope envelope;
    std::vector<Note> notes;
    float lengthBeats = 0.0f;   // the track's end (sum of its notes, rests included)
};

struct ClipDescription {
    std::string name;
    int sampleRate = 22050;     // Hz
    float volume = 1.0f;
    bool music = false;
    float tempo = 120.0f;       // beats per minute (music)
    std::vector<ToneLayer> layers;   // effects
    std::vector<NoteTrack> tracks;   // music
    uint32_t seed = 1;          // noise
};

class ClipSynthesizer {
public:
    static double LengthSeconds(const ClipDescription& d);
    static int64_t SampleCount(const ClipDescription& d);
    static std::vector<float> Synthesize(const ClipDescription& d);
    // "A4" is 440 Hz; accepts C..B with # or b and an octave from 0 to 8. Negative when malformed.
    static float NoteToHz(const std::string& note);
};

}  // namespace rb

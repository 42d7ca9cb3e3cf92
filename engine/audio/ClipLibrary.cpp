/*
 * Turns JSON sound descriptions into named clips. LoadDirectory calls LoadFile for each file,
 * which passes the text to LoadText; there an EntryReader checks one entry at a time and fills a
 * ClipDescription, which the new clip keeps for making its samples. An error in one entry costs
 * that entry alone, while a fault in the document's outer shape rejects the whole text. Failures
 * are both logged and returned in the report, so a caller can count what was left out. Names are
 * shared by all files loaded into the same library.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/audio/ClipSynthesizer.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"

namespace rb {
namespace {

using nlohmann::json;

// At the highest rate, 48000 Hz, this allows 8,640,000 samples, about 35 MB of floats for one
// clip.
constexpr double kMaxClipSeconds = 180.0;
// Counted after 'repeat' is applied, rests included: 64 notes repeated 64 times just fit.
constexpr size_t kMaxNotesPerTrack = 4096;

// Reads one entry; the first problem found ends the entry with a message.
class EntryReader {
public:
    std::string error;

    // Keeps the first message only, since readers carry on with fallback values after a failure
    // and later messages may be mere consequences. Returns false so that a check can fail and
    // return in one statement.
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    bool Ok() const { return error.empty(); }

    // Refuses keys no reader looks at, because a misspelt key would otherwise leave its default in
    // place without a word.
    bool OnlyKeys(const json& obj, std::initializer_list<const char*> keys, const std::string& where) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
            if (!known) return Fail(where + "unknown key '" + it.key() + "'");
        }
        return true;
    }

    // A missing key gives the fallback, which is not checked against the range. A wrong type or a
    // value outside lo to hi, both ends allowed, records an error and gives the fallback too, so
    // callers need not test each result; Clip looks at Ok() before it returns a description.
    float Number(const json& obj, const char* key, float fallback, float lo, float hi, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_number()) { Fail(where + "'" + key + "' must be a number"); return fallback; }
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream s;
            s << where << "'" << key << "' = " << v << " is outside [" << lo << ", " << hi << "]";
            Fail(s.str());
            return fallback;
        }
        return static_cast<float>(v);
    }

    bool Boolean(const json& obj, const char* key, bool fallback, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_boolean()) { Fail(where + "'" + key + "' must be true or false"); return fallback; }
        return it->get<bool>();
    }

    Waveform Wave(const json& obj, Waveform fallback, const std::string& where) {
        auto it = obj.find("wave");
        if (it == obj.end()) return fallback;
        if (!it->is_string()) { Fail(where + "'wave' must be a text"); return fallback; }
        const std::string w = it->get<std::string>();
        if (w == "sine") return Waveform::Sine;
        if (w == "square") return Waveform::Square;
        if (w == "triangle") return Waveform::Triangle;
        if (w == "saw") return Waveform::Saw;
        if (w == "noise") return Waveform::Noise;
        Fail(where + "unknown wave '" + w + "' (sine, square, triangle, saw or noise)");
        return fallback;
    }

    Envelope ReadEnvelope(const json& obj, const std::string& where) {
        Envelope e;
        auto it = obj.find("envelope");
        if (it == obj.end()) return e;
        if (!it->is_object()) { Fail(where + "'envelope' must be an object"); return e; }
        std::string w = where + "envelope: ";
        OnlyKeys(*it, {"attack", "decay", "sustain", "release"}, w);
        e.attack = Number(*it, "attack", e.attack, 0, 10, w);
        e.decay = Number(*it, "decay", e.decay, 0, 10, w);
        e.sustain = Number(*it, "sustain", e.sustain, 0, 1, w);
        e.release = Number(*it, "release", e.release, 0, 10, w);
        return e;
    }

    ToneLayer Layer(const json& obj, const std::string& where) {
        ToneLayer l;
        if (!obj.is_object()) { Fail(where + "must be an object"); return l; }
        OnlyKeys(obj, {"wave", "start", "duration", "from", "to", "sweep", "volume", "duty", "vibratoHz",
                       "vibratoSemitones", "lowpass", "envelope"}, where);
        l.wave = Wave(obj, l.wave, where);
        l.start = Number(obj, "start", 0, 0, 60, where);
        l.duration = Number(obj, "duration", l.duration, 0, 60, where);
        l.fromHz = Number(obj, "from", l.fromHz, 0, 20000, where);
        // Read after 'from', whose value is the default: with no 'to' both ends are equal and
        // RenderLayer does not sweep.
        l.toHz = Number(obj, "to", l.fromHz, 0, 20000, where);
        if (auto it = obj.find("sweep"); it != obj.end()) {
            if (it->is_string() && (*it == "exp" || *it == "linear")) l.exponentialSweep = *it == "exp";
            else Fail(where + "'sweep' must be \"exp\" or \"linear\"");
        }
        l.volume = Number(obj, "volume", 1, 0, 4, where);
        l.duty = Number(obj, "duty", 0.5f, 0.01f, 0.99f, where);
        l.vibratoHz = Number(obj, "vibratoHz", 0, 0, 100, where);
        l.vibratoSemitones = Number(obj, "vibratoSemitones", 0, 0, 24, where);
        l.lowpassHz = Number(obj, "lowpass", 0, 0, 20000, where);
        l.envelope = ReadEnvelope(obj, where);
        return l;
    }

    // "C4:1 E4:0.5 r:1 C4+E4+G4:2 |" : note (or chord, or r for a rest) and its beats.
    void Notes(const std::string& text, NoteTrack& track, const std::string& where) {
        // Notes follow one another with no gaps: 'C4:1 E4:0.5 r:1' puts them at beats 0, 1 and 1.5
        // and makes the track 2.5 beats long. Bar lines take no time, but must stand alone between
        // spaces to be skipped.
        std::istringstream in(text);
        std::string token;
        float beat = 0.0f;
        while (in >> token) {
            if (token == "|") continue;
            Note n;
            std::string pitch = token;
            if (auto colon = token.find(':'); colon != std::string::npos) {
                pitch = token.substr(0, colon);
                char* end = nullptr;
                std::string beats = token.substr(colon + 1);
                n.beats = std::strtof(beats.c_str(), &end);
                // strtof stops at the first character it cannot use, so '1x' leaves end on the
                // 'x'. The negated comparison also refuses NaN, and infinity fails the upper
                // limit.
                if (beats.empty() || *end != '\0' || !(n.beats > 0.0f) || n.beats > 64.0f) {
                    Fail(where + "note '" + token + "' has a bad length");
                    return;
                }
            }
            if (pitch != "r") {
                size_t at = 0;
                // The <= lets an empty last part through to NoteToHz, which refuses it, so 'C4+'
                // is an error rather than a plain C4.
                while (at <= pitch.size()) {
                    size_t plus = pitch.find('+', at);
                    std::string one = pitch.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
                    float hz = ClipSynthesizer::NoteToHz(one);
                    if (hz <= 0) { Fail(where + "'" + one + "' is not a note (like C4, F#3, Bb5 or r)"); return; }
                    n.hz.push_back(hz);
                    if (plus == std::string::npos) break;
                    at = plus + 1;
                }
            }
            // A rest gets here with hz empty: it is stored, sounds nothing and still moves the
            // beat on.
            n.beat = beat;
            beat += n.beats;
            track.notes.push_back(std::move(n));
            if (track.notes.size() > kMaxNotesPerTrack) { Fail(where + "has too many notes"); return; }
        }
        // Trailing rests count, so they lengthen the track.
        track.lengthBeats = beat;
    }

    NoteTrack Track(const json& obj, const std::string& where) {
        NoteTrack t;
        if (!obj.is_object()) { Fail(where + "must be an object"); return t; }
        OnlyKeys(obj, {"wave", "volume", "duty", "gate", "lowpass", "envelope", "notes", "repeat"}, where);
        t.wave = Wave(obj, t.wave, where);
        t.volume = Number(obj, "volume", t.volume, 0, 4, where);
        t.duty = Number(obj, "duty", t.duty, 0.01f, 0.99f, where);
        t.gate = Number(obj, "gate", t.gate, 0.05f, 1, where);
        t.lowpassHz = Number(obj, "lowpass", 0, 0, 20000, where);
        t.envelope = ReadEnvelope(obj, where);
        auto repeat = static_cast<int>(Number(obj, "repeat", 1, 1, 64, where));
        auto it = obj.find("notes");
        if (it == obj.end() || !it->is_string()) { Fail(where + "needs 'notes' as a text"); return t; }
        std::string all;
        // The added space keeps the last note of one pass apart from the first note of the next.
        for (int i = 0; i < repeat; ++i) all += it->get<std::string>() + " ";
        Notes(all, t, where);
        return t;
    }

    // Expects an object, which LoadText ensures by skipping entries without a name. Returns
    // nothing if a check fails, with the reason in error.
    std::optional<ClipDescription> Clip(const json& obj, int fileRate) {
        ClipDescription d;
        d.sampleRate = fileRate;
        OnlyKeys(obj, {"name", "volume", "layers", "tempo", "tracks", "seed"}, "");
        d.volume = Number(obj, "volume", 1, 0, 4, "");
        // The lower limit is 1 because the noise generator can never leave a state of 0.
        d.seed = static_cast<uint32_t>(Number(obj, "seed", 1, 1, 1e9f, ""));
        bool hasLayers = obj.contains("layers");
        bool hasTracks = obj.contains("tracks");
        // Equal flags mean both lists or neither. The return below matters for the lookup that
        // follows: on a const object, operator[] must not be given a missing key.
        if (hasLayers == hasTracks) Fail("needs either 'layers' (an effect) or 'tracks' (music)");
        if (!Ok()) return std::nullopt;
        const json& list = hasLayers ? obj["layers"] : obj["tracks"];
        if (!list.is_array() || list.empty()) { Fail(std::string("'") + (hasLayers ? "layers" : "tracks") + "' must be a list that is not empty"); return std::nullopt; }
        d.music = hasTracks;
        d.tempo = Number(obj, "tempo", 120, 20, 400, "");
        for (size_t i = 0; i < list.size() && Ok(); ++i) {
            std::string where = std::string(hasLayers ? "layer " : "track ") + std::to_string(i) + ": ";
            if (hasLayers) d.layers.push_back(Layer(list[i], where));
            else d.tracks.push_back(Track(list[i], where));
        }
        // Layers can reach at most 60 + 60 + 10 = 130 s (start, duration, release), so this limit
        // concerns music: at tempo 120 it is 360 beats.
        if (Ok() && ClipSynthesizer::LengthSeconds(d) > kMaxClipSeconds) Fail("is longer than 180 s");
        // Catches such cases as tracks whose 'notes' hold nothing but bar lines.
        if (Ok() && ClipSynthesizer::SampleCount(d) == 0) Fail("has no length");
        if (!Ok()) return std::nullopt;
        return d;
    }
};

}  // namespace

ClipLoadReport ClipLibrary::LoadText(std::string_view text, const std::string& sourceName) {
    ClipLoadReport report;
    auto fail = [&](const std::string& line) {
        report.errors.push_back(line);
        Log::Error(line);
    };
    // Depth is checked on the raw text, before the parser sees it.
    if (!JsonDepthWithin(text)) {
        fail("Sound description " + sourceName + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return report;
    }
    json doc;
    try {
        // parse_error is a kind of json::exception, so it has to be caught first for the byte
        // position to be reported.
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        fail("Sound description " + sourceName + ": not valid JSON at byte " + std::to_string(e.byte));
        return report;
    } catch (const json::exception& e) {  // a number beyond a double, 1e400
        fail("Sound description " + sourceName + ": not valid JSON (" + e.what() + ")");
        return report;
    }
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        fail("Sound description " + sourceName + ": needs an object with a list 'clips'");
        return report;
    }
    int rate = 22050;
    if (auto it = doc.find("sampleRate"); it != doc.end()) {
        // 22050.0 is refused as well, since a number with a decimal point is not an integer to the
        // parser. The range is checked before get<int>(), so the conversion cannot overflow.
        if (!it->is_number_integer() || *it < 8000 || *it > 48000) {
            fail("Sound description " + sourceName + ": 'sampleRate' must be a whole number from 8000 to 48000");
            return report;
        }
        rate = it->get<int>();
    }
    const json& clips = doc["clips"];
    for (size_t i = 0; i < clips.size(); ++i) {
        const json& entry = clips[i];
        std::string name;
        if (entry.is_object()) {
            auto n = entry.find("name");
            if (n != entry.end() && n->is_string()) name = n->get<std::string>();
        }
        std::string label = name.empty() ? "entry " + std::to_string(i) : "clip '" + name + "'";
        if (name.empty()) {
            fail("Sound description " + sourceName + ": " + label + ": needs a 'name'");
            continue;
        }
        // The first clip of a name wins, whether it came from this text or an earlier one.
        if (clips_.count(name)) {
            fail("Sound description " + sourceName + ": " + label + ": the name is already taken");
            continue;
        }
        EntryReader reader;
        auto desc = reader.Clip(entry, rate);
        if (!desc) {
            fail("Sound description " + sourceName + ": " + label + ": " + reader.error);
            continue;
        }
        desc->name = name;
        auto count = ClipSynthesizer::SampleCount(*desc);
        // The count is taken beforehand because the capture moves the description's lists away. No
        // samples are made by this statement's lambda until the clip calls it. Its argument is
        // ignored, as Synthesize works out the same count from the description.
        clips_[name] = std::make_shared<AudioClip>(
            name, desc->sampleRate, count, [d = std::move(*desc)](int64_t) { return ClipSynthesizer::Synthesize(d); });
        report.loaded++;
    }
    return report;
}

ClipLoadReport ClipLibrary::LoadFile(const std::string& path) {
    std::string text, error;
    if (!ReadFileText(path, text, error)) {
        ClipLoadReport report;
        report.errors.push_back("Sound description " + path + ": cannot be read (" + error + ")");
        Log::Error(report.errors.back());
        return report;
    }
    return LoadText(text, path);
}

ClipLoadReport ClipLibrary::LoadDirectory(const std::string& directory) {
    ClipLoadReport total;
    std::vector<std::string> files = AssetFiles::List(directory, ".json");
    // A listing with no files counts as an error of its own, so a wrong path does not pass for a
    // successful load.
    if (files.empty()) {
        total.errors.push_back("Sound descriptions: none in " + directory);
        Log::Error(total.errors.back());
        return total;
    }
    for (const auto& f : files) {
        ClipLoadReport r = LoadFile(directory + "/" + f);
        total.loaded += r.loaded;
        total.errors.insert(total.errors.end(), r.errors.begin(), r.errors.end());
    }
    return total;
}

AudioClipRef ClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

// Unlike LoadText, this replaces a clip of the same name. Sources already playing the old one hold
// their own reference to it. Null is ignored.
void ClipLibrary::Add(AudioClipRef clip) {
    if (clip) clips_[clip->name()] = std::move(clip);
}

int ClipLibrary::ReleaseUnusedSamples(double minSeconds) {
    int released = 0;
    // Length is tested first, so shorter clips are never asked to release.
    for (auto& [name, clip] : clips_)
        if (clip->length() >= minSeconds && clip->ReleaseSamples()) ++released;
    return released;
}

double ClipLibrary::SynthesizeAll() {
    auto start = std::chrono::steady_clock::now();
    for (auto& [name, clip] : clips_) clip->Data();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace rb

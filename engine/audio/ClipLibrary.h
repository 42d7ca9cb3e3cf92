#pragma once
// Every clip of the game, by name, made from the sound descriptions in content/audio/*.json.
// A malformed entry is reported once (file and entry named) and left out; the rest still load.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace rb {

struct ClipLoadReport {
    int loaded = 0;
    std::vector<std::string> errors;  // one line per entry or file that was left out
};

class ClipLibrary {
public:
    ClipLoadReport LoadDirectory(const std::string& directory);
    ClipLoadReport LoadFile(const std::string& path);
    // sourceName names the text in error lines (usually its file).
    ClipLoadReport LoadText(std::string_view text, const std::string& sourceName);

    // Null when there is no such clip.
    AudioClipRef Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t Count() const { return clips_.size(); }
    void Add(AudioClipRef clip);
    void Clear() { clips_.clear(); }

    // Synthesises every clip not made yet; returns the seconds it took.
    double SynthesizeAll();
    // Lets go of the samples of clips at least `minSeconds` long that nothing plays; returns
    // how many. They are synthesised again when next played.
    int ReleaseUnusedSamples(double minSeconds);

private:
    std::map<std::string, AudioClipRef, std::less<>> clips_;
};

}  // namespace rb

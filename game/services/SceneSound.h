#pragma once
// Builds the sound objects a scene needs: the SoundManager with its effect template and interface
// sounds, the music player, and the cue catalogue of the kind of scene, all filled from the clip
// library. Missing clips are named in one warning; the rest of the sound still works.
#include <string>
#include <vector>

namespace rb {
class Scene;
class ClipLibrary;
}  // namespace rb

namespace rb::game {

class Bgm;
class SoundInGameManager;
class SoundManager;
class SoundMenuManager;

enum class SceneSoundKind { Level, Menu, Race };

struct SceneSound {
    SoundManager* manager = nullptr;
    Bgm* music = nullptr;
    SoundInGameManager* inGame = nullptr;  // levels and the race
    SoundMenuManager* menu = nullptr;      // the menu
    std::vector<std::string> missingClips;
};

SceneSound BuildSceneSound(Scene& scene, SceneSoundKind kind, const ClipLibrary& clips);

}  // namespace rb::game

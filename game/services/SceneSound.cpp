/*
 * Assembles a scene's sound objects under one "SoundManager" root and returns pointers to them.
 * The manager is made first because the cue catalogue, built last, is given a pointer to it. Clip
 * names that the library lacks are gathered along the way from the manager's own sounds and from
 * the catalogue, then reported together.
 */
#include "game/services/SceneSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/services/SoundInGameManager.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundMenuManager.h"

namespace rb::game {

SceneSound BuildSceneSound(Scene& scene, SceneSoundKind kind, const ClipLibrary& clips) {
    SceneSound out;
    GameObject* root = scene.CreateObject("SoundManager");
    out.manager = root->AddComponent<SoundManager>();

    GameObject* model = scene.CreateObject("SfxTemplate", root);
    // Switched off before its components are added, so the template does not count as a playing
    // effect; inactive is also how an Sfx rests in the pool.
    model->SetActive(false);
    model->AddComponent<AudioSource>();
    out.manager->sfxTemplate = model->AddComponent<Sfx>();

    // A missing clip is recorded and its empty reference is still returned, so building carries
    // on.
    auto clip = [&](const char* name) {
        AudioClipRef c = clips.Find(name);
        if (!c) out.missingClips.emplace_back(name);
        return c;
    };
    out.manager->buttonSound = clip("buttonSound");
    out.manager->popupOpenSound = clip("popupOpenSound");
    out.manager->popupCloseSound = clip("popupCloseSound");

    GameObject* music = scene.CreateObject("Bgm", root);
    music->AddComponent<AudioSource>();
    out.music = music->AddComponent<Bgm>();

    if (kind == SceneSoundKind::Menu) {
        out.menu = scene.CreateObject("SoundMenuManager", root)->AddComponent<SoundMenuManager>();
        out.menu->soundManager = out.manager;
        for (auto& m : out.menu->AssignClips(clips)) out.missingClips.push_back(std::move(m));
    } else {
        // Level and Race both come here. One of out.menu and out.inGame is set and the other stays
        // null, so callers must check before use.
        out.inGame = scene.CreateObject("SoundInGameManager", root)->AddComponent<SoundInGameManager>();
        out.inGame->soundManager = out.manager;
        for (auto& m : out.inGame->AssignClips(clips)) out.missingClips.push_back(std::move(m));
    }
    if (!out.missingClips.empty()) {
        std::string names;
        for (const auto& n : out.missingClips) names += (names.empty() ? "" : ", ") + n;
        Log::Warn("Sound: no clip named " + names + " in content/audio; those cues stay silent");
    }
    return out;
}

}  // namespace rb::game

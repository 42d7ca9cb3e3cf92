#include "app/Lifecycle.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/TextRasterizer.h"
#include "game/data/GameDataManager.h"

namespace rb::app {
namespace {
// Songs are the big sounds; short effects stay, so the next jump is heard at once.
constexpr double kLongClipSeconds = 5.0;

void WriteSave() {
    if (game::GameDataManager* data = game::GameDataManager::Instance()) data->FlushSave();
}
}  // namespace

bool HandleLifecycleEvent(const SDL_Event& e, Engine& engine, InputSystem& input) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            input.FocusLost();
            WriteSave();
            Log::Info("life cycle: to the background; level paused, save written");
            return true;
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: return true;
        case SDL_APP_TERMINATING:
            WriteSave();
            Log::Info("life cycle: the system ends the game; save written");
            engine.Quit();
            return true;
        case SDL_APP_LOWMEMORY: {
            // Drawn texts come back from the fonts, and songs from their descriptions, when next used.
            TextRasterizer::Get().ClearCache();
            const int songs = AudioSystem::Instance().clips().ReleaseUnusedSamples(kLongClipSeconds);
#ifdef __GLIBC__
            malloc_trim(0);
#endif
            Log::Warn("life cycle: low memory; cached texts and " + std::to_string(songs) + " idle long sounds dropped");
            return true;
        }
        default: return false;
    }
}

}  // namespace rb::app

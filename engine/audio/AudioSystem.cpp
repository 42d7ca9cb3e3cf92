#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace rb {

AudioSystem::AudioSystem() : device_(std::make_unique<SilentAudioDevice>()) {}

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

bool AudioSystem::OpenDevice(bool wantSound) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!wantSound || (driver && std::string_view(driver) == "dummy")) {
        Log::Info("Audio: silent (no sound device asked for)");
        SetDevice(std::make_unique<SilentAudioDevice>());
        return false;
    }
    if (auto sdl = SdlAudioDevice::Open()) {
        SetDevice(std::move(sdl));
        return true;
    }
    SetDevice(std::make_unique<SilentAudioDevice>());
    return false;
}

void AudioSystem::CloseDevice() { SetDevice(std::make_unique<SilentAudioDevice>()); }

void AudioSystem::SetDevice(std::unique_ptr<IAudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

}  // namespace rb

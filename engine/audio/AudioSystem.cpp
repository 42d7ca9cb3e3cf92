/*
 * Chooses between a real and a silent sound device and loads the clips that sources play. A
 * SilentAudioDevice stands in from construction, when opening fails and after closing, so callers
 * can use device() at any time. OpenDevice has to run before LoadContent, which synthesises short
 * clips early only if the current device is not silent.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/AssetFiles.h"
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

std::string AudioSystem::DefaultContentDirectory() { return AssetFiles::ContentPath("audio"); }

ClipLoadReport AudioSystem::LoadContent(const std::string& directory) {
    ClipLoadReport report = clips_.LoadDirectory(directory);
    if (!device_->IsSilent()) {
        // Songs are the long clips; leaving them to their first play keeps start-up short.
        constexpr double kSynthesizeLaterSeconds = 5.0;
        // A 2 s effect is made here, while a 90 s song is left until something asks for its data.
        for (const auto& name : clips_.Names())
            if (auto clip = clips_.Find(name); clip->length() < kSynthesizeLaterSeconds) clip->Data();
    }
    Log::Info("Audio: " + std::to_string(report.loaded) + " clips described, " +
              std::to_string(report.errors.size()) + " left out");
    return report;
}

void AudioSystem::CloseDevice() { SetDevice(std::make_unique<SilentAudioDevice>()); }

void AudioSystem::SetDevice(std::unique_ptr<IAudioDevice> device) {
    // A null device becomes a silent one, so device_ is never left null.
    device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

}  // namespace rb

/*
 * Opens the sound card as 16-bit stereo through SDL2_mixer and feeds it from a music hook. Update
 * and StopVoice change the voice list under mutex_, and the hook takes the same mutex while it
 * mixes a block of floats and converts it to 16-bit samples, so a block never sees a half-made
 * change. Each failure in Open undoes the steps before it and returns null.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace rb {
namespace {
constexpr int kOutputRate = 44100;  // Hz
constexpr int kChunkFrames = 1024;  // about 23 ms of latency
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        Log::Warn(std::string("Audio: Mix_OpenAudio failed (") + Mix_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = kOutputRate;
    Uint16 format = 0;
    int channels = 0;
    // The rate read back is the one handed to the mixer, which steps through clips by it; assuming
    // the requested rate would shift the pitch whenever the two differ.
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS || channels != 2) {
        Log::Warn("Audio: the sound device refused 16-bit stereo; playing silently");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(rate));
    // The hook keeps a raw pointer to the heap object, which stays put when the unique_ptr is
    // moved to the caller.
    Mix_HookMusic(&SdlAudioDevice::Callback, device.get());
    Log::Info("Audio: sound device open at " + std::to_string(rate) + " Hz");
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Left open until process exit, SDL may already be gone; then there is nothing to close.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return;
    Mix_HookMusic(nullptr, nullptr);  // returns once the callback is no longer running
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Update(std::span<const VoiceState> voices) {
    std::lock_guard lock(mutex_);
    mixer_.Update(voices);
}

void SdlAudioDevice::StopVoice(uint32_t id) {
    std::lock_guard lock(mutex_);
    mixer_.Stop(id);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A stereo frame takes 4 bytes, so a 4096-byte buffer holds 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(int16_t));
    std::lock_guard lock(device->mutex_);
    // Zeroed for each block because Mix adds to what is there.
    device->scratch_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    device->mixer_.Mix(device->scratch_.data(), frames);
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < frames * 2; ++i) {
        // Several loud voices can sum past 1; 1.5 is cut to 1 and becomes 32767, where the cast
        // alone would not fit 16 bits.
        float v = std::clamp(device->scratch_[static_cast<size_t>(i)], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(v * 32767.0f);
    }
}

}  // namespace rb

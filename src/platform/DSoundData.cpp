// The sound device over SDL audio: the callback asks the mixer for every block of sound.
#include "platform/DSoundData.h"

#include <SDL.h>

#include <cstdio>

#include "platform/ErrorReport.h"

namespace {

void AudioCallback(void* user, Uint8* stream, int len)
{
    auto* mixer = static_cast<SoundMixer*>(user);
    mixer->Render(reinterpret_cast<int16_t*>(stream), len / (2 * SoundMixer::kChannels));
}

SDL_AudioDeviceID OpenDevice(SoundMixer& mixer)
{
    SDL_AudioSpec want{};
    want.freq = SoundMixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = SoundMixer::kChannels;
    want.samples = 1024;
    want.callback = AudioCallback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

bool DSoundData::InitDSound(SDL_Window* /*window*/)
{
    if (device_.load() != 0) return true;
    bool ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_AudioDeviceID dev = ready ? OpenDevice(mixer_) : 0;
    if (dev == 0) {
        // No usable sound card: keep the clocks of the mixer running on the silent driver.
        std::fprintf(stderr, "sound: %s; playing without sound\n", SDL_GetError());
        if (ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ready) {
            ErrorReport::Show(u"DirectSoundオブジェクト作成失敗。");
            return false;
        }
        dev = OpenDevice(mixer_);
        if (dev == 0) {
            ErrorReport::Show(u"プライマリバッファ作成失敗。");
            return false;
        }
    }
    device_.store(dev);
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

/*
 * Passes the calls of the sound interface on to the engine's static audio functions. It keeps no
 * state of its own, so all instances act on the same playback and the same volumes.
 */
#pragma once

#include "engine/audio/Audio.h"
#include "foundation/sound/IBnxSound.h"

namespace Corvane::Bindwell::Plugins::Sound::Vantor {

/// Plays through the engine's audio.
class BnxVantorSound final : public IBnxSound {
public:
    void PlayMusicPlaylist() override { Audio::PlayPlaylist(); }
    void PlayMusic(const std::string& audioID) override { Audio::PlayMusic(audioID); }
    void StopMusic() override { Audio::StopMusic(); }
    void Play(const std::string& audioID) override { Audio::Play(audioID); }
    void Stop(const std::string& audioID) override { Audio::Stop(audioID); }
    bool IsPlaying(const std::string& audioID) const override { return Audio::IsPlaying(audioID); }

    // Each volume belongs to one category: setting the music to 0.5 does not set effects or voice.
    // Values go through as given, with no clamping or scaling here.
    float MusicVolume() const override { return Audio::CategoryVolume(Audio::Music); }
    void SetMusicVolume(float volume) override { Audio::SetCategoryVolume(Audio::Music, volume); }
    float SFXVolume() const override { return Audio::CategoryVolume(Audio::Effects); }
    void SetSFXVolume(float volume) override { Audio::SetCategoryVolume(Audio::Effects, volume); }
    float VoiceVolume() const override { return Audio::CategoryVolume(Audio::Voice); }
    void SetVoiceVolume(float volume) override { Audio::SetCategoryVolume(Audio::Voice, volume); }
};

}

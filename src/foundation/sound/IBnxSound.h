#pragma once

#include <string>

namespace Corvane::Bindwell::Plugins::Sound {

/// Music and sound effects by name. Every instance acts on the same audio; volumes run from 0 to 1.
class IBnxSound {
public:
    virtual ~IBnxSound() = default;

    virtual void PlayMusicPlaylist() = 0;
    virtual void PlayMusic(const std::string& audioID) = 0;
    virtual void StopMusic() = 0;
    virtual void Play(const std::string& audioID) = 0;
    virtual void Stop(const std::string& audioID) = 0;
    virtual bool IsPlaying(const std::string& audioID) const = 0;

    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float SFXVolume() const = 0;
    virtual void SetSFXVolume(float volume) = 0;
    virtual float VoiceVolume() const = 0;
    virtual void SetVoiceVolume(float volume) = 0;
};

}

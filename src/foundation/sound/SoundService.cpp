/*
 * Plays music and effects through the sound plug-in, guided by two switches kept in the user
 * configuration. A switch acts as a volume of 1 or 0. The current track is remembered even while
 * music is off, so switching it on can start that track. A boutique's own file is loaded by a
 * routine first, and a pending path marks that this has yet to happen.
 */
#include "foundation/sound/SoundService.h"

#include "engine/audio/Audio.h"
#include "engine/web/WebRequest.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sound/IBnxSound.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/binding/ServiceContainer.h"

namespace Korrin::Services {

using Vessa::Threading::UIThreadDispatcher;

namespace {

float VolumeOf(bool on)
{
    return on ? 1 : 0;
}

float LengthOf(const std::string& audioId)
{
    // Adds up all the sub-items: clips of 1.5 and 0.5 seconds give 2. An unknown name gives 0, and
    // a sub-item without a clip adds nothing.
    float seconds = 0;
    if (const auto item = Audio::FindItem(audioId)) {
        for (const auto& subItem : item->SubItems)
            seconds += subItem.Clip ? subItem.Clip->Length() : 0;
    }
    return seconds;
}

}

SoundService::SoundService() : _sound(ServiceContainer::TryResolve<Corvane::Bindwell::Plugins::Sound::IBnxSound>())
{
    Vessa::IO::Preferences::Together([] {
        for (const auto* key : {UserConfigKey::MusicOn, UserConfigKey::SfxOn}) {
            // Only a missing switch is set, so a player who turned one off keeps it off.
            if (!UserConfigService::Instance()->HasKey(key))
                UserConfigService::Instance()->SetBool(key, true);
        }
    });
    if (_sound) {
        _sound->SetMusicVolume(VolumeOf(MusicOn()));
        _sound->SetSFXVolume(VolumeOf(SFXOn()));
    }
}

bool SoundService::MusicOn() const
{
    return UserConfigService::Instance()->GetBool(UserConfigKey::MusicOn);
}

void SoundService::SetMusicOn(bool on)
{
    if (!_sound)
        return;
    // Saved before the music resumes, because PlayBGM reads the switch and would otherwise return
    // early.
    UserConfigService::Instance()->SetBool(UserConfigKey::MusicOn, on);
    _sound->SetMusicVolume(VolumeOf(on));
    if (on)
        ResumeBGM();
}

bool SoundService::SFXOn() const
{
    return UserConfigService::Instance()->GetBool(UserConfigKey::SfxOn);
}

void SoundService::SetSFXOn(bool on)
{
    if (!_sound)
        return;
    UserConfigService::Instance()->SetBool(UserConfigKey::SfxOn, on);
    _sound->SetSFXVolume(VolumeOf(on));
}

void SoundService::PlaySoundEffect(const std::string& audioId, bool silenceMusic)
{
    // The switch is checked when the effect is asked for, not when it plays. The lambda holds its
    // own copy of the name, since it runs after this call may have returned.
    if (_sound && SFXOn())
        UIThreadDispatcher::Instance()->EnqueueOnMainThread(
            Weak(this, [=, this] { PlayEffectNow(audioId, silenceMusic); }));
}

void SoundService::PlayEffectNow(const std::string& audioId, bool silenceMusic)
{
    _sound->Play(audioId);
    if (silenceMusic && MusicOn()) {
        Audio::PauseMusic();
        Audio::ResumeMusic(LengthOf(audioId));
    }
}

void SoundService::PlayBGM(const std::string& name)
{
    // Remembered before the checks below, which is what lets ResumeBGM find a track that was asked
    // for while music was off.
    const std::string previous = std::exchange(_currentBgm, name);
    if (!_sound || !MusicOn())
        return;
    // A track that is already playing is not stopped, so asking for it again does not cut it off
    // here.
    if (!previous.empty() && !_sound->IsPlaying(name))
        _sound->StopMusic();

    // Once the file is loaded the pending path is empty, and the external track plays by name like
    // the others.
    if (name == ExternalBgm && !_pendingPath.empty())
        UIThreadDispatcher::Instance()->EnqueueOnMainThread(LoadExternalBGM(_pendingPath));
    else
        _sound->PlayMusic(name);
}

void SoundService::PlayExternalBGM(const std::string& path)
{
    _pendingPath = path;
    PlayBGM(ExternalBgm);
}

void SoundService::ResumeBGM()
{
    // The copy is needed: PlayBGM takes a reference and moves the old value out of _currentBgm
    // before assigning the new one, so passing the member itself would lose the name.
    if (!_currentBgm.empty())
        PlayBGM(std::string(_currentBgm));
}

void SoundService::SetBGMVolume(float volume)
{
    // With the switch off the volume has to stay at 0, so UnmuteBGM must not bring the music back.
    if (_sound && MusicOn() && !_currentBgm.empty())
        _sound->SetMusicVolume(volume);
}

void SoundService::SetSfxVolume(float volume)
{
    if (_sound && SFXOn())
        _sound->SetSFXVolume(volume);
}

// The path is taken by value because the routine outlives the call and later compares it with a
// _pendingPath that may have changed.
Routine SoundService::LoadExternalBGM(std::string path)
{
    const auto item = Audio::FindItem(ExternalBgm);
    if (!item || item->SubItems.empty())
        co_return;

    const auto request = WebRequest::Get("file://" + Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath(path));
    // Music is read whole, as a few minutes of wave.
    request->MaxBodySize = 64 * 1024 * 1024;
    co_yield request->Send();
    if (_pendingPath != path)
        co_return; // another boutique's music has been asked for meanwhile

    _pendingPath.clear();
    item->SubItems.front().Clip = request->ToAudioClip();
    // Another track may have been chosen during the load; the clip is then kept for later and not
    // played now.
    if (_currentBgm == ExternalBgm)
        _sound->PlayMusic(ExternalBgm);
}

}

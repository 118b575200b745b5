/*
 * Passes each call on to the one Mixer, so callers need not know it. The only state kept here is
 * the Started signal; Play also decides, by an item's category, between the music channel and an
 * effect.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/Mixer.h"

void Audio::Open()
{
    // The result is not needed; asking for the mixer is what opens the device.
    Mixer::Instance();
}

Ptr<AudioItem> Audio::FindItem(const std::string& id)
{
    return Mixer::Instance().FindItem(id);
}

void Audio::Play(const std::string& id)
{
    const auto item = FindItem(id);
    // An unknown id takes the effect branch with an empty item, so PlayEffect has to accept one.
    if (item && item->Category == Music)
        Mixer::Instance().PlayMusic(item);
    else
        Mixer::Instance().PlayEffect(item);
}

void Audio::Stop(const std::string& id)
{
    Mixer::Instance().Stop(id);
}

bool Audio::IsPlaying(const std::string& id)
{
    return Mixer::Instance().IsPlaying(id);
}

void Audio::PlayMusic(const std::string& id)
{
    Mixer::Instance().PlayMusic(FindItem(id));
}

void Audio::PlayPlaylist()
{
    Mixer::Instance().PlayPlaylist();
}

void Audio::StopMusic()
{
    Mixer::Instance().StopMusic();
}

void Audio::PauseMusic()
{
    Mixer::Instance().PauseMusic();
}

void Audio::ResumeMusic(float fadeInSeconds)
{
    Mixer::Instance().ResumeMusic(fadeInSeconds);
}

float Audio::MusicLevel()
{
    return Mixer::Instance().MusicLevel();
}

float Audio::CategoryVolume(const std::string& category)
{
    return Mixer::Instance().CategoryVolume(category);
}

void Audio::SetCategoryVolume(const std::string& category, float volume)
{
    Mixer::Instance().SetCategoryVolume(category, volume);
}

Signal<const std::string&>& Audio::Started()
{
    // Made at the first call, so it can be connected to even while other static objects are being
    // set up.
    static Signal<const std::string&> started;
    return started;
}

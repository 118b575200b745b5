#pragma once

#include "engine/audio/Audio.h"
#include "runtime/Random.h"
#include "runtime/Signal.h"

#include <array>
#include <map>
#include <set>

/// The open sound device and what is playing on it. Use Audio, not this.
class Mixer {
public:
    /// Opens the device and reads the declared items on first use.
    static Mixer& Instance();
    /// Null while nothing has needed sound.
    static Mixer* IfOpen();
    static void Close();

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer();

    Ptr<AudioItem> FindItem(const std::string& id) const;
    void PlayEffect(const Ptr<AudioItem>& item);
    void Stop(const std::string& id);
    bool IsPlaying(const std::string& id) const;

    void PlayMusic(const Ptr<AudioItem>& item);
    void PlayPlaylist();
    void StopMusic();
    void PauseMusic();
    void ResumeMusic(float fadeInSeconds);
    float MusicLevel() const;

    float CategoryVolume(const std::string& category) const;
    void SetCategoryVolume(const std::string& category, float volume);

    /// Moves the fade and the playlist on.
    void Advance(float seconds);

    /// The clips that hold decoded data, which must go before the device does.
    std::set<AudioClip*> LoadedClips;

private:
    struct Playing {
        Ptr<AudioItem> Item;
        Ptr<AudioClip> Clip;
    };

    static constexpr int ChannelCount = 24;

    void ReadDeclarations();
    Playing Choose(const Ptr<AudioItem>& item);
    void StartTrack(const Ptr<AudioItem>& item, bool loops);
    static void Started(const AudioItem& item);
    float LevelOf(const AudioItem& item) const;
    void ApplyVolumes() const;
    void Suspend(bool suspended);

    std::map<std::string, Ptr<AudioItem>> _items;
    std::map<std::string, float> _categoryVolumes;
    std::vector<std::string> _playlist;

    std::array<Playing, ChannelCount> _channels;
    Playing _music;
    std::optional<size_t> _nextInPlaylist;
    bool _isMusicPaused = false;
    float _fade = 1;
    float _fadeSeconds = 0;
    // Not the shared source: whether sound is on must not change the game's draws.
    Random _random{0};
    Subscription _pauseChanged;
};

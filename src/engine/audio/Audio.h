#pragma once

#include "engine/audio/AudioClip.h"
#include "runtime/Ptr.h"
#include "runtime/Signal.h"

#include <vector>

struct AudioSubItem {
    /// May be empty, and may be replaced at any time.
    Ptr<AudioClip> Clip;
};

/// A sound by its id. Playing it plays one of its sub-items, chosen at random.
struct AudioItem {
    std::string Id;
    std::string Category;
    float Volume = 1;
    std::vector<AudioSubItem> SubItems;
};

/// Effects and music, by the ids that content/sounds/audio.xml declares. An unknown id or an empty clip plays nothing
/// and is no error; without a sound device all works the same, in silence. Main thread only.
class Audio {
public:
    Audio() = delete;

    static constexpr auto Music = "Music";
    static constexpr auto Effects = "SFX";
    static constexpr auto Voice = "vo";

    /// Opens the sound device now rather than at the first call that needs it: opening can take a tenth of a second,
    /// which a caller may rather spend where the player is not waiting. Opening twice changes nothing.
    static void Open();

    /// Empty for an unknown id.
    static Ptr<AudioItem> FindItem(const std::string& id);

    /// An item of the music category plays as by PlayMusic.
    static void Play(const std::string& id);
    static void Stop(const std::string& id);
    /// Paused music counts as playing.
    static bool IsPlaying(const std::string& id);

    /// Loops the track on the one music channel. Asking for the track that plays changes nothing, unless its clip
    /// has been replaced.
    static void PlayMusic(const std::string& id);
    /// Plays the declared playlist, round and round.
    static void PlayPlaylist();
    static void StopMusic();
    static void PauseMusic();
    static void ResumeMusic(float fadeInSeconds = 0);
    /// How loud the music is now, from 0 to 1.
    static float MusicLevel();

    /// Raised with the id of each effect and track as it starts to sound, after the id found a clip; `--verbose` logs
    /// each such start as "Sound: ID plays". A muted category still starts its sounds, at no volume.
    static Signal<const std::string&>& Started();

    /// From 0 to 1. It acts on what is already playing.
    static float CategoryVolume(const std::string& category);
    static void SetCategoryVolume(const std::string& category, float volume);
};

#pragma once

#include "runtime/Routine.h"

#include <string>

namespace Corvane::Bindwell::Plugins::Sound {
class IBnxSound;
}

namespace Korrin::Services {

/// The game's effects and music, and the player's two switches. Without a sound plug-in it is silent.
/// PlaySoundEffect may be called from any thread, the rest from the main one.
class SoundService : public Object {
public:
    struct QoxaSoundFx {
        static constexpr auto ButtonClick = "ButtonClick";
        static constexpr auto CleanUp = "CleanUp";
        static constexpr auto CollectMoney = "CollectMoney";
        static constexpr auto LevelUp = "LevelUp";
        static constexpr auto Order = "Order";
        static constexpr auto QuestComplete = "QuestComplete";
        static constexpr auto StockRack = "StockRack";
        static constexpr auto StockTable = "StockTable";
        static constexpr auto SlotOrderReady = "SlotOrderReady";
        static constexpr auto UnlockSomething = "UnlockSomething";
        static constexpr auto BoostAction = "BoostAction";
        static constexpr auto OpenBox = "OpenBox";
        static constexpr auto OpenBoxGem = "OpenBoxGem";
        static constexpr auto OpenBoxTicketXPFurniture = "OpenBoxTicketXPFurniture";
        static constexpr auto OpenBoxItem = "OpenBoxItem";
        static constexpr auto OpenBoxRewardItem = "OpenBoxRewardItem";
        static constexpr auto AssistRequest = "AssistRequest";
        static constexpr auto StampEffect = "StampEffect";
        static constexpr auto BlingBling = "BlingBling";
        static constexpr auto QuestProgress = "QuestProgress";
        static constexpr auto Tap = "Tap";
        static constexpr auto Slide = "Slide";
        static constexpr auto Bgm1 = "bgm1";
        static constexpr auto Bgm2 = "bgm2";
        static constexpr auto Bgm3 = "bgm3";
        static constexpr auto Bgm4 = "bgm4";
        static constexpr auto Bgm5 = "bgm5";
    };

    /// The track under which a boutique's own music file plays.
    static constexpr auto ExternalBgm = "external_bgm";

    /// A new player starts with both switches on.
    SoundService();

    bool MusicOn() const;
    void SetMusicOn(bool on);
    bool SFXOn() const;
    void SetSFXOn(bool on);

    /// Plays through the dispatcher. With `silenceMusic` the music drops out and fades back over the effect's length.
    void PlaySoundEffect(const std::string& audioId, bool silenceMusic = false);

    /// While music is off, the track is only remembered for when it comes on.
    void PlayBGM(const std::string& name);
    /// The path is relative to the streaming assets.
    void PlayExternalBGM(const std::string& path);
    void ResumeBGM();

    /// These act only while their switch is on.
    void SetBGMVolume(float volume);
    void MuteBGM() { SetBGMVolume(0); }
    void UnmuteBGM() { SetBGMVolume(1); }
    void MuteSfx() { SetSfxVolume(0); }
    void UnmuteSfx() { SetSfxVolume(1); }

private:
    void SetSfxVolume(float volume);
    void PlayEffectNow(const std::string& audioId, bool silenceMusic);
    Routine LoadExternalBGM(std::string path);

    Ptr<Corvane::Bindwell::Plugins::Sound::IBnxSound> _sound;
    std::string _currentBgm;
    /// The file that the external track has yet to load.
    std::string _pendingPath;
};

}

/*
 * Checks the sound service from both ends: by what the engine's audio reports, and by the calls
 * that reach the plug-in lying between the two. The fixture registers the plug-in with the service
 * container and then makes a service, which most tests drive directly; one test puts its own
 * plug-in in the container and makes a second service over it. A named track starts within the
 * call, while an effect needs a frame, so the tests run frames between asking for an effect and
 * looking for it. The container is static, so it is cleared after each test.
 */
#include "engine/audio/Audio.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/io/File.h"
#include "support/engine/Wav.h"
#include "support/game/FoundationTest.h"
#include "ui/framework/sound/BnxVantorSound.h"

#include <gmock/gmock.h>

using Korrin::Services::SoundService;
using namespace Corvane::Bindwell::Plugins::Sound;

namespace {

class Sound : public FoundationTest {
protected:
    Sound()
    {
        // The content is WAV data under an .ogg name. A length of 20 outlasts the few frames that
        // a test runs, so a clip found silent was stopped or never started, and did not simply run
        // out.
        for (const std::string name : {"bgm1", "bgm2", "Tap"})
            AddResource("sounds/" + name + ".ogg", WavLasting(20));
        // Registered as a type, so each Resolve makes a new sound. This has to come before the
        // service is made, since a service plays through what the container holds.
        ServiceContainer::RegisterType<IBnxSound, Vantor::BnxVantorSound>();
        Service = New<SoundService>();
    }
    ~Sound() override { ServiceContainer::Clear(); }

    Ptr<SoundService> Service;
};

}

TEST_F(Sound, TheSwitchesAreKeptAndRuleWhatPlays)
{
    // The music's volume is only changed once there is music to change.
    Service->MuteBGM();
    Service->SetBGMVolume(0.4f);
    // With nothing playing yet, neither the mute nor the 0.4 has reached the category, which is
    // still at 1.
    EXPECT_EQ(Audio::CategoryVolume(Audio::Music), 1);

    Service->PlayBGM("bgm1");
    Service->PlaySoundEffect(SoundService::QoxaSoundFx::Tap);
    RunFrames();
    EXPECT_TRUE(Audio::IsPlaying("bgm1") && Audio::IsPlaying("Tap"));

    Service->SetMusicOn(false);
    Service->SetSFXOn(false);
    // Unmuting does not override the switch: the effects' volume is still 0 below.
    Service->UnmuteSfx();
    // Asked for while the music is off, bgm2 stays silent but is remembered: it is what starts
    // when the switch goes on again.
    Service->PlayBGM("bgm2");
    EXPECT_EQ(Audio::MusicLevel() + Audio::CategoryVolume(Audio::Effects), 0);
    // The second half asks a newly made service, which shows that the switch is kept outside the
    // service object.
    EXPECT_FALSE(Audio::IsPlaying("bgm2") || New<SoundService>()->MusicOn());

    Service->SetMusicOn(true);
    EXPECT_TRUE(Audio::IsPlaying("bgm2"));
    EXPECT_GT(Audio::MusicLevel(), 0);
}

// The plug-in's own calls, as the engine's audio gets them.
TEST_F(Sound, ATrackAskedForAgainIsNotStoppedAndSilencedEffectsAreNotPlayed)
{
    // Passes each call on to a real plug-in, so the service gets true answers to IsPlaying and the
    // volumes, and notes only the music, stop and play calls that the test compares.
    struct Recording final : IBnxSound {
        Vantor::BnxVantorSound Engine;
        std::vector<std::string> Calls;

        void PlayMusicPlaylist() override { Engine.PlayMusicPlaylist(); }
        void PlayMusic(const std::string& id) override { Calls.push_back("music " + id), Engine.PlayMusic(id); }
        void StopMusic() override { Calls.push_back("stop"), Engine.StopMusic(); }
        void Play(const std::string& id) override { Calls.push_back("play " + id), Engine.Play(id); }
        void Stop(const std::string& id) override { Engine.Stop(id); }
        bool IsPlaying(const std::string& id) const override { return Engine.IsPlaying(id); }
        float MusicVolume() const override { return Engine.MusicVolume(); }
        void SetMusicVolume(float volume) override { Engine.SetMusicVolume(volume); }
        float SFXVolume() const override { return Engine.SFXVolume(); }
        void SetSFXVolume(float volume) override { Engine.SetSFXVolume(volume); }
        float VoiceVolume() const override { return Engine.VoiceVolume(); }
        void SetVoiceVolume(float volume) override { Engine.SetVoiceVolume(volume); }
    };
    const auto plugIn = New<Recording>();
    // Takes the place of the type that the fixture registered, but only for a service made from
    // here on; the fixture's own Service was made before it.
    ServiceContainer::Register<IBnxSound>(plugIn);
    const auto service = New<SoundService>();

    service->PlayBGM("bgm1");
    RunFrames();
    service->PlayBGM("bgm1");
    service->PlayBGM("bgm2");
    service->PlaySoundEffect(SoundService::QoxaSoundFx::Tap);
    RunFrames();
    service->SetSFXOn(false);
    service->PlaySoundEffect(SoundService::QoxaSoundFx::Tap);
    RunFrames();
    // The second request for bgm1 reaches the plug-in with no stop before it, while the change to
    // bgm2 stops first. The one "play Tap" is from before the switch went off; the later request
    // never gets this far.
    EXPECT_THAT(plugIn->Calls, testing::ElementsAre("music bgm1", "music bgm1", "stop", "music bgm2", "play Tap"));
}

TEST_F(Sound, ABoutiquesOwnMusicAskedForInSilenceStartsWithTheSwitch)
{
    // Gives 0 unless the clip is loaded and playing, so one number tells both whether external
    // music is heard and which file it is: 1 for 14.mp3 and 2 for 15.mp3.
    const auto length = [] {
        const auto clip = Audio::FindItem("external_bgm")->SubItems.at(0).Clip;
        return clip && Audio::IsPlaying("external_bgm") ? clip->Length() : 0;
    };
    File::WriteAllText(Paths()->GetStreamingAssetsPath("14.mp3"), WavLasting(1));
    File::WriteAllText(Paths()->GetStreamingAssetsPath("15.mp3"), WavLasting(2));
    Service->PlayExternalBGM("14.mp3");
    EXPECT_TRUE(RunUntil([&] { return length() == 1; }));

    Service->SetMusicOn(false);
    // Not heard yet. A length of 2 after the switch shows that the newer request starts, and not
    // 14.mp3 resumed.
    Service->PlayExternalBGM("15.mp3");
    Service->SetMusicOn(true);
    EXPECT_TRUE(RunUntil([&] { return length() == 2; }));

    // A file that is not there still ends the track before it.
    Service->PlayExternalBGM("missing.mp3");
    EXPECT_TRUE(RunUntil([&] { return !Audio::IsPlaying("external_bgm"); }));
}

TEST_F(Sound, EachResolveIsANewSoundOverTheSameCategories)
{
    const auto first = ServiceContainer::Resolve<IBnxSound>();
    const auto second = ServiceContainer::Resolve<IBnxSound>();
    EXPECT_NE(first, second);
    // Set through one object and read through the other: the volumes belong to the engine's
    // categories, so a sound made later or elsewhere sees the same values.
    first->SetMusicVolume(0.6f);
    first->SetVoiceVolume(0.4f);
    first->SetSFXVolume(0);
    EXPECT_FLOAT_EQ(second->SFXVolume(), 0);
    EXPECT_FLOAT_EQ(second->MusicVolume(), 0.6f) << "the music keeps its own";
    EXPECT_FLOAT_EQ(second->VoiceVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Audio::CategoryVolume("SFX"), 0);
    EXPECT_FLOAT_EQ(Audio::CategoryVolume("Music"), 0.6f);
    EXPECT_FLOAT_EQ(Audio::CategoryVolume("vo"), 0.4f);
}

// What a player hears, in order: each effect once at its call, a track once however often it is asked for, and
// nothing while its switch is off.
TEST_F(Sound, EachSoundStartsOnceAtItsMoment)
{
    std::vector<std::string> heard;
    // Declared after the list it fills, so it is destroyed first and no start can be written to a
    // list that is gone.
    const Subscription listening = Audio::Started().Subscribe([&](const std::string& id) { heard.push_back(id); });

    Service->PlayBGM("bgm1");
    Service->PlayBGM("bgm1");
    Service->PlaySoundEffect(SoundService::QoxaSoundFx::Tap);
    EXPECT_THAT(heard, testing::ElementsAre("bgm1")) << "an effect waits for the main thread's turn";
    RunFrames();
    // The music is on already, so this must not start bgm1 a second time.
    Service->SetMusicOn(true);
    Service->PlayBGM("bgm2");
    EXPECT_THAT(heard, testing::ElementsAre("bgm1", "Tap", "bgm2"));

    heard.clear();
    Service->SetSFXOn(false);
    Service->PlaySoundEffect(SoundService::QoxaSoundFx::Tap);
    Service->SetMusicOn(false);
    Service->PlayBGM("bgm1");
    // Gives a wrongly queued effect the frame it would need to be heard; without it the empty list
    // would prove nothing about Tap.
    RunFrames();
    EXPECT_TRUE(heard.empty());
    Service->SetMusicOn(true);
    EXPECT_THAT(heard, testing::ElementsAre("bgm1")) << "the track asked for in silence";
}

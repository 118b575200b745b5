/*
 * The tests play sounds through the static Audio calls, from a small catalogue and generated clips
 * that the fixture adds before each test, and then feed hand-altered WAV bytes straight to
 * AudioClip. What depends on a clip ending is awaited in real time, while the fade is stepped with
 * the engine's frames.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Wav.h"

namespace {

class Playback : public EngineTest {
protected:
    Playback()
    {
        AddResource("short.wav", WavLasting(0.1));
        AddResource("long.wav", WavLasting(30));
        AddResource("broken.wav", "no sound");
        AddResource("sounds/audio.xml", R"(
            <Audio>
              <Category name="Music"><Item id="jingle" clip="short"/><Item id="song" clip="long" volume="0.5"/></Category>
              <Category name="SFX">
                <Item id="click" clip="short"/><Item id="hum" clip="long"/>
                <Item id="broken" clip="broken"/><Item id="missing" clip="nowhere"/><Item id="empty"><Clip/></Item>
              </Category>
              <Playlist items="jingle,song"/>
            </Audio>)");
    }
};

}

TEST_F(Playback, EffectsEndOrAreStoppedAndBadOnesAreSilent)
{
    // In turn: bytes that are no sound, a clip name with no resource, an item whose Clip names
    // nothing, and an id that the catalogue lacks.
    for (const char* id : {"broken", "missing", "empty", "unknown"}) {
        Audio::Play(id);
        Audio::PlayMusic(id);
        EXPECT_FALSE(Audio::IsPlaying(id)) << id;
    }
    // Forty hums of 30 s overlap, so the click has to sound among them, and the single Stop below
    // has to end them all.
    for (int more = 0; more < 40; ++more)
        Audio::Play("hum");
    Audio::Play("click");
    EXPECT_TRUE(AwaitInRealTime([] { return !Audio::IsPlaying("click"); }));
    EXPECT_TRUE(Audio::IsPlaying("hum"));
    Audio::Stop("hum");
    EXPECT_FALSE(Audio::IsPlaying("hum"));
    EXPECT_NEAR(Audio::FindItem("hum")->SubItems.at(0).Clip->Length(), 30, 0.01);
}

TEST_F(Playback, MusicFadesBackInAndFollowsItsCategory)
{
    Audio::PlayMusic("song");
    Audio::SetCategoryVolume(Audio::Music, 0.8f);
    Audio::SetCategoryVolume(Audio::Effects, 0);
    // The item's 0.5 times its category's 0.8; the effects' zero must not reach it.
    EXPECT_FLOAT_EQ(Audio::MusicLevel(), 0.4f);

    RunFrames();
    Audio::PauseMusic();
    EXPECT_EQ(Audio::MusicLevel(), 0);
    Audio::ResumeMusic(2);
    RunSeconds(1);
    Audio::PlayMusic("song");
    // One second into a fade of two, half of 0.4; asking for the song that already plays must
    // neither restart the fade nor jump to full.
    EXPECT_NEAR(Audio::MusicLevel(), 0.2, 0.01);
}

TEST_F(Playback, ThePlaylistMovesOnWhileATrackLoops)
{
    Audio::PlayPlaylist();
    EXPECT_TRUE(AwaitInRealTime([] { return Audio::IsPlaying("song"); }));
    Audio::PlayMusic("jingle");
    // The wait has to run out: 0.4 s is four times the jingle's length, so without looping it
    // would have ended.
    EXPECT_FALSE(AwaitInRealTime([] { return !Audio::IsPlaying("jingle"); }, 0.4));

    const auto outlivesTheDevice = Audio::FindItem("jingle");
    Restart();
    EXPECT_GT(outlivesTheDevice->SubItems.at(0).Clip->Length(), 0);
}

TEST_F(Playback, ShippedClipsDoNotHoldTheirFilesOncePlaying)
{
    Audio::Play("hum");
    Audio::PlayMusic("song");
    EXPECT_TRUE(Audio::IsPlaying("hum"));
    EXPECT_TRUE(Audio::IsPlaying("song"));
    for (const char* id : {"hum", "song"})
        EXPECT_EQ(Audio::FindItem(id)->SubItems.at(0).Clip->HeldFileBytes(), 0u) << id;

    // An effect that let its file go reads it again to tell its length.
    EXPECT_NEAR(Audio::FindItem("hum")->SubItems.at(0).Clip->Length(), 30, 0.01);
}

TEST_F(Playback, AClipFromOutsideWithTagsThatDoNotEndPlaysAndIsReadNoFurther)
{
    // A "LIST" chunk of text tags, the last of which has no closing zero, before the samples.
    const std::string wav = WavLasting(0.5);
    // The count of 26 keeps the zeros inside the literal; 0x12 announces the 18 letters that
    // follow.
    const std::string tags = std::string("INFOINAM\x06\0\0\0Pluck\0IART\x12\0\0\0", 26) + std::string(18, 'a');
    std::string tagged =
        wav.substr(0, 36) + "LIST" + std::string(1, char(tags.size())) + std::string(3, '\0') + tags + wav.substr(36);
    const auto riffSize = static_cast<uint32_t>(tagged.size() - 8);
    for (int byte = 0; byte < 4; ++byte)
        tagged[4 + byte] = static_cast<char>(riffSize >> (8 * byte));

    AudioClip clip("tagged", Bytes(tagged.begin(), tagged.end()));
    EXPECT_NEAR(clip.Length(), 0.5, 0.01);
    // The 52 bytes of the LIST chunk, 8 of header and 44 of tags, are not kept.
    EXPECT_EQ(clip.HeldFileBytes(), wav.size());
}

TEST_F(Playback, AClipFromOutsideWithoutChannelsOrRateIsSilent)
{
    // The "fmt " chunk's channels, then its rate, then the bytes of a frame set to nought.
    for (const size_t field : {22u, 24u, 32u}) {
        std::string wav = WavLasting(0.5);
        // The rate takes four bytes, the others two; replacing like for like leaves later offsets
        // in place.
        wav.replace(field, field == 24 ? 4 : 2, field == 24 ? 4 : 2, '\0');
        AudioClip clip("silent", Bytes(wav.begin(), wav.end()));
        EXPECT_EQ(clip.Length(), 0) << field;
    }
}

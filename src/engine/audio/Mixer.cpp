/*
 * Plays effects on mixer channels and one piece of music at a time, from items declared in XML.
 * The first call to Instance opens the device and reads the items; frame hooks then move the music
 * on and close everything at shutdown. Playing an item draws one of its clips, decodes it if
 * needed and records the pair as a channel's sound or as the current music. Stopping, querying and
 * volume changes go by these records, so they must be set before volumes are applied.
 */
#include "engine/audio/Mixer.h"

#include "engine/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/formats/Xml.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

namespace {

constexpr auto DeclarationFile = "sounds/audio.xml";

// A plain pointer, so that nothing is closed behind the back of static clips when the process exits.
Mixer* mixer = nullptr;

// Goes by the plain pointer rather than Instance, so that running frames does not itself open a
// device.
const FrameHook advanceHook(FramePhase::End, [] {
    if (mixer)
        mixer->Advance(Time::UnscaledDelta());
});
const FrameHook closeHook(FramePhase::Shutdown, Mixer::Close);

void IgnoreSoundLibraryComplaint(const char*, int, const char*, int, const char*, ...) {}

// Linux's sound library prints a dozen lines of its own when there is no sound card. SDL loads the same library
// later, so it keeps this handler; the warning below says what matters.
void QuietenSoundLibrary()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Looked up at run time, so that a system without the library still starts. The handle stays
    // open, since the handler is set inside that library.
    static void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library)
        if (const auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler")))
            setHandler(&IgnoreSoundLibraryComplaint);
}

bool OpenDevice()
{
    constexpr int SampleRate = 44100;
    constexpr int BufferFrames = 1024;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(SampleRate, MIX_DEFAULT_FORMAT, 2, BufferFrames) == 0)
        return true;
    // Undoes the start above, so that a second attempt with another driver initialises audio anew.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void OpenDeviceOrSilence()
{
    if (!Application::Settings().Headless) {
        QuietenSoundLibrary();
        if (OpenDevice())
            return;
        Log::Warning("The game is silent, since no sound device opens: {}", SDL_GetError());
    }
    // The override priority outranks an SDL_AUDIODRIVER set in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    OpenDevice();
}

[[noreturn]] void Reject(const XmlElement& element)
{
    throw FormatError("{}:{}: <{}> does not belong here", DeclarationFile, element.Line, element.Name);
}

// An empty path gives an entry without a clip. It takes part in the draw like the others, and
// plays nothing when drawn.
AudioSubItem ReadSubItem(const std::string& resource)
{
    return {resource.empty() ? nullptr : New<AudioClip>(resource)};
}

// The clip attribute and the Clip children add up: an item with the attribute and two children has
// three entries to draw from.
Ptr<AudioItem> ReadItem(const XmlElement& element, const std::string& category)
{
    if (element.Name != "Item")
        Reject(element);
    auto item = New<AudioItem>();
    item->Id = element.RequiredAttribute("id");
    item->Category = category;
    item->Volume = ParseFloat(element.AttributeOr("volume", "1"));
    if (element.HasAttribute("clip"))
        item->SubItems.push_back(ReadSubItem(element.RequiredAttribute("clip")));
    for (const auto& child : element.Children) {
        if (child.Name != "Clip")
            Reject(child);
        item->SubItems.push_back(ReadSubItem(child.AttributeOr("path")));
    }
    return item;
}

int MixerVolume(float level)
{
    return RoundAway(level * MIX_MAX_VOLUME);
}

}

// The pointer is set only once the constructor has returned, so nothing the constructor calls may
// ask for Instance: that would begin another mixer.
Mixer& Mixer::Instance()
{
    if (!mixer)
        mixer = new Mixer;
    return *mixer;
}

Mixer* Mixer::IfOpen()
{
    return mixer;
}

void Mixer::Close()
{
    // The pointer is emptied before the destructor runs, so a clip destroyed along with the mixer
    // finds none open and leaves LoadedClips alone.
    delete std::exchange(mixer, nullptr);
}

Mixer::Mixer()
{
    Boundary(DeclarationFile, [this] { ReadDeclarations(); });
    OpenDeviceOrSilence();
    // As many channels as _channels has entries, so that a channel's number is also its index
    // there.
    Mix_AllocateChannels(ChannelCount);
    _pauseChanged = Application::PauseChanged.Subscribe([](bool paused) { mixer->Suspend(paused); });
}

Mixer::~Mixer()
{
    // Clips can outlive the mixer. Unload also nulls their pointers, so their destructors free
    // nothing twice and a later use decodes again.
    for (AudioClip* clip : LoadedClips)
        clip->Unload();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::ReadDeclarations()
{
    const auto root = XmlElement::Parse(Resources::LoadText(DeclarationFile).value_or("<Audio/>"), DeclarationFile);
    for (const auto& element : root.Children) {
        if (element.Name == "Playlist") {
            _playlist = Strings::Split(element.RequiredAttribute("items"), ',', Strings::Empty::Remove);
            continue;
        }
        if (element.Name != "Category")
            Reject(element);
        for (const auto& child : element.Children) {
            const auto item = ReadItem(child, element.RequiredAttribute("name"));
            // Of two items with the same id, the later one stays.
            _items[item->Id] = item;
        }
    }
}

Ptr<AudioItem> Mixer::FindItem(const std::string& id) const
{
    return _items.contains(id) ? _items.at(id) : nullptr;
}

Mixer::Playing Mixer::Choose(const Ptr<AudioItem>& item)
{
    return {item, item && !item->SubItems.empty() ? _random.Pick(item->SubItems).Clip : nullptr};
}

void Mixer::PlayEffect(const Ptr<AudioItem>& item)
{
    const Playing sound = Choose(item);
    Mix_Chunk* samples = sound.Clip ? sound.Clip->Samples() : nullptr;
    if (!samples)
        return;
    const int free = Mix_GroupAvailable(-1);
    // With all 24 channels busy, the sound that has played longest gives way. The oldest is -1
    // when there is none, hence the floor of 0.
    const int channel = free >= 0 ? free : std::max(0, Mix_GroupOldest(-1));
    _channels.at(channel) = sound;
    Mix_Volume(channel, MixerVolume(LevelOf(*item)));
    Mix_PlayChannel(channel, samples, 0);
    Started(*item);
}

void Mixer::Stop(const std::string& id)
{
    if (_music.Item && _music.Item->Id == id)
        StopMusic();
    // A record stays after its sound has ended, until the channel is used again; halting an idle
    // channel does no harm.
    for (int channel = 0; const auto& sound : _channels) {
        if (sound.Item && sound.Item->Id == id)
            Mix_HaltChannel(channel);
        ++channel;
    }
}

// Asks the library as well, since a record alone may be of a sound that has ended. Paused sounds
// and music count as playing.
bool Mixer::IsPlaying(const std::string& id) const
{
    for (int channel = 0; const auto& sound : _channels) {
        if (sound.Item && sound.Item->Id == id && Mix_Playing(channel))
            return true;
        ++channel;
    }
    return _music.Item && _music.Item->Id == id && Mix_PlayingMusic();
}

void Mixer::PlayMusic(const Ptr<AudioItem>& item)
{
    if (!item)
        return;
    // Music that already loops is left as it is, even paused. A playlist's track is started again,
    // since it would play only once.
    const bool playsAlready = !_nextInPlaylist && _music.Item == item &&
                              std::ranges::count(item->SubItems, _music.Clip, &AudioSubItem::Clip) > 0;
    if (!playsAlready) {
        _nextInPlaylist.reset();
        StartTrack(item, true);
    }
}

void Mixer::PlayPlaylist()
{
    StopMusic();
    if (!_playlist.empty())
        _nextInPlaylist = 0;
    // Starts the first track now rather than at the frame's end; zero seconds leave the fade where
    // it is.
    Advance(0);
}

void Mixer::StartTrack(const Ptr<AudioItem>& item, bool loops)
{
    Mix_HaltMusic();
    const Playing track = Choose(item);
    Mix_Music* stream = track.Clip ? track.Clip->Stream() : nullptr;
    // Music that cannot be decoded leaves no record, so a later PlayMusic does not take it for
    // playing.
    _music = stream ? track : Playing{};
    _isMusicPaused = false;
    _fade = 1;
    ApplyVolumes();
    if (stream) {
        Mix_PlayMusic(stream, loops ? -1 : 1);
        Started(*item);
    }
}

void Mixer::StopMusic()
{
    Mix_HaltMusic();
    _music = {};
    _nextInPlaylist.reset();
}

void Mixer::PauseMusic()
{
    _isMusicPaused = true;
    Mix_PauseMusic();
}

void Mixer::ResumeMusic(float fadeInSeconds)
{
    // Clears the flag before ApplyVolumes, as MusicLevel is 0 while it is set.
    if (!std::exchange(_isMusicPaused, false))
        return;
    _fadeSeconds = fadeInSeconds;
    _fade = fadeInSeconds > 0 ? 0 : 1;
    ApplyVolumes();
    Mix_ResumeMusic();
}

float Mixer::MusicLevel() const
{
    return _music.Item && !_isMusicPaused ? LevelOf(*_music.Item) * _fade : 0;
}

float Mixer::CategoryVolume(const std::string& category) const
{
    return _categoryVolumes.contains(category) ? _categoryVolumes.at(category) : 1;
}

void Mixer::SetCategoryVolume(const std::string& category, float volume)
{
    _categoryVolumes[category] = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

void Mixer::Advance(float seconds)
{
    // The fade is below 1 only after ResumeMusic was given a positive length, so the division
    // holds. Over 2 seconds, a step of 0.5 adds 0.25.
    if (_fade < 1) {
        _fade = std::min(1.0f, _fade + seconds / _fadeSeconds);
        ApplyVolumes();
    }
    // An unknown or unplayable track starts nothing, and the next call tries the one after it. Of
    // three tracks, index 2 is followed by 0.
    if (_nextInPlaylist && !Mix_PlayingMusic()) {
        StartTrack(FindItem(_playlist.at(*_nextInPlaylist)), false);
        _nextInPlaylist = (*_nextInPlaylist + 1) % _playlist.size();
    }
}

void Mixer::Started(const AudioItem& item)
{
    Log::Info("Sound: {} plays", item.Id);
    Audio::Started().Raise(item.Id);
}

// An item at 0.5 in a category at 0.5 gives 0.25, which MixerVolume turns into 32 of 128.
float Mixer::LevelOf(const AudioItem& item) const
{
    return item.Volume * CategoryVolume(item.Category);
}

void Mixer::ApplyVolumes() const
{
    Mix_VolumeMusic(MixerVolume(MusicLevel()));
    for (int channel = 0; const auto& sound : _channels) {
        if (sound.Item)
            Mix_Volume(channel, MixerVolume(LevelOf(*sound.Item)));
        ++channel;
    }
}

void Mixer::Suspend(bool suspended)
{
    if (suspended) {
        Mix_Pause(-1);
        Mix_PauseMusic();
        return;
    }
    Mix_Resume(-1);
    // Music that PauseMusic stopped stays paused when the game goes on, until ResumeMusic.
    if (!_isMusicPaused)
        Mix_ResumeMusic();
}

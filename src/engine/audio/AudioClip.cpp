#include "engine/audio/AudioClip.h"

#include "engine/audio/Mixer.h"
#include "engine/resources/Resources.h"
#include "runtime/Log.h"

#include <SDL_mixer.h>
#include <cstring>

namespace {

SDL_RWops* ReaderOf(const Bytes& bytes)
{
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

uint32_t LittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint16_t LittleEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

/// Readies a WAV file from outside for the mixer, and answers whether it may have it. The mixer reads a text tag (in
/// a "LIST" chunk) that lacks its closing zero on past its end, and the game shows no tags, so they are left out. It
/// divides by the channels, the rate and the bytes of a frame that the "fmt " chunk gives, so a file in which one of
/// them is nought is refused. A chunk that claims more than the file holds ends the file. Other files pass as they are.
bool ReadyWav(Bytes& file)
{
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return true;
    Bytes kept(file.begin(), file.begin() + 12);
    bool dropped = false;
    for (size_t at = 12; at < file.size();) {
        const bool whole = at + 8 <= file.size();
        const size_t size = whole ? LittleEndian32(file.data() + at + 4) : file.size();
        const size_t end = std::min(file.size(), at + 8 + size + (size & 1));
        const uint8_t* body = file.data() + at + 8;
        if (whole && std::memcmp(file.data() + at, "fmt ", 4) == 0 &&
            (end - at < 8 + 14 || LittleEndian16(body + 2) == 0 || LittleEndian32(body + 4) == 0 ||
             LittleEndian16(body + 12) == 0))
            return false;
        if (whole && std::memcmp(file.data() + at, "LIST", 4) == 0)
            dropped = true;
        else
            kept.insert(kept.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                        file.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    if (dropped) {
        const auto riffSize = static_cast<uint32_t>(kept.size() - 8);
        for (int byte = 0; byte < 4; ++byte)
            kept[4 + byte] = static_cast<uint8_t>(riffSize >> (8 * byte));
        file = std::move(kept);
    }
    return true;
}

/// The mixer converts a sound to the device's rate and channels in a buffer sized for the largest conversion and
/// keeps all of it, about six times what the sound takes at 32 kHz mono: effects stay decoded once played.
void FitSamples(Mix_Chunk* chunk)
{
    if (!chunk || !chunk->allocated || chunk->alen == 0)
        return;
    if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen))
        chunk->abuf = static_cast<Uint8*>(fitted);
}

}

AudioClip::~AudioClip()
{
    if (Mixer* mixer = Mixer::IfOpen())
        mixer->LoadedClips.erase(this);
    Unload();
}

float AudioClip::Length()
{
    return Stream() ? static_cast<float>(std::max(0.0, Mix_MusicDuration(_stream))) : 0;
}

Mix_Chunk* AudioClip::Samples()
{
    if (!_samples && !_isUnplayable) {
        // Closed here, since the mixer forgets to when the data is bad.
        SDL_RWops* reader = ReaderOf(Prepare());
        _samples = Mix_LoadWAV_RW(reader, SDL_FALSE);
        NoteOutcome(_samples != nullptr);
        FitSamples(_samples);
        if (reader)
            SDL_RWclose(reader);
        if (_isShipped)
            _encoded.reset();
    }
    return _samples;
}

Mix_Music* AudioClip::Stream()
{
    if (!_stream && !_isUnplayable) {
        _stream = Mix_LoadMUS_RW(OpenReader(), SDL_TRUE);
        NoteOutcome(_stream != nullptr);
    }
    return _stream;
}

SDL_RWops* AudioClip::OpenReader()
{
    Mixer::Instance().LoadedClips.insert(this);
    for (const char* extension : {".ogg", ".wav", ".mp3"}) {
        if (_encoded || !_isShipped)
            break;
        const std::optional<std::string> path = Resources::Source().FindPath(_name + extension);
        if (const std::optional<std::string> file = path ? Resources::FindFile(*path) : std::nullopt)
            if (SDL_RWops* reader = SDL_RWFromFile(file->c_str(), "rb"))
                return reader;
    }
    return ReaderOf(Prepare());
}

const Bytes& AudioClip::Prepare()
{
    Mixer::Instance().LoadedClips.insert(this);
    for (const char* extension : {".ogg", ".wav", ".mp3"}) {
        if (!_encoded)
            _encoded = Resources::LoadBytes(_name + extension);
    }
    if (!_encoded)
        _encoded.emplace();
    if (!ReadyWav(*_encoded)) {
        _isDamaged = true;
        _encoded->clear();
    }
    return *_encoded;
}

void AudioClip::NoteOutcome(bool isDecoded)
{
    _isUnplayable = !isDecoded;
    if (_isUnplayable)
        Log::Warning("The sound {} cannot be played: {}", _name,
                     _isDamaged                      ? "its format is damaged"
                     : _encoded && _encoded->empty() ? "it is missing"
                                                     : Mix_GetError());
}

void AudioClip::Unload()
{
    if (_samples)
        Mix_FreeChunk(std::exchange(_samples, nullptr));
    if (_stream)
        Mix_FreeMusic(std::exchange(_stream, nullptr));
}

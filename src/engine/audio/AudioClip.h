#pragma once

#include "runtime/Bytes.h"

#include <optional>

struct Mix_Chunk;
struct _Mix_Music;
struct SDL_RWops;

/// A sound or a piece of music: WAV, Ogg Vorbis or MP3. It is read and decoded on first use; one that is missing or
/// damaged is warned of then, and is empty. A shipped effect keeps only its samples once decoded, and shipped music
/// plays from its file, so that neither holds its file in memory. Main thread only.
class AudioClip {
public:
    /// Of a built-in resource, by path without extension.
    explicit AudioClip(std::string resource) : _name(std::move(resource)) {}
    AudioClip(std::string name, Bytes encoded) : _name(std::move(name)), _encoded(std::move(encoded)), _isShipped(false)
    {
    }
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& Name() const { return _name; }
    /// In seconds; 0 for an empty clip.
    float Length();
    /// How much of the encoded file is held in memory.
    std::size_t HeldFileBytes() const { return _encoded ? _encoded->size() : 0; }

private:
    friend class Mixer;

    /// Decoded whole, for an effect, and decoded as it plays, for music. Null for an empty clip.
    Mix_Chunk* Samples();
    _Mix_Music* Stream();
    /// Opens the sound device and gives the encoded file.
    const Bytes& Prepare();
    /// Opens the sound device and gives a reader of the shipped file, or of the encoded bytes.
    SDL_RWops* OpenReader();
    void NoteOutcome(bool isDecoded);
    void Unload();

    std::string _name;
    std::optional<Bytes> _encoded;
    Mix_Chunk* _samples = nullptr;
    _Mix_Music* _stream = nullptr;
    bool _isUnplayable = false;
    /// A file from outside whose format the mixer would stumble on.
    bool _isDamaged = false;
    /// Read from the shipped files, and so read again whenever it is wanted.
    bool _isShipped = true;
};

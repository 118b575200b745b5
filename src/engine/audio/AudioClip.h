#pragma once

#include "runtime/Bytes.h"

#include <optional>

struct Mix_Chunk;
struct _Mix_Music;

/// A sound or a piece of music: WAV, Ogg Vorbis or MP3. It is read and decoded on first use; one that is missing or
/// damaged is warned of then, and is empty. Main thread only.
class AudioClip {
public:
    /// Of a built-in resource, by path without extension.
    explicit AudioClip(std::string resource) : _name(std::move(resource)) {}
    AudioClip(std::string name, Bytes encoded) : _name(std::move(name)), _encoded(std::move(encoded)) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& Name() const { return _name; }
    /// In seconds; 0 for an empty clip.
    float Length();

private:
    friend class Mixer;

    /// Decoded whole, for an effect, and decoded as it plays, for music. Null for an empty clip.
    Mix_Chunk* Samples();
    _Mix_Music* Stream();
    /// Opens the sound device and gives the encoded file.
    const Bytes& Prepare();
    void NoteOutcome(bool isDecoded);
    void Unload();

    std::string _name;
    std::optional<Bytes> _encoded;
    Mix_Chunk* _samples = nullptr;
    _Mix_Music* _stream = nullptr;
    bool _isUnplayable = false;
};

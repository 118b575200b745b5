// Plays the scores of content/art/sounds.xml on a small synthesiser.

#include "artbuild/frame/Plan.h"
#include "engine/math/Math.h"
#include "runtime/Error.h"
#include "runtime/formats/Xml.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <random>

namespace Art {
namespace {

constexpr int SampleRate = 32000;
using Samples = std::vector<float>;

float Number(const XmlElement& element, std::string_view name, float fallback = 0)
{
    return element.HasAttribute(name) ? ParseFloat(element.RequiredAttribute(name)) : fallback;
}

// Line breaks and bars merely separate, so a voice may be laid out in measures.
std::vector<std::string> Words(std::string_view text)
{
    return Strings::SplitAny(text, " \n|", Strings::Empty::Remove);
}

/// Of a note such as "C4", "F#5" or "Bb3".
float Frequency(std::string_view note)
{
    // The place of a letter in this string is its distance from C in semitones: C is 0, E 4, F 5
    // and A 9.
    const size_t step = std::string_view("C D EF G A B").find(note.at(0));
    if (step == std::string_view::npos)
        throw FormatError("{} is no note", note);
    const int accidental = note.at(1) == '#' ? 1 : note.at(1) == 'b' ? -1 : 0;
    // A4 comes out as 440 Hz. Bb3 gives 11 - 1 - 9 = 1 semitone up and one octave down, about 233
    // Hz. The octave is the last character, a single digit.
    return 440 * std::exp2(float(int(step) + accidental - 9) / 12 + float(note.back() - '4'));
}

/// Sine partials that die away, the higher ones sooner, and noise filtered round the note.
class Instrument {
public:
    explicit Instrument(const XmlElement& element)
        : _attack(Number(element, "attack", 0.004f)), _decay(Number(element, "decay", 0.5f)),
          _release(Number(element, "release", 0.2f)), _glide(Number(element, "glide")), _noise(Number(element, "noise"))
    {
        // A partial is written as ratio:level, so 2:0.5 is the octave at half strength.
        for (const std::string& partial : Words(element.AttributeOr("partials"))) {
            const auto numbers = Strings::Split(partial, ':');
            _partials.push_back({ParseFloat(numbers.at(0)), ParseFloat(numbers.at(1))});
        }
    }

    Samples Play(float frequency, float seconds) const
    {
        Samples samples(size_t((seconds + _release) * SampleRate));
        // Seeded by the pitch, so that a note has the same noise in each run.
        std::minstd_rand random{unsigned(frequency)};
        double phase = 0;
        float low = 0, band = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const float time = float(i) / SampleRate, pitch = frequency * std::exp2(_glide * time);
            // Summed sample by sample, because a glide, given in octaves per second, changes the
            // pitch on the way.
            phase += 2.0 * Math::Pi * pitch / SampleRate;
            float sum = 0;
            // Partials from half the sample rate up are left out, as they would fold back into
            // lower tones. The decay goes with the root of the ratio: a partial at 4 dies away
            // twice as fast as one at 1.
            for (const auto& [ratio, level] : _partials)
                if (pitch * ratio < SampleRate / 2)
                    sum += level * float(std::sin(phase * ratio)) * std::exp(-time * std::sqrt(ratio) / _decay);
            if (_noise > 0) {
                // A state variable filter: noise from -1 to 1 goes in, and the band round the
                // pitch is used. The cap, reached at about 4600 Hz, keeps its feedback from
                // growing without limit.
                const float tuning = std::min(2 * Math::Pi * pitch / SampleRate, 0.9f);
                low += tuning * band;
                band += tuning * (float(random() % 2001) / 1000 - 1 - low - 0.8f * band);
                sum += _noise * band * std::exp(-time / _decay);
            }
            // Stays at 1 while the note is held, then falls to 0 over the release. Squaring it
            // below makes the end softer.
            const float fade = Math::Clamp01((seconds + _release - time) / _release);
            samples[i] = sum * std::min(time / _attack, 1.0f) * fade * fade;
        }
        return samples;
    }

private:
    struct Partial {
        float Ratio, Level;
    };

    float _attack, _decay, _release, _glide, _noise;
    std::vector<Partial> _partials;
};

using Band = std::map<std::string, Instrument>;

/// In a loop, what rings past the end sounds at the start.
void Mix(Samples& track, const Samples& sound, size_t start, float level, bool loops)
{
    // The track grows to hold the sound, so that the index below wraps only in a loop.
    if (!loops)
        track.resize(std::max(track.size(), start + sound.size()));
    for (size_t i = 0; i < sound.size(); ++i)
        track[(start + i) % track.size()] += sound[i] * level;
}

void PlayVoice(Samples& track, const XmlElement& voice, const Band& band, float beat, bool loops)
{
    const Instrument& instrument = band.at(voice.RequiredAttribute("on"));
    const std::vector<std::string> steps = Words(voice.Text);
    const float step = beat * Number(voice, "step", 1), level = Number(voice, "level", 1);
    // A loop repeats the steps until the track is full: 8 s at 0.25 s a step make 32. Rounding
    // keeps a quotient just under 32 from losing the last step. Outside a loop the steps are
    // played once.
    const size_t count = loops ? size_t(std::lround(float(track.size()) / SampleRate / step)) : steps.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string& chord = steps.at(i % steps.size());
        if (chord == "." || chord == "-")
            continue;
        // Dashes lengthen the note before them: "C4 - - ." holds for three steps. The search wraps
        // round the pattern, and its limit ends it when one note is followed by nothing but
        // dashes.
        size_t length = 1;
        while (length < steps.size() && steps[(i + length) % steps.size()] == "-")
            ++length;
        // Swing delays the odd steps by a share of a step; below they are also played softer.
        float time = step * (float(i) + (i % 2 ? Number(voice, "swing") : 0));
        for (const std::string& note : Strings::Split(chord, '+')) {
            Mix(track, instrument.Play(Frequency(note), step * float(length)), size_t(time * SampleRate),
                level * (i % 2 ? 0.85f : 1), loops);
            // In seconds, not steps: the notes of a chord start one after another.
            time += Number(voice, "strum");
        }
    }
}

/// A few early reflections of a room.
void AddRoom(Samples& track, float amount, bool loops)
{
    // The reflections are read from a copy, or they would echo one another.
    const Samples dry = track;
    for (const float delay : {0.031f, 0.053f, 0.089f, 0.137f, 0.199f, 0.277f, 0.367f})
        Mix(track, dry, size_t(delay * SampleRate), amount * std::exp(-delay * 6), loops);
}

Bytes EncodeWav(const Samples& track, float peak)
{
    Bytes file;
    const auto text = [&](std::string_view tag) { file.insert(file.end(), tag.begin(), tag.end()); };
    // Lowest byte first: 32000 in 4 bytes is 00 7D 00 00.
    const auto number = [&](size_t value, int size) {
        for (int i = 0; i < size; ++i)
            file.push_back(uint8_t(value >> 8 * i));
    };
    text("RIFF");
    // The 36 bytes are the header after this field: 4 of WAVE, 24 of the format chunk and 8 that
    // open the data.
    number(36 + track.size() * 2, 4);
    text("WAVEfmt ");
    // The header's size; plain samples; one channel; the rates of samples and bytes; a sample's bytes and bits.
    for (const auto& [value, size] :
         {std::pair{16, 4}, {1, 2}, {1, 2}, {SampleRate, 4}, {SampleRate * 2, 4}, {2, 2}, {16, 2}})
        number(value, size);
    text("data");
    number(track.size() * 2, 4);
    const float loudest = std::abs(std::ranges::max(track, {}, [](float sample) { return std::abs(sample); }));
    // Brings the loudest sample to `peak`, which must not exceed 1, or values would leave the 16
    // bits. The cast keeps negative ones in two's complement: -1 becomes 65535.
    for (const float sample : track)
        number(uint16_t(std::lround(sample / loudest * peak * INT16_MAX)), 2);
    return file;
}

Bytes Perform(const XmlElement& score, const Band& band)
{
    const float beat = 60 / Number(score, "tempo", 60);
    const bool loops = score.Name == "Music";
    // Music needs `beats`, since its track keeps this length. Other scores may leave it out, as
    // their track grows with the sounds.
    Samples track(size_t(Number(score, "beats") * beat * SampleRate));
    for (const XmlElement& voice : score.Children)
        PlayVoice(track, voice, band, beat, loops);
    // Comes after the voices, because it echoes the finished mix.
    if (const float room = Number(score, "room", loops ? 0.2f : 0); room > 0)
        AddRoom(track, room, loops);
    return EncodeWav(track, Number(score, "peak", 0.5f));
}

const Maker sounds("sounds", [](Plan& plan) {
    const XmlElement file = XmlElement::Load(plan.Source("art/sounds.xml"));
    // Has to be filled before a task is planned, because the tasks capture a copy of it.
    Band band;
    for (const XmlElement* instrument : file.ChildrenNamed("Instrument"))
        band.emplace(instrument->RequiredAttribute("name"), Instrument(*instrument));
    for (const XmlElement& score : file.Children)
        if (score.Name != "Instrument") {
            const std::string path = "sounds/" + score.RequiredAttribute("name");
            plan.Add(path, [=](Output& output) { output.Loose[path + ".wav"] = Perform(score, band); });
        }
});

} // namespace
} // namespace Art

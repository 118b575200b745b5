/*
 * Measures the PNG decoder against libpng and the ETC1 encoder against etc1tool, on the same
 * generated picture. Each reference benchmark keeps its time under a name, and the one that
 * follows it looks that name up for its ratio. For ETC1 the quality is kept and compared as well,
 * since a faster encoder could simply be a worse one.
 */
#include "assets/TestPictures.h"
#include "assets/codecs/ETC1Encoder.h"
#include "assets/imaging/PngDecoder.h"
#include "engine/render/BlockDecoders.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/TemporaryDirectory.h"

#include "Reference.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Side = 1024;

Bytes PngOfType(int colorType)
{
    Bytes pixels = Photograph(Side);
    // Drops the bytes at 3, 7, 11 and so on, the fourth of each pixel: 4,194,304 bytes become
    // 3,145,728.
    if (colorType == PNG_COLOR_TYPE_RGB)
        std::erase_if(pixels, [index = 0](uint8_t) mutable { return index++ % 4 == 3; });
    return WritePng(pixels, Side, Side, colorType, 8);
}

void PngLibpng(benchmark::State& state)
{
    const Bytes file = PngOfType(state.range());
    Reference::Keep(state, fmt::format("PngLibpng/{}", state.range()),
                    Reference::Loop(state, [&] { benchmark::DoNotOptimize(ReadPng(file)); }));
}

void PngOurs(benchmark::State& state)
{
    MemoryStream file(PngOfType(state.range()));
    const double seconds = Reference::Loop(state, [&] {
        // The stream is shared by the iterations, so without the rewind a later one would start
        // where the last stopped reading.
        file.SetPosition(0);
        Vessa::Imaging::PngDecoder().Decode(file);
    });
    // The name carries the colour type, so RGB is compared with RGB and RGBA with RGBA.
    Reference::Compare(state, fmt::format("PngLibpng/{}", state.range()), seconds, "target ratio <= 1.25");
}

/// Its time includes starting the program and reading the PNG file, which PngLibpng measures. Both are timed by the
/// wall clock, as the tool is a program of its own.
void Etc1Etc1tool(benchmark::State& state)
{
    const TemporaryDirectory folder;
    File::WriteAllBytes(folder / "in.png", PngOfType(PNG_COLOR_TYPE_RGB));
    const std::string command =
        "etc1tool '" + folder / "in.png" + "' --encodeNoHeader -o '" + folder / "out.etc1" + "'";
    // Once set it stays set, and the command is not started again; the error is reported after the
    // loop.
    bool failed = false;
    const double seconds =
        Reference::Loop(state, [&] { failed = failed || std::system(command.c_str()) != 0; }, Reference::Timed::Real);
    if (failed)
        return state.SkipWithError("etc1tool failed");
    const double decibels = Psnr(Photograph(Side), DecodeEtc1(File::ReadAllBytes(folder / "out.etc1"), Side, Side));
    state.counters["dB"] = decibels;
    // Kept among the seconds although it is decibels; the name of its own keeps it apart from the
    // time.
    Reference::Keep(state, "Etc1Etc1tool dB", decibels);
    Reference::Keep(state, "Etc1Etc1tool", seconds);
}

void Etc1Ours(benchmark::State& state)
{
    const Bytes picture = Photograph(Side);
    // Declared outside the loop so that the last result is left for the quality, which is worked
    // out untimed.
    Bytes encoded;
    const double seconds =
        Reference::Loop(state, [&] { encoded = ETC1Encoder::EncodeETC1(picture, Side, Side); }, Reference::Timed::Real);
    state.counters["dB"] = Psnr(picture, DecodeEtc1(encoded, Side, Side));
    if (const auto decibels = Reference::Of("Etc1Etc1tool dB"))
        state.counters["reference_dB"] = *decibels;
    Reference::Compare(state, "Etc1Etc1tool", seconds, "target ratio < 1, dB at least reference_dB - 1");
}

} // namespace

BENCHMARK(PngLibpng)->Arg(PNG_COLOR_TYPE_RGB)->Arg(PNG_COLOR_TYPE_RGBA)->Unit(benchmark::kMillisecond);
BENCHMARK(PngOurs)->Arg(PNG_COLOR_TYPE_RGB)->Arg(PNG_COLOR_TYPE_RGBA)->Unit(benchmark::kMillisecond);
// The iteration count must follow the wall clock as well: this thread uses hardly any processor
// time while it waits for the tool.
BENCHMARK(Etc1Etc1tool)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Etc1Ours)->UseRealTime()->Unit(benchmark::kMillisecond);

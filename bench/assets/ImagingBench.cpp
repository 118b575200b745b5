#include "assets/TestPictures.h"
#include "assets/codecs/ETC1Encoder.h"
#include "assets/imaging/PngDecoder.h"
#include "engine/render/BlockDecoders.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Side = 1024;

Bytes PngOfType(int colorType)
{
    Bytes pixels = Photograph(Side);
    if (colorType == PNG_COLOR_TYPE_RGB)
        std::erase_if(pixels, [index = 0](uint8_t) mutable { return index++ % 4 == 3; });
    return WritePng(pixels, Side, Side, colorType, 8);
}

void PngOurs(benchmark::State& state)
{
    MemoryStream file(PngOfType(state.range()));
    for (auto _ : state) {
        file.SetPosition(0);
        Vessa::Imaging::PngDecoder().Decode(file);
    }
    state.SetLabel("target <= 1.25 x PngLibpng");
}

void PngLibpng(benchmark::State& state)
{
    const Bytes file = PngOfType(state.range());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPng(file));
    state.SetLabel("the peer");
}

void Etc1Ours(benchmark::State& state)
{
    const Bytes picture = Photograph(Side);
    Bytes encoded;
    for (auto _ : state)
        encoded = ETC1Encoder::EncodeETC1(picture, Side, Side);
    state.counters["dB"] = Psnr(picture, DecodeEtc1(encoded, Side, Side));
    state.SetLabel("target < Etc1Etc1tool, dB within 1 of it");
}

/// Its time includes starting the program and reading the PNG file, which PngLibpng measures.
void Etc1Etc1tool(benchmark::State& state)
{
    const TemporaryDirectory folder;
    File::WriteAllBytes(folder / "in.png", PngOfType(PNG_COLOR_TYPE_RGB));
    const std::string command =
        "etc1tool '" + folder / "in.png" + "' --encodeNoHeader -o '" + folder / "out.etc1" + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            return state.SkipWithError("etc1tool failed");
    state.counters["dB"] = Psnr(Photograph(Side), DecodeEtc1(File::ReadAllBytes(folder / "out.etc1"), Side, Side));
    state.SetLabel("the peer");
}

} // namespace

BENCHMARK(PngOurs)->Arg(PNG_COLOR_TYPE_RGB)->Arg(PNG_COLOR_TYPE_RGBA)->Unit(benchmark::kMillisecond);
BENCHMARK(PngLibpng)->Arg(PNG_COLOR_TYPE_RGB)->Arg(PNG_COLOR_TYPE_RGBA)->Unit(benchmark::kMillisecond);
BENCHMARK(Etc1Ours)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Etc1Etc1tool)->UseRealTime()->Unit(benchmark::kMillisecond);

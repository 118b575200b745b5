/*
 * Builds the whole file in memory: a header of 44 bytes, then zeroed 16-bit samples.
 */
#pragma once

#include "runtime/io/Binary.h"
#include "runtime/io/MemoryStream.h"

/// A WAV file of silence, mono at 8 kHz.
inline std::string WavLasting(double seconds)
{
    constexpr int32_t Rate = 8000;
    const auto size = static_cast<int32_t>(seconds * Rate) * 2;
    MemoryStream file;
    file.WriteText("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 36 of the header's 44.
    Binary::Write(file, size + 36);
    file.WriteText("WAVEfmt ");
    // Two values each pack two 16-bit fields, low half first: 0x10001 is PCM and one channel,
    // 0x100002 is 2 bytes a frame and 16 bits a sample.
    for (const int32_t field : {16, 0x10001, Rate, Rate * 2, 0x100002})
        Binary::Write(file, field);
    file.WriteText("data");
    Binary::Write(file, size);
    file.Write(Bytes(size));
    return std::string(AsText(file.Data()));
}

/*
 * Restores filtered PNG rows by adding to each byte a prediction made from its left, upper and
 * upper-left neighbours. Defilter picks the code for the pixel size, DefilterPixels the
 * prediction, and Reconstruct runs it along the row. Nothing is kept between calls, so the caller
 * must pass the restored row above.
 */
#include "assets/imaging/PngDefilter.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Vessa::Imaging::PngDefilter {
namespace {

// Chooses the neighbour closest to left + up - upLeft. For 10, 20 and 12 that is 18, with
// distances 8, 2 and 6, so up wins. Ties go to left, then up, an order that the format fixes.
int Paeth(int left, int up, int upLeft)
{
    const int toLeft = std::abs(up - upLeft), toUp = std::abs(left - upLeft),
              toUpLeft = std::abs(left + up - 2 * upLeft);
    const int nearest = toUp < toLeft ? up : left;
    return toUpLeft < std::min(toLeft, toUp) ? upLeft : nearest;
}

/// With the pixel size known, the left neighbours stay in registers.
template <size_t PixelBytes, class Predict>
void Reconstruct(uint8_t* __restrict row, const uint8_t* __restrict above, size_t size, Predict predict)
{
    uint8_t left[PixelBytes] = {};
    // Starts behind the margin, whose zeros serve as the upper-left of the first pixel. The cast
    // wraps sums as the format requires: 200 + 100 gives 44.
    for (size_t i = PixelBytes; i + PixelBytes <= size; i += PixelBytes)
        for (size_t c = 0; c < PixelBytes; ++c)
            row[i + c] = left[c] =
                static_cast<uint8_t>(row[i + c] + predict(left[c], above[i + c], above[i + c - PixelBytes]));
}

template <size_t PixelBytes> void DefilterPixels(uint8_t* row, const uint8_t* above, size_t size, int filterType)
{
    switch (filterType) {
    case 0: return;
    case 1: return Reconstruct<PixelBytes>(row, above, size, [](int left, int, int) { return left; });
    // This prediction ignores the left, so one byte at a time suits every pixel size. Margin bytes
    // that it passes over stay zero, being 0 + 0.
    case 2: return Reconstruct<1>(row, above, size, [](int, int up, int) { return up; });
    case 3: return Reconstruct<PixelBytes>(row, above, size, [](int left, int up, int) { return (left + up) / 2; });
    case 4:
        return Reconstruct<PixelBytes>(row, above, size,
                                       [](int left, int up, int upLeft) { return Paeth(left, up, upLeft); });
    // A runtime_error, unlike the invalid_argument errors below: PngDecoder catches this one as
    // damage and lets the others through.
    default: throw std::runtime_error("Unrecognized filter type " + std::to_string(filterType));
    }
}

} // namespace

void Defilter(std::span<uint8_t> current, std::span<const uint8_t> previous, int bytesPerPixel, int filterType)
{
    if (previous.size() != current.size())
        throw std::invalid_argument("The rows differ in length");
    switch (bytesPerPixel) {
    case 1: return DefilterPixels<1>(current.data(), previous.data(), current.size(), filterType);
    case 2: return DefilterPixels<2>(current.data(), previous.data(), current.size(), filterType);
    case 3: return DefilterPixels<3>(current.data(), previous.data(), current.size(), filterType);
    case 4: return DefilterPixels<4>(current.data(), previous.data(), current.size(), filterType);
    case 6: return DefilterPixels<6>(current.data(), previous.data(), current.size(), filterType);
    case 8: return DefilterPixels<8>(current.data(), previous.data(), current.size(), filterType);
    default: throw std::invalid_argument("No PNG pixel has " + std::to_string(bytesPerPixel) + " bytes");
    }
}

} // namespace Vessa::Imaging::PngDefilter

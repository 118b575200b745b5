#pragma once

#include "engine/render/Image.h"

#include <gtest/gtest.h>

/// For `EXPECT_TRUE(Looks(pixel, Color::Red))`: every channel is within `tolerance` of 255.
inline testing::AssertionResult Looks(Color32 actual, Color expected, int tolerance = 3)
{
    const Color difference = actual.ToColor() - expected;
    for (int channel = 0; channel < 4; ++channel)
        if (std::abs(difference[channel]) * 255 > tolerance)
            return testing::AssertionFailure() << actual.ToColor().ToString() << " is not " << expected.ToString();
    return testing::AssertionSuccess();
}

/// How many pixels of two pictures of one size differ visibly.
inline int CountDifferences(const Image& a, const Image& b, int tolerance = 8)
{
    int count = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i) {
        const Color32 p = a.Pixels[i];
        const Color32 q = b.Pixels.at(i);
        count += std::max({std::abs(p.R - q.R), std::abs(p.G - q.G), std::abs(p.B - q.B)}) > tolerance;
    }
    return count;
}

#include "foundation/extensions/HSV.h"

#include "runtime/Numbers.h"

#include <algorithm>
#include <array>

Color VantorExtensions::HSV::ToRGB() const
{
    if (S == 0 || V == 0)
        return {V, V, V, 1};

    const auto unit = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    const int sector = RoundDown(H * 6);
    if (sector < -1 || sector > 6)
        return {0, 0, 0, unit(A)};

    const float within = H * 6 - static_cast<float>(sector);
    const float top = unit(V);
    const float bottom = unit(V * (1 - S));
    const float falling = unit(V * (1 - S * within));
    const float rising = unit(V * (1 - S * (1 - within)));
    const std::array<float, 3> sectors[] = {{top, rising, bottom},  {falling, top, bottom}, {bottom, top, rising},
                                            {bottom, falling, top}, {rising, bottom, top},  {top, bottom, falling}};
    const auto [red, green, blue] = sectors[(sector + 6) % 6];
    return {red, green, blue, unit(A)};
}

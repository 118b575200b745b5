#pragma once

#include "runtime/Enum.h"

namespace Vessa::BuildPlatform {

/// Its names go into requests and bundle names.
enum class Platform { Auto, win, mac, ios, ggl, amz };

inline const EnumInfo& DescribeEnum(Platform)
{
    static const EnumInfo info("Platform", "auto, win, mac, ios, ggl, amz", {0, 1, 2, 3, 4, 5}, false);
    return info;
}

constexpr Platform GetCurrentPlatform()
{
    return Platform::ggl;
}

}

#pragma once

#include "runtime/Enum.h"

/// How a tween's progress follows its time.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutSine,
    InOutSine,
    OutCubic,
    InBack,
    OutBack,
    InCirc,
    InExpo,
    InBounce,
    OutBounce,
};
DESCRIBE_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, OutSine, InOutSine, OutCubic, InBack, OutBack, InCirc, InExpo,
              InBounce, OutBounce)

/// The progress at `t` (0 to 1): exactly 0 and 1 at the ends, and possibly beyond them in between.
float Evaluate(Ease ease, float t);

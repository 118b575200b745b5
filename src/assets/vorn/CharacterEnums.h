#pragma once

#include "runtime/Enum.h"

namespace Vessa::Vorn {

/// Regions of the body that can play different clips. A value is also the layer that its clips play on.
enum class AnimLayers {
    Unknown = 0,
    Head = 1,
    UpperBody = 2,
    LeftArm = 4,
    RightArm = 8,
    Arms = 12,
    UpperBodyFemale = 15,
    LowerBody = 16,
    Other8 = 256,
    Other7 = 512,
    Other6 = 1024,
    Other5 = 2048,
    Other4 = 4096,
    Other3 = 8192,
    Other2 = 16384,
    Other1 = 32768,
    ExceptHead = -2,
    All = 65535,
};
DESCRIBE_FLAGS(AnimLayers, Unknown, Head, UpperBody, LeftArm, RightArm, Arms, UpperBodyFemale, LowerBody, Other8,
               Other7, Other6, Other5, Other4, Other3, Other2, Other1, All, ExceptHead)

enum class CharacterSex { Unknown, Male, Female };
DESCRIBE_ENUM(CharacterSex, Unknown, Male, Female)

/// `GROUND` and `PELVIS` are second names of the same two modes.
enum class HeelModes { Ground, Pelvis, GROUND = Ground, PELVIS = Pelvis };
DESCRIBE_ENUM(HeelModes, Ground, Pelvis, GROUND, PELVIS)

/// Regions of skin. The names of the single ones are those of their materials.
enum class CosmeticPart { None = 0, body = 1, LowerLimbs = 2, UpperLimbs = 4, FullBody = 7, Head = 8, All = 15 };
DESCRIBE_FLAGS(CosmeticPart, None, body, LowerLimbs, UpperLimbs, FullBody, Head, All)

} // namespace Vessa::Vorn

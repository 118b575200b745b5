#pragma once

#include "assets/vorn/CharacterEnums.h"
#include "runtime/Handle.h"
#include "runtime/OrderedMap.h"

class AnimationClip;

namespace Vessa::Vorn {

/// The clips made from one animation file, by the layers that each one moves.
using ClipSet = OrderedMap<AnimLayers, Handle<AnimationClip>>;

} // namespace Vessa::Vorn

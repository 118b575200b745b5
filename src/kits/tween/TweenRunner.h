#pragma once

#include "kits/tween/Timeline.h"

#include <vector>

/// Owns the running tweens and moves them on, once a frame.
namespace TweenRunner {

/// Its first update comes in the next frame.
std::weak_ptr<Timeline> Add(std::shared_ptr<Timeline> timeline);

/// Those that are alive and in no sequence, oldest first.
std::vector<std::shared_ptr<Timeline>> Running();

}

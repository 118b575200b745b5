#pragma once

#include "ui/framework/widgets/AnimatedCountButton.h"

/// The map's button, and the contests' beside it, with the count of what is ready there.
class AnimatedMapButton : public AnimatedCountButton {};

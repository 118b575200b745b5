#pragma once

#include "ui/framework/widgets/AnimatedCountButton.h"

/// The order button of the menu bar, with the count of the slots whose orders are ready.
class AnimatedOrderButton : public AnimatedCountButton {};

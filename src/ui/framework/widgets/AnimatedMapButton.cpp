/*
 * Describes the map button to reflection, with AnimatedCountButton as its base.
 */
#include "ui/framework/widgets/AnimatedMapButton.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(AnimatedMapButton)
{
    Base<AnimatedCountButton>();
}

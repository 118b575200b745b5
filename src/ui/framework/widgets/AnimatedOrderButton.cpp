/*
 * Describes the order button to reflection, with AnimatedCountButton as its base.
 */
#include "ui/framework/widgets/AnimatedOrderButton.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(AnimatedOrderButton)
{
    Base<AnimatedCountButton>();
}

/*
 * Describes the component's fields for reflection, under names unlike the members'.
 */
#include "ui/framework/sound/UIEventAudio.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(UIEventAudio)
{
    Base<Component>();
    Field("trigger", &Type::When);
    Field("audioID", &Type::AudioID);
}

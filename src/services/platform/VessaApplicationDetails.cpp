/*
 * Narrows the current application details to this game's own type, and describes the fields it
 * adds to those of its base for reflection.
 */
#include "services/platform/VessaApplicationDetails.h"

#include "runtime/reflection/Describe.h"

Ptr<VessaApplicationDetails> VessaApplicationDetails::CurrentDetails()
{
    return ApplicationDetails::CurrentDetails().Cast<VessaApplicationDetails>();
}

DESCRIBE(VessaApplicationDetails)
{
    Base<Vessa::ApplicationDetails>();
    FIELDS(AndroidIapKey, ItunesId, TwitterInfo, IosPluginInfo, AndroidPluginInfo, AmazonPluginInfo);
}

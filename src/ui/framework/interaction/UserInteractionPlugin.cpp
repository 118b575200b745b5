/*
 * Registers the alert service with the container and checks the type of the configuration before
 * keeping it.
 */
#include "ui/framework/interaction/UserInteractionPlugin.h"

#include "kits/binding/ServiceContainer.h"
#include "runtime/Error.h"
#include "ui/framework/interaction/BnxUserInteraction.h"

namespace Corvane::Bindwell::Plugins::UserInteraction::Vantor {

// Made at the first call, then the same object for every caller.
const Ptr<BnxUserInteractionConfiguration>& BnxUserInteractionConfiguration::Default()
{
    static const auto configuration = New<BnxUserInteractionConfiguration>();
    return configuration;
}

void Plugin::Load()
{
    ServiceContainer::Register<IBnxUserInteraction>(ServiceContainer::Construct<BnxUserInteraction>());
}

void Plugin::Configure(const Ptr<Object>& configuration)
{
    if (!configuration) {
        _configuration = nullptr;
        return;
    }
    const auto ours = configuration.As<BnxUserInteractionConfiguration>();
    // Through a reference `typeid` gives the object's actual class, which the message names.
    const Object& given = *configuration;
    if (!ours)
        throw ArgumentError(
            "You must use a BnxUserInteractionConfiguration object for configuring the UserInteraction, "
            "but you supplied {0}",
            TypeName(typeid(given)));
    // Reached only after the check, so a refused object leaves the former configuration in place.
    _configuration = ours;
}

}

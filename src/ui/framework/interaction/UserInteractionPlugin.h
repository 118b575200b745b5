#pragma once

#include "runtime/Object.h"
#include "runtime/Ptr.h"

namespace Corvane::Bindwell::Plugins::UserInteraction::Vantor {

/// The settings of the user-interaction plug-in, which has none of its own yet; an application may derive its own.
class BnxUserInteractionConfiguration : public Object {
public:
    static const Ptr<BnxUserInteractionConfiguration>& Default();
};

/// Registers the one `IBnxUserInteraction` when the set-up loads it, and keeps the configuration it was given.
class Plugin {
public:
    static void Load();
    /// None or a `BnxUserInteractionConfiguration`; anything else throws ArgumentError.
    static void Configure(const Ptr<Object>& configuration);
    static const Ptr<BnxUserInteractionConfiguration>& Configuration() { return _configuration; }

private:
    static inline Ptr<BnxUserInteractionConfiguration> _configuration;
};

}

#pragma once

#include "foundation/config/ApplicationDetails.h"
#include "services/platform/PluginInfo.h"

/// The details of a skin, with this game's settings of the outside services.
class VessaApplicationDetails : public Vessa::ApplicationDetails {
public:
    std::string AndroidIapKey;
    std::string ItunesId;
    ::TwitterInfo TwitterInfo;
    PluginInfo IosPluginInfo;
    PluginInfo AndroidPluginInfo;
    PluginInfo AmazonPluginInfo;

    /// Those of this platform.
    const PluginInfo& Plugins() const { return AndroidPluginInfo; }

    static Ptr<VessaApplicationDetails> CurrentDetails();
};

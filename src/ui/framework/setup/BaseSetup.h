#pragma once

#include "ui/framework/setup/BnxVantorSetup.h"

namespace Vessa::Bindwell::Vantor::Platform {

/// The set-up that a game derives from. It hands navigation to the main-thread dispatcher, loads the plug-ins
/// (`IBnxSound`, `IBnxUserInteraction`) and lets pictures and atlases be bound by file name.
class BaseSetup : public Corvane::Bindwell::Vantor::Platform::BnxVantorSetup {
public:
    using BnxVantorSetup::BnxVantorSetup;

protected:
    Ptr<ViewApplication> CreateApp() override { return nullptr; }
    void AddPluginsLoaders(PluginManager& plugins) override;
    ViewDispatcher::HandOff CreateDispatcher() override;
    void InitializeLastChance() override;
    void FillTargetFactories(TargetBindingRegistry& registry) override;
    void FillBindingNames(TargetBindingRegistry& registry) override;
};

}

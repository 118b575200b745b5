/*
 * Adds two plug-ins, a hand-off to the main thread and bindings for pictures and atlases to the
 * framework's set-up. AddPluginsLoaders only stores how each plug-in is loaded;
 * InitializeLastChance loads them, so the loaders must have been added and the plug-in manager
 * registered by then.
 */
#include "ui/framework/setup/BaseSetup.h"

#include "engine/Application.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/binding/PluginManager.h"
#include "kits/binding/TargetBindingRegistry.h"
#include "kits/widgets/Atlas.h"
#include "kits/widgets/Picture.h"
#include "ui/framework/bindings/PictureTargetBindings.h"
#include "ui/framework/interaction/UserInteractionPlugin.h"
#include "ui/framework/sound/BnxVantorSound.h"

using namespace Corvane::Bindwell::Binding::Vessa::Target;
namespace Sound = Corvane::Bindwell::Plugins::Sound;
namespace UserInteraction = Corvane::Bindwell::Plugins::UserInteraction;

namespace Vessa::Bindwell::Vantor::Platform {

namespace {

// Adding and loading must use the same name, so both take it from here.
constexpr const char* SoundPlugin = "Sound";
constexpr const char* UserInteractionPlugin = "UserInteraction";

}

void BaseSetup::AddPluginsLoaders(PluginManager& plugins)
{
    plugins.Add(SoundPlugin, ServiceContainer::RegisterType<Sound::IBnxSound, Sound::Vantor::BnxVantorSound>);
    plugins.Add(UserInteractionPlugin, &UserInteraction::Vantor::Plugin::Load);
}

ViewDispatcher::HandOff BaseSetup::CreateDispatcher()
{
    // Quitting is checked at each hand-off, when the work is given. Work that was queued earlier
    // is not held back by this check.
    return [](std::function<void()> work) {
        // Screens are disposed as the game ends, and their openers would answer by showing the next ones.
        if (!Application::IsQuitting())
            Threading::UIThreadDispatcher::Instance()->InvokeOrEnqueueOnMainThread(std::move(work));
    };
}

void BaseSetup::InitializeLastChance()
{
    // The base step registers the converters and the target bindings, so both registries can be
    // resolved by the time the plug-ins load.
    BnxVantorSetup::InitializeLastChance();
    const auto plugins = ServiceContainer::Resolve<PluginManager>();
    plugins->EnsureLoaded(SoundPlugin);
    plugins->EnsureLoaded(UserInteractionPlugin);
}

void BaseSetup::FillTargetFactories(TargetBindingRegistry& registry)
{
    using AtlasBinding = BnxUIAtlasChangeContentTargetBinding;
    registry.Add<Ui::Picture>("mainTexture",
                              [](const auto& picture) { return New<BnxUITextureMainTextureTargetBinding>(picture); });
    // One binding class serves both atlas targets; the Content value tells it which part to
    // change.
    registry.Add<Ui::Atlas>(
        "mainTexture", [](const auto& atlas) { return New<AtlasBinding>(atlas, AtlasBinding::Content::MainTexture); });
    registry.Add<Ui::Atlas>("data",
                            [](const auto& atlas) { return New<AtlasBinding>(atlas, AtlasBinding::Content::Data); });
}

void BaseSetup::FillBindingNames(TargetBindingRegistry& registry)
{
    // A picture binding that names no target goes to its main texture. Atlases have two targets
    // and get no default here.
    registry.SetDefaultName<Ui::Picture>("mainTexture");
}

}

/*
 * Runs the start-up hooks in a fixed order and registers their results, so that later hooks can
 * resolve what earlier ones gave. A step that throws ends the run, and the state it leaves refuses
 * another call.
 */
#include "kits/binding/SetupPipeline.h"

#include "kits/binding/BindingTrace.h"
#include "kits/binding/PluginManager.h"
#include "kits/binding/ViewApplication.h"
#include "kits/binding/ViewDispatcher.h"

void SetupPipeline::Initialize()
{
    if (_state != SetupState::Uninitialized)
        throw StateError("The set-up cannot start: it is {}", _state);

    // The service container needs no making, so the primary phase is over before the first hook runs.
    _state = SetupState::InitializingSecondary;
    InitializeFirstChance();
    // Remarks written before this point are dropped; the plug-in loaders and the app already have
    // a trace.
    ServiceContainer::Register<IBindingTrace>(CreateDebugTrace());
    InitializePlatformServices();

    _state = SetupState::InitializingSecondary;
    const auto plugins = New<PluginManager>();
    AddPluginsLoaders(*plugins);
    ServiceContainer::Register<PluginManager>(plugins);
    if (const auto app = CreateApp()) {
        app->Initialize();
        // Registered only once initialized, so whoever waits for the app gets it ready for use;
        // during its own `Initialize` it cannot be resolved here.
        ServiceContainer::Register<ViewApplication>(app);
    }
    InitializeViewsContainer();
    ServiceContainer::Register<ViewDispatcher>(CreateViewDispatcher());
    InitializeLastChance();

    _state = SetupState::Initialized;
}

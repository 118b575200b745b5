#pragma once

#include "runtime/Enum.h"
#include "runtime/Ptr.h"

class IBindingTrace;
class PluginManager;
class ViewApplication;
class ViewDispatcher;

enum class SetupState { Uninitialized, InitializingPrimary, InitializedPrimary, InitializingSecondary, Initialized };
DESCRIBE_ENUM(SetupState, Uninitialized, InitializingPrimary, InitializedPrimary, InitializingSecondary, Initialized)

/// Starts the view framework: runs the steps below in the order declared, and registers what each `Create` gives with
/// the service container.
class SetupPipeline : public Object {
public:
    /// Throws `StateError` when called again.
    void Initialize();
    SetupState State() const { return _state; }

protected:
    virtual void InitializeFirstChance() {}
    virtual Ptr<IBindingTrace> CreateDebugTrace() = 0;
    virtual void InitializePlatformServices() {}
    virtual void AddPluginsLoaders(PluginManager&) {}
    /// May give none.
    virtual Ptr<ViewApplication> CreateApp() = 0;
    virtual void InitializeViewsContainer() = 0;
    virtual Ptr<ViewDispatcher> CreateViewDispatcher() = 0;
    virtual void InitializeLastChance() {}

private:
    SetupState _state = SetupState::Uninitialized;
};

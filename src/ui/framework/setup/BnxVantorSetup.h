#pragma once

#include "kits/binding/SetupPipeline.h"
#include "kits/binding/ViewDispatcher.h"

class TargetBindingRegistry;
class ValueConverterRegistry;

namespace Corvane::Bindwell::Vantor::Views::Presenters {
class BnxBaseVantorViewPresenter;
}

namespace Corvane::Bindwell::Vantor::Platform {

/// Fits the view framework to the engine. It registers the platform properties, the presenter (as
/// `IBnxVantorViewPresenter` and `IBnxVantorModalHost`), the views container, the view dispatcher and the two binding
/// registries.
/// The scene must have its UI camera by then.
class BnxVantorSetup : public SetupPipeline {
public:
    using PresenterPtr = Ptr<Views::Presenters::BnxBaseVantorViewPresenter>;

    /// A presenter given here is the one registered, and `CreatePresenter` is never asked.
    explicit BnxVantorSetup(PresenterPtr presenter = nullptr);

    /// Made when first asked for.
    const PresenterPtr& Presenter();
    /// The hand-off to the main thread that the view dispatcher uses; made when first asked for.
    const ViewDispatcher::HandOff& Dispatcher();

protected:
    /// Writes to the log.
    Ptr<IBindingTrace> CreateDebugTrace() override;
    void InitializePlatformServices() override;
    void InitializeViewsContainer() override;
    Ptr<ViewDispatcher> CreateViewDispatcher() override;
    void InitializeLastChance() override;

    virtual PresenterPtr CreatePresenter();
    /// Drops whatever it is given: a set-up that shows screens gives the real hand-off.
    virtual ViewDispatcher::HandOff CreateDispatcher();

    /// An application's own entries, which the binding builder's then join.
    virtual void FillValueConverters(ValueConverterRegistry& registry);
    virtual void FillTargetFactories(TargetBindingRegistry&) {}
    virtual void FillBindingNames(TargetBindingRegistry&) {}

private:
    PresenterPtr _presenter;
    ViewDispatcher::HandOff _dispatcher;
};

}

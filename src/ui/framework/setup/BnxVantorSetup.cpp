/*
 * Carries out the set-up steps that fit the binding framework to the engine, mostly by registering
 * objects in the service container. The presenter and the hand-off are made on first use and then
 * kept, so the registrations and the view dispatcher share them. The platform services must be
 * registered before the views container is made, because its constructor may ask for the form
 * factor.
 */
#include "ui/framework/setup/BnxVantorSetup.h"

#include "foundation/converters/Converters.h"
#include "kits/binding/BindingTrace.h"
#include "kits/binding/TargetBindingRegistry.h"
#include "kits/binding/ValueConverterRegistry.h"
#include "runtime/Log.h"
#include "ui/framework/bindings/BnxVantorBindingBuilder.h"
#include "ui/framework/images/WebImageHelper.h"
#include "ui/framework/presenters/BnxVantorViewPresenter.h"
#include "ui/framework/presenters/BnxVantorViewsContainer.h"
#include "ui/framework/setup/BnxVantorPlatformProperties.h"

namespace Corvane::Bindwell::Vantor::Platform {

using namespace Views::Presenters;

namespace {

class BnxDebugTrace final : public IBindingTrace {
public:
    void Trace(TraceLevel level, std::string_view tag, std::string_view message) override
    {
        // A warning with tag Bind and message lost is logged as Bind:Warning:lost.
        switch (level) {
        case TraceLevel::Diagnostic: return Log::Info("{}:Diagnostic:{}", tag, message);
        case TraceLevel::Warning: return Log::Warning("{}:Warning:{}", tag, message);
        case TraceLevel::Error: return Log::Error("{}:Error:{}", tag, message);
        }
    }
};

}

BnxVantorSetup::BnxVantorSetup(PresenterPtr presenter) : _presenter(std::move(presenter)) {}

const BnxVantorSetup::PresenterPtr& BnxVantorSetup::Presenter()
{
    // Creation waits for the first call because a virtual call from the constructor would not
    // reach a derived class's CreatePresenter. A null result is not kept: the next call asks
    // again.
    if (!_presenter)
        _presenter = CreatePresenter();
    return _presenter;
}

BnxVantorSetup::PresenterPtr BnxVantorSetup::CreatePresenter()
{
    return New<BnxVantorViewPresenter>();
}

const ViewDispatcher::HandOff& BnxVantorSetup::Dispatcher()
{
    if (!_dispatcher)
        _dispatcher = CreateDispatcher();
    return _dispatcher;
}

ViewDispatcher::HandOff BnxVantorSetup::CreateDispatcher()
{
    // A callable that does nothing, not an empty one, which Dispatcher would take for not yet
    // made.
    static const ViewDispatcher::HandOff dropping = [](const std::function<void()>&) {};
    return dropping;
}

Ptr<IBindingTrace> BnxVantorSetup::CreateDebugTrace()
{
    return New<BnxDebugTrace>();
}

void BnxVantorSetup::InitializePlatformServices()
{
    ServiceContainer::Register<IBnxVantorPlatformProperties>(New<BnxVantorPlatformProperties>());
    // Both interfaces lead to the same presenter object.
    ServiceContainer::Register<IBnxVantorViewPresenter>(Presenter());
    ServiceContainer::Register<IBnxVantorModalHost>(Presenter());
    // Each image view gets a helper of its own.
    ServiceContainer::RegisterType<Binding::Vantor::Views::IImageHelper, Binding::Vantor::Views::WebImageHelper>();
}

void BnxVantorSetup::InitializeViewsContainer()
{
    // Two screens that claim one view model make this step throw, so the clash shows during set-up
    // and not at a later navigation.
    ServiceContainer::Register<Views::BnxVantorViewsContainer>(New<Views::BnxVantorViewsContainer>());
}

Ptr<ViewDispatcher> BnxVantorSetup::CreateViewDispatcher()
{
    // The hand-off first, then the presenter.
    const ViewDispatcher::HandOff& handOff = Dispatcher();
    // C++ does not fix the order in which arguments are evaluated, so the hand-off is fetched in a
    // statement of its own.
    return New<ViewDispatcher>(handOff, Presenter());
}

void BnxVantorSetup::InitializeLastChance()
{
    // Each registry is filled before it is registered, so nobody can resolve one that is half
    // full.
    const auto converters = New<ValueConverterRegistry>();
    FillValueConverters(*converters);
    ServiceContainer::Register<ValueConverterRegistry>(converters);

    const auto targets = New<TargetBindingRegistry>();
    FillTargetFactories(*targets);
    FillBindingNames(*targets);
    Binding::Vantor::BnxVantorBindingBuilder::FillTargetFactories(*targets);
    Binding::Vantor::BnxVantorBindingBuilder::FillDefaultBindingNames(*targets);
    ServiceContainer::Register<TargetBindingRegistry>(targets);
}

void BnxVantorSetup::FillValueConverters(ValueConverterRegistry& registry)
{
    Converters::RegisterAll(registry);
}

}

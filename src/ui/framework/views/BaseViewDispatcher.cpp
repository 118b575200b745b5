/*
 * Puts a check for an open alert in front of the usual way of showing a screen. A refused request
 * is only logged, not queued, so the caller has to ask again.
 */
#include "ui/framework/views/BaseViewDispatcher.h"

#include "kits/binding/ServiceContainer.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "ui/framework/interaction/IBnxUserInteraction.h"

namespace Vessa::Bindwell::Vantor::Views {

BaseViewDispatcher::BaseViewDispatcher(HandOff handOff, Ptr<IViewPresenter> presenter)
    : ViewDispatcher(std::move(handOff), std::move(presenter))
{
}

bool BaseViewDispatcher::ShowViewModel(Ptr<ViewModelRequest> request)
{
    using Corvane::Bindwell::Plugins::UserInteraction::IBnxUserInteraction;
    // Without a registered interaction there is no alert to ask about, and the show goes ahead.
    if (const auto interaction = ServiceContainer::TryResolve<IBnxUserInteraction>();
        interaction && interaction->IsAlertExist()) {
        Log::Warning("Unable to show view {0} - AlertView is showing.", TypeName(request->ViewModelType()));
        return false;
    }
    return ViewDispatcher::ShowViewModel(std::move(request));
}

}

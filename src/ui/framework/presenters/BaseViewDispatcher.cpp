/*
 * Asks the user interaction service about alerts on each show, and passes the request to the base
 * dispatcher only if there is none. A refused request is not queued.
 */
#include "ui/framework/presenters/BaseViewDispatcher.h"

#include "runtime/Log.h"
#include "ui/framework/interaction/IBnxUserInteraction.h"

bool Vessa::Bindwell::Vantor::Views::BaseViewDispatcher::ShowViewModel(Ptr<ViewModelRequest> request)
{
    if (!ServiceContainer::Resolve<Corvane::Bindwell::Plugins::UserInteraction::IBnxUserInteraction>()->IsAlertExist())
        return ViewDispatcher::ShowViewModel(std::move(request));
    Log::Warning("Unable to show view {} - AlertView is showing.", TypeName(request->ViewModelType()));
    return false;
}

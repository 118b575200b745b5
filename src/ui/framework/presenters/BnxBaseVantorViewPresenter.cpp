/*
 * Logs a hint by its actual type and does nothing else, which makes it the end of the line for
 * hints that subclasses do not know.
 */
#include "ui/framework/presenters/BnxBaseVantorViewPresenter.h"

#include "kits/binding/BindingTrace.h"

void Corvane::Bindwell::Vantor::Views::Presenters::BnxBaseVantorViewPresenter::ChangePresentation(
    const PresentationHint& hint)
{
    BindingTrace::Warning("Hint ignored {}", TypeName(typeid(hint)));
}

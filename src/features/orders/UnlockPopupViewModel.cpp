/*
 * Fills the popup's texts and pictures from the opener's parameters, and reports back to the
 * opener on disposal.
 */
#include "features/orders/UnlockPopupViewModel.h"

#include "runtime/text/Strings.h"

void UnlockPopupViewModel::Init(Parameters parameters)
{
    ItemName = parameters.Name;
    Thumbnail = parameters.Thumbnail;
    SpriteName = parameters.SpriteName;
    IconBgEnabled = Strings::Contains(Thumbnail, "Occasions");
    // Without CanOrderItem the text says worn, whatever CanWearItem holds.
    if (parameters.Description)
        UnlockDescription = *parameters.Description;
    else if (!parameters.CanOrderItem)
        UnlockDescription = "Can be now worn.";
    else
        UnlockDescription = parameters.CanWearItem ? "Can be now ordered and worn." : "Can be now ordered.";
}

void UnlockPopupViewModel::Dispose()
{
    ReportToOpener();
    BaseViewModel::Dispose();
}

#include "world/overlays/FurnitureStockPopover.h"

#include "kits/widgets/Button.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"

void FurnitureStockPopover::OnFirstFrame()
{
    BaseView<FurnitureViewModel>::OnFirstFrame();
    // The delays have a source of their own: how many popovers were opened changes nothing else that is drawn.
    static Random delays;
    if (Arrow)
        Arrow->SetActive(false);
    StartRoutine(ShowArrow(delays.Range(0.0f, std::max(MaxDelay, 0.0f))));
}

Routine FurnitureStockPopover::ShowArrow(float delay)
{
    co_yield WaitSeconds{delay};
    if (Arrow)
        Arrow->SetActive(true);
}

void FurnitureStockPopover::Bind(BindingSet<FurnitureViewModel>& set)
{
    set.Click(ArrowButton, &FurnitureViewModel::StockCommand);
}

DESCRIBE(FurnitureStockPopover)
{
    Base<BaseView<FurnitureViewModel>>();
    FIELDS(Arrow, ArrowButton, MaxDelay);
}

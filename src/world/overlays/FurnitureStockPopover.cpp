#include "world/overlays/FurnitureStockPopover.h"

#include "kits/widgets/Button.h"
#include "runtime/reflection/Describe.h"

void FurnitureStockPopover::Bind(BindingSet<FurnitureViewModel>& set)
{
    set.Click(StockButton, &FurnitureViewModel::StockCommand);
}

DESCRIBE(FurnitureStockPopover)
{
    Base<BaseView<FurnitureViewModel>>();
    FIELDS(StockButton);
}

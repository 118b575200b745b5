/*
 * Looks a brand up by its id, keeps the row with the disabled flag, and passes the row to the
 * callback on a tap.
 */
#include "features/orders/catalogue/cells/BrandElementViewModel.h"

#include "data/catalogue/Brand.h"
#include "player/UserDataService.h"

BrandElementViewModel::BrandElementViewModel(const Ptr<BaseViewModel>& parent, int brandId,
                                             std::function<void(const Ptr<DB::Brand>&)> onBrandSelected,
                                             bool isDisabled)
    : Brand(UserDataService()->GetBrand(brandId)), OnBrandSelected(std::move(onBrandSelected))
{
    Parent = parent;
    IsDisabled = isDisabled;
}

std::string BrandElementViewModel::SpriteName() const
{
    return fmt::format("02merchandize/{0}", Brand ? Brand->SpriteName : "");
}

void BrandElementViewModel::SelectBrand()
{
    // The callback may be empty; the row is passed on as it is, even when null.
    if (OnBrandSelected)
        OnBrandSelected(Brand);
}

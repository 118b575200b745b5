#pragma once

#include "data/Rows.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

#include <functional>

/// A brand as a tile of its own, which reports a tap with its row. The catalogue's strips use the generic element.
class BrandElementViewModel : public BaseViewModel {
public:
    BrandElementViewModel(const Ptr<BaseViewModel>& parent, int brandId,
                          std::function<void(const Ptr<DB::Brand>&)> onBrandSelected, bool isDisabled);

    Ptr<DB::Brand> Brand;
    std::function<void(const Ptr<DB::Brand>&)> OnBrandSelected;
    /// Whitewashed, though a tap is still reported.
    Property<bool> IsDisabled{this, "IsDisabled"};
    Command SelectBrandCommand{this, &BrandElementViewModel::SelectBrand};

    /// "02merchandize/" and the brand's sprite.
    std::string SpriteName() const;

private:
    void SelectBrand();
};

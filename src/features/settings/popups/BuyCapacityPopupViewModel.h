/*
 * Holds the state of the capacity popup: properties for the view, the id handed in by the opener,
 * and the remembered target of the purchase. Init has to run before BuyCommand, because both
 * private ids are 0 until then.
 */
#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// Offers room for one more rack or table in the current boutique.
class BuyCapacityPopupViewModel : public BaseViewModel {
public:
    struct Parameters {
        int FurnitureTypeId = 0;
    };

    // Shared by the whole class, so it can be read without an instance; true from Init until
    // Dispose.
    static inline bool IsShowing = false;

    Property<std::string> UnlockDescription{this, "UnlockDescription"};
    Property<std::string> FurnitureTypeIcon{this, "FurnitureTypeIcon"};
    Property<int> CurrentCapacity{this, "CurrentCapacity"};
    Property<int> NextCapacity{this, "NextCapacity"};
    Property<int> CoinUpgradeCost{this, "CoinUpgradeCost"};
    Command BuyCommand{this, &BuyCapacityPopupViewModel::Buy};

    void Init(Parameters parameters);
    void Dispose() override;

private:
    void Buy();

    int _boutiqueId = 0;
    int _furnitureTypeId = 0;
};

#pragma once

#include "data/Rows.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// One outfit slot button of the dress-up screen. A tap on an open slot selects it; on a locked one, buys it.
class OutfitSlotElementViewModel : public BaseViewModel {
public:
    using Action = std::function<void(const Ptr<OutfitSlotElementViewModel>&)>;

    OutfitSlotElementViewModel(Ptr<DB::OutfitSlot> outfitSlot, Action buttonAction);

    Ptr<DB::OutfitSlot> OutfitSlot;
    Ptr<DB::UserOutfitSlot> UserOutfitSlot;
    Property<bool> IsLocked{this, "IsLocked"};
    Property<bool> IsEmpty{this, "IsEmpty"};
    Property<bool> IsSelected{this, "IsSelected"};
    /// "1", "2", … on the button.
    Property<std::string> Caption{this, "Caption"};
    /// What opening it costs: "Free", or an amount in `PriceSprite`.
    Property<std::string> PriceText{this, "PriceText"};
    Property<std::string> PriceSprite{this, "PriceSprite"};
    Command SlotCommand{this, &OutfitSlotElementViewModel::OnSlot};

    int OutfitSlotId() const;
    /// Once its row has an outfit in it.
    void RefreshEmpty();

private:
    void OnSlot();
    void OnBought(bool success);

    Action _buttonAction;
};

#pragma once

#include "data/IDressupObject.h"
#include "player/TransactionPlace.h"

#include <functional>

/// What the item cells of the dress-up screen ask of it.
class IDressupViewModel {
public:
    virtual ~IDressupViewModel() = default;

    virtual bool IsWearing(const IDressupObject& dressupObject) = 0;
    /// Whether the visit's figure wears the item, or the pose or expression of that id.
    virtual bool IsWearing(const Ptr<DB::Item>& item, UnlockTypeEnum unlockType, int unlockId) = 0;
    virtual void OnSelected(const Ptr<IDressupObject>& dressupObject) = 0;
    virtual bool IsPreviewing(const IDressupObject& dressupObject) = 0;
    virtual void UpdateDressupCamera(int categoryId) = 0;
    virtual void UnlockOrBuy(const Ptr<IDressupObject>& dressupObject, std::function<void(bool)> callback,
                             TransactionPlace place, int fixedGemPrice) = 0;
    /// True in cheat mode, for what she owns and for anything but a product; else whether the product was ever
    /// stocked in a boutique.
    virtual bool HasStockedBefore(const IDressupObject& dressupObject) = 0;
    virtual void Design(const Ptr<DB::Product>& product, std::function<void(bool)> callback, TransactionPlace place,
                        int fixedGemPrice) = 0;
    virtual bool isSubmittedItem(const IDressupObject& dressupObject) = 0;
};

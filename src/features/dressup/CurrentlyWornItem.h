#pragma once

// TODO: not built yet

#include "data/IDressupObject.h"
#include "data/catalogue/Item.h"

/// Stands, in the dress-up lists, for an item that a character wears.
class CurrentlyWornItem : public Object, public IDressupObject {
public:
    explicit CurrentlyWornItem(Ptr<DB::Item> item) : Item(std::move(item)) {}

    Ptr<DB::Item> Item;

    int GetSortId() const override { return Item->ItemId; }
    std::string GetName() const override { return ""; }
    int GetItemId() const override { return Item->ItemId; }
};

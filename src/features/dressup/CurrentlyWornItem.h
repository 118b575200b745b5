#pragma once

#include "data/IDressupObject.h"
#include "data/catalogue/Item.h"

/// Stands, in the dress-up lists, for an item that a character wears. It belongs to the list that holds it; each
/// list gets fresh ones, so two records of one item are different objects.
class CurrentlyWornItem : public Object, public IDressupObject {
public:
    explicit CurrentlyWornItem(Ptr<DB::Item> item) : Item(std::move(item)) {}

    Ptr<DB::Item> Item;

    /// Looked up once each.
    Ptr<DB::Product> Product() const;
    Ptr<DB::YouCustomization> YouCustomization() const;

    int GetSortId() const override { return 0; }
    /// The product's name, else the look's, else empty.
    std::string GetName() const override;
    int GetItemId() const override { return Item ? Item->ItemId : 0; }
    bool IsProduct() const override { return Product() != nullptr; }
    int GetProductId() const override;
    std::string GetThumbnail() const override { return Item ? Item->Thumbnail() : ""; }
    ColorTagIds GetColorTagIds() const override;
    FeatureTagIds GetFeatureTagIds() const override;
    /// What is worn is no unlock of the player's: it stands for no kind or id.
    bool IsUserUnlocked() const { return false; }
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::NotSpecified; }
    int GetUnlockId() const override { return 0; }

protected:
    bool HasFiles() const override { return Item && Item->HasFiles(); }

private:
    mutable std::optional<Ptr<DB::Product>> _product;
    mutable std::optional<Ptr<DB::YouCustomization>> _look;
};

/*
 * Prepares one product for display as a tile. The constructor looks the row up by its id and takes
 * the sprite, the order time and the level lock from the player's data; Refresh asks again for
 * what play can change. A tap hands the row to the callback.
 */
#include "features/orders/catalogue/cells/AssetElementViewModel.h"

#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "player/UserDataService.h"

AssetElementViewModel::AssetElementViewModel(const Ptr<BaseViewModel>& parent, int assetId, Callback onAssetSelected)
    : Asset(UserDataService()->GetProduct(assetId)), OnAssetSelected(std::move(onAssetSelected))
{
    Parent = parent;
    const auto data = UserDataService();
    Locked = IsLockedByLevel();
    if (Asset) {
        const auto item = data->GetItem(Asset->ItemId);
        SpriteName = item ? item->Thumbnail() : std::string();
        OrderTime = data->getVipOrderTime(data->CurrentVipLevel(), Asset->OrderTime);
    }
    // DisplayNeverOrdered is computed from these two, so a change in either has to announce it.
    // The names must match those the properties are declared with in the header.
    for (const auto name : {"HasStockedBefore", "Locked"})
        _watching.push_back(Watch(name, Weak(this, [this] { DisplayNeverOrdered.Notify(); })));
}

Ptr<AssetElementViewModel> AssetElementViewModel::Create(const Ptr<BaseViewModel>& parent, int assetId,
                                                         Callback onAssetSelected)
{
    return New<AssetElementViewModel>(parent, assetId, std::move(onAssetSelected));
}

std::string AssetElementViewModel::LockMessage() const
{
    return fmt::format("Lvl {0}", Asset ? Asset->UnlockLevel : 0);
}

bool AssetElementViewModel::IsLockedByLevel() const
{
    // With an UnlockLevel of 5, a player at level 4 is locked out and one at level 5 is not.
    return Asset && UserDataService()->UserData()->UserLevel < Asset->UnlockLevel;
}

void AssetElementViewModel::Refresh()
{
    if (!Asset) {
        HasStockedBefore = false;
        Locked = true;
        return;
    }
    HasStockedBefore = UserDataService()->HasStockedBefore(Asset->ProductId);
    Locked = IsLockedByLevel();
}

void AssetElementViewModel::SelectAsset()
{
    if (OnAssetSelected)
        OnAssetSelected(Asset);
}

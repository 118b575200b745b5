#include "features/dressup/DressupElementViewModel.h"

#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/user/UserData.h"
#include "player/UserDataService.h"

void DressupElementViewModel::SetObject(Ptr<IDressupObject> dressupObject)
{
    const auto data = UserDataService();
    Name = dressupObject ? dressupObject->GetName() : "";
    Thumbnail = dressupObject ? ::UserDataService::GetDressupObjectThumbnail(dressupObject, false) : "";
    KindSprite = "hanger";
    if (dressupObject && dressupObject->GetUnlockType() == UnlockTypeEnum::Pose)
        KindSprite = "category_pose";
    else if (dressupObject && dressupObject->GetUnlockType() == UnlockTypeEnum::Expression)
        KindSprite = "category_expression";
    else if (const auto item = dressupObject ? data->GetItem(dressupObject->GetItemId()) : nullptr)
        if (const auto category = data->GetCategory(item->CategoryId); category && !category->SpriteName.empty())
            KindSprite = category->SpriteName;
    const int level = dressupObject ? dressupObject->GetUnlockLevel() : 0;
    IsLocked = dressupObject && data->IsLocked(*dressupObject);
    LockText = IsLocked && level > data->UserData()->UserLevel ? fmt::format("Level {}", level) : "";
    DressupObject = std::move(dressupObject);
    Refresh();
}

void DressupElementViewModel::Refresh()
{
    const auto object = DressupObject.Get();
    // What was bought or unlocked since is shown as such.
    if (object && IsLocked && !UserDataService()->IsLocked(*object)) {
        IsLocked = false;
        LockText.clear();
        DressupObject = object;
    }
    const bool alive = _screen.Lock() != nullptr;
    IsWearing = alive && object && _dressup->IsWearing(*object);
    IsPreviewing = alive && object && _dressup->IsPreviewing(*object);
    // Set on every path: a recycled cell, a countdown paid off or a visit ended leaves no badge of the last one.
    IsSubmittedItem = alive && object && _dressup->isSubmittedItem(*object);
    UpdateMarks(object);
    UpdateDesignOffer(object);
}

void DressupElementViewModel::UpdateMarks(const Ptr<IDressupObject>& object)
{
    const auto data = UserDataService();
    const auto product = object.As<DB::Product>();
    // Worked out before the design offer notifies, which shows them.
    const bool offersDesign = product && !IsLocked && !data->HasUserDesignedProduct(product->ProductId) &&
                              data->UserData()->UserLevel >= product->GetUnlockLevel();
    const bool isPicture = object && object->GetUnlockType() != UnlockTypeEnum::Pose &&
                           object->GetUnlockType() != UnlockTypeEnum::Expression;
    const int tag = isPicture ? data->GetItemUiDisplayTag(object, true) : 0;
    IsNewItem = tag == NewTagId && !offersDesign;
    IsDesignNewItem = tag == NewTagId && offersDesign;
    IsTimeLimited = tag == TimeLimitedTagId && !offersDesign;
    IsDesignTimeLimited = tag == TimeLimitedTagId && offersDesign;

    bool isVideoItem = false;
    if (product)
        isVideoItem = product->IsVideoAdsItem;
    else if (const auto look = object.As<DB::YouCustomization>())
        isVideoItem = look->IsVideoAdsItem;
    ShowVideoUnlockButton = isVideoItem && !IsLocked && !data->HasUserUnlockItem(*object);
    ShowVipUnlockButton = false;
}

void DressupElementViewModel::UpdateDesignOffer(const Ptr<IDressupObject>& object)
{
    const auto data = UserDataService();
    const auto product = object.As<DB::Product>();
    const bool offer = product && !IsLocked && !data->HasUserDesignedProduct(product->ProductId) &&
                       data->UserData()->UserLevel >= product->GetUnlockLevel();
    if (offer) {
        const bool isGem = product->GemDesignCost > 0;
        UnlockButtonText = "Design";
        UnlockCost = std::to_string(data->getDesignCost(
            data->CurrentVipLevel(), isGem ? product->GemDesignCost : product->DesignCost, product->DiscountVideo));
        UnlockCostCurrency = isGem ? "gem" : "coin";
    }
    ShowDesignHeader = offer;
}

void DressupElementViewModel::Select()
{
    if (const auto keep = _screen.Lock(); keep && DressupObject.Get())
        _dressup->OnSelected(DressupObject);
}

void DressupElementViewModel::OpenCountdownPanel()
{
    if (OpenCountTimePanel && IsSubmittedItem)
        OpenCountTimePanel(Self(this), DressupElementViewLocalPosition, ForRightArrowGlobalPosition,
                           ForLeftArrowGlobalPosition);
}

void DressupElementViewModel::ShowVideoPopup()
{
    if (OpenWatchVideoPopup)
        OpenWatchVideoPopup(Self(this));
}

void DressupElementViewModel::OnBuyItem(int fixedGem)
{
    const auto keep = _screen.Lock();
    const auto object = DressupObject.Get();
    if (!keep || !object)
        return;
    const auto data = UserDataService();
    const auto refresh = Weak(this, [this](bool success) {
        if (success)
            Refresh();
    });
    const auto product = object.As<DB::Product>();
    if (product && !data->HasUserDesignedProduct(product->ProductId) &&
        data->UserData()->UserLevel >= object->GetUnlockLevel())
        _dressup->Design(product, refresh, TransactionPlace::DRESSUP, fixedGem);
    else
        _dressup->UnlockOrBuy(object, refresh, TransactionPlace::DRESSUP, fixedGem);
}

#include "features/contests/WinnerItemsPanelViewModel.h"

#include "app/GameController.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "data/IDressupObject.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRewardItem.h"
#include "data/user/UserData.h"
#include "features/contests/ContestService.h"
#include "features/dressup/DressupViewModel.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/text/Strings.h"
#include "ui/mainmenu/MainMenuViewModel.h"

#include <charconv>
#include <fmt/format.h>

WinnerItemsElementViewModel::WinnerItemsElementViewModel(int index, Ptr<IDressupObject> object, std::string rank)
    : Index(index), dressupObject(std::move(object)), Rank(std::move(rank))
{
    const auto data = UserDataService();
    Name = dressupObject->GetName();
    ItemThumbnail = dressupObject->GetThumbnail();
    const int level = data->UserData()->UserLevel;
    const int unlockLevel = dressupObject->GetUnlockLevel();
    std::string lock;
    if (dressupObject->GetIsHidden())
        lock = "Locked";
    else if (level < unlockLevel)
        lock = fmt::format("Lv.{}", unlockLevel);
    if (dressupObject->GetMinVipLevel() > 0 && data->CurrentVipLevel() < dressupObject->GetMinVipLevel())
        lock = "VIP";
    lockMessage = lock;
    // A product is designed at its own price; anything else is unlocked at the dress-up price.
    if (const auto product = std::dynamic_pointer_cast<DB::Product>(dressupObject); product && level >= unlockLevel) {
        const bool gems = product->GemDesignCost > 0;
        Cost = data->getDesignCost(data->CurrentVipLevel(), gems ? product->GemDesignCost : product->DesignCost);
        IsGemPrice = gems;
    } else {
        const auto price = data->GetUnlockItemCost(dressupObject);
        Cost = price.Amount;
        IsGemPrice = price.IsGemItem;
    }
    Update();
}

void WinnerItemsElementViewModel::Update()
{
    const auto data = UserDataService();
    IsSold = data->HasUserUnlockItem(*dressupObject);
    Locked = !IsSold && (!lockMessage.Get().empty() || data->IsLocked(*dressupObject));
    IsCost = !IsSold && !Locked;
}

void WinnerItemsElementViewModel::Buy()
{
    if (!IsCost || _buying)
        return;
    const auto game = GameController::Instance();
    const auto menu = game ? game->MainMenuViewModel : nullptr;
    const auto dressup = menu ? menu->DressupViewModel.Get() : nullptr;
    if (!dressup)
        return;
    _buying = true;
    const auto done = Weak(this, [this](bool) {
        _buying = false;
        Update();
    });
    if (const auto product = std::dynamic_pointer_cast<DB::Product>(dressupObject))
        dressup->Design(product, done, TransactionPlace::CONTEST_WINNER_ITEM, 0);
    else
        dressup->UnlockOrBuy(dressupObject, done, TransactionPlace::CONTEST_WINNER_ITEM, 0);
}

WinnerItemsPanelViewModel::WinnerItemsPanelViewModel(Ptr<::UserDataService> userDataService)
    : _userDataService(std::move(userDataService))
{
}

void WinnerItemsPanelViewModel::Init(Params params)
{
    WinnerItemIdList.clear();
    for (const auto& piece : Strings::Split(params.WinnerItemIdList, ',')) {
        int id = 0;
        const auto* end = piece.data() + piece.size();
        if (!piece.empty() && std::from_chars(piece.data(), end, id).ptr == end)
            WinnerItemIdList.push_back(id);
    }
    PoseId = params.PoseId;
    ExpressionId = params.ExpressionId;
    Rank = params.Rank;
    OnTabChanged();
}

void WinnerItemsPanelViewModel::OnTabChanged()
{
    const auto data = _userDataService ? _userDataService : UserDataService();
    std::vector<Ptr<WinnerItemsElementViewModel>> rows;
    const auto add = [&](Ptr<IDressupObject> object) {
        rows.push_back(New<WinnerItemsElementViewModel>(static_cast<int>(rows.size()), std::move(object), Rank));
    };
    const auto contests = GameServices::Contests();
    for (const int id : WinnerItemIdList) {
        if (const auto product = data->GetProductByItemId(id)) {
            add(product);
        } else if (const auto look = data->GetYouCustomizationByItemId(id)) {
            add(look);
        } else if (contests) {
            // An award item of a finished contest, once its files are here or the player has it.
            for (const auto& contest : contests->AllFinishContestList()) {
                if (contest->RewardGreatType != "item" || contest->RewardGreatValue != id ||
                    !contest->GetRewardItem(*data))
                    continue;
                const auto award = New<DB::ContestRewardItem>(contest->ContestId, id, contest->RewardItemName, true);
                const auto bundles = GameServices::Bundles();
                if ((bundles && bundles->IsItemExist(data->GetItem(id))) || data->HasUserUnlockItem(*award))
                    add(award);
                break;
            }
        }
    }
    if (const auto pose = PoseId > 0 ? data->GetPose(PoseId) : nullptr)
        add(pose);
    if (const auto expression = ExpressionId > 0 ? data->GetExpression(ExpressionId) : nullptr)
        add(expression);
    ItemList.Reset(std::move(rows));
}

void WinnerItemsPanelViewModel::Dispose()
{
    if (std::exchange(_released, true))
        return;
    ReportToOpener();
    BaseViewModel::Dispose();
}

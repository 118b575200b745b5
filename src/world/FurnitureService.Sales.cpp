/*
 * Turns elapsed time into sold stock and coins. OnlineRemoveAsset and OfflineRemoveAsset both run
 * RemoveAllBoutiqueAsset, which lowers the stocked rows through ReduceProduct and returns the
 * coins by boutique. Online and quick sales go straight to BookSales, while offline coins wait in
 * a saved table until CollectAllOfflineSellBoutiqueCoins books them. BookSales credits the
 * registers in _registerList, or a parked sum while that list is empty, and then the income
 * records. Stock and the coins for it change inside one Atomically call, and a loaded piece and
 * its row must carry the same product and quantity.
 */
#include "world/FurnitureService.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "foundation/config/UserConfigKey.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/FurnitureView.h"

#include <set>

namespace Korrin::Services {
namespace {

/// Offline coins wait in the save, by boutique, until the player collects them, so that quitting first loses nothing
/// and the stock that they were paid for leaves the racks in the same commit.
constexpr auto OfflineCoinsKey = "OfflineSellBoutiqueCoins";
/// Coins for a register while none stands in the boutique.
constexpr auto RegisterCoinsKey = "RegisterCoinsWaiting";

// Replaces the whole saved table, so a caller passes the amounts of all boutiques and not just the
// changed ones. Boutique ids become text keys, which OfflineSellBoutiqueCoins parses back into
// numbers.
void StoreOfflineCoins(UserDataService& data, const FurnitureService::BoutiqueCoins& coins)
{
    Json table = Json::Table({});
    for (const auto& [boutique, amount] : coins)
        table.Set(std::to_string(boutique), amount);
    data.SetSavedSetting(OfflineCoinsKey, OfflineCoinsKey, table.ToString());
}

int Total(const FurnitureService::BoutiqueCoins& coins)
{
    int total = 0;
    for (const auto& [boutique, amount] : coins)
        total += amount;
    return total;
}

}

// Registers

void FurnitureService::AddToRegisterList(const Piece& furniture)
{
    // A register listed twice would take two shares in AddSellCoinToRegister, so a piece already
    // in the list is passed over.
    if (!furniture->IsOwnedFurniture() || !furniture->IsRegister() ||
        std::ranges::find(_registerList, furniture) != _registerList.end())
        return;
    // The piece must be listed before the parked coins are handed on, or AddSellCoinToRegister
    // would find no register and park them again. As pieces are listed one at a time, the first
    // register takes the whole parked sum.
    _registerList.push_back(furniture);
    if (const int parked = CoinsTobeAddedToRegister(); parked > 0)
        UserDataService->Atomically([&] {
            // Cleared before the coins are added: should they be parked again,
            // AddSellCoinToRegister adds to the stored sum, and an uncleared sum would count
            // twice.
            UserDataService->SetSavedSetting(RegisterCoinsKey, UserConfigKey::CoinsTobeAddedToRegister, "0");
            AddSellCoinToRegister(parked);
        });
}

void FurnitureService::RemoveFromRegisterList(const Piece& furniture)
{
    // A register that leaves the list takes no further share; coins already in its row stay there.
    if (furniture->IsOwnedFurniture() && furniture->IsRegister())
        std::erase(_registerList, furniture);
}

int FurnitureService::CoinsTobeAddedToRegister() const
{
    // A setting that does not parse as a number counts as no parked coins.
    return TryParseInt(UserDataService->GetSavedSetting(RegisterCoinsKey, UserConfigKey::CoinsTobeAddedToRegister))
        .value_or(0);
}

void FurnitureService::AddSellCoinToRegister(int amount)
{
    if (amount < 1)
        return;
    const int registers = static_cast<int>(_registerList.size());
    if (registers < 1) {
        // Parked coins add up until a register takes them.
        UserDataService->SetSavedSetting(RegisterCoinsKey, UserConfigKey::CoinsTobeAddedToRegister,
                                         std::to_string(CoinsTobeAddedToRegister() + amount));
        return;
    }
    // Whole coins are dealt out without loss: 10 coins over 3 registers give a share of 3 and a
    // rest of 1, so the registers get 4, 3 and 3.
    const int share = amount / registers;
    int rest = amount % registers;
    UserDataService->Atomically([&] {
        for (const auto& register_ : _registerList) {
            const int part = share + (rest > 0 ? 1 : 0);
            rest = std::max(0, rest - 1);
            // With fewer coins than registers the share is 0 and the rest runs out: 2 coins over 3
            // registers give 1, 1 and 0, and the third row is not saved for nothing.
            if (part < 1)
                continue;
            // Added to what the register already holds, since earlier coins may not have been
            // taken yet.
            register_->UserFurniture->OfflineCoinGain += part;
            register_->UserFurniture->Save();
        }
    });
    // The coins are booked: a popover that fails to follow must not undo the sale that the caller commits.
    try {
        RefreshRegisterState();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void FurnitureService::RefreshRegisterState()
{
    // Walks a copy, so that a button update that changes _registerList cannot break the loop. A
    // register whose view or view model is not there yet is passed over.
    for (const auto& register_ : std::vector(_registerList))
        if (const auto view = GetFurnitureView(register_); view && view->ViewModel())
            view->ViewModel()->UpdateButton();
}

// Sales

FurnitureService::BoutiqueCoins FurnitureService::RemoveAllBoutiqueAsset(float seconds, bool onlineSell)
{
    BoutiqueCoins result;
    if (seconds < 0) {
        // The clock was set back: nothing sells for that span, and the analytics hear of it.
        Log::Error("User Time cheat");
        QoxaGoogleAnalyticsService::Instance()->LogGameActionEvent("TimeCheat", UserDataService->UserData()->UserLevel);
    }
    // A negative span ends here too, once it has been reported. Without this limit each very short
    // call would still sell a piece from a stocked row, because an expected sale between 0 and 1
    // counts as 1 below.
    if (seconds <= 30)
        return result;

    // The furniture types that stand in each boutique, read from rows that hold no product. Rows
    // are used instead of loaded pieces, so that boutiques that are not on show sell as well.
    std::map<int, std::set<int>> types;
    for (const auto& row : UserDataService->UserFurnitureList())
        if (row->ProductId == 0) {
            auto& present = types[row->UserBoutiqueId];
            if (row->Furniture)
                present.insert(row->Furniture->FurnitureTypeId);
        }
    // The rows to sell from are gathered first, because the selling loop changes and saves rows
    // and can take their product away.
    std::vector<Ptr<DB::UserFurniture>> stocked;
    for (const auto& row : UserDataService->UserFurnitureList())
        if (row->ProductId > 0)
            stocked.push_back(row);

    float boosterSpan = 0;
    if (GameController::Instance() && UserDataService->UnuseSoldOutBoosterTime() > 0) {
        boosterSpan = UserDataService->UnuseSoldOutBoosterTime();
        // Takes the span off the stored booster time, down to 0 at the least: 1000 stored seconds
        // and a span of 600 leave 400, while 600 stored and a span of 1000 leave 0. boosterSpan
        // keeps the amount from before, which the share of the boost below is worked out from.
        UserDataService->SetUnuseSoldOutBoosterTime(boosterSpan >= seconds ? boosterSpan - seconds : 0);
    }
    const bool boosted = boosterSpan > 0 && !onlineSell;
    const int registerType = GetFurnitureTypeInId("register");
    const float speedUp = GameController::Instance() ? GameController::Instance()->SellFasterSpeedupPercent : 1;

    for (const auto& row : stocked) {
        const auto present = types.find(row->UserBoutiqueId);
        // Without a register in its own boutique a row sells nothing and keeps its stock. A
        // boutique that has no row without a product is missing from the map altogether.
        if (present == types.end() || !present->second.contains(registerType)) {
            const auto boutique = UserDataService->GetBoutique(row->UserBoutiqueId);
            Log::Info("NO REGISTER IN BOUTIQUE {}", boutique ? boutique->BoutiqueName : "");
            continue;
        }
        const auto& product = row->Product;
        if (!product) {
            Log::Info("why product is null , product id : {}", row->ProductId.Get());
            // An id without a product gives neither a rate nor a price to sell by, so the product
            // is taken off the row. The id is logged first, while the row still has it.
            RemoveProduct(row);
            row->Save();
            continue;
        }
        const auto behaviour = UserDataService->GetProductBehaviour(product);
        const int tryType = behaviour ? behaviour->TryFurnitureTypeId : 0;
        // The boutique must also have a piece of the type that the product's behaviour names. A
        // missing behaviour gives type 0, so the stock stays unless a piece of type 0 stands
        // there.
        if (!present->second.contains(tryType)) {
            Log::Info("NO FURNITURE TYPE CONTAIN {}", FurnitureTypeName(tryType));
            continue;
        }
        // The rate is turned into a float before the division, as whole numbers would make 0 of
        // any rate below 3600. At 120 customers an hour, a span of 90 seconds expects 3 sales.
        float expected = float(product->CustomersPerHour) / 3600 * seconds;
        if (boosted) {
            float extra = expected * (speedUp - 1);
            // The boost counts just for the part of the span that it covers. With 10 expected
            // sales, a speed-up of 1.5 and 400 boosted seconds out of 1000, the extra 5 shrink to
            // 2, which makes 12.
            if (seconds > boosterSpan)
                extra *= boosterSpan / seconds;
            if (extra > 0)
                expected += extra;
        }
        // A positive expectation below 1 is raised to one piece, so slow products still sell;
        // above that the fraction is dropped. So 0.4 gives 1, 1.9 gives 1 and 0 gives 0, before
        // the stock caps the number.
        int sold = expected > 0 && expected < 1 ? 1 : Truncate(expected);
        sold = std::min(sold, row->Quantity.Get());
        if (sold < 1)
            continue;
        ReduceProduct(row, sold);
        // The entry appears with the first sale, so boutiques that sold nothing are absent from
        // the result.
        result[row->UserBoutiqueId] += sold * product->SellPricePerPiece;
    }
    return result;
}

FurnitureService::OfflineSales FurnitureService::OfflineRemoveAsset()
{
    // The time away, the stock that it sold, the coins that wait for the player and the sign-out time that the next
    // time away counts from change in one commit.
    OfflineSales sales;
    UserDataService->Atomically([&] {
        UserDataService->SaveGameTime();
        const float away = UserDataService->OfflineSecondsToSell();
        // Read first and then set to 0, or the next call would sell the same time away again.
        UserDataService->SetOfflineSecondsToSell(0);
        const BoutiqueCoins sold = RemoveAllBoutiqueAsset(away, false);
        // StoreOfflineCoins overwrites the table, so coins from earlier absences are read and
        // added to. With 50 waiting for boutique 1, new sales of 20 there and 10 in boutique 2
        // leave 70 and 10 waiting.
        BoutiqueCoins waiting = OfflineSellBoutiqueCoins();
        for (const auto& [boutique, coins] : sold)
            waiting[boutique] += coins;
        StoreOfflineCoins(*UserDataService, waiting);
        // Reports the coins of this time away alone, without those that were waiting before.
        sales = {Total(sold), Truncate(away)};
    });
    Log::Info("OfflineRemoveAsset: totalOfflineSeconds:{} totalCoinsGained:{}", sales.TotalOfflineSeconds,
              sales.TotalCoinsGained);
    return sales;
}

FurnitureService::BoutiqueCoins FurnitureService::OfflineSellBoutiqueCoins() const
{
    BoutiqueCoins coins;
    const std::string text = UserDataService->GetSavedSetting(OfflineCoinsKey, OfflineCoinsKey);
    // Empty, unreadable or non-table text gives an empty result, and a key that is not a number is
    // passed over, so the callers need no error path.
    const auto stored = text.empty() ? std::optional<Json>() : Json::TryParse(text);
    if (stored && stored->IsTable())
        for (const auto& member : stored->Members())
            if (const auto boutique = TryParseInt(member.Key))
                coins[*boutique] = member.Value.AsInt();
    return coins;
}

void FurnitureService::CollectAllOfflineSellBoutiqueCoins()
{
    BoutiqueCoins waiting = OfflineSellBoutiqueCoins();
    const int total = Total(waiting);
    Log::Info("CollectAllOfflineSellBoutiqueCoins: {}", total);
    // The registers take the coins in the commit that empties the waiting list.
    UserDataService->Atomically([&] {
        if (total > 0)
            BookSales(waiting);
        // Zeroed after BookSales has read the amounts. The boutiques keep their entries in the
        // table with 0 coins.
        for (auto& [boutique, coins] : waiting)
            coins = 0;
        StoreOfflineCoins(*UserDataService, waiting);
    });
}

void FurnitureService::BookSales(const BoutiqueCoins& sales)
{
    // Opens no commit of its own around the three records; the callers here wrap it in Atomically
    // together with the change that earned the coins.
    const int total = Total(sales);
    if (total > 0)
        AddSellCoinToRegister(total);
    SaveBoutiqueIncome(Clock::Now(), sales);
    if (total > 0)
        SaveTodayGainInPreferences(total);
}

void FurnitureService::OnlineRemoveAsset(float intervalSeconds)
{
    // The stock that sold and the register's coins for it change in one commit.
    BoutiqueCoins sold;
    // The list is filled inside the commit but declared outside, so that the total can be logged
    // once the commit is through.
    UserDataService->Atomically([&] {
        sold = RemoveAllBoutiqueAsset(intervalSeconds, true);
        BookSales(sold);
    });
    Log::Info("OnlineRemoveAsset: intervalSeconds:{} totalCoin:{}", intervalSeconds, Total(sold));
}

void FurnitureService::QuickSellRemoveAsset(const Piece& furniture, float fraction)
{
    // Rounded up, so that a small stock still sells: half of 7 pieces is 3.5 and sells 4. An empty
    // piece or a fraction of 0 ends below.
    const int pieces = static_cast<int>(std::ceil(float(furniture->OnSaleQuantity) * fraction));
    if (pieces < 1)
        return;
    UserDataService->Atomically([&] {
        ReduceProduct(furniture, pieces);
        // The product can still be read after the sale, because ReduceProduct lowers the quantity
        // and leaves the product in place even at 0.
        const auto& product = furniture->UserFurniture->Product;
        if (const int coins = product ? pieces * product->SellPricePerPiece : 0; coins > 0)
            BookSales({{furniture->UserFurniture->UserBoutiqueId, coins}});
    });
}

void FurnitureService::ReduceProduct(const Piece& furniture, int quantity)
{
    if (!furniture)
        return;
    const int left = std::max(0, furniture->OnSaleQuantity - quantity);
    furniture->OnSaleQuantity = left;
    // A piece that is not owned changes in play alone; for owned furniture the row gets the same
    // number and is saved.
    if (furniture->UserFurniture && furniture->IsOwnedFurniture()) {
        furniture->UserFurniture->Quantity = left;
        furniture->UserFurniture->Save();
    }
}

void FurnitureService::ReduceProduct(const Ptr<DB::UserFurniture>& row, int quantity)
{
    // A loaded piece holds its own copy of the quantity, so the change goes through the piece,
    // which updates the row too. Changing just the row would leave the rack showing the old stock.
    if (const auto piece = FindLoaded(row))
        return ReduceProduct(piece, quantity);
    row->Quantity = std::max(0, row->Quantity - quantity);
    row->Save();
}

void FurnitureService::AddProduct(const Piece& furniture, const Ptr<DB::Product>& product)
{
    if (!furniture || !product)
        return;
    // Replaces whatever was on the piece with a full load: the quantity and its maximum both start
    // at the product's quantity.
    furniture->OnSaleProductId = product->ProductId;
    furniture->OnSaleQuantity = product->Quantity;
    furniture->OnSaleMaxQuantity.SetSilently(product->Quantity);
    if (const auto& row = furniture->UserFurniture) {
        // Product and ProductId are set together, since sales pick stocked rows by the id and take
        // rate and price from the product. TakeBackProduct later restores the piece from these
        // same fields.
        row->Product = product;
        row->ProductId = product->ProductId;
        row->MaxQuantity = product->Quantity;
        row->Quantity = product->Quantity;
        row->Save();
    }
}

void FurnitureService::TakeBackProduct(const Piece& furniture)
{
    const auto& row = furniture ? furniture->UserFurniture : nullptr;
    if (!row)
        return;
    // The reverse of AddProduct: values go from the row to the piece, and nothing is saved.
    furniture->OnSaleProductId = row->ProductId.Get();
    furniture->OnSaleQuantity = row->Quantity.Get();
    furniture->OnSaleMaxQuantity.SetSilently(row->MaxQuantity);
    // The product is looked up again by the id in the row, because the pointer may still be that
    // of the change that failed. An id below 1 means no product.
    row->Product = row->ProductId >= 1 ? UserDataService->GetProduct(row->ProductId) : nullptr;
}

}

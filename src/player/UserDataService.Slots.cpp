/*
 * Runs the boutique slots in which ordered products arrive, from unlocking and ordering to rushing
 * and clearing, along with the record of products the player has ordered. A slot's state is worked
 * out from its fields and the game time, so methods change the fields first and then go through
 * Store, which saves the slot and refreshes the state. The slot list and product map are loaded on
 * first use and cleared of products the game no longer has. Prices for rushing and quick selling
 * come from tiers of remaining time.
 */
#include "player/UserDataService.State.h"

#include "data/boutique/Boutique.h"
#include "data/boutique/Slot.h"
#include "data/catalogue/Product.h"
#include "data/economy/QuickSell.h"
#include "data/economy/RushSlot.h"
#include "data/user/UserData.h"
#include "data/user/UserProduct.h"
#include "data/user/UserSlot.h"
#include "player/GameServices.h"
#include "runtime/ObservableList.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/analytics/VessaCrashReporter.h"

namespace {

// The order of the tests matters: a slot still to be bought is reported as such whatever else it
// holds, and an empty one before its time is looked at. With a ReceiveTime of 130 the slot is
// IsFilled at game time 100 and no longer so at exactly 130.
DB::SlotState StateOf(const DB::UserSlot& slot, float gameTime)
{
    using enum DB::SlotState;
    if (slot.RequiresPurchasing)
        return RequiresPurchasing;
    if (slot.ProductId <= 0)
        return Empty;
    if (slot.ReceiveTime > gameTime)
        return IsFilled;
    // Stocking cannot be told from the product or the time, so it is carried over from the present
    // state.
    return slot.SlotState.Get() == IsStocking ? IsStocking : IsReady;
}

void Store(UserDataService& service, const Ptr<DB::UserSlot>& slot)
{
    slot->Save();
    service.UpdateSlotState(slot);
}

// Takes the first tier whose bound is above the remaining time, so the tiers must come in rising
// order. With bounds of 60 and 300, 59 seconds falls in the first tier and 60 in the second; 300
// is beyond both and gets ProhibitivePrice.
template <class Tier> int TierPrice(const RowList<Tier>& tiers, int Tier::* bound, int remainingSeconds)
{
    const auto tier =
        FirstOrDefault(tiers, [&](const auto& candidate) { return (*candidate).*bound > remainingSeconds; });
    return tier ? tier->RequiredGem : UserDataService::ProhibitivePrice;
}

}

const RowList<DB::Slot>& UserDataService::SlotList()
{
    return _state->All(_state->Slots);
}

Ptr<DB::Slot> UserDataService::GetSlot(int slotId)
{
    return FindRow(SlotList(), &DB::Slot::SlotId, slotId);
}

Ptr<DB::Boutique> UserDataService::GetBoutiqueBySlotId(int slotId)
{
    return GetBoutique(GetSlot(slotId)->BoutiqueId);
}

ObservableList<Ptr<DB::UserSlot>>& UserDataService::UserSlotList()
{
    return *_state->Once(_state->UserSlots, [&] {
        const VantorAutoProfiler sample("DB-UserSlotList", true);
        const auto slots = Table<DB::UserSlot>().ToList();
        for (const auto& slot : slots) {
            slot->Slot = GetSlot(slot->SlotId);
            // A product that has left the game data would leave the slot holding something that
            // cannot be looked up. The slot is emptied and the change written to the table.
            if (slot->ProductId > 0 && !GetProduct(slot->ProductId)) {
                slot->ProductId = 0;
                slot->ReceiveTime = 0;
                _state->SourceOf<DB::UserSlot>()->Update(*slot);
            }
            // Comes after the product check, so that a slot just emptied is given the state Empty.
            UpdateSlotState(slot);
        }
        return New<ObservableList<Ptr<DB::UserSlot>>>(slots);
    });
}

Ptr<DB::UserSlot> UserDataService::GetUserSlot(int slotId)
{
    return FindRow(UserSlotList(), &DB::UserSlot::SlotId, slotId);
}

RowList<DB::UserSlot> UserDataService::GetSlotListByBoutiqueId(int boutiqueId)
{
    return Filter(UserSlotList(), [&](const auto& slot) {
        // A slot unknown to the game data belongs to no boutique: it is logged and left out,
        // whichever boutique was asked for.
        if (!slot->Slot) {
            Vessa::Diagnostics::VessaCrashReporter::StaticLogBreadCrumbs(fmt::format("boutique id:{}", boutiqueId));
            Log::Exception(NullError("The game data has no slot {}", slot->SlotId));
        }
        return slot->Slot && slot->Slot->BoutiqueId == boutiqueId;
    });
}

void UserDataService::CreateUserSlotsByLevel()
{
    for (const auto& slot : SlotList()) {
        // Slots already owned are skipped, so this can run again after a level is gained and adds
        // only the new ones. A slot whose UnlockLevel equals the player's level is included.
        if (slot->UnlockLevel > UserData()->UserLevel || GetUserSlot(slot->SlotId))
            continue;
        const auto owned = New<DB::UserSlot>();
        owned->SlotId = slot->SlotId;
        // A price in either currency makes the slot one to be bought, and UnlockSlot later clears
        // this. A slot that costs nothing is usable at once.
        owned->RequiresPurchasing = slot->UnlockGemCost != 0 || slot->UnlockCoinCost != 0;
        owned->Slot = slot;
        // Whoever hears of the slot may save it at once, so it is in the table by then.
        owned->Create();
        UserSlotList().Add(owned);
        UpdateSlotState(owned);
    }
}

void UserDataService::UpdateSlotState(const Ptr<DB::UserSlot>& slot)
{
    slot->SlotState = StateOf(*slot, GameTime());
}

void UserDataService::UnlockSlot(const Ptr<DB::UserSlot>& slot)
{
    slot->RequiresPurchasing = false;
    Store(*this, slot);
    UserStatLogger()->TotalBoughtSlot += 1;
    auto& slotsByBoutique = UserStatLogger()->SlotsBoutique;
    // Boutique ids count from 1 and the statistics from 0, so boutique 3 is counted at index 2. A
    // slot without game data gives -1 and, like a boutique beyond the end of the list, is not
    // counted.
    if (const int index = slot->Slot ? slot->Slot->BoutiqueId - 1 : -1;
        index >= 0 && index < std::ssize(slotsByBoutique))
        ++slotsByBoutique.at(index);
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogRetentionModel("UnlockSlot");
}

void UserDataService::AddAsset(const Ptr<DB::UserSlot>& slot, const Ptr<DB::Product>& product)
{
    // The order time is first adjusted for the VIP level. If that gives 300 seconds at game time
    // 1000, the product arrives at 1300, and the slot is IsFilled until then.
    slot->ReceiveTime = GameTime() + static_cast<float>(getVipOrderTime(CurrentVipLevel(), product->OrderTime));
    slot->ProductId = product->ProductId;
    Store(*this, slot);
    UserStatLogger()->TotalOrderCount += 1;
    // Only the first order of a product creates its record, so FirstOrderTime is not moved by
    // later orders.
    if (!GetUserAsset(product->ProductId))
        CreateUserAsset(product->ProductId, GameTime());
}

void UserDataService::RemoveAsset(const Ptr<DB::UserSlot>& slot)
{
    slot->ReceiveTime = 0;
    slot->ProductId = 0;
    Store(*this, slot);
}

// Looks only in the boutique the player is in now; the same product in another boutique's slot
// does not count.
bool UserDataService::HasProductInSlot(int productId)
{
    return FindRow(GetSlotListByBoutiqueId(GameServices::CurrentBoutiqueId()), &DB::UserSlot::ProductId, productId) !=
           nullptr;
}

float UserDataService::GetSlotRemainingTime(const Ptr<DB::UserSlot>& slot)
{
    return std::max(0.0f, slot->ReceiveTime - GameTime());
}

void UserDataService::RushSlot(const Ptr<DB::UserSlot>& slot)
{
    // The present time is enough to end the wait, since StateOf calls a slot filled only while
    // ReceiveTime is later than the game time.
    slot->ReceiveTime = GameTime();
    Store(*this, slot);
}

void UserDataService::SpeedUpSlot(const Ptr<DB::UserSlot>& slot, int seconds)
{
    // This may put the time in the past, which does no harm: GetSlotRemainingTime does not go
    // below 0, and StateOf only asks whether the time has come.
    slot->ReceiveTime -= static_cast<float>(seconds);
    Store(*this, slot);
}

const RowList<DB::RushSlot>& UserDataService::RushSlotList()
{
    return _state->All(_state->RushTiers);
}

int UserDataService::RushSlotGemCost(const Ptr<DB::UserSlot>& slot)
{
    return GetRushSlotCost(Truncate(GetSlotRemainingTime(slot)));
}

int UserDataService::GetRushSlotCost(int remainingSeconds)
{
    return TierPrice(RushSlotList(), &DB::RushSlot::SecondsLeft, remainingSeconds);
}

const RowList<DB::QuickSell>& UserDataService::QuickSellList()
{
    return _state->All(_state->QuickSellTiers);
}

int UserDataService::GetQuickSellCost(int remainingSeconds)
{
    // If the tiers cannot be read, the Error is logged and the price is the same as when no tier
    // fits, so the caller still gets a number.
    try {
        return TierPrice(QuickSellList(), &DB::QuickSell::EstimateSecondsLeft, remainingSeconds);
    } catch (const Error& error) {
        Log::Exception(error);
        return ProhibitivePrice;
    }
}

RowMap<DB::UserProduct>& UserDataService::UserAssetDict()
{
    return _state->Once(_state->UserProducts, [&] {
        const VantorAutoProfiler sample("DB-UserAssetDict", true);
        const auto products = Table<DB::UserProduct>().ToList();
        for (const auto& product : products) {
            if (product->ProductId > 0 && !GetProduct(product->ProductId))
                _state->SourceOf<DB::UserProduct>()->Delete(*product);
        }
        return MapRows(products, &DB::UserProduct::ProductId);
    });
}

Ptr<DB::UserProduct> UserDataService::GetUserAsset(int productId)
{
    return UserAssetDict().ValueOr(productId);
}

void UserDataService::CreateUserAsset(int productId, float firstOrderTime)
{
    // The map is fetched before the row is created. Were it first loaded afterwards, it would
    // already contain the new row from the table when Add is called.
    auto& products = UserAssetDict();
    const auto product = New<DB::UserProduct>();
    product->ProductId = productId;
    product->FirstOrderTime = firstOrderTime;
    product->Create();
    products.Add(productId, product);
}

// Records the first stocking only: 0 means never stocked, and a time once set is kept. A product
// without a record is logged, and none is created for it.
void UserDataService::UpdateFirstStockTime(int productId)
{
    const auto product = GetUserAsset(productId);
    if (!product) {
        Log::Error("userAsset is null. Should not happen.");
    } else if (product->FirstRackTime == 0) {
        product->FirstRackTime = GameTime();
        product->Update();
    }
}

bool UserDataService::HasStockedBefore(int productId)
{
    const auto product = GetUserAsset(productId);
    return product && product->FirstRackTime != 0;
}

/*
 * Fills one catalogue cell from the decoration it holds and from the player's level, quests and
 * unlocks. A full refill settles the quest gate first, derives the state from it, and then picks
 * the unlock price by that state. The thumbnail step comes last, because missing content overrules
 * the state with `Hidden`. The stock update runs the same refill and then lays the maximum state
 * on top.
 */
#include "features/build/DecorateElementViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Manufacturer.h"
#include "data/user/UserData.h"
#include "features/build/BuildViewModel.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"

using enum DecorateElementState;

// The catalogue owns its cells through `Elements`, so the cell holds it only weakly; a strong
// reference back would keep both alive. The commands call both callbacks untested, so neither may
// be empty.
DecorateElementViewModel::DecorateElementViewModel(const Ptr<BuildViewModel>& parent, Callback onSelected,
                                                   UnlockCallback onUnlock)
    : _parent(parent), _onSelected(std::move(onSelected)), _onUnlock(std::move(onUnlock))
{
}

std::string DecorateElementViewModel::BoutiqueLabel(int boutiqueId)
{
    static constexpr const char* Labels[] = {"", "SF", "LV", "MI", "LA", "NY"};
    return boutiqueId >= 0 && boutiqueId < std::ssize(Labels) ? Labels[boutiqueId] : "";
}

void DecorateElementViewModel::UpdateElement()
{
    if (!DisplayObject)
        return;
    const IDecorationElement& decoration = *DisplayObject;
    const auto data = UserDataService();
    IsGemItem = decoration.IsGemItem();
    StockAvailable = decoration.GetStockAvailable();
    Cost = decoration.GetDisplayCost();
    UnlockLevel = decoration.GetUnlockLevel();
    IsMaxStock = decoration.IsMaxStock();
    UnlockQuestId = decoration.GetUnlockQuestId();
    ShowUnlockButton = false;
    // A label of an unknown boutique would otherwise stay from the decoration that the cell showed before.
    UniqueboutiqueName = BoutiqueLabel(decoration.GetBoutiqueId());

    const bool isQuestGateOpen = IsQuestGateOpen();
    LockMessage = isQuestGateOpen ? fmt::format("Lv.{}", decoration.GetUnlockLevel()) : "Quest";
    State = DecideState(isQuestGateOpen);

    const auto parent = _parent.Lock();
    IsSelected = parent && parent->SelectedElement.Get() && parent->SelectedElement.Get() == DisplayObject;
    if (!IsSelected)
        IsExistingCountShow = false;
    UpdateUnlockPrice();

    CollectionSpriteName = "";
    CollectionName = "";
    if (decoration.GetManufacturerId() > 1) {
        if (const auto manufacturer = data->GetManufacturer(decoration.GetManufacturerId())) {
            CollectionName = manufacturer->DisplayName;
            CollectionSpriteName = manufacturer->ManufacturerSmallImagePath();
        }
    }
    if (data->UserData()->IsCheating)
        CheatInfo = fmt::format("Lv: {} {}", decoration.GetUnlockLevel(), decoration.GetName());
    RefreshThumbnail();
}

bool DecorateElementViewModel::IsQuestGateOpen() const
{
    const int questId = DisplayObject->GetUnlockQuestId();
    if (UserDataService()->UserData()->IsCheating || questId < 1)
        return true;
    // A missing game, quest service or quest counts as a closed gate, and a closed gate hides a
    // decoration that the player has not unlocked.
    const auto game = GameController::Instance();
    const auto quest = game && game->QuestService() ? game->QuestService()->GetQuest(questId) : nullptr;
    return quest && (quest->IsFinished() || quest->IsRewarded());
}

// An unlock outweighs level and quest. Otherwise, with the gate open, a hide level of 25 and a
// player at level 18, an item of level 20 is `Locked` and one of level 30 is `Hidden`.
DecorateElementState DecorateElementViewModel::DecideState(bool isQuestGateOpen) const
{
    const IDecorationElement& decoration = *DisplayObject;
    const auto data = UserDataService();
    const int level = data->UserData()->UserLevel;
    const bool isUnlocked = data->HasUserUnlockItem(decoration);
    if ((isQuestGateOpen && level >= decoration.GetUnlockLevel()) || isUnlocked) {
        if (decoration.NeedDesign())
            return isUnlocked ? Designed : NotDesigned;
        return decoration.GetStockAvailable() >= 1 ? HaveStock : CanBuy;
    }
    return !isQuestGateOpen || decoration.GetUnlockLevel() > data->GetFurnitureHideLevel() ? Hidden : Locked;
}

// Needs the new `State`, and writes only for `NotDesigned` and `Locked`; in other states the
// unlock price fields keep their former values, so read them in these two alone.
void DecorateElementViewModel::UpdateUnlockPrice()
{
    const IDecorationElement& decoration = *DisplayObject;
    const auto data = UserDataService();
    if (State == NotDesigned) {
        const bool isGems = decoration.GetGemCost() >= 1;
        const int price = isGems ? decoration.GetGemCost() : decoration.GetCoinCost();
        if (decoration.NeedDesign()) {
            UnlockCost = data->getTileWallPrice(data->CurrentVipLevel(), price);
            Cost = UnlockCost.Get();
        } else {
            UnlockCost = price;
        }
        IsGemUnlockItem = isGems;
    } else if (State == Locked) {
        const auto price = data->GetUnlockItemCost(decoration);
        UnlockCost = price.Amount;
        IsGemUnlockItem = price.IsGemItem;
    }
}

void DecorateElementViewModel::UpdateStockAvailable()
{
    if (!DisplayObject)
        return;
    StockAvailable = DisplayObject->GetStockAvailable();
    UpdateElement();
    // Tested after the refill, which has just rewritten both values. `Locked` and `Hidden` win
    // over the maximum, including the `Hidden` set for content that is not downloaded.
    if (State != Locked && State != Hidden && IsMaxStock)
        State = MaxQuantity;
}

bool DecorateElementViewModel::CanBeUsed() const
{
    const auto data = UserDataService();
    return data->HasUserUnlockItem(*DisplayObject) || data->UserData()->UserLevel >= DisplayObject->GetUnlockLevel();
}

void DecorateElementViewModel::RefreshThumbnail()
{
    if (!DisplayObject)
        return;
    if (DisplayObject->IsObjectDownloaded()) {
        IsDownloading = false;
        Thumbnail = DisplayObject->GetThumbnail();
        const int markTag = DisplayObject->GetDisplayTagId();
        IsTimeLimited = markTag == TimeLimitedTagId;
        // Reads `State`, so a refill must have decided it before the thumbnail step runs.
        IsNewItem = markTag == NewItemTagId && State != Hidden;
        return;
    }
    // The mark of another decoration must not stay on one that the player cannot use yet.
    IsDownloading = CanBeUsed();
    // Written after `IsDownloading`, a plain field that announces nothing: the card reads it while
    // handling this change, to choose between the download sign and the lock.
    State = Hidden;
    Thumbnail = "";
    IsTimeLimited = false;
    IsNewItem = false;
}

DESCRIBE(DecorateElementViewModel)
{
    Base<BaseViewModel>();
}

/*
 * Builds the game's alerts as plain data and leaves showing them, and acting on the answer, to the
 * caller. Nearly all builders go through Notice or Question, which differ only in the close
 * button, or straight to the Create overloads, which alone fill the fields. A second group of
 * functions sorts exceptions from starting and saving into causes, so that the text can name a
 * remedy. Small helpers word furniture names, backup ages, album folders and addresses.
 */
#include "ui/framework/interaction/AlertFactory.h"

#include "data/boutique/FurnitureType.h"
#include "data/catalogue/ProductBehaviour.h"
#include "device/Device.h"
#include "device/Gallery.h"
#include "device/Store.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/sqlite/SQLiteException.h"
#include "player/UserDataService.h"
#include "runtime/Numbers.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

using Alert = AlertFactory::Alert;

namespace {

/// Can only be confirmed.
Ptr<Alert> Notice(const std::string& title, const std::string& text, const std::string& caption = "Okay")
{
    // The close button is off and BackCloses keeps its default of false, so the tick button is the
    // only answer the alert offers.
    return AlertFactory::Create(title, text, false, caption);
}

/// Can also be dismissed.
Ptr<Alert> Question(const std::string& title, const std::string& text, const std::string& caption = "Okay")
{
    // A dismissal can be told from a confirmation by SelectedButtonIndex: it stays at -1 unless a
    // button is pressed, and the only button here has index 0.
    return AlertFactory::Create(title, text, true, caption);
}

// The parameters come in the opposite order to their places in the sentence: ("2h", "24") reads
// "Voting lasts for 24 hours, and starts in 2h."
std::string VotingText(const std::string& timer, const std::string& votingHours)
{
    return fmt::format("Voting lasts for {} hours, and starts in {}.  Good luck!", votingHours, timer);
}

// The callers read through the result at once, so the id has to be one that the user data knows.
Ptr<DB::FurnitureType> TypeOfFurniture(int furnitureTypeId)
{
    return UserDataService::Instance()->GetFurnitureType(furnitureTypeId);
}

// A second id below 1 means that there is no alternative. The first is looked up unconditionally,
// so it must be valid.
std::string EitherName(int firstTypeId, int secondTypeId)
{
    const std::string first = TypeOfFurniture(firstTypeId)->DisplayName;
    return secondTypeId < 1 ? first : first + " or " + TypeOfFurniture(secondTypeId)->DisplayName;
}

// Words the need by which ids are present, those below 1 being absent. For a seller Rack and a
// try-on Mirror it reads "Rack and Mirror are needed to sell this item!"; with Shelf as the other
// seller it reads "Rack or Shelf are needed to sell this item! Don't forget Mirror too!"
std::string MissingFurnitureText(int sellTypeId, int otherSellTypeId, int tryTypeId)
{
    const std::string needed = " are needed to sell this item!";
    // Without a seller the try-on type is looked up untested, so one of the two ids must be valid.
    // The other seller is not looked at in this case.
    if (sellTypeId < 1)
        return TypeOfFurniture(tryTypeId)->DisplayName + needed;
    const std::string sellers = EitherName(sellTypeId, otherSellTypeId);
    if (tryTypeId < 1)
        return sellers + needed;
    const std::string& tryName = TypeOfFurniture(tryTypeId)->DisplayName;
    // "Rack or Shelf and Mirror" would leave it unclear what the mirror goes with, so with two
    // sellers it gets a sentence of its own.
    return otherSellTypeId < 1 ? sellers + " and " + tryName + needed
                               : sellers + needed + " Don't forget " + tryName + " too!";
}

// Walks the product behaviours until one names this type, so a type that none uses costs a pass
// over the whole list.
bool IsUsedForTryingOn(int furnitureTypeId)
{
    return std::ranges::any_of(UserDataService::Instance()->ProductBehaviourList(),
                               [&](const auto& entry) { return entry.second->TryFurnitureTypeId == furnitureTypeId; });
}

// Puts the furniture's own picture on the button in place of the tick. It can be dismissed, so the
// player may decline to get more.
Ptr<Alert> GetMoreAlert(const std::string& text, int furnitureTypeId)
{
    return AlertFactory::Create("Sorry...", text, "Get More", TypeOfFurniture(furnitureTypeId)->FurnitureImagePath(),
                                Color::FromHex(0x606060), true);
}

}

// The flag has to stay third and the caption fourth: a string literal in the flag's place would
// convert to true and still compile.
Ptr<Alert> AlertFactory::Create(const std::string& title, const std::string& content, bool showCloseButton,
                                const std::string& actionText)
{
    return Create(title, content, actionText, "btn_tick", Color::White, showCloseButton);
}

Ptr<Alert> AlertFactory::Create(const std::string& title, const std::string& content, const std::string& actionText,
                                const std::string& actionIcon, Color iconColor, bool showCloseButton)
{
    const auto alert = New<Alert>();
    alert->Title = title;
    alert->Content = content;
    alert->ShowCloseButton = showCloseButton;
    // The button's own title stays empty. Its caption is the title of the icon entry at the same
    // index, so the two lists have to stay in step.
    alert->AlertActions.emplace_back();
    alert->AlertIcons.push_back({actionText, actionIcon, iconColor});
    return alert;
}

Ptr<Alert> AlertFactory::Create(const std::string& title, const std::string& content, const std::string& actionText1,
                                const std::string& actionIcon1, const std::string& actionText2,
                                const std::string& actionIcon2, bool showCloseButton)
{
    using Corvane::Bindwell::Plugins::UserInteraction::AlertActionStyle;
    const auto alert = New<Alert>();
    alert->Title = title;
    alert->Content = content;
    alert->ShowCloseButton = showCloseButton;
    // Actions and icons are added in the same order, so index 0 is the first button in both lists
    // and index 1 is the one styled as Cancel. A caller reading SelectedButtonIndex depends on
    // that order.
    alert->AlertActions.push_back({"", AlertActionStyle::Default});
    alert->AlertActions.push_back({"", AlertActionStyle::Cancel});
    alert->AlertIcons.push_back({actionText1, actionIcon1, Color(0, 0, 0, 0)});
    alert->AlertIcons.push_back({actionText2, actionIcon2, Color(0, 0, 0, 0)});
    return alert;
}

std::string AlertFactory::BackupAgeText(std::optional<DateTime> backupTime)
{
    // Backups are dated in universal time, by the device and by the server alike.
    const TimeSpan age = backupTime ? Clock::UtcNow() - *backupTime : TimeSpan();
    // The branches below work on the age in hundredths of an hour. Ten minutes is 0.1667, kept as
    // 0.17, and 0.17 * 60 is 10.2, which reads as 10m. An age of 59 minutes and 50 seconds rounds
    // to 1 and reads as 1h.
    const double hours = RoundToDecimals(age.TotalHours(), 2);
    // Covers a missing time, a backup dated ahead of this device's clock, and one less than about
    // 18 seconds old, which rounds to 0.
    if (hours <= 0)
        return "";
    if (hours < 1)
        return fmt::format("({}m ago)", Truncate(hours * 60));
    // Exactly 24 hours still reads as 24h. Days are rounded from the full age, with halves going
    // to the even number: 30 hours is 1.25 days and gives 1d, 36 hours is 1.5 and gives 2d, and 60
    // hours is 2.5 and gives 2d as well.
    return hours > 24 ? fmt::format("({}d ago)", RoundToEven(age.TotalDays()))
                      : fmt::format("({}h ago)", Truncate(hours));
}

Ptr<Alert> AlertFactory::CreateConnectionFailedAlert(const std::string& errorCode)
{
    return Notice(fmt::format("Connection Failed - {}", errorCode), "Please check the network and make sure it is on.");
}

Ptr<Alert> AlertFactory::CreateNotEnoughDiskSpaceAlert(const std::string& errorCode, double diskSpaceRequired)
{
    // The need is given in bytes and told in millions of them, so 123,456,789 reads as 123.46MB.
    // It is raised to RoomToSave when smaller, the same threshold that IsDiskFull measures
    // against.
    const double megabytes = RoundToDecimals(std::max(diskSpaceRequired, double(RoomToSave)) / 1'000'000, 2);
    return Notice("Disk Full - " + errorCode, fmt::format("Please clear {}MB more of space to Play", megabytes));
}

Ptr<Alert> AlertFactory::CreateUnknownFailedAlert(const std::string& errorCode)
{
    return Notice(fmt::format("Unexpected Error - {}", errorCode),
                  fmt::format("Unexpected Error {}. Please restart your game.", errorCode));
}

Ptr<Alert> AlertFactory::CreateFolderNotWritableAlert(const std::string& errorCode, const std::string& folder,
                                                      const std::string& why)
{
    return Notice(
        fmt::format("Cannot Write - {}", errorCode),
        fmt::format("The game cannot write to the folder {} ({}). Make sure that it can be written to and that its "
                    "disk is not full, then start the game again.",
                    folder, why));
}

// Looks at the error first and at the device second. SQLite has its own result for a full disk,
// while errors from file calls are known by the system's usual "No space left" wording.
bool AlertFactory::IsDiskFull(const std::exception& error)
{
    const auto* sqlite = dynamic_cast<const SQLite::SQLiteException*>(&error);
    if ((sqlite && sqlite->Result == SQLite::Result::Full) || Strings::Contains(FullText(error), "No space left"))
        return true;
    const std::string folder = Device::PersistentDataFolder();
    // Whatever the error was, too little free space now counts as a full disk. When no data folder
    // is known, the measurement is skipped and the answer is no.
    return !folder.empty() && Device::FreeDiskSpace(folder) < RoomToSave;
}

// Chooses a text by cause, and the order of the tests matters. A failed write on a device short of
// room is told as full storage, because IsDiskFull also measures the free space; the folder gets
// the blame only when there is room enough.
Ptr<Alert> AlertFactory::CreateStartFailedAlert(const std::string& errorCode, const std::exception& error)
{
    using SQLite::Result;
    const auto* sqlite = dynamic_cast<const SQLite::SQLiteException*>(&error);
    // An error from outside SQLite is given OK, which matches none of the results compared below,
    // so its text has to decide.
    const Result result = sqlite ? sqlite->Result : Result::OK;
    const std::string text = FullText(error);
    const std::string code = fmt::format(" (Error {})", errorCode);
    if (IsDiskFull(error))
        return Notice("Storage Full", "This device has no room left for the game to keep your progress. Free some "
                                      "space, then start the game again." +
                                          code);
    // The two text tests catch file errors that carry no SQLite result, by the system's usual
    // wording, such as "Read-only file system". An SQLite I/O error is told in the same way, as a
    // folder that cannot be written to.
    if (result == Result::ReadOnly || result == Result::Perm || result == Result::CannotOpen ||
        result == Result::AccessDenied || result == Result::IOError || Strings::Contains(text, "Read-only") ||
        Strings::Contains(text, "Permission denied"))
        return Notice("Cannot Save", "The game cannot write to its folder, so it cannot keep your progress. Make sure "
                                     "the folder can be written to and the device has room, then start the game "
                                     "again." +
                                         code);
    if (SQLite::IsDamage(result))
        return Notice("Save Damaged", "Your saved game is damaged and could not be read. The damaged copy is kept "
                                      "beside it. Start the game again; if this goes on, contact support." +
                                          code);
    return Notice(fmt::format("Unexpected Error - {}", errorCode),
                  fmt::format("Something went wrong while the game was starting. Please start it again; if this "
                              "goes on, contact support.{}",
                              code));
}

Ptr<Alert> AlertFactory::CreateSaveMendedAlert(bool begunAnew)
{
    if (begunAnew)
        return Notice("Save Damaged", "Your saved game was damaged beyond repair, so a new game begins. The damaged "
                                      "copy is kept beside it, for support to look at.");
    return Notice("Save Mended", "Your saved game was damaged. It has been mended with everything that could still be "
                                 "read, and the damaged copy is kept beside it.");
}

Ptr<Alert> AlertFactory::CreateLogKeptAsideAlert()
{
    return Notice("Save Kept", "Beside your saved game lay changes that belong to another save. They were kept aside, "
                               "for support to look at, and your saved game opens as it was.");
}

Ptr<Alert> AlertFactory::CreateRestoreGivenUpAlert()
{
    return Notice("Restore Not Finished",
                  "The restore of a backup was stopped before it was finished, and what was left "
                  "of it is damaged, so it was given up. The game on this device is kept as it "
                  "was; you can restore the backup again from the settings.");
}

Ptr<Alert> AlertFactory::CreateBackupDamagedAlert()
{
    return Notice("Backup Damaged", "The backup in the cloud is damaged, so it was not restored. The game on this "
                                    "device is kept as it was.");
}

// All three texts promise that nothing was done or paid, so this fits only a failure whose whole
// action was undone.
Ptr<Alert> AlertFactory::CreateCannotSaveAlert(SaveFailure failure)
{
    // With no default, a compiler that checks switches over enums can point out a new SaveFailure
    // that lacks a case. Such a value would get the text for an unwritable folder below.
    switch (failure) {
    case SaveFailure::DiskFull:
        return Notice("Cannot Save", "This device has no room left to save your game, so that was not done and nothing "
                                     "was paid. Free some space and try again.");
    case SaveFailure::Damaged:
        return Notice("Cannot Save", "A file of your game is damaged, so that was not done and nothing was paid. "
                                     "Restart the game, which mends it, and if this goes on, contact support.");
    case SaveFailure::Unwritable: break;
    }
    return Notice("Cannot Save", "Your game's folder cannot be written to, so that was not done and nothing was paid. "
                                 "Restart the game, and if this goes on, contact support.");
}

SaveFailure AlertFactory::SaveFailureOf(const std::exception& error)
{
    // A damaged file is told as such whatever the room left: freeing space would not mend it.
    const auto* sqlite = dynamic_cast<const SQLite::SQLiteException*>(&error);
    if (sqlite && SQLite::IsDamage(sqlite->Result))
        return SaveFailure::Damaged;
    // Unwritable is also the answer for errors that are neither damage nor lack of room, whatever
    // threw them.
    return IsDiskFull(error) ? SaveFailure::DiskFull : SaveFailure::Unwritable;
}

Ptr<Alert> AlertFactory::CreateRetryAlert(const std::string& errorCode)
{
    return Notice(fmt::format("Unexpected Error - {}", errorCode),
                  fmt::format("Unexpected Error {}. Retrying now.", errorCode));
}

Ptr<Alert> AlertFactory::CreateNetworkProblemAlert(const std::string& errorCode)
{
    // An empty code drops the whole line, label included.
    const std::string codeLine = errorCode.empty() ? "" : "\nError Code: " + errorCode;
    return Notice("Network Problem", "Please check the network." + codeLine);
}

Ptr<Alert> AlertFactory::CreateContentDownloadingAlert(int, bool)
{
    return Notice("Please try later", "Downloading content now. Please exit and re-open app if no progress in 5 mins.");
}

Ptr<Alert> AlertFactory::CreateBoutiqueDownloadingAlert(const std::string&)
{
    return Notice("Downloading", "Boutique is downloading, try again soon");
}

Ptr<Alert> AlertFactory::CreateMysteryBoxTimerAlert()
{
    return Question("Can't Reach Mystery Boxes", "Please check your network connection.");
}

Ptr<Alert> AlertFactory::CreateVideoAdsNotReadyAlert()
{
    return Notice("Ready Soon", "Fetching videos, please try again later");
}

Ptr<Alert> AlertFactory::CreateVideoAdsNotInterntAlert()
{
    return Notice("No Network", "Please go online to watch videos");
}

Ptr<Alert> AlertFactory::CreateVideoAdsLimitReachedAlert()
{
    return Notice("Daily Limit Reached", "More videos will be available tomorrow - thanks!");
}

Ptr<Alert> AlertFactory::CreateBuyVideoAdsItemWithGemAlert(int gems)
{
    // The price stands on the only button, so pressing it accepts the cost, and the close button
    // is the way out without paying.
    return Question("Ready Soon",
                    "Sorry, no videos available at this moment. Try again later or still purchase using your gems",
                    fmt::format("Buy with {} gems", gems));
}

Ptr<Alert> AlertFactory::CreateNotSupportAlert()
{
    // The single button reads "Exit" and there is no close button, so the alert offers no choice
    // of playing on.
    return Notice("Sorry, device not supported :(",
                  "This game can't run on your device due to high end graphics requirements.  We tried to make it work "
                  "but were not successful, sorry!",
                  "Exit");
}

Ptr<Alert> AlertFactory::CreatePurchaseSuccessAlert(const std::string& content)
{
    // The cash and gem versions below come through here, so all three share one title.
    return Notice("Purchase Completed", content);
}

Ptr<Alert> AlertFactory::CreatePurchaseCoinsSuccessAlert(int amount, int vipPoint)
{
    return CreatePurchaseSuccessAlert(fmt::format("{} Cash added!\n{} VIP point added!", amount, vipPoint));
}

Ptr<Alert> AlertFactory::CreatePurchaseGemsSuccessAlert(int amount, int vipPoint)
{
    return CreatePurchaseSuccessAlert(fmt::format("{} Gems added!\n{} VIP point added!", amount, vipPoint));
}

Ptr<Alert> AlertFactory::CreatePurchaseFailedAlert()
{
    return Notice("Purchase Failed", "There was an error completing this transaction. Please try again later.");
}

Ptr<Alert> AlertFactory::CreatePurchaseFailedAlert(PurchaseFailure reason)
{
    // The store has charged: "try again" would have the player pay twice.
    if (reason == PurchaseFailure::NotSaved)
        return Notice("Purchase Waiting",
                      "Your purchase is paid for, but the game could not save it, perhaps because this device is full. "
                      "It will be delivered the next time the game starts; free some space before that.");
    // Charged, with its receipt unchecked because the store's server went away or gave no verdict: "try again" would
    // charge twice.
    if (reason == PurchaseFailure::Unchecked)
        return Notice("Purchase Waiting",
                      "The store's server could not confirm your purchase. It is paid for, and will "
                      "be delivered the next time the game starts online.");
    // A reason without a branch above ends here, with a text that invites another try. A new
    // reason for which the store has already charged therefore needs its own branch.
    return CreatePurchaseFailedAlert();
}

Ptr<Alert> AlertFactory::CreateFreeCoinsRewardedSuccessAlert(int amount)
{
    return Notice("Reward", fmt::format("{} Cash added!", amount));
}

Ptr<Alert> AlertFactory::CreateFreeGemsRewardedSuccessAlert(int amount)
{
    // One gem reads "1 Gem added!" and five read "5 Gems added!"
    return Notice("Reward", fmt::format("{} {} added!", amount, amount > 1 ? "Gems" : "Gem"));
}

Ptr<Alert> AlertFactory::CreateNotEnoughCoinsAlert()
{
    return CreateAttentionAlert("You need more cash to do that!");
}

Ptr<Alert> AlertFactory::CreateNotEnoughGemsAlert()
{
    return CreateAttentionAlert("You need more gems to do that!");
}

Ptr<Alert> AlertFactory::CreateConfirmGemSpendAlert()
{
    return Question("Go ahead?", "This action will use gems.");
}

Ptr<Alert> AlertFactory::CreateConfirmCoinSpendAlert()
{
    return Question("Go ahead?", "This is a higher cash action.");
}

Ptr<Alert> AlertFactory::CreateExpandBoutiqueAlert()
{
    return Question("Go Ahead?", "This action would use gems");
}

Ptr<Alert> AlertFactory::CreateBuyMoreThanMaxKeysAlert(int keys)
{
    // `keys` is the size of the package to choose instead, not of the one refused.
    return Question(
        "Choose a Smaller Amount",
        fmt::format("This would take you over your maximum keys.  Choose the {} keys package instead.", keys));
}

Ptr<Alert> AlertFactory::CreateReachMaxKeysAlert()
{
    return Question("Maximum Already", "You have the maximum number of keys already. Good luck in challenges!");
}

Ptr<Alert> AlertFactory::CreateMysteryBoxRefreshAlert(const std::string& time, int amount)
{
    // The gem icon carries the currency that the caption leaves out: an amount of 20 reads "20
    // Open" beside it.
    return Create("Ready in " + time, "Open mystery box now?", fmt::format("{} Open", amount), "currency_gems",
                  Color::White, true);
}

Ptr<Alert> AlertFactory::CreateGetItemFromAvailableSpecialDeal(const std::string& dealName)
{
    return Notice("Locked Item", fmt::format("This item is available from the bundle '{}'", dealName));
}

Ptr<Alert> AlertFactory::CreatSpecialDealNotAvailableAlert()
{
    return Question("Sorry...", "The Bundle is not Available now.");
}

Ptr<Alert> AlertFactory::CreateNoMoreSpecialDealAvailableAlert()
{
    return Question("Need More Deals", "Keep playing and more will be available soon.");
}

Ptr<Alert> AlertFactory::CreateAfterBoughtSpecialDealAlert(int totalDealsBought, const std::string& rewardDealName)
{
    // Reward packs come at every fourth deal. After 5 deals, 5 % 4 is 1 and 3 more are needed;
    // after 8 the remainder is 0 and the count starts again at 4. For totals from 0 up the number
    // shown is therefore 1 to 4, never 0.
    return Question(
        "Bought", fmt::format("Buy {} more pack(s) to unlock {} Reward Pack", 4 - totalDealsBought % 4, rewardDealName),
        "View Deal Rewards");
}

Ptr<Alert> AlertFactory::CreateVIPLockedAlert(const std::string& title)
{
    return Question(fmt::format("{} Coming Soon!", title),
                    "This new status is coming soon. VIP points earned now will count towards it.");
}

Ptr<Alert> AlertFactory::CreateVIP0Alert()
{
    return Notice("VIP", "You have no item in VIP.");
}

Ptr<Alert> AlertFactory::CreateUnlockInVipAlert(int vipLevel)
{
    // The level appears in both title and text, and the "Go" button can be declined with the close
    // button.
    return Question(fmt::format("Unlock In VIP {}", vipLevel),
                    fmt::format("This item is available at VIP {}", vipLevel), "Go");
}

Ptr<Alert> AlertFactory::CreateNoVipShopItemsAlert()
{
    return Notice("Come Back Soon", "Exclusive VIP shop items are available from level 3 and up.");
}

Ptr<Alert> AlertFactory::CreateRewardDealItemLockedAlert(const std::string& itemName, const std::string&)
{
    return Question("Locked Item", fmt::format("{} is in a bonus reward deal.\n", itemName));
}

Ptr<Alert> AlertFactory::CreateDailyLimitedItemLockedAlert(const std::string& itemName)
{
    return Question("Locked Item", fmt::format("{} is a daily limited item.\n", itemName));
}

Ptr<Alert> AlertFactory::CreateCollectionItemLockedAlert(const std::string&, const std::string& collectionName)
{
    return Question("Collection item", fmt::format("This item can be found in the {} collection\n", collectionName));
}

Ptr<Alert> AlertFactory::CreateSpecialItemLockedAlert(const std::string& itemName)
{
    return Question("Locked Item", fmt::format("{} is a special item\n", itemName));
}

Ptr<Alert> AlertFactory::CreateCollectionRewardLockedAlert(const std::string&, const std::string& collectionName)
{
    return Question("Collection reward",
                    fmt::format("This item is awarded on completing the {} collection\n", collectionName));
}

Ptr<Alert> AlertFactory::CreateBundleItemLockedAlert(const std::string&, const std::string& bundleName)
{
    return Question("Locked Item", fmt::format("This item is included in the bundle\n\"{} \" ", bundleName));
}

Ptr<Alert> AlertFactory::CreateVIPItemLockedAlert(const std::string& itemName, const std::string& bundleName,
                                                  int vipLevel)
{
    // The general text needs all three values to be missing. One of them is enough for the
    // detailed text, which also uses the item's name as its title.
    if (itemName.empty() && bundleName.empty() && vipLevel == 0)
        return Notice("Locked Item", "This item is included in the VIP bundle ");
    return Notice(itemName, fmt::format("This item is included in the VIP level {}\n\"{} \" ", vipLevel, bundleName));
}

Ptr<Alert> AlertFactory::CreateHighLevelItemLocked(const std::string& itemName)
{
    return Notice(itemName, fmt::format("{} is available to buy at a later level.", itemName));
}

Ptr<Alert> AlertFactory::CreateLimitedItemLockedPopup(const std::string& itemName)
{
    return Question("Item Locked", fmt::format("The Item {} is a time limited item and is unavailable now.", itemName));
}

Ptr<Alert> AlertFactory::CreateBoutiqueLockedItem(const std::string& itemName, const std::string& boutiqueName)
{
    return Notice(fmt::format("Available in {}", boutiqueName),
                  fmt::format("The item {} is exclusive to {}.", itemName, boutiqueName));
}

Ptr<Alert> AlertFactory::CreateCollectionLockedByQuestPopup(const std::string& questTitle)
{
    return Notice("Collection Locked", fmt::format("Complete the quest {} to unlock!", questTitle));
}

Ptr<Alert> AlertFactory::CreateLockedByQuestPopup(const std::string& questTitle)
{
    return Notice("Item Locked", fmt::format("Complete the quest {} to unlock!", questTitle));
}

Ptr<Alert> AlertFactory::CreateLockedVipItem(const std::string& itemName, int)
{
    return Notice("Item Locked", fmt::format("{} is available at VIP shop", itemName));
}

Ptr<Alert> AlertFactory::CreateOccasionLockedByQuestPopup(const std::string& questTitle,
                                                          const std::string& occasionName)
{
    return Notice("Locked by Quest", fmt::format("Complete {} to unlock {}!", questTitle, occasionName));
}

Ptr<Alert> AlertFactory::CreateQuestItemLockedPopup(const std::string& itemName, const std::string& questName,
                                                    int questUnlockLevel)
{
    // From 200 up the level is left out and the quest alone is named: 12 gives "at level 12",
    // while 200 gives nothing.
    const std::string level = questUnlockLevel < 200 ? fmt::format("at level {}", questUnlockLevel) : "";
    return Question("Locked Item", fmt::format("{} is unlocked by quest {} {}.", itemName, questName, level));
}

Ptr<Alert> AlertFactory::CreateBundleDealItemLockedPopup(const std::string& itemName, const std::string& dealName)
{
    return Question("Locked Item", fmt::format("{} is in the {}.", itemName, dealName));
}

Ptr<Alert> AlertFactory::CreateCollectionItemLockedPopup(const std::string& itemName, const std::string& collectionName)
{
    return Question("Locked Item", fmt::format("{} is available in collection {}.", itemName, collectionName));
}

Ptr<Alert> AlertFactory::CreateLimitedEditionItemLockedPopup(const std::string& itemName, const std::string& brandName)
{
    return Question("Limited Edition", fmt::format("{} is in the limited edition brand {}.", itemName, brandName));
}

Ptr<Alert> AlertFactory::CreateLimitedEditionLookItemLockedPopup(const std::string& itemName)
{
    return Question("Limited Edition", fmt::format("{} is in the limited edition item.", itemName));
}

Ptr<Alert> AlertFactory::CreateQuestEventItemLockedPopup()
{
    return Question("Locked Item", "Part of a locked quest event.");
}

Ptr<Alert> AlertFactory::NotAbleToUseThisItem(const std::string& itemName)
{
    // Without a name the other sentence would have a hole in it, so this case has its own wording.
    if (itemName.empty())
        return Notice("Warning", "This item is not available for this dressup");
    return Notice("Warning", fmt::format("This item - {} is not available to use right now", itemName));
}

Ptr<Alert> AlertFactory::CreateContestNoSnapShotAlert()
{
    return Notice("Snapshot first", "Please take a snapshot first");
}

Ptr<Alert> AlertFactory::CreateContestKeyNotEnoughAlert()
{
    return Notice("Need More Keys", "Earn more keys by voting.");
}

Ptr<Alert> AlertFactory::CreateContestKeyNotEnoughWithRedirectAlert()
{
    // Says the same as CreateContestKeyNotEnoughAlert, but can be refused, and its button offers
    // the voting. The alert holds only that caption, so going to the voting is up to the caller.
    return Question("Need More Keys", "Earn more keys by voting.", "Vote For More");
}

Ptr<Alert> AlertFactory::CreateContestSubmitedAlert(const std::string& timer, const std::string& votingHours)
{
    // The text is shared with the alert below, so the two differ only in their titles.
    return Notice("Joined!", VotingText(timer, votingHours));
}

Ptr<Alert> AlertFactory::CreateContestSubmitedAndSavedAlert(const std::string& timer, const std::string& votingHours)
{
    return Notice("Joined & saved to device!", VotingText(timer, votingHours));
}

Ptr<Alert> AlertFactory::ForTimeTraveller()
{
    return Notice("Hi", "Hey time traveller, nice to meet you!");
}

Ptr<Alert> AlertFactory::CreateContestDownloadingAlert()
{
    return Notice("Come Back Later", "Challenges are still downloading.");
}

Ptr<Alert> AlertFactory::CreateNoContestCanEnter()
{
    return Notice("Available Soon", "Please try later, and if make sure you have the latest update installed. Thanks!");
}

Ptr<Alert> AlertFactory::CreateContestTimeoverAlert()
{
    return Notice("Time Over", "Sorry - the challenge submission period has ended.");
}

Ptr<Alert> AlertFactory::CreateContestServerExpectionAlert()
{
    return Notice("Timeout", "The challenge action wasn't completed.  Please try again later.");
}

Ptr<Alert> AlertFactory::CreateContestNoVotingAlert()
{
    return Notice("Available Soon", "Please try later, and if make sure you have the latest update installed. Thanks!");
}

Ptr<Alert> AlertFactory::CreateContestVoteCompletedAlert()
{
    return Notice("Voting completed", "You have voted the maximum number of times on this challenge, thanks!");
}

Ptr<Alert> AlertFactory::CreateContestVoteNotReadyAlert()
{
    return Notice("Not ready", "This challenge is not ready for voting");
}

Ptr<Alert> AlertFactory::CreateContestResultNotJoinedAlert()
{
    return Notice("Not joined", "You haven’t joined this challenge");
}

Ptr<Alert> AlertFactory::CreateContestResultNoneJoinedAlert()
{
    return Notice("No results yet", "After challenges finish voting, your results will show here.  Check back later!");
}

Ptr<Alert> AlertFactory::CreateRequiresUnusedAlert()
{
    return Notice("Unused Requirement", "Items that haven't been used in dress up challenges in the last 30 days "
                                        "count. You can reset an item early by tapping it's refresh button.");
}

Ptr<Alert> AlertFactory::CreateSaveImageFaileAlert()
{
    return Notice("Image Not Saved", "Please check app permissions or available space (most common reasons).");
}

// `what` opens the sentence, so callers pass a capitalised phrase such as "The entry". When there
// are no application details, the folder is asked for with an empty album name.
std::string AlertFactory::SavedPictureText(std::string_view what)
{
    // The desktop has no photo app of the game's: the album is a folder, and the player is told which.
    const auto details = Vessa::ApplicationDetails::CurrentDetails();
    return fmt::format("{} was saved in the game's album, the folder {}", what,
                       Gallery::AlbumFolder(details ? details->AlbumName : std::string()));
}

Ptr<Alert> AlertFactory::CreateContestResultSavedAlert()
{
    return Notice("Saved", SavedPictureText("The entry"));
}

Ptr<Alert> AlertFactory::CreatePortfolioSavedAlert()
{
    return Notice("Saved", SavedPictureText("The portfolio"));
}

Ptr<Alert> AlertFactory::CreateBoutiqueSnapshotSavedAlert()
{
    return Notice("Saved", SavedPictureText("The boutique snapshot"));
}

// Takes the seller, the other seller and the try-on furniture, in that order, with ids below 1 for
// those that do not apply. It offers the first seller if that can be stocked, then the try-on
// furniture, and otherwise only explains. The other seller is named in the text but is never the
// one offered.
Ptr<Alert> AlertFactory::CreateNoFurnitureAlert(int furnitureTypeId, int furnitureTypeId2, int furnitureTypeId3)
{
    const std::string text = MissingFurnitureText(furnitureTypeId, furnitureTypeId2, furnitureTypeId3);
    // The range test must come first, because the right-hand side reads through the looked-up
    // type.
    if (furnitureTypeId >= 1 && TypeOfFurniture(furnitureTypeId)->IsStockable)
        return GetMoreAlert(text, furnitureTypeId);
    // For ids (0, 0, 7) the seller test above fails, and type 7 is offered if some product is
    // tried on with it.
    if (furnitureTypeId3 >= 1 && IsUsedForTryingOn(furnitureTypeId3))
        return GetMoreAlert(text, furnitureTypeId3);
    return CreateAttentionAlert(text);
}

Ptr<Alert> AlertFactory::CreateNoFreeFurnitureAlert(int furnitureTypeId, int furnitureTypeId2)
{
    // Unlike in CreateNoFurnitureAlert, the first id must be valid here: both the name and
    // IsStockable are read from it without a range test.
    const std::string text = fmt::format("No free {} available!", EitherName(furnitureTypeId, furnitureTypeId2));
    return TypeOfFurniture(furnitureTypeId)->IsStockable ? GetMoreAlert(text, furnitureTypeId)
                                                         : CreateAttentionAlert(text);
}

Ptr<Alert> AlertFactory::CreateNoFreeSlotsAlert()
{
    return Notice("All Slots full", "Tap on the left to unlock more.");
}

Ptr<Alert> AlertFactory::CreateStaffCannotReachAlert()
{
    return CreateAttentionAlert("Your staff can't reach that furniture!");
}

Ptr<Alert> AlertFactory::CreateStaffCannotReachCharacterAlert()
{
    return CreateAttentionAlert("Your staff can't reach that shopper!");
}

Ptr<Alert> AlertFactory::CreateFurnitureNotFreeAlert()
{
    return CreateAttentionAlert("Something is placed on top of that furniture!");
}

Ptr<Alert> AlertFactory::CreateStaffNotExistAlert()
{
    return Notice("Not Recruited Yet", "Continue playing quests to recruit this staff!");
}

Ptr<Alert> AlertFactory::CreateStaffInOtherBoutiqueAlert(const std::string& staffName, const std::string& boutiqueName)
{
    return Notice("Not Here", fmt::format("{} is in your {} boutique.", staffName, boutiqueName));
}

Ptr<Alert> AlertFactory::CreateRemoveAllFurnitureAlert(int count)
{
    // Only a count of 1 takes the singular, so 0 reads "0 items will be stored".
    return Question("Store Furniture?",
                    fmt::format("{}{}", count, count == 1 ? " item will be stored" : " items will be stored"));
}

Ptr<Alert> AlertFactory::CreateConfirmRemoveFurnitureAlert()
{
    return Question("Go ahead?", "There is still product on sale.");
}

Ptr<Alert> AlertFactory::CreateAskNotificationAlert()
{
    return Question("Increase your profits", "Want to know when your stock is ready to sell?");
}

Ptr<Alert> AlertFactory::CreateBoutiqueLockedAlert(const std::string&)
{
    return Notice("Locked", "Boutique is locked");
}

Ptr<Alert> AlertFactory::CreateExitGameAlert()
{
    return Question("Exit Game?", "Are you sure?");
}

Ptr<Alert> AlertFactory::CreateFacebookInfo()
{
    return Notice("About Signing In", "Sign in for cloud backups. To transfer, sign in on the OLD device FIRST, "
                                      "then on the new one with the same name, and restore. Any questions, please "
                                      "click Contact us.");
}

Ptr<Alert> AlertFactory::CreateCloudBackupHintsAlert()
{
    // The restore it names is the Advanced panel's button, which shows while the cloud holds a backup of a higher
    // level than this game's.
    return Question("Backups happen each session",
                    "Restore a higher level backup to the same device in advanced settings.  Multi-device supported "
                    "later.");
}

Ptr<Alert> AlertFactory::CreateUploadCurrentProgress()
{
    return Question("CLOUD BACKUP", "Do you want to upload current progress?", "Yes");
}

Ptr<Alert> AlertFactory::CreateCloudBackupConfrimAlert(int cloudUserLevel, int userLevel,
                                                       std::optional<DateTime> lastBackupDateTime)
{
    // The age brings its own brackets, as in "Cloud save - level 12 (3h ago)", so an unknown age
    // leaves no empty pair behind.
    return Question("Restore Game Progress?",
                    fmt::format("Cloud save - level {} {}\n\nYour device - level {}", cloudUserLevel,
                                BackupAgeText(lastBackupDateTime), userLevel),
                    "Yes - Restore now");
}

Ptr<Alert> AlertFactory::CreateRelaunchGamePopup()
{
    return Question("Restore progress", "Please relaunch the game to complete restore progress.");
}

Ptr<Alert> AlertFactory::CreateGooglePlayServicesFailLoginAlert()
{
    return Notice("Can't Login", "Please check you are online and try again.");
}

Ptr<Alert> AlertFactory::CreateSignedOutAlert()
{
    return Notice("Signed Out", "You're signed out of the game service.");
}

Ptr<Alert> AlertFactory::CreateEnableSocialAlert()
{
    return Question("SOCIAL FEATURE", "HI Tester\n Do you want to enable social feature?", "Yes - Enable now");
}

Ptr<Alert> AlertFactory::CreateComingSoonAlert()
{
    return Notice("Coming Soon", "Coming Soon.");
}

// Gives a web address back unchanged and cuts a mail link down to its recipients. In
// "mailto:ab%20c?subject=Hi" the prefix takes 7 characters and the question mark is at 13, so the
// 6 characters "ab%20c" are kept and decoded to "ab c".
std::string AlertFactory::AddressToShow(const std::string& address)
{
    if (!Strings::StartsWithIgnoreCase(address, "mailto:"))
        return address;
    const std::string recipients =
        address.substr(7, address.find('?') == std::string::npos ? std::string::npos : address.find('?') - 7);
    // Decoded after the cut, so an encoded question mark among the recipients is not taken for the
    // start of the query.
    return PercentEncoding::Decode(recipients);
}

// The text says that the address is copied, but nothing is copied here, so the caller has to do
// that for the message to be true.
Ptr<Alert> AlertFactory::CreateAddressNotOpenedAlert(const std::string& address)
{
    const std::string shown = AddressToShow(address);
    // A link such as "mailto:?subject=Hi" has no recipients, and then the text names no address.
    // The prefix is matched without regard to case, as in AddressToShow, so both functions agree
    // on what a mail link is.
    if (Strings::StartsWithIgnoreCase(address, "mailto:"))
        return shown.empty() ? Notice("No Mail Program", "No mail program could be started on this computer.")
                             : Notice("No Mail Program",
                                      fmt::format("No mail program could be started on this computer. Write to {} "
                                                  "(the address is copied, ready to paste).",
                                                  shown));
    return Notice("No Browser", fmt::format("No browser could be started on this computer. The page is at {} (the "
                                            "address is copied, ready to paste).",
                                            shown));
}

Ptr<Alert> AlertFactory::CreateSorryResetAlert()
{
    return Notice("Important Notice", "Hi we've made a huge change to the game with all new story, fashions and deco "
                                      "items - think of it as an all new version of Quillora. You've been been awarded "
                                      "huge extra coins and gems for being an active early player, thanks!");
}

Ptr<Alert> AlertFactory::CreateCrossPromoteResetedAlert()
{
    return Notice("Cross Promo Reset", "Cross Promo Reset.");
}

Ptr<Alert> AlertFactory::CreateNUXItemNotselectedAlert()
{
    return Question("Confirm look?", "Are you happy with your initial look?\nYou can change it later", "Confirm");
}

Ptr<Alert> AlertFactory::CreateCustomAlert(const std::string& title, const std::string& info)
{
    return Notice(title, info);
}

Ptr<Alert> AlertFactory::CreateAttentionAlert(const std::string& content)
{
    // Gives the refusals their common title and a single button. GetMoreAlert uses the same title
    // where there is something to offer.
    return Notice("Sorry...", content);
}

Ptr<Alert> AlertFactory::CreateNameExistAlert(const std::string& name)
{
    // The title is empty, so the text alone has to say which name was refused.
    return Notice("", fmt::format("\"{}\" already Exists.\nPlease pick another name.", name));
}

Ptr<Alert> AlertFactory::CreateShowUserPorfileAlert()
{
    return Notice("User Profile", "Please try again later");
}

/*
 * Moves the season's tasks forward when something happens in the game. Each event method hands
 * Advance a task type and a test; Advance walks a copy of the active tasks, drops those the
 * boutique guards refuse, and passes the amount the test gives to ProgressTasks. Some events add a
 * step of one, while those for placing, dressing and levels count the present state again and add
 * the difference to the task's count. Gifts are the exception in that they also spend: GiveForTask
 * ties the payment and the counts it moves into one commit, with a snapshot to go back to.
 */
#include "features/seasonpass/SeasonPassController.h"

#include "controller/GameController.h"
#include "data/TagExpression.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/quests/Task.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserContest.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserMannequinWornItem.h"
#include "features/contests/ContestService.h"
#include "features/quests/EventController.h"
#include "features/quests/TaskRules.h"
#include "features/seasonpass/RewardData.h"
#include "features/seasonpass/SeasonPassService.h"
#include "features/seasonpass/SeasonTaskData.h"
#include "features/seasonpass/SeasonTasksController.h"
#include "player/CurrencyType.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/StaffCharacter.h"
#include "ui/mainmenu/IMainMenu.h"
#include "world/FloorTileService.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"
#include "world/WallpaperService.h"

#include <set>

namespace SeasonPass {

namespace {

using TaskCode = DB::TaskCode;

using TaskRules::ContestKindMatches;
using TaskRules::FloorTileType;
using TaskRules::Is;
using TaskRules::IsBagCategory;
using TaskRules::MatchesTags;
using TaskRules::WallpaperType;
// The character id whose worn items and equipped pose stand for the player in the contest tasks.
constexpr int PlayerCharacter = 1;

using TaskPtr = Ptr<SeasonTaskData>;

int CurrentBoutique()
{
    const auto game = GameController::Instance();
    return game ? game->CurrentBoutiqueId : 0;
}

// Null without a game or a contest service, and the caller has to test for it.
Ptr<DB::UserContest> EntryOf(const DB::Contest& contest)
{
    const auto game = GameController::Instance();
    return game && game->ContestService ? game->ContestService->UserContestDictionary().ValueOr(contest.ContestId)
                                        : nullptr;
}

// Uses the game and its contest service without a test. That holds because an entry comes from
// EntryOf, which finds one only when both exist; keep that order when adding a caller.
std::vector<Ptr<DB::Item>> EntryItems(const DB::UserContest& entry)
{
    return GameController::Instance()->ContestService->ResolveMetaStrintoItemIdBeta(entry.Meta);
}

/// How many of the items fulfil the task's outfit condition.
int OutfitCount(UserDataService& player, const SeasonTaskData& task, const std::vector<Ptr<DB::Item>>& items)
{
    // A task with no condition at all takes the whole outfit, including bags and items without a
    // product, which the loop below would leave out.
    if (task.VariableS == "0" && task.VariableC == 0 && task.VariableD == 0)
        return static_cast<int>(items.size());
    int count = 0;
    for (const auto& item : items) {
        const auto product = player.GetProductByItemId(item->ItemId);
        if (!product || !player.GetItem(item->ItemId) || IsBagCategory(product->CategoryId) ||
            !MatchesTags(task.VariableS, *item))
            continue;
        // The wanted category may be the item's own or its parent: with VariableD at 12, an item
        // of category 30 whose parent is 12 passes this part of the test.
        if (Is(task.VariableC, item->BrandId) &&
            (task.VariableD == 0 || item->CategoryId == task.VariableD || item->ParentCategoryId == task.VariableD))
            ++count;
    }
    return count;
}

// Empty when the player has no such character or it wears nothing; EnterContest takes both as an
// outfit that does not match.
std::vector<int> WornByPlayer(UserDataService& player)
{
    std::vector<int> ids;
    if (const auto character = player.GetUserCharacterByCharacterId(PlayerCharacter)) {
        for (const auto& worn : player.GetUserCharacterWornItemList(character))
            ids.push_back(worn->ItemId);
    }
    return ids;
}

/// What the character wears, also one without a figure of its own, as a contest's character that stands for the
/// figure on the dress-up screen.
std::vector<Ptr<DB::Item>> EquippedItems(const Korrin::Services::QoxaCharacter& character)
{
    const auto items = character.EquippedItems();
    return {items.begin(), items.end()};
}

/// The count of a furniture task after a piece was placed, or its own count when the piece does not concern it.
int FurnitureCount(const Korrin::Services::FurnitureService& furniture, SeasonTaskData& task,
                   const Korrin::Services::QoxaFurniture& placed, int boutique)
{
    // The meaning of these depends on the task type. For a type task `z` chooses between all
    // pieces and distinct ones; for a tag task `x` does.
    const int x = task.VariableX, y = task.VariableY, z = task.VariableZ, d = task.VariableD;
    const int id = placed.FurnitureId();
    const auto& info = placed.FurnitureInfo;
    const int type = info ? info->FurnitureTypeId : 0;
    const int manufacturer = info ? info->ManufacturerId : 0;
    const int deal = info ? info->DealId : 0;
    // Every piece of the boutique, or its distinct furniture; the counts by type match a type of 0 exactly.
    const int all = furniture.GetFurnitureCountByTag("0", 0, boutique);
    const int distinct = furniture.GetFurnitureCountByTag("0", 1, boutique);
    switch (task.TaskTypeEnum()) {
    case TaskCode::PlaceRandomFurniture:
        // Here the task's ProductId() holds a furniture id. Returning the task's own count, here
        // and below, makes the difference 0, which Recount turns into no progress.
        return task.ProductId() == id ? furniture.GetFurnitureCountByFurnitureId(id, boutique) : task.currentCount();
    case TaskCode::PlaceFurnitureManufacturer:
        // The conditions are tried from the narrowest: a named piece, then its manufacturer, then
        // its deal. The total for the boutique is used only when the task names none of them.
        if (x > 0 && x == id)
            return furniture.GetFurnitureCountByFurnitureId(id, boutique);
        if (y > 0 && y == manufacturer)
            return furniture.GetFurnitureCountByManuId(y, z, boutique);
        if (d >= 1 && d == deal)
            return furniture.GetFurnitureCountByDealId(d, z, boutique);
        return x == 0 && y == 0 && d == 0 ? all : task.currentCount();
    case TaskCode::PlaceFurnitureType:
        if (x > 0 && x == id)
            return furniture.GetFurnitureCountByFurnitureId(id, boutique);
        if (y > 0 && y == type)
            return furniture.GetFurnitureCountByType(y, z, boutique);
        // With three chairs of one model and one table, `all` is 4 and `distinct` is 2, so a `z`
        // of 1 asks for variety rather than number.
        if (x == 0 && y == 0)
            return z < 1 ? all : distinct;
        return task.currentCount();
    case TaskCode::PlaceFurnitureTag:
        return furniture.GetFurnitureCountByFilters(y, z, d, task.VariableS, x, boutique)
            .value_or(x < 1 ? all : distinct);
    default: return task.currentCount();
    }
}

int DressupCount(UserDataService& player, const SeasonTaskData& task, const std::vector<Ptr<DB::Item>>& items)
{
    // The braces fill the rule's variables by position, so their order has to follow TaskRules;
    // the same goes for MannequinCount, which adds VariableZ at the end.
    return TaskRules::CountDressup(player, task.TaskTypeEnum(),
                                   {task.VariableX, task.VariableY, task.VariableC, task.VariableD, task.VariableS},
                                   items);
}

int MannequinCount(UserDataService& player, const SeasonTaskData& task, int seasonBoutique)
{
    return TaskRules::CountMannequin(
        player, {task.VariableX, task.VariableY, task.VariableC, task.VariableD, task.VariableS, task.VariableZ},
        seasonBoutique, {.Level = LogKind::Error, .TaskId = task.SeasonPassTaskId});
}

}

// A season without a boutique (an id below 1) counts everywhere. With an id of 3, it holds only
// while the player is in boutique 3.
bool SeasonPassController::InSeasonBoutique() const
{
    const int boutique = seasonPassData && seasonPassData->seasonData ? seasonPassData->seasonData->BoutiqueId : 0;
    return boutique < 1 || boutique == CurrentBoutique();
}

// Asks beforehand what TasksToMatch will ask when the gift is counted, so that the player is not
// charged for a gift that would then move no task. Keep the two conditions in step.
bool SeasonPassController::WouldCountGive() const
{
    return IsInitialzed && !IsSeasonOver() && InSeasonBoutique();
}

bool SeasonPassController::GiveForTask(const TaskPtr& task)
{
    const auto player = UserDataService::Instance();
    // A gift is of coins (1) or gems (2); a task that names neither asks for nothing that can be given.
    if (!player || task->TaskTypeEnum() != TaskCode::Give || task->isDone() || !WouldCountGive() ||
        (task->VariableY != 1 && task->VariableY != 2))
        return false;
    // The gift is the task's whole amount, whatever other gifts have counted towards it already.
    const int amount = task->amount();
    const bool gems = task->VariableY == 2;
    if (amount <= 0 || (gems ? !player->CanSpendGem(amount) : !player->CanSpendCoin(amount)))
        return false;
    // Shared by `give` and `undo`, and empty until `give` has taken its snapshot. An `undo` after
    // a refusal at the gate therefore finds nothing and changes nothing.
    const auto currency = gems ? CurrencyType::CURRENCY_GEM : CurrencyType::CURRENCY_COIN;
    // The gift and the counts it moves are one commit. This controller is the one listener of the gift's event, so
    // it counts the gift itself, at once, instead of in the frame after the spend; a failed commit takes the counts
    // and the points back in memory as well.
    const auto counted = std::make_shared<std::optional<GiftCounts>>();
    const auto give = Keep(this, [this, task, currency, amount, counted] {
        // Tested again because the gate may ask the player first, and the task can have been
        // finished since the check at the top.
        if (task->isDone())
            return;
        *counted = CountsBeforeGift();
        Give(currency, amount);
    });
    const auto undo = Keep(this, [this, counted] {
        if (*counted)
            RestoreCounts(**counted);
    });
    // A gift is paid as every other spend is, at the game's one gate, which asks first where the settings say so.
    if (const auto game = GameController::Instance(); game && game->MainMenu()) {
        game->SpendCurrency(
            currency, amount,
            [undo](bool paid) {
                if (!paid)
                    undo();
            },
            TransactionPlace::SEASON_PASS, false, {}, give);
        // True here means that the gift was handed to the gate, which may still be refused; the
        // outcome reaches only the callback. The path below returns whether the gift was really
        // stored.
        return true;
    }
    // Capturing by reference is fine in this block, since StoreClaim runs it before returning.
    // `give` and `undo` hold copies instead because the gate can keep them longer.
    return StoreClaim(
        [&] {
            if (gems)
                player->SpendGem(amount, TransactionPlace::SEASON_PASS);
            else
                player->SpendCoin(amount, TransactionPlace::SEASON_PASS);
            give();
        },
        undo);
}

// Takes in all active Give tasks, not just the one tapped, because Give offers the amount to each
// task of that currency. The season points belong to it as well, since finishing a task pays them.
SeasonPassController::GiftCounts SeasonPassController::CountsBeforeGift()
{
    GiftCounts counts;
    for (const TaskPtr& each : GetAllActiveTasks())
        if (each->TaskTypeEnum() == TaskCode::Give)
            counts.Tasks.emplace_back(each, each->currentCount());
    if (const auto record = Record())
        counts.Points = record->seasonPoints;
    return counts;
}

// Writes the old values back outright rather than subtracting the gift. The snapshot holds the
// tasks themselves, so one that has left the active list in the meantime is restored too.
void SeasonPassController::RestoreCounts(const GiftCounts& counts)
{
    for (const auto& [each, count] : counts.Tasks)
        each->SetCurrentCount(count);
    if (const auto record = Record())
        record->seasonPoints = counts.Points;
}

// An empty list is how a season that is over or not yet set up, or a guarded event in the wrong
// boutique, makes an event do nothing; the event methods need no test of their own.
std::vector<TaskPtr> SeasonPassController::TasksToMatch(bool seasonGuard) const
{
    if (!IsInitialzed || !TaskController || IsSeasonOver() || (seasonGuard && !InSeasonBoutique()))
        return {};
    // A copy: finishing a task pays its points, which may change the list.
    return TaskController->activeAllTasks;
}

/// Calls `passes(task)` for each active task of the type that the guards let through; it gives the amount to add,
/// or none.
template <class Passes>
void SeasonPassController::Advance(DB::TaskCode type, Passes passes, bool seasonGuard, bool taskGuard,
                                   const std::function<void(SeasonTaskData& task)>& accepted)
{
    const bool inBoutique = InSeasonBoutique();
    for (const TaskPtr& task : TasksToMatch(seasonGuard)) {
        if (task->TaskTypeEnum() != type || (taskGuard && task->IsRequireBoutique() && !inBoutique))
            continue;
        // None and 0 both mean no progress, but a negative amount goes through, which lets a
        // recount lower a task. `accepted` runs only after ProgressTasks has taken the step, so it
        // is the place for side effects that must not happen for a refused one.
        if (const std::optional<int> amount = passes(*task);
            amount && *amount != 0 && ProgressTasks(task, *amount) && accepted)
            accepted(*task);
    }
}

namespace {

std::optional<int> One(bool passes)
{
    return passes ? std::optional(1) : std::nullopt;
}

/// The difference to the task's count, or only a rise.
std::optional<int> Recount(SeasonTaskData& task, int count, bool riseOnly)
{
    const int difference = count - task.currentCount();
    return riseOnly && difference <= 0 ? std::nullopt : std::optional(difference);
}

}

void SeasonPassController::EnterContest(const Ptr<DB::Contest>& contest)
{
    const auto player = UserDataService::Instance();
    if (!player || !contest)
        return;
    Log::Warning("EnterContest: {}", contest->ContestId);
    Advance(TaskCode::TakePose, [&](SeasonTaskData& task) {
        if (!ContestKindMatches(task.VariableX, *contest))
            return One(false);
        // A VariableY below 1 accepts any pose. Otherwise the pose must exist and be the one the
        // player's character has equipped at this moment.
        if (task.VariableY < 1)
            return One(true);
        const auto character = player->GetUserCharacterByCharacterId(PlayerCharacter);
        const auto pose = character ? player->GetUserCharacterEquippedPose(character) : nullptr;
        return One(player->GetPose(task.VariableY) && pose && pose->PoseId == task.VariableY);
    });
    Advance(TaskCode::EnterContest, [&](SeasonTaskData& task) {
        Log::Warning("EnterContest task id: {}", task.SeasonPassTaskId);
        const auto passes = [&task](bool passed) {
            if (passed)
                Log::Warning("EnterContest update: {}", task.SeasonPassTaskId);
            return One(passed);
        };
        if (!ContestKindMatches(task.VariableX, *contest))
            return One(false);
        // VariableC names a look and VariableD a product; a task with neither is met by entering.
        // When both are set, both have to be worn, each compared by its item id.
        if (task.VariableC <= 0 && task.VariableD <= 0)
            return passes(true);
        const auto worn = WornByPlayer(*player);
        if (worn.empty())
            return One(false);
        const auto wears = [&](int itemId) { return std::ranges::find(worn, itemId) != worn.end(); };
        if (task.VariableC >= 1) {
            const auto look = player->GetYouCustomization(task.VariableC);
            if (!look || !wears(look->GetItemId()))
                return One(false);
        }
        if (task.VariableD >= 1) {
            const auto product = player->GetProduct(task.VariableD);
            if (!product || !wears(product->ItemId))
                return One(false);
        }
        return passes(true);
    });
}

// The contest must not be null, here and in the two result methods below, which read it without a
// test.
void SeasonPassController::VoteContest(const Ptr<DB::Contest>& contest)
{
    Advance(TaskCode::VoteContest,
            [&](SeasonTaskData& task) { return One(ContestKindMatches(task.VariableX, *contest)); });
}

void SeasonPassController::GetContestReward(const Ptr<DB::Contest>& contest, int score)
{
    const auto player = UserDataService::Instance();
    Advance(TaskCode::GetContestReward, [&](SeasonTaskData& task) {
        if (!ContestKindMatches(task.VariableX, *contest))
            return One(false);
        // VariableY grades the result: 0 takes any, 1 a good one, 2 a great one. With thresholds
        // of 60 and 80, a score of 65 meets a task with 1 but not one with 2; other values are
        // never met.
        const bool result = task.VariableY == 0 || (task.VariableY == 1 && score >= contest->GoodResultPercent) ||
                            (task.VariableY == 2 && score >= contest->GreatResultPercent);
        if (!result)
            return One(false);
        // Contest kinds 2 and 3 are done with the result alone; the others also need an entry with
        // at least VariableZ matching items.
        if (task.VariableX == 2 || task.VariableX == 3)
            return One(true);
        const auto entry = EntryOf(*contest);
        return One(entry && player && OutfitCount(*player, task, EntryItems(*entry)) >= task.VariableZ);
    });
}

void SeasonPassController::GetContestTopResult(const Ptr<DB::Contest>& contest, int ranking)
{
    const auto entry = EntryOf(*contest);
    const auto player = UserDataService::Instance();
    // Leaves before any task is looked at, so kinds 2 and 3 need an entry here as well, unlike in
    // GetContestReward.
    if (!entry || !player)
        return;
    Advance(TaskCode::GetContestTopResult, [&](SeasonTaskData& task) {
        if (!ContestKindMatches(task.VariableX, *contest))
            return One(false);
        // A goal written as "80%" is a score: the number before the sign is the least that
        // GetScore may give, and text that is no number counts as 0. Without the sign the goal is
        // a place, so a VariableY of 3 passes places 1 to 3.
        if (const auto percent = task.VariableYString.find('%'); percent != std::string::npos) {
            const int wanted = TryParseInt(task.VariableYString.substr(0, percent)).value_or(0);
            if (Korrin::Services::ContestService::GetScore(entry->Ranking, entry->TotalUser, contest->BasePercent) <
                wanted)
                return One(false);
        } else if (task.VariableY > 0 && task.VariableY < ranking) {
            return One(false);
        }
        // A place of 0 would pass the test above, as it is not greater than the wanted place, so
        // missing rankings are refused here.
        if (ranking < 1)
            return One(false);
        if (task.VariableX == 2 || task.VariableX == 3)
            return One(true);
        return One(OutfitCount(*player, task, EntryItems(*entry)) >= task.VariableZ);
    });
}

// Needs the exact boutique; a VariableX of 0 does not stand for any boutique here.
void SeasonPassController::UnlockBoutique(int boutiqueId)
{
    Advance(TaskCode::UnlockBoutique, [&](SeasonTaskData& task) { return One(task.VariableX == boutiqueId); });
}

// VariableY says what the picture must show: 0 either, 1 a boutique, 2 a member of staff. This
// method compares the staff id with VariableZ, and the next one compares the boutique with
// VariableX.
void SeasonPassController::TakeSnapshotStaff(int staffId)
{
    Advance(TaskCode::Snapshot, [&](SeasonTaskData& task) {
        return One((task.VariableY == 0 || task.VariableY == 2) && Is(task.VariableZ, staffId));
    });
}

void SeasonPassController::TakeSnapshotBoutique(int boutiqueId)
{
    Advance(TaskCode::Snapshot, [&](SeasonTaskData& task) {
        return One((task.VariableY == 0 || task.VariableY == 1) && Is(task.VariableX, boutiqueId));
    });
}

void SeasonPassController::BestSalesRecord()
{
    Advance(TaskCode::BeatDailySalesRecord, [](SeasonTaskData&) { return One(true); });
}

// Brings the count up to the level itself: a task at 9 gets 3 on reaching level 12. Calling it
// again with the same level gives 0, which Advance ignores.
void SeasonPassController::ReachLevel(int level)
{
    Advance(TaskCode::ReachLevel, [&](SeasonTaskData& task) { return std::optional(level - task.currentCount()); });
}

// The argument is ignored and the boutique the player is in is compared instead. The guards
// `false, true` let the event count anywhere, except for tasks that require the season's boutique.
void SeasonPassController::ExpandBoutique(int)
{
    const int current = CurrentBoutique();
    Advance(
        TaskCode::ExpandBoutique,
        [&](SeasonTaskData& task) { return One(task.VariableX < 1 || task.VariableX == current); }, false, true);
}

void SeasonPassController::OrderProduct(const Ptr<DB::Product>& product)
{
    Advance(
        TaskCode::OrderProduct,
        [&](SeasonTaskData& task) {
            return One(Is(task.VariableX, product->ProductId) && Is(task.VariableY, product->BrandId));
        },
        false, true);
}

// Each call is worth one step at most per task, whatever the second argument says. A product
// without an item is still handled, with its item, collection and deal ids taken as 0.
void SeasonPassController::StockProduct(const Ptr<DB::Product>& product, int)
{
    const auto player = UserDataService::Instance();
    if (!player || !product)
        return;
    const auto item = player->GetItem(product->ItemId);
    const int itemId = item ? item->ItemId : 0;
    const int collection = item ? item->CollectionId : 0;
    const int deal = item ? item->DealId : 0;
    // Counts an item once for a task that counts distinct items.
    const auto distinct = [&](SeasonTaskData& task) {
        // Passing this test also puts the item on the task's list, so it has to be called last,
        // once all other conditions hold. Otherwise an item that failed them would be marked as
        // counted.
        auto& counted = task.StockList();
        if (!item || std::ranges::find(counted, itemId) != counted.end())
            return One(false);
        counted.push_back(itemId);
        return One(true);
    };
    // For this type the task's ProductId() is compared with an item id, not with the product's own
    // id.
    Advance(
        TaskCode::StockRandomProduct, [&](SeasonTaskData& task) { return One(task.ProductId() == product->ItemId); },
        false, true);
    Advance(
        TaskCode::StockProductBrand,
        [&](SeasonTaskData& task) {
            if (!(Is(task.VariableX, product->ProductId) && Is(task.VariableY, product->BrandId) &&
                  Is(task.VariableC, collection) && Is(task.VariableD, deal)))
                return One(false);
            if (task.VariableZ < 1)
                return One(true);
            // Distinct items: a list left from a count that went back to nothing starts again, and an item joins
            // the list only once the task has taken its step.
            if (!item)
                return One(false);
            if (task.currentCount() == 0)
                task.StockList().clear();
            return One(!Contains(task.StockList(), itemId));
        },
        false, true,
        [&](SeasonTaskData& task) {
            if (task.VariableZ < 1)
                return;
            // Stocking item 50 twice moves the task once: the first time lists it here, and the
            // second finds it on the list. The list changes after ProgressTasks has returned, so
            // it needs the save that follows.
            task.StockList().push_back(itemId);
            SeasonPassService->Save();
        });
    int category = item ? item->CategoryId : 0;
    // A product without an item may be a prop, whose category is used instead. It can advance only
    // tasks with a VariableZ below 1, because `distinct` refuses anything without an item.
    if (!item) {
        const auto prop = player->GetProps(product->PropsId);
        category = prop ? prop->CategoryId : 0;
    }
    Advance(
        TaskCode::StockProductCategory,
        [&](SeasonTaskData& task) {
            if (category <= 0 || !Is(task.VariableX, product->ProductId) || !Is(task.VariableY, category))
                return One(false);
            return task.VariableZ < 1 ? One(true) : distinct(task);
        },
        false, true);
    Advance(
        TaskCode::StockProductTag,
        [&](SeasonTaskData& task) {
            if (!item || !MatchesTags(task.VariableS, *item) || !Is(task.VariableY, item->CategoryId) ||
                !Is(task.VariableZ, product->BrandId) || !Is(task.VariableC, item->CollectionId) ||
                !Is(task.VariableD, item->DealId))
                return One(false);
            // VariableX is the switch for distinct items here, since VariableZ already names the
            // brand.
            return task.VariableX < 1 ? One(true) : distinct(task);
        },
        false, true);
}

// One design can move both a brand task and a category task, as the two types are matched
// separately.
void SeasonPassController::DesignProduct(const Ptr<DB::Product>& product)
{
    Advance(TaskCode::DesignProductBrand, [&](SeasonTaskData& task) {
        return One(Is(task.VariableX, product->ProductId) && Is(task.VariableY, product->BrandId));
    });
    Advance(TaskCode::DesignProductCategory, [&](SeasonTaskData& task) {
        return One(Is(task.VariableX, product->ProductId) && Is(task.VariableY, product->CategoryId));
    });
}

// The guard `true` makes cleaning count only in the season's boutique.
void SeasonPassController::CleanUpFurniture(const Furniture& furniture)
{
    Advance(
        TaskCode::CleanUp, [&](SeasonTaskData& task) { return One(Is(task.VariableX, furniture->FurnitureId())); },
        true);
}

void SeasonPassController::AssistShopper(const Ptr<Korrin::Services::StaffCharacter>& staff, const Character& shopper)
{
    // Stays 0 for a shopper who is not in an assist mode, and is then compared with the task's
    // occasion as 0.
    const int occasion = shopper->AssistMode ? shopper->AssistMode->OccasionId : 0;
    Advance(TaskCode::AssistShopper, [&](SeasonTaskData& task) {
        return One((task.VariableY < 1 || task.VariableY == staff->CharacterId()) &&
                   Is(task.VariableX, shopper->CharacterId()) && Is(task.VariableZ, occasion));
    });
}

// Counts the boutique's furniture again instead of adding one, so the piece must already be in the
// furniture service's counts when this is called. Only rises are passed on, so a later drop does
// not lower the task.
void SeasonPassController::UpdatePlaceFurniture(const Furniture& furniture)
{
    const auto game = GameController::Instance();
    if (!game || !game->FurnitureService)
        return;
    const int boutique = CurrentBoutique();
    for (const DB::TaskCode type : {TaskCode::PlaceRandomFurniture, TaskCode::PlaceFurnitureManufacturer,
                                    TaskCode::PlaceFurnitureType, TaskCode::PlaceFurnitureTag}) {
        Advance(
            type,
            [&](SeasonTaskData& task) {
                return Recount(task, FurnitureCount(*game->FurnitureService, task, *furniture, boutique), true);
            },
            true);
    }
}

// Wallpaper and floor tiles share the furniture task types and are told apart by VariableY, which
// must equal `coverType`. Here the count may also fall: a task at 3 with 2 covers left gets -1.
void SeasonPassController::UpdatePlaceCover(int coverType,
                                            const std::function<int(const SeasonTaskData& task, bool byTag)>& count)
{
    for (const DB::TaskCode type :
         {TaskCode::PlaceFurnitureManufacturer, TaskCode::PlaceFurnitureType, TaskCode::PlaceFurnitureTag}) {
        Advance(
            type,
            [&](SeasonTaskData& task) -> std::optional<int> {
                if (task.VariableY != coverType)
                    return std::nullopt;
                return Recount(task, count(task, type == TaskCode::PlaceFurnitureTag), false);
            },
            true);
    }
}

void SeasonPassController::UpdatePlaceWallpaper()
{
    const auto game = GameController::Instance();
    if (!game || !game->WallpaperService)
        return;
    const int boutique = CurrentBoutique();
    auto& wallpapers = *game->WallpaperService;
    UpdatePlaceCover(WallpaperType, [&](const SeasonTaskData& task, bool byTag) {
        // A tag task is counted by VariableS and VariableZ, the other two types by VariableX;
        // floor tiles follow the same split.
        return byTag ? wallpapers.GetWallPaperCountByTagAndBrand(boutique, task.VariableS, task.VariableZ, 0)
                     : wallpapers.GetWallPaperCount(boutique, task.VariableX, 0);
    });
}

void SeasonPassController::UpdatePlaceFloorTile()
{
    const auto game = GameController::Instance();
    if (!game || !game->FloorTileService)
        return;
    const int boutique = CurrentBoutique();
    const auto& floorTiles = *game->FloorTileService;
    UpdatePlaceCover(FloorTileType, [&](const SeasonTaskData& task, bool byTag) {
        return byTag ? floorTiles.GetFloorTileCountByTagAndBrand(boutique, task.VariableS, task.VariableZ, 0)
                     : floorTiles.GetFloorTileCount(boutique, task.VariableX, 0);
    });
}

// The list passed in is ignored; the items are read from the character, so its outfit must be up
// to date before the call.
void SeasonPassController::UpdateDressUp(const Character& character, const std::vector<Ptr<DB::Item>>&)
{
    const auto player = UserDataService::Instance();
    if (!player || !character)
        return;
    const auto items = EquippedItems(*character);
    const int characterId = character->CharacterId();
    for (const DB::TaskCode type : {TaskCode::DressupBrand, TaskCode::DressupCategory, TaskCode::DressupTag,
                                    TaskCode::WearLookItem, TaskCode::WearLookItemCategory}) {
        // Brand and category tasks follow the outfit both ways and lose progress when an item
        // comes off; the tag and look tasks only rise.
        const bool riseOnly = type != TaskCode::DressupBrand && type != TaskCode::DressupCategory;
        Advance(type, [&](SeasonTaskData& task) -> std::optional<int> {
            // A VariableZ above 0 ties the task to one character, and dressing another leaves its
            // count alone.
            if (task.VariableZ > 0 && task.VariableZ != characterId)
                return std::nullopt;
            return Recount(task, DressupCount(*player, task, items), riseOnly);
        });
    }
}

void SeasonPassController::UpdateMannequin()
{
    const auto player = UserDataService::Instance();
    if (!player)
        return;
    // The count is made for the season's boutique, or with 0 when the season names none, rather
    // than for the boutique the player is in.
    const int boutique = seasonPassData && seasonPassData->seasonData ? seasonPassData->seasonData->BoutiqueId : 0;
    Advance(
        TaskCode::DressMannequin,
        [&](SeasonTaskData& task) { return Recount(task, MannequinCount(*player, task, boutique), true); }, true);
}

// Offers the full amount to each active task of the currency: a gift of 500 coins adds 500 to two
// coin tasks alike. It does not spend anything; GiveForTask calls it within the commit that does.
void SeasonPassController::Give(CurrencyType currency, int amount)
{
    Advance(
        TaskCode::Give,
        [&](SeasonTaskData& task) {
            const bool matches = (currency == CurrencyType::CURRENCY_COIN && task.VariableY == 1) ||
                                 (currency == CurrencyType::CURRENCY_GEM && task.VariableY == 2);
            return matches ? std::optional(amount) : std::nullopt;
        },
        true);
    HasSeasonTaskUpdated = true;
}

void SeasonPassController::ShowText()
{
    // One call adds the task's whole VariableN, and a VariableN of 0 leaves the task where it is.
    Advance(TaskCode::Text, [](SeasonTaskData& task) { return std::optional(task.VariableN); }, true);
}

}

/*
 * Keeps quest tasks in step with play: each game event becomes a test of which open tasks it
 * concerns and a rule that moves their counts. Pass runs both over the task ids that
 * _taskTypeToTask lists for one type, drops finished tasks from that list and gathers their quest
 * ids, which CheckQuestFinishAndAddNewQuest then receives once per event. Rules either add one
 * step (ProgresssTask) or store a fresh measurement (Recount, RaiseOnly, SetToValue).
 * UpdateTaskBeforeCreate measures a task's starting state with the counting helpers at the top,
 * many of which the later events use too. Saves run inside _player->Atomically, so a failed step
 * leaves memory and save in agreement.
 */
#include "features/quests/QuestService.h"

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
#include "data/quests/Quest.h"
#include "data/quests/Task.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserMannequinWornItem.h"
#include "data/user/UserTask.h"
#include "features/contests/ContestService.h"
#include "features/quests/EventController.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.Internal.h"
#include "features/quests/TaskRules.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "player/CurrencyType.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "simulation/CharacterService.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/StaffCharacter.h"
#include "world/FloorTileService.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"
#include "world/WallpaperService.h"

#include <set>

namespace Korrin::Services {

using namespace QuestInternal;
using enum DB::TaskCode;

namespace {

using TaskRules::ContestKindMatches;
using TaskRules::FloorTileType;
using TaskRules::IsBagCategory;
using TaskRules::MatchesTags;
using TaskRules::WallpaperType;

Handle<GameController> Game()
{
    return GameController::Instance();
}

/// A task about the product, or any (VariableX 0), and about `group` (its brand or category), or any (VariableY 0).
std::function<bool(QoxaTask&)> ForProduct(const DB::Product& product, int group)
{
    // The product id and the group are captured by value, so the test does not depend on the
    // product reference after this call. With X 12 and Y 0 it accepts product 12 whatever its
    // group; with X 0 and Y 4 it accepts any product of group 4.
    return [productId = product.ProductId, group](QoxaTask& task) {
        const auto& row = *task.TaskInfo;
        return (row.VariableX == 0 || row.VariableX == productId) && (row.VariableY == 0 || row.VariableY == group);
    };
}

// Gives 0 without a controller. Tests that compare a quest's boutique with this value then still
// accept quests bound to no boutique, but none bound to boutique 1 or above.
int CurrentBoutiqueId()
{
    const auto game = Game();
    return game ? game->CurrentBoutiqueId : 0;
}

/// The filters of a furniture count; 0 switches one off. `Distinct` counts designs in place of pieces.
struct FurnitureFilter {
    // Set on its own by the callers here: the service count looks at nothing else once an id is
    // given, while the count over the player's rows would combine it with the other filters.
    int FurnitureId = 0;
    int Type = 0;
    int Manufacturer = 0;
    int Deal = 0;
    // The text "0" stands for no tag, as it does in a task's VariableS; it is not the same as an
    // empty text.
    std::string Tag = "0";
    // An int and not a bool because it takes a task column as it stands; 1 or more switches it on.
    int Distinct = 0;
};

/// The furniture service's count of what the filter names, the one that the season pass and the decorate screen read
/// too: a tag is tested on the colour that each piece shows, in one boutique (0: the one on show).
std::optional<int> CountedByService(const FurnitureService& service, const FurnitureFilter& filter, int boutiqueId)
{
    // An id wins over the other filters. The result may be empty, in which case CountFurniture
    // goes on to the player's rows.
    if (filter.FurnitureId > 0)
        return service.GetFurnitureCountByFurnitureId(filter.FurnitureId, boutiqueId);
    return service.GetFurnitureCountByFilters(filter.Type, filter.Manufacturer, filter.Deal, filter.Tag,
                                              filter.Distinct, boutiqueId);
}

/// The placed pieces of the player that pass the filter, in the quest's boutique or, for 0, in all of them: the
/// furniture service's count, and without it (a screen tried on its own) the player's rows by the same filters. A
/// piece's row names its boutique by the boutique's own id, not by the number of the player's row for it, which
/// follows the order in which the boutiques were bought.
int CountFurniture(UserDataService& player, const FurnitureFilter& filter, int boutiqueId)
{
    if (const auto game = Game(); game && game->FurnitureService) {
        if (const auto counted = CountedByService(*game->FurnitureService, filter, boutiqueId))
            return *counted;
    }
    // Both tallies are kept in one walk and the filter picks one at the end. Three copies of
    // furniture 7 and one of furniture 9 give 4 pieces but 2 designs.
    int pieces = 0;
    std::set<int> designs;
    for (const auto& row : player.UserFurnitureList()) {
        if (boutiqueId > 0 && row->UserBoutiqueId.Get() != boutiqueId)
            continue;
        // A row that does not carry its furniture is looked up by id; one that cannot be resolved
        // either way is left out, since no filter could be tested on it.
        const auto furniture = row->Furniture ? row->Furniture : player.GetFurniture(row->FurnitureId);
        if (!furniture)
            continue;
        // The filters are combined with "and": a piece must pass each one that is switched on.
        // With Manufacturer 3 and Deal 8, a piece of manufacturer 3 from another deal is skipped.
        if ((filter.FurnitureId > 0 && furniture->FurnitureId != filter.FurnitureId) ||
            (filter.Type > 0 && furniture->FurnitureTypeId != filter.Type) ||
            (filter.Manufacturer > 0 && furniture->ManufacturerId != filter.Manufacturer) ||
            (filter.Deal > 0 && furniture->DealId != filter.Deal) || !MatchesTags(filter.Tag, *furniture))
            continue;
        ++pieces;
        designs.insert(furniture->FurnitureId);
    }
    return filter.Distinct >= 1 ? static_cast<int>(designs.size()) : pieces;
}

/// The pieces of the boutique on show that stand in the quest's boutique; without a loaded boutique, the rows.
int PiecesIn(UserDataService& player, int boutiqueId, bool distinct)
{
    const auto game = Game();
    // Without the furniture service the count falls back to CountFurniture with no filter beyond
    // the boutique and the choice between pieces and designs.
    if (!game || !game->FurnitureService)
        return CountFurniture(player, {.Distinct = distinct ? 1 : 0}, boutiqueId);
    int pieces = 0;
    std::set<int> designs;
    for (const auto& piece : game->FurnitureService->FurnitureList) {
        if (boutiqueId > 0 && piece->UserFurniture->UserBoutiqueId.Get() != boutiqueId)
            continue;
        ++pieces;
        designs.insert(piece->FurnitureId());
    }
    return distinct ? static_cast<int>(designs.size()) : pieces;
}

/// The count of a type "32" task, the same at its start and on every placement; none when its variables name no
/// count.
std::optional<int> CountFurnitureTag(UserDataService& player, const DB::Task& task, int boutiqueId)
{
    // The columns of this task type have their own meaning: S is the tag, X the switch for
    // distinct designs, Y the furniture type, Z the manufacturer and D the deal. S "0", X 1 and Z
    // 5 count the different designs of manufacturer 5.
    const bool tagged = task.VariableS != "0";
    const int x = task.VariableX, y = task.VariableY, z = task.VariableZ, d = task.VariableD;
    // With no tag, type, manufacturer or deal there is nothing to filter by, so all pieces count,
    // or all designs when X is 1 or more.
    if (!tagged && y <= 0 && z <= 0 && d <= 0)
        return PiecesIn(player, boutiqueId, x >= 1);
    FurnitureFilter filter{.Distinct = x};
    filter.Tag = tagged ? task.VariableS : "0";
    // A negative column is raised to 0, which switches that filter off.
    filter.Type = std::max(y, 0);
    filter.Manufacturer = std::max(z, 0);
    filter.Deal = std::max(d, 0);
    return CountFurniture(player, filter, boutiqueId);
}

// A character without an equipment controller counts as wearing nothing. The items are copied into
// a vector of their own, so that a whole set of passes can measure the same outfit.
std::vector<Ptr<DB::Item>> EquippedItems(const QoxaCharacter& character)
{
    if (!character.EquipmentController)
        return {};
    const auto items = character.EquipmentController->GetEquippedItems();
    return {items.begin(), items.end()};
}

/// The items that a staff member of the character wears now; none when she has not been recruited.
std::optional<std::vector<Ptr<DB::Item>>> StaffItems(int characterId)
{
    // An empty optional and an empty list differ here. The first means that there is nobody to
    // measure, and the caller leaves the task's count alone; the second is a staff member without
    // items, who is measured as such. An id below 1 gives the first, so a dressing task open to
    // any staff member is not measured at its start and waits for UpdateDressUp.
    const auto game = Game();
    if (characterId < 1 || !game || !game->CharacterService)
        return std::nullopt;
    const auto staff = game->CharacterService->GetStaffByCharacterId(characterId);
    if (!staff)
        return std::nullopt;
    return EquippedItems(*staff);
}

int CountDressup(UserDataService& player, const DB::Task& task, const std::vector<Ptr<DB::Item>>& items)
{
    // The task's start and each later change of outfit are measured through this one call, so the
    // two cannot disagree on what counts.
    return TaskRules::CountDressup(
        player, task.Type(), {task.VariableX, task.VariableY, task.VariableC, task.VariableD, task.VariableS}, items);
}

int CountMannequin(UserDataService& player, const DB::Task& task, int boutiqueId, bool logMissing)
{
    // The columns are passed by position, with Z last, after S. The log level is set only when
    // logMissing is true; without it no level is passed on.
    return TaskRules::CountMannequin(
        player, {task.VariableX, task.VariableY, task.VariableC, task.VariableD, task.VariableS, task.VariableZ},
        boutiqueId, {.Level = logMissing ? std::optional(LogKind::Error) : std::nullopt, .TaskId = task.TaskId});
}

std::vector<int> WornItemIdsOfPlayer(UserDataService& player)
{
    std::vector<int> ids;
    // Character 1 is the one whose clothes stand for the player's own. Without a row for her the
    // list is empty, so a test for any particular item fails.
    const auto character = player.GetUserCharacterByCharacterId(1);
    if (!character)
        return ids;
    for (const auto& worn : player.GetUserCharacterWornItemList(character))
        ids.push_back(worn->ItemId);
    return ids;
}

// Gives null without a controller or a contest service, and callers test the result before they
// read the entry's items.
Ptr<DB::UserContest> EntryOf(const DB::Contest& contest)
{
    const auto game = Game();
    if (!game || !game->ContestService)
        return nullptr;
    return game->ContestService->UserContestDictionary().ValueOr(contest.ContestId);
}

std::vector<Ptr<DB::Item>> EntryItems(const DB::UserContest& entry)
{
    // The controller and the contest service are used without a test, so call this with an entry
    // that came from EntryOf, which has tested both. The items are resolved from the entry's Meta
    // and not from what the character wears at the moment.
    return Game()->ContestService->ResolveMetaStrintoItemIdBeta(entry.Meta);
}

}

// Starting counts

bool QuestService::UpdateTaskBeforeCreate(const DB::Task& task, DB::UserTask& userTask) const
{
    // Returns true when the task is already met. The count and the state are written to the given
    // row in memory and are not saved here. A quest that cannot be found is treated as bound to no
    // boutique (0).
    const auto questRow = _player->GetQuest(task.QuestId);
    const int b = questRow ? questRow->BoutiqueId : 0;
    const int x = task.VariableX, y = task.VariableY, z = task.VariableZ, c = task.VariableC, d = task.VariableD;
    const auto game = Game();
    const auto type = task.Type();
    // Stays empty when nothing can be measured, for instance while a service is absent. The row
    // then keeps the count it came with, which a default of 0 would wipe out.
    std::optional<int> measured;
    switch (type) {
    case PlaceFurnitureManufacturer:
    case PlaceFurnitureType:
        // For PlaceFurnitureType, Y holds a furniture type, and two of its values mean surfaces
        // and not pieces. They are sorted out first because the furniture count below would look
        // for placed pieces of that type.
        if (type == PlaceFurnitureType && (y == FloorTileType || y == WallpaperType)) {
            // The floor-tile service comes into being after the quests have loaded; the main menu's re-count
            // measures these tasks then.
            if (y == FloorTileType && game && game->FloorTileService)
                measured = game->FloorTileService->GetFloorTileCount(b, x);
            else if (y == WallpaperType && game && game->WallpaperService)
                measured = game->WallpaperService->GetWallPaperCount(b, x);
        } else if (x >= 1) {
            // The order of these branches decides which column counts: a named piece comes first,
            // then a task with no columns set, then Y, then the deal. With X 7 and Y 3, the copies
            // of furniture 7 are counted and Y is ignored.
            measured = CountFurniture(*_player, {.FurnitureId = x}, b);
        } else if (x == 0 && y == 0 && c == 0 && d == 0) {
            measured = PiecesIn(*_player, b, false);
        } else if (y >= 1) {
            // Y is the manufacturer for one of the two types and the furniture type for the other,
            // while Z asks for distinct designs. PlaceFurnitureManufacturer with Y 4 and Z 1
            // counts the different designs of manufacturer 4.
            FurnitureFilter filter{.Distinct = z};
            (type == PlaceFurnitureManufacturer ? filter.Manufacturer : filter.Type) = y;
            measured = CountFurniture(*_player, filter, b);
        } else if (d >= 1) {
            measured = CountFurniture(*_player, {.Deal = d, .Distinct = z}, b);
        }
        break;
    case PlaceFurnitureTag:
        // As in the case above, the surfaces are sorted out by Y, but here the count goes by the
        // tag in S and the brand in Z.
        if (y == FloorTileType) {
            if (game && game->FloorTileService)
                measured = game->FloorTileService->GetFloorTileCountByTagAndBrand(b, task.VariableS, z);
        } else if (y == WallpaperType) {
            if (game && game->WallpaperService)
                measured = game->WallpaperService->GetWallPaperCountByTagAndBrand(b, task.VariableS, z);
        } else {
            // One table for the start and for every placement, so that a task with both a manufacturer and a
            // deal starts from pieces that have both.
            measured = CountFurnitureTag(*_player, task, b);
        }
        break;
    case DressupBrand:
    case DressupCategory:
    case DressupTag:
    case WearLookItem:
    case WearLookItemCategory: {
        // Z names the staff member. When she is absent the task stays open with its count
        // untouched.
        const auto items = StaffItems(z);
        if (!items)
            return false;
        measured = CountDressup(*_player, task, *items);
        break;
    }
    case DesignProductBrand:
    case DesignProductCategory:
        // Having designed the product is a yes-or-no fact, so the row is finished here and the
        // comparison with VariableN at the end is not reached.
        if (x < 0 || !_player->HasUserDesignedProduct(x))
            return false;
        userTask.FulfillCount = 1;
        userTask.State = DB::UserTask::Finished;
        return true;
    // The enumerator is written out in full because this class has a method of the same name,
    // which hides the name brought in by "using enum" inside its members. The same goes for the
    // other codes spelled this way.
    case DB::TaskCode::ReachLevel: measured = _player->UserData()->UserLevel.Get(); break;
    case DB::TaskCode::UnlockBoutique:
        // Owning the boutique is the whole condition, so the count is set straight to the target,
        // and a panel that shows count and target has them equal.
        if (!_player->GetUserBoutiqueByBoutiqueId(x))
            return false;
        userTask.State = DB::UserTask::Finished;
        userTask.FulfillCount = task.VariableN;
        return true;
    case DB::TaskCode::ExpandBoutique: {
        const auto boutique = _player->GetUserBoutiqueByBoutiqueId(x);
        if (!boutique)
            return false;
        // The count of such a task is the boutique's level itself and not the number of expansions
        // made. A task with target 3 is met at once by a boutique that has already reached level
        // 3.
        measured = boutique->BoutiqueLevel.Get();
        break;
    }
    case DressMannequin:
        measured = TaskRules::CountMannequinAtStart(*_player,
                                                    {.X = x, .Y = y, .C = c, .D = d, .S = task.VariableS, .Z = z}, b);
        break;
    // The remaining types cannot be measured from what the player owns; they grow only with the
    // events they wait for.
    default: return false;
    }
    // With target 5, a measured 3 is stored and the task stays open, while a measured 6 is stored
    // as 6 and finishes it: the count is not cut down to the target. When nothing was measured,
    // the count already in the row is compared.
    if (measured)
        userTask.FulfillCount = *measured;
    if (userTask.FulfillCount.Get() >= task.VariableN) {
        userTask.State = DB::UserTask::Finished;
        return true;
    }
    return false;
}

// Measures the open tasks again from what the player owns, for progress that no event has reported
// to them, and hands over the quests in which a task turned out to be met.
void QuestService::CheckExistingQuestComplete()
{
    std::vector<int> questIds;
    const auto tasks = _tasks;
    for (const auto& [id, task] : tasks) {
        if (task->UserTask->State.Get() != DB::UserTask::Started)
            continue;
        // The measuring must stay on the left of the "and". The other way round, a second task of
        // a quest already in the list would not be measured at all.
        if (UpdateTaskBeforeCreate(*task->TaskInfo, *task->UserTask) && !Contains(questIds, task->TaskInfo->QuestId))
            questIds.push_back(task->TaskInfo->QuestId);
    }
    // The quests are checked after the walk, when the tasks have all been measured, and not at the
    // first one that is met.
    if (!questIds.empty())
        CheckQuestFinishAndAddNewQuest(questIds, true);
}

// Shared rules

void QuestService::Pass(DB::TaskCode type, std::vector<int>& checkList, const TaskTest& test, const TaskRule& rule,
                        Skip skip)
{
    // A type without a list has no task waiting for it, and the event costs no more than this
    // look-up.
    const auto list = _taskTypeToTask.find(static_cast<int>(type));
    if (list == _taskTypeToTask.end())
        return;
    std::vector<int> removeList;
    // The walk runs over a copy, so it holds even if the list changes while a rule is at work. For
    // the same reason finished ids are gathered aside and taken off in one go at the end.
    const std::vector<int> ids = list->second;
    for (const int id : ids) {
        const auto task = GetTask(id);
        // Ids without a loaded task are passed over. With Skip::Finished a finished task is
        // dropped before its test runs; with another value the test and the rule see it too, which
        // lets Recount reopen a task whose count has fallen.
        if (!task || (skip == Skip::Finished && task->IsTaskFinish()) || !test(*task))
            continue;
        // Each task's step is taken back as a whole when its save fails, whatever the rule writes.
        _player->Atomically([&] { rule(*task); });
        // A finished task leaves its list, also one that was finished already and measured again.
        if (task->IsTaskFinish()) {
            // Two tasks of one quest that finish in the same event put the quest's id in the list
            // twice; nothing is filtered out here.
            checkList.push_back(task->TaskInfo->QuestId);
            removeList.push_back(id);
        }
    }
    UpdateTaskTypeList(type, removeList);
}

// For events that concern a single task type. An event that touches several calls Pass once for
// each with a shared list and checks the quests once at the end, so that a quest is judged when
// all its tasks have moved.
void QuestService::PassAndCheck(DB::TaskCode type, const TaskTest& test, const TaskRule& rule, bool canGoToPopupState)
{
    std::vector<int> checkList;
    Pass(type, checkList, test, rule);
    CheckQuestFinishAndAddNewQuest(checkList, canGoToPopupState);
}

// Adds one step and finishes the task on reaching the target: with target 3, a count of 2 becomes
// 3 and the task is marked finished within the same save. Used for events that are counted as they
// happen and cannot be measured afterwards.
void QuestService::ProgresssTask(QoxaTask& task)
{
    // Through a take-back: saved alone, a step that failed left the task's count in memory above the save, where the
    // task's next save wrote it.
    _player->Atomically([&] {
        task.UserTask->FulfillCount = task.GetFulFill() + 1;
        task.UserTask->Save();
        if (task.GetFulFill() >= task.GetRequireCount())
            MarkTaskFinished(task);
    });
    // Logged after the step, so the count passed on is the one that the task now has.
    StatisticsService::Instance()->LogTaskProgress(task.QuestInfo->QuestId, task.TaskInfo->Description,
                                                   task.GetFulFill(), task.GetRequireCount());
}

// Sets the state and saves, but does not touch the count. Callers write FulfillCount first, so
// that this save stores both together.
void QuestService::MarkTaskFinished(QoxaTask& task)
{
    task.UserTask->State = DB::UserTask::Finished;
    task.UserTask->Save();
    // The quest gets its progress mark and a new update time even when other tasks of it are still
    // open. A quest that is not loaded is passed over, and the task is finished all the same.
    if (const auto quest = GetQuest(task.TaskInfo->QuestId)) {
        quest->SetIsProgress(true);
        quest->UpdateLastUpdateGameTime();
    }
    if (const auto game = Game(); game && game->SoundService)
        game->SoundService->PlaySoundEffect("QuestProgress");
    // These two events hang on fixed task ids. If the ids change in the game data, the events stop
    // without any error.
    if (task.TaskId() == 40021)
        QoxaGoogleAnalyticsService::Instance()->LogFirstStats("OrderFirstDress");
    else if (task.TaskId() == 40022)
        QoxaGoogleAnalyticsService::Instance()->LogFirstStats("StockFirstDress");
}

// Stores a value that the game reports as a whole, such as a level, in place of adding to the
// count. With target 5, level 4 is saved as 4; level 7 is stored as 5 and finishes the task, since
// FinishNow writes the target.
void QuestService::SetToValue(QoxaTask& task, int value)
{
    if (value < task.GetRequireCount()) {
        task.UserTask->FulfillCount = value;
        task.UserTask->Save();
        return;
    }
    FinishNow(task);
}

void QuestService::FinishNow(QoxaTask& task)
{
    // The count has to be set before the call below, which already saves the row.
    task.UserTask->FulfillCount = task.GetRequireCount();
    MarkTaskFinished(task);
    task.UserTask->Save();
}

// For counts that may go down as well as up. With target 4, a fall from 4 to 3 puts a finished
// task back to Started, and a rise from 3 to 6 stores 6 and finishes it.
void QuestService::Recount(QoxaTask& task, int count)
{
    // An unchanged count ends here, so that measuring again after an unrelated change costs no
    // save and plays no sound.
    if (count == task.GetFulFill())
        return;
    task.UserTask->FulfillCount = count;
    if (count >= task.GetRequireCount())
        MarkTaskFinished(task);
    else if (task.IsTaskFinish())
        task.UserTask->State = DB::UserTask::Started;
    task.UserTask->Save();
}

// Keeps the best count reached. With 3 stored, a measured 2 changes nothing, so taking clothes off
// does not undo progress. Both branches below save the row, the second one inside
// MarkTaskFinished.
void QuestService::RaiseOnly(QoxaTask& task, int count)
{
    if (count <= task.GetFulFill())
        return;
    task.UserTask->FulfillCount = count;
    if (count < task.GetRequireCount())
        task.UserTask->Save();
    else
        MarkTaskFinished(task);
}

// Simple events

void QuestService::UnlockBoutique(int boutiqueId)
{
    // The boutique must be the one that the task names; there is no "any" value here, unlike in
    // ExpandBoutique.
    PassAndCheck(
        DB::TaskCode::UnlockBoutique, [&](QoxaTask& task) { return task.TaskInfo->VariableX == boutiqueId; },
        [this](QoxaTask& task) { FinishNow(task); }, true);
}

void QuestService::ExpandBoutique(int level)
{
    // The event brings a level but no boutique, so the level is taken to be that of the boutique
    // on show. A task with X 0 or less accepts any boutique.
    const int shown = CurrentBoutiqueId();
    PassAndCheck(
        DB::TaskCode::ExpandBoutique,
        [&](QoxaTask& task) { return task.TaskInfo->VariableX <= 0 || task.TaskInfo->VariableX == shown; },
        [this, level](QoxaTask& task) { SetToValue(task, level); }, true);
}

void QuestService::ReachLevel(int level, bool canGoToPopupState)
{
    // The level belongs to the player, so there is nothing to tell tasks apart by, and each one
    // that Pass visits takes the same value.
    PassAndCheck(
        DB::TaskCode::ReachLevel, [](QoxaTask&) { return true; },
        [this, level](QoxaTask& task) { SetToValue(task, level); }, canGoToPopupState);
}

void QuestService::BestSalesRecord()
{
    PassAndCheck(
        BeatDailySalesRecord, [](QoxaTask&) { return true; }, [this](QoxaTask& task) { ProgresssTask(task); }, false);
}

void QuestService::TakeSnapshotStaff(int staffId)
{
    PassSnapshot(SnapshotOfStaff, &DB::Task::VariableZ, staffId);
}

void QuestService::TakeSnapshotBoutique(int boutiqueId)
{
    PassSnapshot(SnapshotOfBoutique, &DB::Task::VariableX, boutiqueId);
}

void QuestService::PassSnapshot(int kind, int DB::Task::* subject, int id)
{
    // The member pointer picks the column that holds the subject: Z for a staff member, X for a
    // boutique. A shot is tested on its own column alone, so a task with Y 0 takes both kinds, and
    // one with the boutique kind and X 3 takes shots of boutique 3.
    PassAndCheck(
        Snapshot,
        [&](QoxaTask& task) {
            const auto& row = *task.TaskInfo;
            return (row.VariableY == 0 || row.VariableY == kind) && (row.*subject == 0 || row.*subject == id);
        },
        [this](QoxaTask& task) { ProgresssTask(task); }, true);
}

void QuestService::AssistShopper(const Ptr<StaffCharacter>& staff, const Ptr<QoxaCharacter>& shopper)
{
    const int shown = CurrentBoutiqueId();
    std::vector<int> checkList;
    // What an assist passes over is a task whose count has reached its target, finished or not: a task finished
    // short of a target that the game data has raised since steps on.
    Pass(
        DB::TaskCode::AssistShopper, checkList,
        [&](QoxaTask& task) {
            const auto& row = *task.TaskInfo;
            const int b = task.QuestInfo->BoutiqueId;
            // Without an assist mode the occasion is 0, which fits only tasks that name no
            // occasion (Z 0).
            const int occasion = shopper->AssistMode ? shopper->AssistMode->OccasionId : 0;
            // The comparison of count and target does the work that skipping finished tasks does
            // elsewhere; without it, Skip::Measured would let a full task step past its target.
            return task.GetFulFill() < task.GetRequireCount() && (b < 1 || b == shown) &&
                   (row.VariableY < 1 || row.VariableY == staff->CharacterId()) &&
                   (row.VariableX == 0 || row.VariableX == shopper->CharacterId()) &&
                   (row.VariableZ == 0 || row.VariableZ == occasion);
        },
        [&](QoxaTask& task) {
            // Two counts are kept. FulfillCount rises with each matching assist, the second one
            // only when AssistTask() holds: three assists of which it held for two leave 3 and 2.
            if (shopper->AssistTask()) {
                task.UserTask->SuccessAssistTaskCount = task.UserTask->SuccessAssistTaskCount.Get() + 1;
                task.UserTask->Save();
            }
            ProgresssTask(task);
        },
        Skip::Measured);
    CheckQuestFinishAndAddNewQuest(checkList, true);
}

// Tasks done from the quest panel

void QuestService::Give(const Ptr<QoxaTask>& task, std::function<void(bool)> giveAction)
{
    // A request that is refused here is answered with giveAction(false). A task that is already
    // finished, or one with a target below 1, is dropped without any answer, so a caller must not
    // count on being called back.
    if (!task || task->TaskType() != DB::TaskCode::Give) {
        giveAction(false);
        return;
    }
    // A second tap while the panel closes must not pay again.
    if (task->IsTaskFinish())
        return;
    const int currency = task->TaskInfo->VariableY;
    const int amount = task->GetRequireCount();
    using DB::Task;
    // A currency that is neither coins nor gems is refused along with an amount that the player
    // cannot afford. The code below relies on this, as it treats whatever is not coins as gems.
    if ((currency == Task::GiveCoins && !_player->CanSpendCoin(amount)) ||
        (currency == Task::GiveGems && !_player->CanSpendGem(amount)) ||
        (currency != Task::GiveCoins && currency != Task::GiveGems)) {
        giveAction(false);
        return;
    }
    if (amount < 1)
        return;
    const auto type = currency == Task::GiveCoins ? CurrencyType::CURRENCY_COIN : CurrencyType::CURRENCY_GEM;
    // What is given is booked in the payment's own transaction; a task finished meanwhile is not finished twice.
    const auto given = std::make_shared<bool>(false);
    // The flag is set once GiveFinish has run. The payment's answer reads it, so that the log
    // entry and the success call follow a gift that was really booked. It is shared because both
    // callbacks need it after this method has returned.
    const auto give = Keep(this, [this, task, given] {
        if (task->IsTaskFinish())
            return;
        GiveFinish(task);
        *given = true;
    });
    // A failed payment, or one that found the task finished meanwhile, ends here without a call to
    // giveAction.
    auto paid = Weak(this, [task, amount, currency, giveAction, given](bool spent) {
        if (!spent || !*given)
            return;
        StatisticsService::Instance()->LogTransaction(currency == Task::GiveCoins ? TransactionType::coins_out
                                                                                  : TransactionType::gems_out,
                                                      TransactionSubType::quest_task, TransactionSubSubType::none,
                                                      amount, task->QuestInfo->QuestId, task->QuestInfo->Title, 0, {});
        giveAction(true);
    });
    if (const auto game = Game()) {
        // The booking step goes along with the payment and the answer is passed separately,
        // because logging and closing the panel belong after the transaction and not inside it.
        game->SpendCurrency(type, amount, paid, TransactionPlace::QUEST, false, {}, give);
        return;
    }
    // Without a controller the payment and the booking share one take-back here, so that neither
    // can be saved without the other.
    _player->Atomically([&] {
        if (currency == Task::GiveCoins)
            _player->SpendCoin(amount, TransactionPlace::QUEST);
        else
            _player->SpendGem(amount, TransactionPlace::QUEST);
        give();
    });
    // The argument alone does not mean success: the callback still looks at the flag that the
    // booking step sets.
    paid(true);
}

void QuestService::GiveFinish(const Ptr<QoxaTask>& task)
{
    // Runs inside the payment's transaction. It handles a single known task and so does not go
    // through Pass, which is why it takes the id off the type's list and has the quest checked by
    // itself.
    const int amount = task->GetRequireCount();
    EventController::Instance()->Give(task->TaskInfo->VariableY == DB::Task::GiveCoins ? CurrencyType::CURRENCY_COIN
                                                                                       : CurrencyType::CURRENCY_GEM,
                                      amount);
    task->UserTask->FulfillCount = amount;
    MarkTaskFinished(*task);
    task->UserTask->Save();
    std::vector<int> checkList;
    if (task->IsTaskFinish()) {
        UpdateTaskTypeList(DB::TaskCode::Give, {task->TaskId()});
        checkList.push_back(task->TaskInfo->QuestId);
    }
    CheckQuestFinishAndAddNewQuest(checkList, false);
}

// Returns false for no task or one of another type, and true otherwise, also for a text that had
// been read before. It sets the state directly and not through MarkTaskFinished, so reading a text
// plays no progress sound and leaves the count as it was.
bool QuestService::ShowText(const Ptr<QoxaTask>& task)
{
    if (!task || task->TaskType() != DB::TaskCode::Text)
        return false;
    // Through a take-back: saved alone, a reading that failed showed the task done while the save held it open.
    _player->Atomically([&] {
        task->UserTask->State = DB::UserTask::Finished;
        task->UserTask->Save();
    });
    std::vector<int> checkList;
    // The state is read again after the take-back, so a reading whose save failed stays on the
    // list.
    if (task->IsTaskFinish()) {
        UpdateTaskTypeList(DB::TaskCode::Text, {task->TaskId()});
        checkList.push_back(task->TaskInfo->QuestId);
    }
    CheckQuestFinishAndAddNewQuest(checkList, false);
    return true;
}

// Products

void QuestService::OrderProduct(const Ptr<DB::Product>& product)
{
    // Leaving here also skips the quest check, which PassAndCheck would run even with no task
    // finished.
    if (!_taskTypeToTask.contains(static_cast<int>(DB::TaskCode::OrderProduct)))
        return;
    PassAndCheck(
        DB::TaskCode::OrderProduct, ForProduct(*product, product->BrandId),
        [this](QoxaTask& task) { ProgresssTask(task); }, false);
}

void QuestService::DesignProduct(const Ptr<DB::Product>& product, bool goToPopupState)
{
    std::vector<int> checkList;
    const auto step = [this](QoxaTask& task) { ProgresssTask(task); };
    Pass(DesignProductBrand, checkList, ForProduct(*product, product->BrandId), step);
    // The category is known only through the item, so a product that has none advances brand tasks
    // alone. Both passes fill one list, and the quests are checked once.
    if (const auto item = _player->GetItem(product->ItemId))
        Pass(DesignProductCategory, checkList, ForProduct(*product, item->CategoryId), step);
    CheckQuestFinishAndAddNewQuest(checkList, goToPopupState);
}

// Counts each item once per task by keeping the ids already counted in the preferences, under a
// key made from the task's id. Stocking items 5, 5 and 8 in turn gives a count of 2 and the list
// 5, 8.
void QuestService::StepDistinct(QoxaTask& task, const std::string& keyFormat, int itemId)
{
    const auto preferences = Vessa::IO::Preferences::Instance();
    const std::string id = std::to_string(task.TaskId());
    const std::string key = fmt::format(fmt::runtime(keyFormat), id);
    const std::string oldKey = fmt::format("stock_list_for_task_{}", id);
    // A list found under the older key is copied over the newer one. As long as the old key
    // exists, each call repeats the copy and would drop the ids added since, so StockProduct
    // deletes the noted keys before it ends.
    if (preferences->HasKey(oldKey)) {
        preferences->SetArrayList(key, preferences->GetArrayList(oldKey));
        preferences->Save();
        if (!Contains(_movedStockKeys, oldKey))
            _movedStockKeys.push_back(oldKey);
    }
    // A prop has no item to tell apart, so it never advances a task that counts distinct items.
    if (itemId < 1)
        return;
    Json list = preferences->GetArrayList(key, Json::List());
    // A stored value that is not a list is treated as empty, and counting starts afresh for that
    // task.
    if (!list.IsList())
        list = Json::List();
    for (const auto& entry : list.Items()) {
        if (entry.AsInt() == itemId)
            return;
    }
    ProgresssTask(task);
    list.Add(itemId);
    preferences->SetArrayList(key, list);
    preferences->Save();
}

void QuestService::StockProduct(const Ptr<DB::Product>& product, int userFurnitureBoutiqueId)
{
    std::vector<int> checkList;
    // Null for a product that is a prop. The item's fields then count as 0 below, so such a
    // product fits only tasks that leave the collection and the deal open.
    const auto item = _player->GetItem(product->ItemId);
    // Compared with the boutique of the furniture that holds the product and not with the one on
    // show, unlike the tests for assists and clean-ups.
    const auto inBoutique = [&](const QoxaTask& task) {
        const int b = task.QuestInfo->BoutiqueId;
        return b < 1 || b == userFurnitureBoutiqueId;
    };
    const int collection = item ? item->CollectionId : 0;
    const int deal = item ? item->DealId : 0;
    const int itemId = item ? item->ItemId : 0;
    Pass(
        StockProductBrand, checkList,
        [&](QoxaTask& task) {
            // Here X is the product, Y the brand, C the collection and D the deal, and 0 leaves
            // each open. Z is no filter: at 1 or more it makes the task count distinct items.
            const auto& row = *task.TaskInfo;
            return inBoutique(task) && (row.VariableX == 0 || row.VariableX == product->ProductId) &&
                   (row.VariableY == 0 || row.VariableY == product->BrandId) &&
                   (row.VariableC == 0 || row.VariableC == collection) && (row.VariableD == 0 || row.VariableD == deal);
        },
        [&](QoxaTask& task) {
            if (task.TaskInfo->VariableZ < 1)
                ProgresssTask(task);
            else
                StepDistinct(task, "stock_product_brand_list_for_task_{}", itemId);
        });
    // An item gives the category directly; otherwise it comes from the prop. When neither is found
    // it stays 0 and the category tasks are passed over altogether, even those open to any
    // category.
    int category = item ? item->CategoryId : 0;
    if (!item) {
        const auto prop = _player->GetProps(product->PropsId);
        category = prop ? prop->CategoryId : 0;
    }
    if (category > 0) {
        Pass(
            StockProductCategory, checkList,
            [&](QoxaTask& task) {
                const auto& row = *task.TaskInfo;
                return inBoutique(task) && (row.VariableX == 0 || row.VariableX == product->ProductId) &&
                       (row.VariableY == 0 || row.VariableY == category);
            },
            [&](QoxaTask& task) {
                if (task.TaskInfo->VariableZ < 1)
                    ProgresssTask(task);
                else
                    StepDistinct(task, "stock_product_category_list_for_task_{}", itemId);
            });
    }
    // Tags belong to items, so props are left out. The columns shift against the brand tasks: Z is
    // the brand, Y the category, and X asks for distinct items.
    if (item) {
        Pass(
            StockProductTag, checkList,
            [&](QoxaTask& task) {
                const auto& row = *task.TaskInfo;
                return inBoutique(task) && MatchesTags(row.VariableS, *item) &&
                       (row.VariableY == 0 || row.VariableY == item->CategoryId) &&
                       (row.VariableZ == 0 || row.VariableZ == product->BrandId) &&
                       (row.VariableC == 0 || row.VariableC == item->CollectionId) &&
                       (row.VariableD == 0 || row.VariableD == item->DealId);
            },
            [&](QoxaTask& task) {
                if (task.TaskInfo->VariableX < 1)
                    ProgresssTask(task);
                else
                    StepDistinct(task, "stock_product_tag_list_for_task_{}", itemId);
            });
    }
    // Done after the three passes, when the lists have been copied to their new keys. The notes
    // are cleared as well, so that the next event does not delete the same keys again.
    if (!_movedStockKeys.empty()) {
        const auto preferences = Vessa::IO::Preferences::Instance();
        for (const auto& key : _movedStockKeys)
            preferences->DeleteKey(key);
        preferences->Save();
        _movedStockKeys.clear();
    }
    const auto game = Game();
    CheckQuestFinishAndAddNewQuest(checkList, game && game->CanGoPopupState());
}

// Placement

void QuestService::UpdatePlaceFurniture(const Ptr<QoxaFurniture>& furniture)
{
    std::vector<int> checkList;
    const int furnitureId = furniture->FurnitureId();
    const int type = furniture->FurnitureTypeId();
    // Furniture without catalogue data gets 0 for manufacturer and deal. That matches no task by
    // accident, because the comparisons below ask for a column above 0 first.
    const int manufacturer = furniture->FurnitureInfo ? furniture->FurnitureInfo->ManufacturerId : 0;
    const int deal = furniture->FurnitureInfo ? furniture->FurnitureInfo->DealId : 0;
    // Wallpaper and floor-tile tasks have handlers of their own; measured as furniture they would drop to 0.
    const auto isSurfaceTask = [](const QoxaTask& task) {
        return task.TaskInfo->VariableY == FloorTileType || task.TaskInfo->VariableY == WallpaperType;
    };
    // An empty count means that the placed piece does not concern the task, which then keeps its
    // count; passing 0 instead would wipe out its progress.
    const auto recount = [this](QoxaTask& task, std::optional<int> count) {
        if (count)
            Recount(task, *count);
    };
    // A task that names this piece counts its copies; otherwise `byKind` counts what the task's columns name, or
    // gives nothing for a task about something else.
    const auto measure = [&](QoxaTask& task, const auto& byKind) {
        // The copies are counted again from scratch rather than stepped by one. Taking a piece
        // away is thus handled by the same code as putting one down.
        const auto& row = *task.TaskInfo;
        const int boutique = task.QuestInfo->BoutiqueId;
        recount(task, row.VariableX > 0 && row.VariableX == furnitureId
                          ? std::optional(CountFurniture(*_player, {.FurnitureId = furnitureId}, boutique))
                          : byKind(row, boutique));
    };
    // The test lets all tasks of the type through, since only the rule can tell whether the piece
    // concerns them.
    Pass(
        PlaceFurnitureManufacturer, checkList, [](QoxaTask&) { return true; },
        [&](QoxaTask& task) {
            measure(task, [&](const DB::Task& row, int b) -> std::optional<int> {
                // After a piece of manufacturer 3, a task with Y 3 and Z 1 gets the number of that
                // manufacturer's designs, while one with Y 4 and D 0 gets an empty count and stays
                // as it is.
                if (row.VariableY > 0 && row.VariableY == manufacturer)
                    return CountFurniture(*_player, {.Manufacturer = row.VariableY, .Distinct = row.VariableZ}, b);
                if (row.VariableD > 0 && row.VariableD == deal)
                    return CountFurniture(*_player, {.Deal = row.VariableD, .Distinct = row.VariableZ}, b);
                if (row.VariableX == 0 && row.VariableY == 0 && row.VariableD == 0)
                    return PiecesIn(*_player, b, false);
                return std::nullopt;
            });
        },
        Skip::Measured);
    Pass(
        PlaceFurnitureType, checkList, [&](QoxaTask& task) { return !isSurfaceTask(task); },
        [&](QoxaTask& task) {
            measure(task, [&](const DB::Task& row, int b) -> std::optional<int> {
                if (row.VariableY > 0 && row.VariableY == type)
                    return CountFurniture(*_player, {.Type = row.VariableY, .Distinct = row.VariableZ}, b);
                // A task that names neither a piece nor a type takes in all furniture, with Z
                // choosing between pieces and designs.
                if (row.VariableX == 0 && row.VariableY == 0)
                    return PiecesIn(*_player, b, row.VariableZ >= 1);
                return std::nullopt;
            });
        },
        Skip::Measured);
    Pass(
        PlaceFurnitureTag, checkList, [&](QoxaTask& task) { return !isSurfaceTask(task); },
        [&](QoxaTask& task) {
            // These tasks are counted in full after any placement, without a look at whether this
            // piece carries the tag.
            recount(task, CountFurnitureTag(*_player, *task.TaskInfo, task.QuestInfo->BoutiqueId));
        });
    // Listeners hear of the piece when the counts are up to date but before finished quests are
    // dealt with.
    if (!OnFurniturePlaced.IsEmpty())
        OnFurniturePlaced.Raise(furnitureId);
    CheckQuestFinishAndAddNewQuest(checkList, true);
}

void QuestService::UpdatePlaceSurface(int typeId)
{
    std::vector<int> checkList;
    const auto game = Game();
    const int shown = CurrentBoutiqueId();
    // The event says which surface changed but not where, so it is taken to be in the boutique on
    // show. Tasks of quests bound to another boutique are left alone.
    const auto concerns = [&](const QoxaTask& task) {
        const int b = task.QuestInfo->BoutiqueId;
        return task.TaskInfo->VariableY == typeId && (b < 1 || b == shown);
    };
    // Gives nothing when the service for the surface is absent, and the task then keeps its count.
    const auto count = [&](const QoxaTask& task) -> std::optional<int> {
        const auto& row = *task.TaskInfo;
        const bool tagged = task.TaskType() == PlaceFurnitureTag;
        if (typeId == WallpaperType && game && game->WallpaperService)
            return tagged ? game->WallpaperService->GetWallPaperCountByTagAndBrand(task.QuestInfo->BoutiqueId,
                                                                                   row.VariableS, row.VariableZ)
                          : game->WallpaperService->GetWallPaperCount(row.VariableX);
        if (typeId == FloorTileType && game && game->FloorTileService)
            return tagged ? game->FloorTileService->GetFloorTileCountByTagAndBrand(task.QuestInfo->BoutiqueId,
                                                                                   row.VariableS, row.VariableZ)
                          : game->FloorTileService->GetFloorTileCount(row.VariableX);
        return std::nullopt;
    };
    // A surface can be asked for by a task of any of these three types, so one change runs over
    // all of them and the quests are checked once.
    for (const auto type : {PlaceFurnitureManufacturer, PlaceFurnitureType, PlaceFurnitureTag}) {
        Pass(
            type, checkList, concerns,
            [&](QoxaTask& task) {
                if (const auto measured = count(task))
                    Recount(task, *measured);
            },
            Skip::Measured);
    }
    CheckQuestFinishAndAddNewQuest(checkList, true);
}

void QuestService::UpdatePlaceWallpaper()
{
    UpdatePlaceSurface(WallpaperType);
}

void QuestService::UpdatePlaceFloorTile()
{
    UpdatePlaceSurface(FloorTileType);
}

void QuestService::CleanUpFurniture(const Ptr<QoxaFurniture>& furniture)
{
    const int shown = CurrentBoutiqueId();
    std::vector<int> checkList;
    // As an assist does, a clean-up passes over the tasks that have reached their target, finished or not.
    Pass(
        CleanUp, checkList,
        [&](QoxaTask& task) {
            const int b = task.QuestInfo->BoutiqueId;
            const int x = task.TaskInfo->VariableX;
            // X names the furniture to clean, with 0 for any. The comparison with the target stops
            // a full task from stepping further, because finished tasks are not skipped here.
            return (b < 1 || b == shown) && (x == 0 || x == furniture->FurnitureId()) &&
                   task.GetFulFill() < task.GetRequireCount();
        },
        [this](QoxaTask& task) { ProgresssTask(task); }, Skip::Measured);
    CheckQuestFinishAndAddNewQuest(checkList, true);
}

// Dressing up

bool QuestService::UpdateDressUp(const Ptr<QoxaCharacter>& character, const std::vector<Ptr<DB::Item>>& newlyAddedItems)
{
    // Returns what the quest check returns, so that the caller can act on a popup; the check
    // itself is told not to go to the popup state. A staff member who is not unlocked changes
    // nothing and gives false.
    const auto game = Game();
    const int characterId = character->CharacterId();
    if (!game || !game->CharacterService || !game->CharacterService->HasUserUnlockStaff(characterId))
        return false;
    // Each pass is timed under its own name; the first scope times the look-up of the outfit.
    std::string scope = "EmptyTest";
    GameController::StartProfile(scope);
    // Closes the running scope and opens the next, so exactly one is open at a time. The last one
    // is closed by hand at the end of the method.
    const auto time = [&scope](std::string next) {
        GameController::EndProfile(scope, false);
        scope = std::move(next);
        GameController::StartProfile(scope);
    };
    // The outfit is read once, and the five passes below all measure the same items.
    const auto items = EquippedItems(*character);
    std::vector<int> checkList;
    // Z names the staff member who has to wear the outfit; 0 or less accepts whoever is being
    // dressed.
    const auto concerns = [&](QoxaTask& task) {
        return task.TaskInfo->VariableZ <= 0 || task.TaskInfo->VariableZ == characterId;
    };
    const auto measure = [&](const QoxaTask& task) { return CountDressup(*_player, *task.TaskInfo, items); };
    time("DressupBrand");
    // Brand and category tasks follow the outfit down as well as up, so taking a piece off can
    // lower them. The tag and look tasks further down use RaiseOnly and keep the best count so
    // far.
    Pass(DressupBrand, checkList, concerns, [&](QoxaTask& task) { Recount(task, measure(task)); }, Skip::Measured);
    time("DressupCategory");
    Pass(DressupCategory, checkList, concerns, [&](QoxaTask& task) { Recount(task, measure(task)); }, Skip::Measured);
    time("DressupTag");
    Pass(DressupTag, checkList, concerns, [&](QoxaTask& task) { RaiseOnly(task, measure(task)); }, Skip::Measured);
    time("WearLookItem");
    Pass(WearLookItem, checkList, concerns, [&](QoxaTask& task) { RaiseOnly(task, measure(task)); }, Skip::Measured);
    time("WearLookItemCategory");
    Pass(
        WearLookItemCategory, checkList, concerns,
        [&](QoxaTask& task) {
            const int count = measure(task);
            if (count <= task.GetFulFill())
                return;
            const auto& row = *task.TaskInfo;
            // True for a task that wants one item of a category and nothing else, such as Y 6 with
            // N 1 and X 0. It may finish here only if a piece of that category is among those just
            // put on; wearing one from before is not enough.
            const bool singleItem = row.VariableY >= 1 && row.VariableN == 1 && row.VariableX == 0;
            if (singleItem && !std::ranges::any_of(newlyAddedItems, [&](const auto& item) {
                    return item->CategoryId == row.VariableY;
                })) {
                task.UserTask->FulfillCount = count;
                return;
            }
            RaiseOnly(task, count);
        },
        Skip::Measured);
    time("CheckQuestFinishAndAddNewQuest");
    const bool popup = CheckQuestFinishAndAddNewQuest(checkList, false);
    GameController::EndProfile(scope, false);
    return popup;
}

bool QuestService::UpdateMannequin()
{
    // The event does not say which mannequin changed, so all these tasks are measured, each in its
    // quest's boutique. RaiseOnly keeps the best count when a mannequin is undressed again.
    std::vector<int> checkList;
    Pass(
        DressMannequin, checkList, [](QoxaTask&) { return true; },
        [&](QoxaTask& task) {
            RaiseOnly(task, CountMannequin(*_player, *task.TaskInfo, task.QuestInfo->BoutiqueId, true));
        },
        Skip::Measured);
    return CheckQuestFinishAndAddNewQuest(checkList, false);
}

// Contests

void QuestService::EnterContest(const Ptr<DB::Contest>& contest)
{
    std::vector<int> checkList;
    const auto step = [this](QoxaTask& task) { ProgresssTask(task); };
    Pass(
        TakePose, checkList,
        [&](QoxaTask& task) {
            const auto& row = *task.TaskInfo;
            if (!ContestKindMatches(row.VariableX, *contest))
                return false;
            if (row.VariableY < 1)
                return true;
            // The pose is the one that character 1 has equipped at this moment and is not read
            // from the entry, so the call has to come while she still holds it. The pose must also
            // be known to the catalogue.
            const auto character = _player->GetUserCharacterByCharacterId(1);
            const auto pose = character ? _player->GetUserCharacterEquippedPose(character) : nullptr;
            return _player->GetPose(row.VariableY) && pose && pose->PoseId == row.VariableY;
        },
        step);
    Pass(
        DB::TaskCode::EnterContest, checkList,
        [&](QoxaTask& task) {
            const auto& row = *task.TaskInfo;
            if (!ContestKindMatches(row.VariableX, *contest))
                return false;
            // With neither a look nor a product named, the kind of contest alone decides, and the
            // worn items need not be loaded.
            if (row.VariableC <= 0 && row.VariableD <= 0)
                return true;
            const auto worn = WornItemIdsOfPlayer(*_player);
            // C is the id of a customization and D that of a product. Both are turned into item
            // ids, since that is what the worn rows hold. When both columns are set, both items
            // must be worn.
            if (row.VariableC >= 1) {
                const auto look = _player->GetYouCustomization(row.VariableC);
                if (!look || !Contains(worn, look->GetItemId()))
                    return false;
            }
            if (row.VariableD > 0) {
                const auto product = _player->GetProduct(row.VariableD);
                if (!product || !_player->GetUserCharacterByCharacterId(1) || !Contains(worn, product->ItemId))
                    return false;
            }
            return true;
        },
        step);
    CheckQuestFinishAndAddNewQuest(checkList, false);
}

void QuestService::VoteContest(const Ptr<DB::Contest>& contest)
{
    PassAndCheck(
        DB::TaskCode::VoteContest,
        [&](QoxaTask& task) { return ContestKindMatches(task.TaskInfo->VariableX, *contest); },
        [this](QoxaTask& task) { ProgresssTask(task); }, false);
}

void QuestService::GetContestReward(const Ptr<DB::Contest>& contest, int score)
{
    PassAndCheck(
        DB::TaskCode::GetContestReward,
        [&](QoxaTask& task) {
            const auto& row = *task.TaskInfo;
            if (!ContestKindMatches(row.VariableX, *contest))
                return false;
            // Y sets the bar: 0 takes any score, 1 the good result and 2 the great one, and
            // another value matches no score. With a good result at 60 and a great one at 80, a
            // score of 70 passes Y 1 but not Y 2.
            if (!(row.VariableY == 0 || (row.VariableY == 1 && score >= contest->GoodResultPercent) ||
                  (row.VariableY == 2 && score >= contest->GreatResultPercent)))
                return false;
            // For these two values of X the outfit is not looked at, and the task steps without an
            // entry being found.
            if (row.VariableX == 2 || row.VariableX == 3)
                return true;
            // The outfit judged is the one that was entered, which may differ from what is worn
            // when the reward arrives. Even with Z 0 an entry must exist.
            const auto entry = EntryOf(*contest);
            return entry && GetNumnersOfItemsFullFilled(task, EntryItems(*entry)) >= row.VariableZ;
        },
        [this](QoxaTask& task) { ProgresssTask(task); }, false);
}

void QuestService::GetContestTopResult(const Ptr<DB::Contest>& contest, int ranking)
{
    // Without such a task the quests are still checked, with an empty list. The comma with void()
    // discards the result of that check, which lets a method without a return value use it in a
    // return statement.
    if (!_taskTypeToTask.contains(static_cast<int>(DB::TaskCode::GetContestTopResult)))
        return CheckQuestFinishAndAddNewQuest({}, false), void();
    const auto entry = EntryOf(*contest);
    if (!entry)
        return;
    std::vector<int> checkList;
    Pass(
        DB::TaskCode::GetContestTopResult, checkList,
        [&](QoxaTask& task) {
            const auto& row = *task.TaskInfo;
            // A ranking of 0 or less is no placing and meets no task, not even one that is open to
            // any rank.
            if (!ContestKindMatches(row.VariableX, *contest) || ranking <= 0)
                return false;
            // A text with a percent sign asks for a score, a plain number for a rank. "30%" needs
            // a score of at least 30, worked out from the rank and the number of entrants; Y 3
            // accepts ranks 1 to 3. Text before the sign that is no number counts as 0.
            if (const auto percent = row.VariableYString.find('%'); percent != std::string::npos) {
                const int wanted = TryParseInt(row.VariableYString.substr(0, percent)).value_or(0);
                if (wanted > ContestService::GetScore(entry->Ranking, entry->TotalUser, contest->BasePercent))
                    return false;
            } else if (row.VariableY >= 1 && ranking > row.VariableY) {
                return false;
            }
            if (row.VariableX == 2 || row.VariableX == 3)
                return true;
            return GetNumnersOfItemsFullFilled(task, EntryItems(*entry)) >= row.VariableZ;
        },
        [this](QoxaTask& task) { ProgresssTask(task); });
    CheckQuestFinishAndAddNewQuest(checkList, false);
}

int QuestService::GetNumnersOfItemsFullFilled(const QoxaTask& task, const std::vector<Ptr<DB::Item>>& items) const
{
    const auto& row = *task.TaskInfo;
    // With no tag, brand or category asked for, all items count. Bags are included here, while the
    // loop below leaves them out.
    if (row.VariableS == "0" && row.VariableC == 0 && row.VariableD == 0)
        return static_cast<int>(items.size());
    int count = 0;
    for (const auto& item : items) {
        // An item counts only if its product and its catalogue entry are both found and the
        // product is not in a bag category.
        const auto product = _player->GetProductByItemId(item->ItemId);
        if (!product || !_player->GetItem(item->ItemId) || IsBagCategory(product->CategoryId) ||
            !MatchesTags(row.VariableS, *item))
            continue;
        // D may name the item's own category or its parent. With C 4 and D 0, two items of brand 4
        // and one of brand 5 give 2.
        if ((row.VariableC == 0 || item->BrandId == row.VariableC) &&
            (row.VariableD == 0 || item->CategoryId == row.VariableD || item->ParentCategoryId == row.VariableD))
            ++count;
    }
    return count;
}

// Tells whether the outfit worn now would do for a contest task, and puts a line for the player in
// `display`. The text stays empty, and the result false, for a task that is on neither contest
// list, is finished, or has X 2 or 3.
bool QuestService::IsFullfillAnyContestDressupTag(const QoxaTask& task, std::string& display) const
{
    display.clear();
    std::vector<int> ids = TaskTypeList(DB::TaskCode::GetContestReward);
    for (const int id : TaskTypeList(DB::TaskCode::GetContestTopResult))
        ids.push_back(id);
    bool success = false;
    const auto game = Game();
    for (const int id : ids) {
        if (id != task.UserTask->TaskId)
            continue;
        const auto record = _tasks.ValueOr(id);
        if (!record || record->IsTaskFinish() || record->TaskInfo->VariableX == 2 || record->TaskInfo->VariableX == 3)
            continue;
        std::vector<Ptr<DB::Item>> worn;
        // Without the character service, or with character 1 not among its characters, the outfit
        // is empty and is counted as such.
        if (game && game->CharacterService) {
            for (const auto& character : game->CharacterService->CharacterList) {
                if (character->CharacterId() == 1) {
                    worn = EquippedItems(*character);
                    break;
                }
            }
        }
        const int count = GetNumnersOfItemsFullFilled(*record, worn);
        const int needed = record->TaskInfo->VariableZ;
        // A task with Z 0 is met by any outfit, even an empty one, because 0 is enough.
        if (count >= needed) {
            display = "Current outfit meets requirement";
            success = true;
        } else {
            // The plural goes by the number found and not by the number needed: 1 of 3 reads "1/3
            // matching item in current outfit", 2 of 3 reads "2/3  matching items in current
            // outfit".
            display = fmt::format("{0}/{1}  matching item{2} in current outfit", count, needed, count >= 2 ? "s" : "");
        }
    }
    return success;
}

}

/*
 * Imports quest events, tasks, task metadata and quests, and ties them to each other and to what
 * quests unlock. Tasks and quests take two passes: ImportRecord stores each line and fills the
 * lookups by code, then Finish walks the sheet again to resolve prerequisites, which may stand
 * further down. Quests look up their tasks, slideshows and unlockable rows in _data while being
 * imported, so those must already be there. Two pairs of tutorial tasks trade ids and codes on the
 * way in, so a task's stored id can differ from the one in its sheet.
 */
#include "databuild/importers/QuestImporters.h"

#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Occasions.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestEvent.h"
#include "data/quests/QuestPrerequisite.h"
#include "data/quests/Task.h"
#include "data/quests/TaskMeta.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

namespace {

/// Dialogs that a quest may name though no sheet holds them.
constexpr std::string_view IgnoreSlideList[] = {"Close-Color Change",
                                                "Close-Spin Me Around",
                                                "Close-Making Moves",
                                                "Open-Gemtastic",
                                                "Open-Gemtastic 2",
                                                "Open-Gemtastic 3",
                                                "Open-Gemtastic 4",
                                                "Open-Gemtastic 5",
                                                "Open-Coming Up",
                                                "Open-Gemtastic 6",
                                                "Close-Trophée Cérémonie - Proving Ourselves",
                                                "Close-Trophée Cérémonie - Growth",
                                                "Close-Trophée Cérémonie - Top Ten",
                                                "Close-Trophée Cérémonie - Dare To Be",
                                                "Open-Prepare to Prove",
                                                "Open-Spain! (Glamour Games)",
                                                "Open-Turkey! (Glamour Games)",
                                                "Open-Mexico! (Glamour Games)",
                                                "Open-Japan! (Glamour Games)",
                                                "Open-Italy! (Glamour Games)",
                                                "Open-Indonesia! (Glamour Games)",
                                                "Open-Hong Kong! (Glamour Games)",
                                                "Open-Germany! (Glamour Games)",
                                                "Open-France! (Glamour Games)",
                                                "Open-Canada! (Glamour Games)",
                                                "Open-Australia! (Glamour Games)",
                                                "Open-Supporter Gift 2 of 5",
                                                "Open-Supporter Gift 3 of 5",
                                                "Open-Supporter Gift 4 of 5",
                                                "Open-Supporter Gift 5 of 5",
                                                "Open-Gemtastic 7",
                                                "Open-Gemtastic 7 and a Half",
                                                "Open-Gemtastic 8",
                                                "Open-Gemtastic 9",
                                                "Open-Gemtastic 10",
                                                "Open-Gemtastic 11",
                                                "Open-Gemtastic 12",
                                                "Open-Gemtastic 13",
                                                "Open-Gemtastic 14",
                                                "Open-Gemtastic Fantastic",
                                                "Open-Style Research",
                                                "Open-Makeup Your Mind",
                                                "Open-Novice Makeover",
                                                "Open-Bonus - Fabricated Evidence!?",
                                                "Open-Bonus - Snail Reveal",
                                                "Open-Bonus - Jenny Knows",
                                                "Open-Bonus - Let Me See That Tat",
                                                "Open-Bonus - Left Out Layla",
                                                "Open-DummyLevel999",
                                                "Close-DummyLevel999",
                                                "Close-Tutorial NUX enter test",
                                                "Open-Gemtastic 15",
                                                "Open-Gemtastic 16",
                                                "Open-Gemtastic 17",
                                                "Open-Gemtastic 18",
                                                "Open-Gemtastic 19",
                                                "Open-Gemtastic 20",
                                                "Open-Mystical Zodiac Released!",
                                                "Close-Mystical Zodiac Released!",
                                                "Close-Creepy Clown Carnival Budget Released!",
                                                "Close-Creepy Clown Carnival Basic Released!"};

/// By the number in the sheet's "UnlockType".
constexpr std::array UnlockKinds{"none",       "product",           "furniture", "staff",   "wallpaper",
                                 "floor_tile", "you_customization", "pose",      "occasion"};

/// The tutorial orders before it stocks, so two pairs of tasks change places.
struct TutorialExchange {
    // The id to search by. It is valid only for a task fresh from the sheet, since the same four
    // numbers also occur as stored ids.
    int SheetId;
    int StoredId;
    const char* Code;
    // Zero means that only the id and code change. A positive count also lets the task be
    // rewritten as an order for that many.
    int FirstDressOrders;
};
// Each pair must mirror itself: 40021 goes to 40022 and 40022 to 40021. If one half were missing,
// two tasks would end up with the same id.
constexpr TutorialExchange TutorialExchanges[] = {{40021, 40022, "Ready, Set, Sell2", 0},
                                                  {40022, 40021, "Ready, Set, Sell1", 1},
                                                  {40041, 40042, "Hang Of It2", 0},
                                                  {40042, 40041, "Hang Of It1", 2}};

/// The id under which the task of the sheet's `sheetId` is stored.
int StoredTaskId(int sheetId)
{
    // Apply this once, to an id from the sheet. A second call undoes the first: 40021 gives 40022,
    // and 40022 gives 40021 again. Ids outside the table come back unchanged.
    const auto exchange = std::ranges::find(TutorialExchanges, sheetId, &TutorialExchange::SheetId);
    return exchange == std::end(TutorialExchanges) ? sheetId : exchange->StoredId;
}

// Expects a task that still has the sheet's id and whose other cells have been read, because it
// looks at the description and overwrites type and variables. Running it twice on one task would
// swap the id back.
void ExchangeTutorialTask(DB::Task& task)
{
    constexpr int firstDress = 2000;

    const auto exchange = std::ranges::find(TutorialExchanges, task.TaskId, &TutorialExchange::SheetId);
    if (exchange == std::end(TutorialExchanges))
        return;
    task.TaskId = exchange->StoredId;
    task.Code = exchange->Code;
    // Sheet task 40022 is stored as 40021 with the code "Ready, Set, Sell1" and, if its
    // description starts with "Order", with VariableN 1. Sheet task 40041 has a count of 0, so it
    // takes its new id and code and keeps the rest.
    if (exchange->FirstDressOrders > 0 && task.Description.starts_with("Order")) {
        task.TaskType = "37";
        task.VariableX = firstDress;
        task.VariableN = exchange->FirstDressOrders;
        // A row kept from an earlier import may still hold a prerequisite. Finish can set one
        // again if the sheet names it.
        task.PrereqTaskId = 0;
    }
}

// Writes the quest's id into the row that it unlocks. A missing row is told by the return value
// alone, so that the caller can choose how seriously to report it.
template <class Row> bool MarkUnlocked(const RowsById<Row>& rows, const DB::Quest& quest)
{
    const auto row = rows.ValueOr(quest.UnlockId);
    if (!row)
        return false;
    row->UnlockQuestId = quest.QuestId;
    row->Save();
    return true;
}

}

void QuestEventImporter::ImportRecord(const Record& record)
{
    const auto event = New<DB::QuestEvent>();
    event->QuestEventId = record.Int("QuestEventID");
    // Trimmed because the name becomes the lookup key below, where a stray blank would make a
    // different event.
    event->QuestEventName = Strings::Trim(record.Required("QuestEvent"));
    event->Duration = record.FloatOrZero("Duration");
    event->Create();
    // The event is already created at this point, so a name that cannot be added costs the lookup
    // entry and not the row.
    _log.Guard([&] { _data.QuestEvents.Add(event->QuestEventName, event->QuestEventId); },
               fmt::format("QuestEventID: {} already added", event->QuestEventId));
}

TaskImporter::TaskImporter(std::string csvFilePath, ImportedData& data, BuildLog& log, bool isReimport)
    : CsvImporter(std::move(csvFilePath), data, log), IsReimport(isReimport)
{
    // A snapshot of the tasks known at construction, keyed by stored id, so the first import must
    // be complete before a re-importing instance is built. It shares its rows with _data.Tasks:
    // updating a kept task here changes it there as well.
    if (IsReimport)
        for (const auto& [code, task] : _data.Tasks)
            _tempTaskIdList.insert_or_assign(std::to_string(task->TaskId), task);
}

// Stores one task, as a new row or, on a re-import, over the row kept from before. The steps
// depend on their order: find the row by stored id, put the sheet's values into it, exchange the
// tutorial tasks, then store.
void TaskImporter::ImportRecord(const Record& record)
{
    // On a re-import this fresh row may serve just to learn the sheet's id, and is replaced once a
    // kept row is found.
    auto task = New<DB::Task>();
    record.Read({{"TaskId", task->TaskId}, {"TaskCode", task->Code}});
    // The lookup holds the tasks by their stored id: an exchanged tutorial task is found under the other's sheet id.
    if (IsReimport)
        if (const auto kept = _tempTaskIdList.find(std::to_string(StoredTaskId(task->TaskId)));
            kept != _tempTaskIdList.end()) {
            task = kept->second;
            // Puts the sheet's id and code back into the kept row, because the exchange below
            // searches by sheet id. Sheet task 40021 finds the row stored as 40022; with its id
            // reset to 40021 it is exchanged to 40022 again. Without the reset, 40022 would turn
            // into 40021.
            record.Read({{"TaskId", task->TaskId}, {"TaskCode", task->Code}});
        }
    // Taken from the cell, so that a failure names the task as the sheet does, even after its id
    // was exchanged.
    const std::string id = record.Text("TaskId");
    bool stored = true;
    try {
        record.Read({{"Type", task->TaskType},
                     {"VariableC", task->VariableC},
                     {"VariableD", task->VariableD},
                     {"VariableX", task->VariableX},
                     {"VariableY", task->VariableYString},
                     {"VariableS", task->VariableS},
                     {"VariableN", task->VariableN},
                     {"VariableZ", task->VariableZ},
                     {"SkipCostGem", task->SkipCostGem},
                     {"Task1Description", task->Description}});
        // VariableY is kept twice, as text and as a number. "12" gives "12" and 12, while a text
        // that is no plain integer stays readable in VariableYString and gives 0 here.
        task->VariableY = record.PlainInt("VariableY").value_or(0);
        // After all cells, or the reads would overwrite the exchanged values, and before storing,
        // so that the row is written under its final id.
        ExchangeTutorialTask(*task);
        // The id is the stored one by now, the same kind as the keys of the snapshot. A task new
        // to the sheet since the first import is not among them and is created.
        if (IsReimport && _tempTaskIdList.contains(std::to_string(task->TaskId)))
            task->Save();
        else
            task->Create();
    } catch (const std::exception& error) {
        // The failure first, then which task it cost.
        _log.Exception(error);
        // The exception ends here, so the code below still runs and notes the line as refused;
        // Finish relies on that note.
        _log.Error("Task ID: {} create failed", id);
        stored = false;
    }

    if (task->Code.empty())
        task->Code = record.Required("TaskCode");
    // A refused task stays out of the lookup: saving it later would overwrite whichever task holds its id.
    if (stored && IsReimport)
        _data.Tasks.insert_or_assign(task->Code, task);
    else if (stored)
        _data.Tasks.Add(task->Code, task);
    else
        _refusedLines.insert(record.Line());
}

// Resolves prerequisites once every task is in the lookup, since a task may name one from a later
// line. An unknown code changes nothing and is not reported.
void TaskImporter::Finish()
{
    ForEachRecord([&](const Record& record) {
        // An empty cell names no task, even where a task's code is written as an empty text.
        const std::string code = record.Text("PrerequisiteTask");
        const auto prerequisite = code.empty() ? nullptr : _data.Tasks.ValueOr(code);
        // Refused lines are known by their line number and not by code, as their code may be
        // missing from the lookup that is read next.
        if (!prerequisite || _refusedLines.contains(record.Line()))
            return;
        // The lookup goes by the code as stored. For the tutorial pairs, a code therefore leads to
        // the task that holds it after the exchange.
        const auto task = _data.Tasks.at(record.Text("TaskCode"));
        // The prerequisite's id is read from its row and not from the sheet, so it is right for
        // exchanged tasks too.
        task->PrereqTaskId = prerequisite->TaskId;
        task->Save();
    });
}

void TaskMetaImporter::ImportRecord(const Record& record)
{
    const auto meta = New<DB::TaskMeta>();
    // The id is a running count and comes from no cell: a line inserted in the middle of the sheet
    // shifts the ids of all lines after it.
    meta->TaskMetaId = ++_count;
    record.Read({{"TaskId", meta->TaskId},
                 {"MetaType", meta->MetaType},
                 {"AndroidAction", meta->AndroidAction},
                 {"IosAction", meta->IosAction},
                 {"KindleAction", meta->KindleAction}});
    meta->Create();
}

// Stores the quest first and links it afterwards. Unlocked rows and tasks receive its id here,
// while prerequisites wait for Finish, which needs the codes that this method collects.
void QuestImporter::ImportRecord(const Record& record)
{
    const auto quest = New<DB::Quest>();
    quest->QuestId = record.Int("QuestId");
    const std::string idText = record.Text("QuestId");
    quest->QuestEventId = QuestEventId(record, "Quest", quest->QuestId);
    try {
        record.Read({{"StartTime", quest->StartTime}, {"EndTime", quest->EndTime}});
    } catch (const FormatError&) {
        // Adds which quest the bad time belongs to, then passes the same exception on, so the line
        // still fails.
        _log.Error("quest:{}", idText);
        throw;
    }
    // The rest in the order in which their faults are told.
    record.Read({{"ShopperEndDate", quest->ShopperEndDate}});
    quest->Duration = record.FloatOrZero("Duration");
    // Two spellings count as true here: what IsYes accepts, and a plain "1".
    quest->ShowRewardItem = record.IsYes("ShowRewardItem") || record.Text("ShowRewardItem") == "1";
    quest->Code = record.Required("QuestCode");
    record.Read({{"QuestDescription", quest->Description},
                 {"RequiredLevel", quest->RequiredLevel},
                 {"MinVipLevel", quest->MinVipLevel},
                 {"MaxVipLevel", quest->MaxVipLevel},
                 {"MinDays", quest->MinDays},
                 {"MaxDays", quest->MaxDays},
                 {"RewardGem", quest->RewardGem},
                 {"RewardCoin", quest->RewardCoin},
                 {"RewardTickets", quest->RewardTickets},
                 {"RewardXP", quest->RewardXp},
                 {"RewardBooster", quest->RewardBooster},
                 {"BoutiqueId", quest->BoutiqueId},
                 {"ShopperAction", quest->ShopperAction},
                 {"Shopper", quest->ShopperId},
                 {"ShopperBoutique", quest->ShopperBoutiqueId}});
    quest->ShopperDuration = record.FloatOrZero("ShopperDuration");
    const int kind = record.Int("UnlockType");
    // A number outside the table becomes "none" and does not fail: 4 gives "wallpaper", 8 gives
    // "occasion", and both 9 and -1 give "none". The order of UnlockKinds is thus part of the
    // sheet's format, and new kinds belong at its end.
    quest->UnlockType = UnlockKinds.at(kind > 0 && kind < std::ssize(UnlockKinds) ? kind : 0);
    record.Read({{"UnlockID", quest->UnlockId}, {"QuestTitle", quest->Title}, {"Hashtag", quest->Hashtags}});
    // Besides returning the id, this call notes an unknown dialog for the report that Finish
    // makes.
    quest->OpenDialogId = GetSlideshowId(record.Cell("OpenDialogSlideshowId"));
    quest->CloseDialogId = GetSlideshowId(record.Cell("CloseDialogSlideshowId"));
    record.Read({{"QuestOwner", quest->QuestOwnerId}});
    quest->Create();

    LinkUnlock(*quest);
    // The code must be new, as prerequisites are resolved by it. On a repeated code the exception
    // comes after Create and LinkUnlock, and it keeps the quest out of _data.Quests and its tasks
    // unlinked.
    if (!_questIds.try_emplace(quest->Code, quest->QuestId).second)
        throw KeyError("imported , why import again?: {}", quest->Code);
    _data.Quests.Add(quest->QuestId, quest);
    LinkTasks(record, *quest);
}

// Marks the one row that the quest unlocks, in the table that its unlock type selects. The types
// "none" and "staff" match no table, so they neither mark nor report anything.
void QuestImporter::LinkUnlock(const DB::Quest& quest)
{
    const auto lacks = [&](std::string_view kind, const auto& rows) {
        // The type is compared first, and the marking happens only on a match. Without that order,
        // a quest unlocking pose 12 would also mark product 12 and every other row with that id.
        return quest.UnlockType == kind && !MarkUnlocked(rows, quest);
    };
    const auto report =
        fmt::format("{} has unlock {} {} but no imported found", quest.QuestId, quest.UnlockType, quest.UnlockId);
    // These conditions do the linking as well as the checking, so they cannot be dropped along
    // with the message. A missing product or furniture is an error, while the other kinds count as
    // lost links.
    if (lacks("product", _data.Products) || lacks("furniture", _data.Furnitures))
        _log.Error("{}", report);
    if (lacks("wallpaper", _data.Wallpapers) || lacks("floor_tile", _data.FloorTiles) ||
        lacks("you_customization", _data.YouCustomizations) || lacks("pose", _data.Poses) ||
        lacks("occasion", _data.Occasions))
        _log.LostLink("{}", report);
}

int QuestImporter::GetCharacterId(const std::string& characterName) const
{
    // The characters are known by their names and by their display names alike; the first to use one keeps it.
    for (const auto& [id, character] : _data.Characters)
        if (!characterName.empty() && (character->Name == characterName || character->DisplayName == characterName))
            return id;
    Log::Warning("Character Not Found: {}", characterName);
    return 0;
}

// Gives the quest's id to the tasks in its three task columns. Empty columns are skipped, and a
// missing task does not stop the ones after it.
void QuestImporter::LinkTasks(const Record& record, const DB::Quest& quest)
{
    for (const int number : {1, 2, 3}) {
        const std::string code = record.Text(fmt::format("Task{}", number));
        if (code.empty())
            continue;
        if (const auto task = _data.Tasks.ValueOr(code)) {
            // A task holds a single quest: if two quests name the same task, the later line wins.
            task->QuestId = quest.QuestId;
            task->Save();
        } else {
            _log.LostLink("Error when importing quest: {}, task {} not found: {}", quest.Code, number, code);
        }
    }
}

// Runs after the whole sheet, when _questIds holds the codes of later quests too and the list of
// missing slideshows is complete.
void QuestImporter::Finish()
{
    ForEachRecord([this](const Record& record) { LinkPrerequisites(record); });
    // One report for all of them. The number counts mentions and not distinct slideshows: a code
    // missing from two quests is listed twice.
    if (!_missingSlideshows.empty())
        _log.LostLink("{} errors of Slideshow not found:\n{}\n", _missingSlideshows.size(),
                      Strings::Join("\n", _missingSlideshows));
}

// Creates one row for each prerequisite that can be resolved, so a quest has up to three. Both
// codes are turned into ids through _questIds, which ImportRecord has filled.
void QuestImporter::LinkPrerequisites(const Record& record)
{
    const std::string ownCode = record.Text("QuestCode");
    for (const int number : {1, 2, 3}) {
        const std::string code = record.Text(fmt::format("PrerequistieQuest{}", number));
        if (!code.empty() && _questIds.contains(code)) {
            const auto link = New<DB::QuestPrerequisite>();
            link->QuestId = _questIds.at(ownCode);
            link->PreType = "quest";
            link->PreValue = _questIds.at(code);
            link->Create();
        } else if (code != "0") {
            // A "0" says outright that there is no prerequisite and passes in silence. Columns
            // with a known code, "0" and nothing in them give one link, no message and one
            // warning.
            const auto report = fmt::format("Error when importing quest: {}, prerequisite quest {} not found: {}",
                                            ownCode, number, code);
            // An empty column is merely a warning, whereas a code that no quest has is a lost
            // link.
            code.empty() ? _log.Warning("{}", report) : _log.LostLink("{}", report);
        }
    }
}

// An absent cell means no dialog and gives 0 without a note.
int QuestImporter::GetSlideshowId(const OptionalText& code)
{
    // Collected and not logged at once, so that Finish can tell all of them together. The codes in
    // IgnoreSlideList are left out of that report, but only when the slideshow is really missing.
    if (code && !_data.Slideshows.contains(*code) && !Contains(IgnoreSlideList, *code))
        _missingSlideshows.push_back(*code);
    // Codes on the ignore list are looked up like any other: should a sheet come to hold one, the
    // quest gets its real id.
    return code ? _data.Slideshows.ValueOr(*code) : 0;
}

}

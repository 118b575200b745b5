/*
 * Holds quests and the player's quest states, and selects which of them to present for this app
 * and for others. Rows come from the social database at construction and from server tables later,
 * and their ids are filed into lists split by whether this app owns the quest or is its target. A
 * state is filed by finding its quest in those lists, so quests must be filed before states. The
 * selection methods read the lists and wrap the chosen ids in ClientQuestData views; GetQuestList
 * also keeps its slot choices in GlobalData between calls.
 */
#include "social/orbly/QuestManager.h"

#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/text/Parse.h"
#include "social/orbly/AppsPriorityManager.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/OfTheRun.h"
#include "social/orbly/PlayerStateManager.h"
#include "social/orbly/ServerTable.h"

namespace Vessa::Orbly {
namespace {

bool Holds(const std::vector<int>& list, int id)
{
    return std::ranges::find(list, id) != list.end();
}

void AddOnce(std::vector<int>& list, int id)
{
    if (!Holds(list, id))
        list.push_back(id);
}

// Writes a merged row to the social database, replacing a row with the same key when the record is
// new to memory. Without a database the row lives in memory only.
template <class Row> void Store(Row& row, bool isNew)
{
    if (const auto database = GlobalData::GetDB())
        isNew ? database->Insert(row, "OR REPLACE") : database->Update(row);
}

}

namespace {
/// Never destroyed, since a worker may outlive `main`.
OfTheRun<QuestManager>& manager = *new OfTheRun<QuestManager>;
}

QuestManager& QuestManager::Instance()
{
    return manager.Get();
}

// Fills the two maps and their stamps but files no ids, so the lists that the selection methods
// read stay empty until ResetInTarList or a merge fills them.
QuestManager::QuestManager()
{
    const auto database = GlobalData::GetDB();
    if (!database)
        return;
    for (const Ptr<Quest>& quest : database->Table<Quest>().ToList()) {
        // Of two rows with the same quest id the later one stays, whereas the states below keep
        // the first.
        _initQuestList[quest->QuestId] = quest;
        _initQLastestUpdate = std::max(_initQLastestUpdate, quest->LastUpdate);
    }
    for (const Ptr<State>& state : database->Table<State>().ToList()) {
        _questStateList.try_emplace(state->QuestStateRecordId, state);
        _questStateLastestUpdate = std::max(_questStateLastestUpdate, state->LastUpdate);
    }
}

Ptr<QuestManager::Quest> QuestManager::GetQuest(int questId) const
{
    const auto found = _initQuestList.find(questId);
    return found == _initQuestList.end() ? nullptr : found->second;
}

Ptr<QuestManager::State> QuestManager::GetQuestState(int questStateId) const
{
    const auto found = _questStateList.find(questStateId);
    return found == _questStateList.end() ? nullptr : found->second;
}

// Files the quest under this app's role in it. With own app 3, a quest from app 3 to app 5 goes to
// _iqList and one from app 5 to app 3 to _tqList. One from app 5 to app 7 goes to neither, yet is
// still kept in the map. Ownership is tested first, so a quest that is both from and for this app
// is filed as owned.
void QuestManager::AddAndUpdateInitialQuestToList(const Ptr<Quest>& quest)
{
    const int own = AppsPriorityManager::Instance().AppId();
    if (quest->BelongApp == own)
        AddOnce(_iqList, quest->QuestId);
    else if (quest->TargetApp == own)
        AddOnce(_tqList, quest->QuestId);
    _initQLastestUpdate = std::max(_initQLastestUpdate, quest->LastUpdate);
    // For a quest already in the map this does nothing, since merges change the stored object
    // itself; it matters for a new one.
    _initQuestList.try_emplace(quest->QuestId, quest);
}

// Files the state id by its quest's side and by whether the reward has been given. It only adds:
// when a state's text changes, the caller must first take the id out of its former list, as
// UpdateQuestStateGen does. A state whose quest is in neither quest list is kept in the map but
// filed nowhere, until a later filing finds the quest.
void QuestManager::AddAndUpdateQuestState(const Ptr<State>& state)
{
    const int id = state->QuestStateRecordId;
    if (state->State != "rewarded") {
        if (Holds(_iqList, state->QuestId) && !Holds(_iquestStateList, id))
            _iquestStateList.push_back(id);
        else if (Holds(_tqList, state->QuestId) && !Holds(_tquestStateList, id))
            _tquestStateList.push_back(id);
    } else if (!Holds(_iqsCompletedList, id) && Holds(_iqList, state->QuestId)) {
        _iqsCompletedList.push_back(id);
    } else if (!Holds(_tqsCompletedList, id) && Holds(_tqList, state->QuestId)) {
        _tqsCompletedList.push_back(id);
    }
    _questStateLastestUpdate = std::max(_questStateLastestUpdate, state->LastUpdate);
    _questStateList.try_emplace(id, state);
}

// Rebuilds the six id lists from the two maps, for use when the app id or the quests' sides may
// have changed.
void QuestManager::ResetInTarList()
{
    for (auto* list :
         {&_iqList, &_tqList, &_iquestStateList, &_tquestStateList, &_iqsCompletedList, &_tqsCompletedList})
        list->clear();
    // Quests go first because the filing of states looks them up in _iqList and _tqList. The ids
    // walked here are already map keys, so the try_emplace in each call adds nothing to the map
    // being walked.
    for (const auto& [id, quest] : _initQuestList)
        AddAndUpdateInitialQuestToList(quest);
    for (const auto& [id, state] : _questStateList)
        AddAndUpdateQuestState(state);
}

void QuestManager::UpdateInitQuest(const Json& table, bool onlyDoTheFirstOne)
{
    ForEachServerRow(table, onlyDoTheFirstOne, [&](int id, const auto& cells) {
        Ptr<Quest> quest = GetQuest(id);
        const bool isNew = !quest;
        if (isNew) {
            quest = New<Quest>();
            quest->QuestId = id;
        }
        // These tables tie a column name to the member it fills, so a plain new column needs just
        // one entry. The two app columns are handled apart because changing them also affects the
        // lists.
        static const std::pair<std::string_view, int Quest::*> numbers[] = {
            {"quest_seq", &Quest::QuestSeq},
            {"target_client_quest_id", &Quest::TargetClientQuestId},
            {"next_quest_id", &Quest::NextQuestId},
            {"last_update", &Quest::LastUpdate},
        };
        static const std::pair<std::string_view, std::string Quest::*> texts[] = {
            {"opening_slide_json", &Quest::OpeningSlideJson},
            {"closing_slide_json", &Quest::ClosingSlideJson},
            {"greeting_slide_json", &Quest::GreetingSlideJson},
            {"farewell_slide_json", &Quest::FarewellSlideJson},
            {"button_json", &Quest::ButtonJson},
            {"reward_json", &Quest::RewardJson},
            {"success_req_json", &Quest::SuccessReqJson},
            {"trigger_json", &Quest::TriggerJson},
            {"can_download", &Quest::CanDownload},
        };
        for (const auto& [column, cell] : cells) {
            for (const auto& [name, field] : numbers)
                if (column == name)
                    quest.get()->*field = NumberCell(cell);
            for (const auto& [name, field] : texts)
                if (column == name)
                    quest.get()->*field = TextCell(cell);
            // A quest that moves to another app leaves the list of the app it was filed under.
            if (column == "belong_app" || column == "target_app") {
                int& app = column == "belong_app" ? quest->BelongApp : quest->TargetApp;
                const int value = NumberCell(cell);
                // The old value must still be in place for this comparison. With own app 3, a
                // quest from 3 to 3 whose belong_app becomes 5 leaves _iqList here and is filed in
                // _tqList after the loop.
                if (value != app)
                    std::erase(column == "belong_app" ? _iqList : _tqList, id);
                app = value;
            }
        }
        Store(*quest, isNew);
        // Filing waits until all cells are read, because the side depends on both app columns and
        // they may come in any order.
        AddAndUpdateInitialQuestToList(quest);
    });
}

void QuestManager::UpdateQuestStateGen(const Json& table, bool onlyDoTheFirstOne)
{
    // An answer without the table changes nothing: the quests whose states a merge that stopped partway changed keep
    // their greetings owed until the next reset of the read marks.
    if (!table["title"].IsList() || !table["data"].IsList())
        return;
    _resetList.clear();
    ForEachServerRow(table, onlyDoTheFirstOne, [&](int id, const auto& cells) {
        Ptr<State> state = GetQuestState(id);
        const bool isNew = !state;
        if (isNew) {
            state = New<State>();
            state->QuestStateRecordId = id;
        }
        for (const auto& [column, cell] : cells) {
            if (column == "device_id")
                state->DeviceId = NumberCell(cell);
            else if (column == "orb_ly_user_id")
                state->OrblyUserId = NumberCell(cell);
            else if (column == "quest_id")
                state->QuestId = NumberCell(cell);
            else if (column == "is_completed_by_right_iq")
                state->IsCompletedByRightIq = NumberCell(cell);
            else if (column == "last_update")
                state->LastUpdate = NumberCell(cell);
            else if (column == "state" && TextCell(cell) != state->State) {
                // The id leaves the list of its old state so that the filing after the loop can
                // place it anew: a state of a quest aimed at this app that goes from "accepted" to
                // "rewarded" moves from _tquestStateList to _tqsCompletedList. An unchanged state
                // text skips this and leaves the read mark alone.
                for (auto* list : {&_iquestStateList, &_tquestStateList, &_iqsCompletedList, &_tqsCompletedList})
                    if (Holds(*list, id)) {
                        std::erase(*list, id);
                        break;
                    }
                state->State = TextCell(cell);
                _resetList.push_back(state->QuestId);
            }
        }
        Store(*state, isNew);
        AddAndUpdateQuestState(state);
    });
}

// The read marks are cleared after the merge, once the rows that changed state have been stored
// and filed.
void QuestManager::UpdateQuestState(const Json& table)
{
    UpdateQuestStateGen(table, false);
    ResetQuestHasRead();
}

void QuestManager::ResetQuestHasRead()
{
    // The exchange empties the member before the first mark is cleared, so a second call without a
    // merge in between has nothing to do.
    for (const int questId : std::exchange(_resetList, {}))
        ClientQuestData::SetQuestHasRead(questId, false);
}

// Drops the player's states from disk and memory and sets their stamp back to zero. The quests
// themselves, their lists and their stamp stay.
void QuestManager::ResetAllData()
{
    if (const auto database = GlobalData::GetDB())
        database->Execute("DELETE FROM new_quest_state_record");
    // The four state lists keep their ids until the next handshake sorts them again: with no record behind them,
    // every selection passes over them.
    _questStateList.clear();
    _questStateLastestUpdate = 0;
}

// Lists the accepted quests aimed at this app, grouped by QuestSeq in the order in which each
// sequence number first appears. With needFilter each group gives at most one view; without it,
// all its members.
std::vector<Ptr<ClientQuestData>> QuestManager::GetAcceptedQuestList(bool needFilter) const
{
    if (!GlobalData::CrossPromoEnable)
        return {};
    std::vector<std::pair<int, std::vector<Ptr<ClientQuestData>>>> groups;
    for (const int id : _tquestStateList) {
        const auto state = GetQuestState(id);
        if (!state || state->State != "accepted")
            continue;
        auto view = New<ClientQuestData>();
        view->SetQuestStateId(id);
        // A view that has no positive state id after the call is left out, so callers get views
        // with a usable id.
        if (view->QuestStateId() < 1)
            continue;
        auto group = std::ranges::find(groups, view->QuestSeq(), &decltype(groups)::value_type::first);
        // Inserting may move the vector's storage, so the iterator it returns replaces the old
        // one.
        if (group == groups.end())
            group = groups.insert(groups.end(), {view->QuestSeq(), {}});
        group->second.push_back(view);
    }
    std::vector<Ptr<ClientQuestData>> views;
    for (const auto& [seq, members] : groups) {
        if (!needFilter) {
            views.insert(views.end(), members.begin(), members.end());
            continue;
        }
        Ptr<ClientQuestData> pick;
        int stamp = 0, pickId = 0;
        // To take over, a view needs a stamp at least as high as the current pick's and a larger
        // id. Of state 4 and state 7, both stamped 100, state 7 is chosen.
        for (const auto& view : members)
            if (view->QuestStateRecord()->LastUpdate >= stamp && view->QuestStateId() > pickId) {
                pick = view;
                stamp = view->QuestStateRecord()->LastUpdate;
                pickId = view->QuestStateId();
            }
        if (pick)
            views.push_back(pick);
    }
    return views;
}

std::vector<Ptr<ClientQuestData>> QuestManager::GetCompletedQuestList() const
{
    std::vector<Ptr<ClientQuestData>> views;
    if (!GlobalData::CrossPromoEnable)
        return views;
    // This reads the open states of owned quests, not _iqsCompletedList: "completed" means the
    // reward is still due, while that list holds the "rewarded" ones.
    for (const int id : _iquestStateList) {
        const auto state = GetQuestState(id);
        if (!state || state->State != "completed")
            continue;
        auto view = New<ClientQuestData>();
        view->SetQuestStateId(id);
        if (view->QuestStateId() > 0)
            views.push_back(view);
    }
    return views;
}

// Gives the ids of the quests that lead to the target app, or none unless both apps are known,
// share the same State, and the target is not inactive and has an Android path.
std::vector<int> QuestManager::GetQuestListByTargetApp(int targetAppId) const
{
    const auto& apps = AppsPriorityManager::Instance();
    const auto target = apps.GetAppsInfo(targetAppId);
    const auto own = apps.GetAppsInfo(apps.AppId());
    if (!target || target->State == "inactive" || target->AndroidPath.empty() || !own || own->State != target->State)
        return {};
    std::vector<int> quests;
    // For another app the candidates are quests this app owns; for this app itself they are those
    // that others aim at it.
    for (const int id : targetAppId != apps.AppId() ? _iqList : _tqList)
        if (const auto quest = GetQuest(id); quest && quest->TargetApp == targetAppId)
            quests.push_back(id);
    return quests;
}

Ptr<ClientQuestData> QuestManager::GetUserQuestByQuestState(int questStateId) const
{
    auto view = New<ClientQuestData>();
    view->SetQuestStateId(questStateId);
    return view;
}

Ptr<ClientQuestData> QuestManager::GetUserQuestByInitialQuest(int questId) const
{
    auto view = New<ClientQuestData>();
    view->SetQuestId(questId);
    return view;
}

// Finds the one quest to show for an app, in falling order of preference: the most recently
// updated open state, then the step after the furthest rewarded quest, then the quest with
// QuestSeq 1. The last two apply only to other apps and are filtered by the player's progress
// there. Null means there is nothing to show.
Ptr<ClientQuestData> QuestManager::GetClientQuestByApp(int appId) const
{
    const std::vector<int> quests = GetQuestListByTargetApp(appId);
    if (quests.empty())
        return nullptr;
    const bool isThisApp = appId == AppsPriorityManager::Instance().AppId();
    bool anyCandidate = false;
    int latest = 0, latestStamp = 0;
    for (const int id : isThisApp ? _tquestStateList : _iquestStateList) {
        const auto state = GetQuestState(id);
        if (!state || !Holds(quests, state->QuestId))
            continue;
        anyCandidate = true;
        // The strict comparison keeps the earlier entry on a tie: stamps 100, 300 and 300 select
        // the second id.
        if (state->LastUpdate > latestStamp) {
            latest = id;
            latestStamp = state->LastUpdate;
        }
    }
    if (anyCandidate)
        return GetUserQuestByQuestState(latest);
    if (isThisApp)
        return nullptr;
    // The next step after the furthest quest of the chain that the player was rewarded for.
    Ptr<Quest> furthest;
    // Rewarded quests with QuestSeq 1 and 3 make the search go on from the NextQuestId of the one
    // with 3. If that chain yields nothing, the result is null and the first quest is not offered
    // again.
    for (const int id : _iqsCompletedList)
        if (const auto state = GetQuestState(id); state && Holds(quests, state->QuestId))
            if (const auto quest = GetQuest(state->QuestId);
                quest && quest->QuestSeq > (furthest ? furthest->QuestSeq : 0))
                furthest = quest;
    const auto playerState = PlayerStateManager::Instance().GetPlayerStateRecordByAppId(appId);
    if (furthest)
        return GetSuitableClientQuestDataByQuestId(furthest->NextQuestId, playerState);
    for (const int id : _iqList)
        if (const auto quest = GetQuest(id); quest && Holds(quests, id) && quest->QuestSeq == 1)
            return GetSuitableClientQuestDataByQuestId(id, playerState);
    return nullptr;
}

// Follows NextQuestId from the given quest to the first one the player has not yet passed in the
// target app. Without a player state, the starting quest itself is suitable. An id of 0 ends the
// chain, and an id with no quest ends the search with null.
Ptr<ClientQuestData> QuestManager::GetSuitableClientQuestDataByQuestId(int questId,
                                                                       const Ptr<PlayerState>& playerState) const
{
    constexpr int MostVisited = 50;
    // The bound ends the walk even when quests link back to each other, as with 5 to 6 to 5.
    for (int visited = 0; visited < MostVisited && questId != 0; ++visited) {
        const auto quest = GetQuest(questId);
        if (!quest)
            return nullptr;
        bool suitable = !playerState;
        if (playerState) {
            const std::vector<int> finished = playerState->FinishedQuest();
            // A list of finished quests, when there is one, decides alone; the level is consulted
            // only when that list is empty.
            if (!finished.empty()) {
                suitable = !Holds(finished, quest->TargetClientQuestId);
            } else {
                const Json requirement = GlobalData::GetJsonData(quest->SuccessReqJson);
                const auto level = requirement.IsTable() && requirement.Contains("level")
                                       ? TryParseInt(requirement["level"].ToString())
                                       : std::nullopt;
                // Reaching the level counts as having passed the quest: for a required level of
                // 10, a player at 9 is offered it and one at 10 moves on to the next. A
                // requirement without a readable level does not exclude the quest.
                suitable = !level || *level > playerState->Level;
            }
        }
        if (suitable)
            return GetUserQuestByInitialQuest(questId);
        questId = quest->NextQuestId;
    }
    return nullptr;
}

// Builds the promotion list: the priority-zero app's quest first, then on request the quest aimed
// at this app, then quests for up to two rotating slots. Slot apps are remembered in GlobalData,
// so that repeated calls show the same apps until their time is up.
std::vector<Ptr<ClientQuestData>> QuestManager::GetQuestList(bool withMyTargetQuest)
{
    std::vector<Ptr<ClientQuestData>> views;
    if (!GlobalData::CrossPromoEnable)
        return views;
    const auto& apps = AppsPriorityManager::Instance();
    const int master = apps.GetPriorityZeroAppId();
    if (master != apps.AppId())
        if (auto view = GetClientQuestByApp(master))
            views.push_back(std::move(view));
    int slotCount = 2;
    if (withMyTargetQuest)
        if (auto view = GetClientQuestByApp(apps.AppId())) {
            // This app's own quest takes the place of the second slot, so that slot is cleared and
            // only one is left to fill. It has to happen before the slots are read below.
            views.push_back(std::move(view));
            GlobalData::SetCrossPromoAppSlot2(0);
            GlobalData::SetCrossPromoAppSlot2AssignTime(0);
            slotCount = 1;
        }
    if (apps.GetAppsCount() == 0)
        return views;

    // A slot pairs the values read at the start with the setters that write a new choice back.
    struct Slot {
        int app, assignTime;
        void (*setApp)(int);
        void (*setAssignTime)(int);
    };
    Slot slots[] = {
        {GlobalData::CrossPromoAppSlot1(), GlobalData::CrossPromoAppSlot1AssignTime(),
         GlobalData::SetCrossPromoAppSlot1, GlobalData::SetCrossPromoAppSlot1AssignTime},
        {GlobalData::CrossPromoAppSlot2(), GlobalData::CrossPromoAppSlot2AssignTime(),
         GlobalData::SetCrossPromoAppSlot2, GlobalData::SetCrossPromoAppSlot2AssignTime},
    };
    std::vector<int> ignore;
    if (apps.HavePriorityZero()) {
        // The priority-zero app has its own place above, so it is barred from the rotation.
        // Zeroing the local copy makes a slot that held it pick another app.
        ignore.push_back(master);
        for (Slot& slot : slots)
            if (slot.app == master)
                slot.app = 0;
    }
    // Both slots' apps are barred before either is filled, so one slot cannot pick the app of the
    // other. An app whose time is up is barred too, which makes its slot move on to a different
    // one.
    for (const Slot& slot : slots)
        if (slot.app > 0)
            ignore.push_back(slot.app);

    for (int index = 0; index < slotCount; ++index) {
        const Slot& slot = slots[index];
        // With an assign time of 1000 and a lift time of 600, the app keeps its slot while
        // ServerTime is below 1600. If it has no quest to show any more, the slot is filled anew
        // even before then.
        if (slot.app != 0 && slot.assignTime != 0 &&
            GlobalData::ServerTime < slot.assignTime + GlobalData::AppsLiftTimeValueInSecond)
            if (auto view = GetClientQuestByApp(slot.app)) {
                views.push_back(std::move(view));
                continue;
            }
        int from = GlobalData::NextAppPriorityIndex();
        for (int tries = 0; tries < apps.GetAppsCount(); ++tries) {
            const auto next = apps.GetNextPriorityAppId(from, ignore);
            // When no app is left for this slot, the next slot would fare no better, as ignore
            // only grows; the views gathered so far are the answer.
            if (!next)
                return views;
            // Each app tried is barred whether or not it has a quest, so neither this slot nor the
            // next asks it again in this call.
            ignore.push_back(next->appId);
            from = next->nextPriorityIndex;
            if (auto view = GetClientQuestByApp(next->appId)) {
                views.push_back(std::move(view));
                slot.setApp(next->appId);
                slot.setAssignTime(GlobalData::ServerTime);
                // The index is saved only after an app has supplied a quest, so the next slot, or
                // the next call, goes on from there.
                GlobalData::SetNextAppPriorityIndex(next->nextPriorityIndex);
                break;
            }
        }
    }
    return views;
}

// Gives the first matching state id in list order, or -1 if there is none. It looks only at quests
// aimed at this app.
int QuestManager::GetAcceptedQuestStateIdByInitialQuestId(int questId) const
{
    for (const int id : _tquestStateList)
        if (const auto state = GetQuestState(id); state && state->QuestId == questId && state->State == "accepted")
            return id;
    return -1;
}

// The counterpart for quests this app owns. A state that has become "rewarded" no longer matches,
// so -1 may also mean that the reward has already been given.
int QuestManager::GetCompletedQuestStateIdByInitialQuestId(int questId) const
{
    for (const int id : _iquestStateList)
        if (const auto state = GetQuestState(id); state && state->QuestId == questId && state->State == "completed")
            return id;
    return -1;
}

}

#include "social/orbly/QuestManager.h"

#include "data/sqlite/ISQLiteConnection.h"
#include "data/sqlite/TableQuery.h"
#include "social/orbly/AppsPriorityManager.h"
#include "social/orbly/GlobalData.h"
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

template <class Row> void Store(Row& row, bool isNew)
{
    if (const auto database = GlobalData::GetDB())
        isNew ? database->Insert(row, "OR REPLACE") : database->Update(row);
}

}

QuestManager& QuestManager::Instance()
{
    static auto* manager = new QuestManager;
    return *manager;
}

QuestManager::QuestManager()
{
    const auto database = GlobalData::GetDB();
    if (!database)
        return;
    for (const Ptr<Quest>& quest : database->Table<Quest>().ToList()) {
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

void QuestManager::AddAndUpdateInitialQuestToList(const Ptr<Quest>& quest)
{
    const int own = AppsPriorityManager::Instance().OwnAppId();
    if (quest->BelongApp == own)
        AddOnce(_iqList, quest->QuestId);
    else if (quest->TargetApp == own)
        AddOnce(_tqList, quest->QuestId);
    _initQLastestUpdate = std::max(_initQLastestUpdate, quest->LastUpdate);
    _initQuestList.try_emplace(quest->QuestId, quest);
}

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

void QuestManager::ResetInTarList()
{
    for (auto* list :
         {&_iqList, &_tqList, &_iquestStateList, &_tquestStateList, &_iqsCompletedList, &_tqsCompletedList})
        list->clear();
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
                    quest.get()->*field = NumberCell(cell, quest.get()->*field);
            for (const auto& [name, field] : texts)
                if (column == name)
                    quest.get()->*field = TextCell(cell);
            // A quest that moves to another app leaves the list of the app it was filed under.
            if (column == "belong_app" || column == "target_app") {
                int& app = column == "belong_app" ? quest->BelongApp : quest->TargetApp;
                const int value = NumberCell(cell, app);
                if (value != app)
                    std::erase(column == "belong_app" ? _iqList : _tqList, id);
                app = value;
            }
        }
        Store(*quest, isNew);
        AddAndUpdateInitialQuestToList(quest);
    });
}

void QuestManager::UpdateQuestStateGen(const Json& table, bool onlyDoTheFirstOne)
{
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
                state->DeviceId = NumberCell(cell, state->DeviceId);
            else if (column == "orb_ly_user_id")
                state->OrblyUserId = NumberCell(cell, state->OrblyUserId);
            else if (column == "quest_id")
                state->QuestId = NumberCell(cell, state->QuestId);
            else if (column == "is_completed_by_right_iq")
                state->IsCompletedByRightIq = NumberCell(cell, state->IsCompletedByRightIq);
            else if (column == "last_update")
                state->LastUpdate = NumberCell(cell, state->LastUpdate);
            else if (column == "state" && TextCell(cell) != state->State) {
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

void QuestManager::UpdateQuestState(const Json& table)
{
    UpdateQuestStateGen(table, false);
    ResetQuestHasRead();
}

void QuestManager::ResetQuestHasRead()
{
    for (const int questId : std::exchange(_resetList, {}))
        ClientQuestData::SetQuestHasRead(questId, false);
}

void QuestManager::ResetAllData()
{
    if (const auto database = GlobalData::GetDB())
        database->Execute("DELETE FROM new_quest_state_record");
    _questStateList.clear();
    for (auto* list : {&_iquestStateList, &_tquestStateList, &_iqsCompletedList, &_tqsCompletedList})
        list->clear();
    _questStateLastestUpdate = 0;
}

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
        if (view->QuestStateId() < 1)
            continue;
        auto group = std::ranges::find(groups, view->QuestSeq(), &decltype(groups)::value_type::first);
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

int QuestManager::GetAcceptedQuestStateIdByInitialQuestId(int questId) const
{
    for (const int id : _tquestStateList)
        if (const auto state = GetQuestState(id); state && state->QuestId == questId && state->State == "accepted")
            return id;
    return -1;
}

int QuestManager::GetCompletedQuestStateIdByInitialQuestId(int questId) const
{
    for (const int id : _iquestStateList)
        if (const auto state = GetQuestState(id); state && state->QuestId == questId && state->State == "completed")
            return id;
    return -1;
}

}

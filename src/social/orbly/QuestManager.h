#pragma once

#include "social/orbly/ClientQuestData.h"

#include <map>

namespace Vessa::Orbly {

/// The cross-promotion quests and the player's states on them, filed by whether this app offers a quest or is its
/// target. Main thread only.
class QuestManager {
public:
    using Quest = ::Orbly::Models::DB::InitialQuest;
    using State = ::Orbly::Models::DB::NewQuestStateRecord;
    enum class QuestStateKind { QUEST_ACCEPT = 0, QUEST_COMPLETE = 1, QUEST_REWARD = 2 };

    /// Made on first use, loading the stored rows.
    static QuestManager& Instance();

    int InitQuestLastestUpdate() const { return _initQLastestUpdate; }
    int QuestStateLastestUpdate() const { return _questStateLastestUpdate; }

    Ptr<Quest> GetQuest(int questId) const;
    Ptr<State> GetQuestState(int questStateId) const;

    /// Files every stored quest and state again, for this app as it now is.
    void ResetInTarList();
    void UpdateInitQuest(const Json& table, bool onlyDoTheFirstOne);
    void UpdateQuestStateGen(const Json& table, bool onlyDoTheFirstOne);
    void UpdateQuestStateInThread(const Json& table, bool onlyDoTheFirstOne)
    {
        UpdateQuestStateGen(table, onlyDoTheFirstOne);
    }
    /// Merges, then shows the greeting of each quest whose state changed again.
    void UpdateQuestState(const Json& table);
    void ResetQuestHasRead();
    /// Forgets the states; the quests stay.
    void ResetAllData();

    /// The quests of other apps that lead here and that the player accepted; with the filter one of each step of a
    /// chain, the latest.
    std::vector<Ptr<ClientQuestData>> GetAcceptedQuestList(bool needFilter) const;
    std::vector<Ptr<ClientQuestData>> GetCompletedQuestList() const;
    /// -1 when there is none.
    int GetAcceptedQuestStateIdByInitialQuestId(int questId) const;
    int GetCompletedQuestStateIdByInitialQuestId(int questId) const;

private:
    QuestManager();
    void AddAndUpdateInitialQuestToList(const Ptr<Quest>& quest);
    void AddAndUpdateQuestState(const Ptr<State>& state);

    std::map<int, Ptr<Quest>> _initQuestList;
    std::map<int, Ptr<State>> _questStateList;
    /// Quests this app offers, and quests that lead to it.
    std::vector<int> _iqList, _tqList;
    /// State ids of those quests, open and rewarded.
    std::vector<int> _iquestStateList, _tquestStateList, _iqsCompletedList, _tqsCompletedList;
    std::vector<int> _resetList;
    int _initQLastestUpdate = 0;
    int _questStateLastestUpdate = 0;
};

}

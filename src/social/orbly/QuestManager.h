#pragma once

#include "social/orbly/ClientQuestData.h"

#include <map>

namespace Vessa::Orbly {

template <class T> class OfTheRun;

/// The cross-promotion quests and the player's states on them, filed by whether this app offers a quest or is its
/// target. Main thread only.
class QuestManager {
public:
    using Quest = ::Orbly::Models::DB::InitialQuest;
    using State = ::Orbly::Models::DB::NewQuestStateRecord;
    using PlayerState = ::Orbly::Models::DB::PlayerStateRecord;
    /// The states that a client submits.
    enum class QuestState { QUEST_ACCEPT = 0, QUEST_COMPLETE = 1, QUEST_REWARD = 2 };

    /// Made on first use, loading the stored rows.
    static QuestManager& Instance();

    /// The newest stamps of the quests and of the states seen, which the server is asked for rows after.
    int InitQuestLastestUpdate() const { return _initQLastestUpdate; }
    void SetInitQuestLastestUpdate(int stamp) { _initQLastestUpdate = stamp; }
    int QuestStateLastestUpdate() const { return _questStateLastestUpdate; }
    void SetQuestStateLastestUpdate(int stamp) { _questStateLastestUpdate = stamp; }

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

    /// The quests of `targetAppId` that the player may be offered here: for another app those this app offers that
    /// lead to it, for this app those of other apps that lead here. Empty unless both apps are known, in one state,
    /// and the target is not "inactive" and has a store page.
    std::vector<int> GetQuestListByTargetApp(int targetAppId) const;
    Ptr<ClientQuestData> GetUserQuestByQuestState(int questStateId) const;
    Ptr<ClientQuestData> GetUserQuestByInitialQuest(int questId) const;
    /// The one quest to show for an app: the latest one under way, or for another app the next step of its chain that
    /// the player has not done there yet.
    Ptr<ClientQuestData> GetClientQuestByApp(int appId) const;
    /// The first quest of the chain from `questId` that the player has not fulfilled in its app; none after 50.
    Ptr<ClientQuestData> GetSuitableClientQuestDataByQuestId(int questId, const Ptr<PlayerState>& playerState) const;
    /// What to offer: the master slot's app, with `withMyTargetQuest` a quest that leads here, and the two rotating
    /// slots, which keep their apps for the server's slot lifetime and then take the next apps of the rotation.
    std::vector<Ptr<ClientQuestData>> GetQuestList(bool withMyTargetQuest);
    std::vector<Ptr<ClientQuestData>> GetInitialClientQuestDataList() { return GetQuestList(false); }
    const std::vector<int>& GetAcceptedQuestStateList() const { return _tquestStateList; }

    /// The quests of other apps that lead here and that the player accepted; with the filter one of each step of a
    /// chain, the latest.
    std::vector<Ptr<ClientQuestData>> GetAcceptedQuestList(bool needFilter) const;
    std::vector<Ptr<ClientQuestData>> GetCompletedQuestList() const;
    /// -1 when there is none.
    int GetAcceptedQuestStateIdByInitialQuestId(int questId) const;
    int GetCompletedQuestStateIdByInitialQuestId(int questId) const;

private:
    friend class OfTheRun<QuestManager>;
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

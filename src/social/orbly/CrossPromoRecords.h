#pragma once

#include "data/ActiveRecord.h"

#include <string>

/// The cross-promotion rows of the social database, as the social server sends them. The JSON texts are decoded by
/// their readers.
namespace Orbly::Models::DB {

/// One cross-promotion quest: offered by one app, fulfilled in another.
class InitialQuest : public Vessa::Data::ActiveRecord<InitialQuest> {
public:
    static const SQLite::TableMapping& Schema();

    int QuestId = 0;
    int BelongApp = 0;
    int TargetApp = 0;
    /// The quest of the target app's own quest list whose end fulfils this one.
    int TargetClientQuestId = 0;
    /// 0 ends the chain.
    int NextQuestId = 0;
    int QuestSeq = 0;
    std::string ButtonJson;
    std::string OpeningSlideJson;
    std::string ClosingSlideJson;
    std::string GreetingSlideJson;
    std::string FarewellSlideJson;
    /// "coins" and "gems" as decimal texts.
    std::string RewardJson;
    /// "level": the level to reach in the target app.
    std::string SuccessReqJson;
    std::string TriggerJson;
    int LastUpdate = 0;
    std::string CanDownload;
};

/// The player's progress on one quest: "accepted", "completed" or "rewarded".
class NewQuestStateRecord : public Vessa::Data::ActiveRecord<NewQuestStateRecord> {
public:
    static const SQLite::TableMapping& Schema();

    int QuestStateRecordId = 0;
    int DeviceId = 0;
    int OrblyUserId = 0;
    int QuestId = 0;
    std::string State;
    int IsCompletedByRightIq = 0;
    int LastUpdate = 0;
};

/// The player's progress in one app of the family.
class PlayerStateRecord : public Vessa::Data::ActiveRecord<PlayerStateRecord> {
public:
    static const SQLite::TableMapping& Schema();

    int PsrId = 0;
    int DeviceId = 0;
    int OrblyUserId = 0;
    int BelongApp = 0;
    int Level = 0;
    std::string TutorialFinish;
    /// "target_quest" lists the target quests finished in that app.
    std::string ExtraParameter;
    int LastUpdate = 0;

    /// The target quests of `ExtraParameter`, in its order; empty when it names none.
    std::vector<int> FinishedQuest() const;
};

/// One app of the family.
class NewAppsPriority : public Vessa::Data::ActiveRecord<NewAppsPriority> {
public:
    static const SQLite::TableMapping& Schema();

    int AppId = 0;
    std::string AppName;
    std::string AppShortForm;
    int Priority = 0;
    std::string State;
    std::string IosPath;
    std::string AndroidPath;
    std::string KindlePath;
    int LastUpdate = 0;
    std::string CanDownload;
};

}

/*
 * Ties four record types to their SQLite tables, each Schema() pairing column names with the
 * members that hold them. The JSON columns are mapped as plain texts, which their readers decode:
 * ClientQuestData for the quest's columns, and FinishedQuest here for the player's extra
 * parameter. A malformed text therefore shows up only when it is read, not when the row is loaded.
 */
#include "social/orbly/CrossPromoRecords.h"

#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"

namespace Orbly::Models::DB {

using enum SQLite::ColumnFlags;

const SQLite::TableMapping& InitialQuest::Schema()
{
    // Built at the first call, and once even if threads meet here, so no initialization order
    // between source files matters. The columns have to come before the table that is built from
    // them.
    static const std::vector<SQLite::Column> Columns{
        {"quest_id", &InitialQuest::QuestId, PrimaryKey},
        {"belong_app", &InitialQuest::BelongApp, Indexed},
        {"target_app", &InitialQuest::TargetApp, Indexed},
        {"target_client_quest_id", &InitialQuest::TargetClientQuestId},
        {"next_quest_id", &InitialQuest::NextQuestId},
        {"quest_seq", &InitialQuest::QuestSeq},
        {"button_json", &InitialQuest::ButtonJson},
        {"opening_slide_json", &InitialQuest::OpeningSlideJson},
        {"closing_slide_json", &InitialQuest::ClosingSlideJson},
        {"greeting_slide_json", &InitialQuest::GreetingSlideJson},
        {"farewell_slide_json", &InitialQuest::FarewellSlideJson},
        {"reward_json", &InitialQuest::RewardJson},
        {"success_req_json", &InitialQuest::SuccessReqJson},
        {"trigger_json", &InitialQuest::TriggerJson},
        {"last_update", &InitialQuest::LastUpdate},
        {"can_download", &InitialQuest::CanDownload, Indexed},
    };
    static const SQLite::TableMapping Table("initial_quest", Columns);
    return Table;
}

// Columns are matched by the quoted name, not the member's, as with orb_ly_user_id and
// OrblyUserId. Renaming a member is harmless to stored data; renaming a column is not.
const SQLite::TableMapping& NewQuestStateRecord::Schema()
{
    static const std::vector<SQLite::Column> Columns{
        {"quest_state_record_id", &NewQuestStateRecord::QuestStateRecordId, PrimaryKey},
        {"device_id", &NewQuestStateRecord::DeviceId, Indexed},
        {"orb_ly_user_id", &NewQuestStateRecord::OrblyUserId, Indexed},
        {"quest_id", &NewQuestStateRecord::QuestId, Indexed},
        {"state", &NewQuestStateRecord::State, Indexed},
        {"is_completed_by_right_iq", &NewQuestStateRecord::IsCompletedByRightIq},
        {"last_update", &NewQuestStateRecord::LastUpdate},
    };
    static const SQLite::TableMapping Table("new_quest_state_record", Columns);
    return Table;
}

const SQLite::TableMapping& PlayerStateRecord::Schema()
{
    static const std::vector<SQLite::Column> Columns{
        {"psr_id", &PlayerStateRecord::PsrId, PrimaryKey},
        {"device_id", &PlayerStateRecord::DeviceId, Indexed},
        {"orb_ly_user_id", &PlayerStateRecord::OrblyUserId, Indexed},
        {"belong_app", &PlayerStateRecord::BelongApp},
        {"level", &PlayerStateRecord::Level},
        {"tutorial_finish", &PlayerStateRecord::TutorialFinish, Indexed},
        {"extra_parameter", &PlayerStateRecord::ExtraParameter},
        {"last_update", &PlayerStateRecord::LastUpdate},
    };
    static const SQLite::TableMapping Table("player_state_record", Columns);
    return Table;
}

const SQLite::TableMapping& NewAppsPriority::Schema()
{
    // The primary key on app_id is what lets the "OR REPLACE" insert in
    // AppsPriorityManager::Update overwrite an app's earlier row.
    static const std::vector<SQLite::Column> Columns{
        {"app_id", &NewAppsPriority::AppId, PrimaryKey},    {"app_name", &NewAppsPriority::AppName},
        {"app_short_form", &NewAppsPriority::AppShortForm}, {"priority", &NewAppsPriority::Priority},
        {"state", &NewAppsPriority::State, Indexed},        {"ios_path", &NewAppsPriority::IosPath},
        {"android_path", &NewAppsPriority::AndroidPath},    {"kindle_path", &NewAppsPriority::KindlePath},
        {"last_update", &NewAppsPriority::LastUpdate},      {"can_download", &NewAppsPriority::CanDownload, Indexed},
    };
    static const SQLite::TableMapping Table("new_apps_priority", Columns);
    return Table;
}

std::vector<int> PlayerStateRecord::FinishedQuest() const
{
    std::vector<int> finished;
    const auto extra = Json::TryParse(ExtraParameter);
    // A text that does not parse, is no object or has no such list means no finished quests, not
    // an error. The parse result is tested first because the later tests dereference it.
    if (!extra || !extra->IsTable() || !(*extra)["target_quest"].IsList())
        return finished;
    // Entries that are no whole number are skipped, while order and duplicates are kept: "3", "x",
    // "8", "3" gives 3, 8, 3.
    for (const Json& quest : (*extra)["target_quest"].Items())
        if (const auto id = TryParseInt(quest.ToString()))
            finished.push_back(*id);
    return finished;
}

}

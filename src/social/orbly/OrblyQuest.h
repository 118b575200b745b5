#pragma once

#include "runtime/formats/Json.h"

#include <functional>

namespace Vessa::Orbly {

/// The requests of the cross-promotion quests and what their answers change on the device. A token carries the
/// device id, the user number, the app list and the session, joined by "_"; none of its parts may hold "_".
class OrblyQuest {
public:
    OrblyQuest() = delete;

    using Done = std::function<void()>;
    using Answered = std::function<void(bool success)>;
    enum class EventState { EVENT_FINISH_TUTORIAL = 0, EVENT_LEVEL_UP = 1, EVENT_FINISH_TARGET_QUEST = 2 };

    struct Detail {
        std::string device_id;
        int orb_ly_user_id = 0;
        std::string apps;
        std::string session;

        std::string ToToken() const;
        static Detail FromToken(const std::string& token);
    };

    static std::string Init(const std::string& deviceId, int userId, const std::string& apps,
                            const std::string& session);
    /// The handshake. Calls back with the token; `withQuestState` fetches the quest states first.
    static void Init2(const std::string& deviceId, int userId, const std::string& apps, const std::string& session,
                      bool withQuestState, std::function<void(const std::string& token)> callback);
    static void GetQuestState(const std::string& token, Done callback);
    /// Sent at once; kept to be sent again at the next handshake until an answer comes.
    static void UpdateQuestStateRecord(const std::string& token, int questStateId, int submitState, Answered callback);
    static void ResubmitQuestStateRecord(Done callback, std::optional<std::vector<Json>> resumeList = {});
    static void AcceptCrossPromoQuest(const std::string& token, int questId, Answered callback);
    static void FinishCrossPromoQuest(const std::string& token, int questId, Answered callback);
    static void RewardCrossPromoQuest(const std::string& token, int questId, Answered callback);
    static void RewardQuest2(const std::string& token, int questStateId, Answered callback);
    static void FinishEvent(const std::string& token, EventState eventState, int eventValue, Answered callback);
    static void ResetCrossPromoQuest(const std::string& token, Done callback);

    /// Whether an answer's "success" is a whole number of 1 or more; anything else is a failure.
    static bool Succeeded(const Json& data);
};

}

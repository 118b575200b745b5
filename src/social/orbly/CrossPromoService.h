#pragma once

#include "social/orbly/ClientQuestData.h"
#include "social/orbly/OrblyQuest.h"

namespace Vessa::Orbly {

/// The game's way into the cross-promotion quests. The operations that talk to the server need the token of a
/// handshake (`Init`); without one they return at once and call nothing back.
class CrossPromoService : public Object {
public:
    using CrossPromoEventState = OrblyQuest::EventState;

    static void InitOrblyDB();
    static void DetachOrblyDB();

    void Init(const std::string& deviceUniqueId, const std::string& bundleIdentifier, bool withQuestState,
              std::function<void()> callback);
    bool HasToken() const { return !_token.empty(); }

    void SetupFullQuestList(OrblyQuest::Done callback);
    void AcceptQuest(int iqid, OrblyQuest::Answered callback);
    void FinishQuest(int iqid, OrblyQuest::Answered callback);
    void RewardQuest(int iqid, OrblyQuest::Answered callback);
    void FinishEvent(CrossPromoEventState state, int event_value, OrblyQuest::Answered callback);
    void ResetCrossPromoQuest(OrblyQuest::Done callback);

    /// What to offer, with a quest that leads here.
    std::vector<Ptr<ClientQuestData>> GetFullQuestList() const;
    /// What to offer of other apps.
    std::vector<Ptr<ClientQuestData>> GetInitialQuestList() const;
    std::vector<Ptr<ClientQuestData>> GetAcceptedQuestList(bool needFilter) const;
    std::vector<Ptr<ClientQuestData>> GetCompletedQuestList() const;
    /// The store page of a known app of the family.
    std::string GetTargetAppUrl(const std::string& appShortForm) const;

private:
    std::string _token;
};

}

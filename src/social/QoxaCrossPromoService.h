#pragma once

#include "runtime/Ptr.h"

#include <functional>
#include <string>
#include <vector>

namespace Vessa::Orbly {
class ClientQuestData;
class CrossPromoService;
}

namespace Korrin::Services {

class QuestService;

/// The game's side of the cross-promotion quests: a quest of another app that leads here greets the player with its
/// dialogue, puts its target quest into the quest list, and reports that quest's end. Its dialogues are slide show
/// -1. The game never makes the engine's handshake (the facade's `Init`), so the engine stays off: its quest lists are
/// empty and its reports are not sent. Main thread only.
class QoxaCrossPromoService : public Object {
public:
    static constexpr int SlideShowId = -1;
    /// The game quest that a cross-promotion reset takes back.
    static constexpr int ResetQuestId = 8;

    /// Creates the facade and opens the social database; it makes no handshake.
    void Init();
    /// The facade, from Init on; null before.
    const Ptr<Vessa::Orbly::CrossPromoService>& Facade() const { return _crossPromoService; }
    static void DetachOrblyDB();

    /// Greets the player with the first accepted quest not yet read; one a call.
    void CheckTargetQuestComeIn(const Ptr<QuestService>& questService);
    /// After the greeting: a target quest that was already done is reported, and its farewell queued.
    void CheckHaveFinishData(const std::function<void()>& callback);
    /// Whenever a game quest finishes.
    void FinishQuest(int questId);
    /// Tells the cross-promotion server that a game quest has finished; it answers only after a handshake.
    void FinishQuestEvent(int clientQuestId);
    void ResetCrossPromo(std::function<void()> callback);
    /// The game quest whose end was last reported as a cross-promotion's; 0 while none was.
    int FinishTargetQuestId() const { return _finishTargetQuestId; }

    /// The accepted quests that still lead here; empty before Init.
    std::vector<Ptr<Vessa::Orbly::ClientQuestData>> GetAcceptedQuestList() const;
    /// The quests of other apps that could be offered; empty before Init.
    std::vector<Ptr<Vessa::Orbly::ClientQuestData>> GetInitialQuestList() const;
    /// These two answer only after a handshake.
    void AcceptCrossPromo(int questId, std::function<void(bool success)> callback);
    void RewardCrossPromo(int questId, std::function<void(bool success)> callback);
    /// The store page of a known app of the family; empty before Init.
    std::string GetTargetAppUrl(const std::string& appShortForm) const;

    /// Registers a dialogue of the quest: "opening", "greeting", "farewell" or "closing".
    void AddSlideToNormalSystem(const Ptr<Vessa::Orbly::ClientQuestData>& quest, const std::string& type);

private:
    Ptr<Vessa::Orbly::CrossPromoService> _crossPromoService;
    Ptr<QuestService> _questService;
    Ptr<Vessa::Orbly::ClientQuestData> _finishedData;
    int _finishTargetQuestId = 0;
};

}

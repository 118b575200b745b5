/*
 * Forwards the game's cross-promotion calls to OrblyQuest and to the local stores, and keeps one
 * piece of state of its own, the token of the handshake. Init comes first, and its reply must have
 * arrived before the quest operations do anything, because they pass that token on together with
 * the caller's callback. The list getters do not look at the token; they ask QuestManager for what
 * it holds at that moment. The database calls go straight to GlobalData.
 */
#include "social/orbly/CrossPromoService.h"

#include "social/orbly/AppsPriorityManager.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/QuestManager.h"

namespace Vessa::Orbly {

void CrossPromoService::InitOrblyDB()
{
    GlobalData::InitOrblyDB();
}

void CrossPromoService::DetachOrblyDB()
{
    GlobalData::DetachOrblyDB();
}

void CrossPromoService::Init(const std::string& deviceUniqueId, const std::string& bundleIdentifier,
                             bool withQuestState, std::function<void()> callback)
{
    OrblyQuest::Init2(deviceUniqueId, 1, bundleIdentifier, "0", withQuestState,
                      [self = Self(this), callback](const std::string& token) {
                          // The token is stored before the callback runs, so the callback can
                          // already start quest operations. A later handshake replaces it.
                          self->_token = token;
                          if (callback)
                              callback();
                      });
}

void CrossPromoService::SetupFullQuestList(OrblyQuest::Done callback)
{
    if (HasToken())
        OrblyQuest::GetQuestState(_token, std::move(callback));
}

void CrossPromoService::AcceptQuest(int iqid, OrblyQuest::Answered callback)
{
    if (HasToken())
        OrblyQuest::AcceptCrossPromoQuest(_token, iqid, std::move(callback));
}

void CrossPromoService::FinishQuest(int iqid, OrblyQuest::Answered callback)
{
    if (HasToken())
        OrblyQuest::FinishCrossPromoQuest(_token, iqid, std::move(callback));
}

void CrossPromoService::RewardQuest(int iqid, OrblyQuest::Answered callback)
{
    if (HasToken())
        OrblyQuest::RewardCrossPromoQuest(_token, iqid, std::move(callback));
}

void CrossPromoService::FinishEvent(CrossPromoEventState state, int event_value, OrblyQuest::Answered callback)
{
    if (HasToken())
        OrblyQuest::FinishEvent(_token, state, event_value, std::move(callback));
}

void CrossPromoService::ResetCrossPromoQuest(OrblyQuest::Done callback)
{
    // This local step is done at once and does not wait for the server's reply.
    ClientQuestData::ResetQuestHasRead();
    OrblyQuest::ResetCrossPromoQuest(_token, std::move(callback));
}

std::vector<Ptr<ClientQuestData>> CrossPromoService::GetFullQuestList() const
{
    return QuestManager::Instance().GetQuestList(true);
}

std::vector<Ptr<ClientQuestData>> CrossPromoService::GetInitialQuestList() const
{
    return QuestManager::Instance().GetQuestList(false);
}

std::vector<Ptr<ClientQuestData>> CrossPromoService::GetAcceptedQuestList(bool needFilter) const
{
    return QuestManager::Instance().GetAcceptedQuestList(needFilter);
}

std::vector<Ptr<ClientQuestData>> CrossPromoService::GetCompletedQuestList() const
{
    return QuestManager::Instance().GetCompletedQuestList();
}

}

namespace Vessa::Orbly {

std::string CrossPromoService::GetTargetAppUrl(const std::string& appShortForm) const
{
    // An unknown short form gives an empty text, so a caller has to check the result before
    // opening it.
    const auto app = AppsPriorityManager::Instance().GetAppsInfoByName(appShortForm);
    return app ? app->AndroidPath : "";
}

}

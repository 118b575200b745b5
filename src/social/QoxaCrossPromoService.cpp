/*
 * Carries a cross-promotion quest through its stages in the game, between the quest list, the
 * popup queue and the facade. Init comes first: until then the facade is null, the lists and links
 * are empty and no report goes out. CheckTargetQuestComeIn takes in the quest service and may
 * leave a quest in _finishedData, which CheckHaveFinishData then reports. A quest that ends later
 * arrives through the hook in FinishQuest and does not pass through _finishedData.
 */
#include "social/QoxaCrossPromoService.h"

#include "controller/GameController.h"
#include "data/catalogue/Character.h"
#include "data/quests/Slide.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "social/orbly/CrossPromoService.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

using Vessa::Orbly::ClientQuestData;
using Vessa::Orbly::CrossPromoService;

namespace Korrin::Services {
namespace {

void Enqueue(QueuePopupState state)
{
    // Without a game controller or its popup queue the state is dropped, not kept for later.
    if (const auto game = GameController::Instance(); game && game->QueuePopupService)
        game->QueuePopupService->EnqueuePopupState(state);
}

}

void QoxaCrossPromoService::Init()
{
    _crossPromoService = New<CrossPromoService>();
    CrossPromoService::InitOrblyDB();
}

void QoxaCrossPromoService::DetachOrblyDB()
{
    CrossPromoService::DetachOrblyDB();
}

void QoxaCrossPromoService::CheckTargetQuestComeIn(const Ptr<QuestService>& questService)
{
    // The hook is set before the check for the facade, so finished quests reach FinishQuest even
    // when this call stops early.
    if (questService)
        questService->CrossPromoFinishQuest = Weak(this, &QoxaCrossPromoService::FinishQuest);
    // Forgets the quest of an earlier call, so that CheckHaveFinishData reports only what this
    // call finds.
    _finishedData = nullptr;
    _questService = questService;
    if (!_crossPromoService)
        return;
    for (const auto& quest : _crossPromoService->GetAcceptedQuestList(true)) {
        if (quest->HasRead())
            continue;
        if (!quest->GreetingSlideList().empty()) {
            AddSlideToNormalSystem(quest, "greeting");
            Enqueue(QueuePopupState::CrossPromoGreeting);
            const int target = quest->TargetClientQuestId();
            // A quest already in the list is left alone, which keeps its progress.
            if (_questService && !_questService->GetQuest(target))
                _questService->AddQuest(target, false, false);
            // Looked up again because the quest may have been added just above. One that is
            // already completed is kept for CheckHaveFinishData to report.
            if (const auto own = _questService ? _questService->GetQuest(target) : nullptr; own && own->IsCompleted())
                _finishedData = quest;
            if (const auto states = ServiceContainer::TryResolve<StateService>())
                states->GoToPopupState();
        }
        // A quest without a greeting is marked too and also ends the call, so the next unread one
        // waits for the next call.
        quest->SetHasRead(true);
        return;
    }
}

void QoxaCrossPromoService::CheckHaveFinishData(const std::function<void()>& callback)
{
    // With nothing to report, or no token to report it with, the caller goes on at once and no
    // farewell is queued.
    if (!_finishedData || !_crossPromoService || !_crossPromoService->HasToken()) {
        if (callback)
            callback();
        return;
    }
    // This copy keeps the quest for the answer, even if CheckTargetQuestComeIn clears the field in
    // the meantime.
    const auto finished = _finishedData;
    _crossPromoService->FinishQuest(finished->QuestId(), Weak(this, [this, finished, callback](bool success) {
                                        if (success) {
                                            AddSlideToNormalSystem(finished, "farewell");
                                            Enqueue(QueuePopupState::CrossPromoFarewell);
                                        }
                                        // Runs after a failed report as well, so the caller's flow
                                        // does not depend on the server's verdict.
                                        if (callback)
                                            callback();
                                    }));
}

void QoxaCrossPromoService::FinishQuest(int questId)
{
    if (!_crossPromoService)
        return;
    // Sent for any finished game quest, before it is known whether a cross-promotion leads to it.
    FinishQuestEvent(questId);
    for (const auto& quest : _crossPromoService->GetAcceptedQuestList(true)) {
        // Matches by the game's own quest id; the report below uses the cross-promotion's id,
        // which is a different number space.
        if (quest->TargetClientQuestId() != questId)
            continue;
        // The dialogue is registered without waiting for the server, and no popup state is queued
        // here.
        AddSlideToNormalSystem(quest, "farewell");
        _finishTargetQuestId = questId;
        _crossPromoService->FinishQuest(quest->QuestId(), [](bool) {});
        return;
    }
}

void QoxaCrossPromoService::FinishQuestEvent(int clientQuestId)
{
    if (_crossPromoService)
        _crossPromoService->FinishEvent(CrossPromoService::CrossPromoEventState::EVENT_FINISH_TARGET_QUEST,
                                        clientQuestId, [](bool) {});
}

void QoxaCrossPromoService::ResetCrossPromo(std::function<void()> callback)
{
    if (_questService)
        _questService->RemoveQuestFromDB(ResetQuestId);
    if (_crossPromoService)
        _crossPromoService->ResetCrossPromoQuest(std::move(callback));
    else if (callback)
        callback();
}

std::vector<Ptr<ClientQuestData>> QoxaCrossPromoService::GetAcceptedQuestList() const
{
    return _crossPromoService ? _crossPromoService->GetAcceptedQuestList(true) : std::vector<Ptr<ClientQuestData>>();
}

std::vector<Ptr<ClientQuestData>> QoxaCrossPromoService::GetInitialQuestList() const
{
    return _crossPromoService ? _crossPromoService->GetInitialQuestList() : std::vector<Ptr<ClientQuestData>>();
}

void QoxaCrossPromoService::AcceptCrossPromo(int questId, std::function<void(bool success)> callback)
{
    // Before Init the callback is dropped without being called; RewardCrossPromo does the same.
    if (_crossPromoService)
        _crossPromoService->AcceptQuest(questId, std::move(callback));
}

void QoxaCrossPromoService::RewardCrossPromo(int questId, std::function<void(bool success)> callback)
{
    if (_crossPromoService)
        _crossPromoService->RewardQuest(questId, std::move(callback));
}

std::string QoxaCrossPromoService::GetTargetAppUrl(const std::string& appShortForm) const
{
    return _crossPromoService ? _crossPromoService->GetTargetAppUrl(appShortForm) : std::string();
}

void QoxaCrossPromoService::AddSlideToNormalSystem(const Ptr<ClientQuestData>& quest, const std::string& type)
{
    if (!quest)
        return;
    // An unknown type gives null, and then nothing is registered.
    const std::vector<Vessa::Orbly::CrossPromoSlide>* slides = type == "opening"    ? &quest->OpeningSlideList()
                                                               : type == "greeting" ? &quest->GreetingSlideList()
                                                               : type == "farewell" ? &quest->FarewellSlideList()
                                                               : type == "closing"  ? &quest->ClosingSlideList()
                                                                                    : nullptr;
    const auto player = UserDataService::Instance();
    if (!slides || !player)
        return;
    RowList<Models::DB::Slide> dialogue;
    int order = 0;
    for (const auto& slide : *slides) {
        auto line = New<Models::DB::Slide>();
        line->SlideshowId = SlideShowId;
        line->Position = "left";
        line->Target = "character";
        // A slide without an avatar, or with a name the player data does not know, gets character
        // id 0.
        const auto character = slide.Avatar ? player->GetCharacterByName(*slide.Avatar) : nullptr;
        line->TargetCharacterId = character ? character->CharacterId : 0;
        // Numbering starts at 1: three slides get 1, 2 and 3.
        line->Order = ++order;
        line->Content = slide.Content ? std::string(*slide.Content) : std::string();
        line->FaceAnimationAssetId = slide.FaceAnimId();
        line->BodyAnimationAssetId = slide.BodyAnimId();
        dialogue.push_back(line);
    }
    // All kinds of dialogue share this one slide show id. A quest with no slides of the chosen
    // kind registers an empty list.
    player->AddSlideListForCrossPromo(SlideShowId, std::move(dialogue));
}

}

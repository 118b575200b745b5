/*
 * Feeds a popup from a queue of finished contests that the contest service holds, and settles the
 * record when the popup closes. Init copies the front record into `_contestData` but leaves it
 * queued; DoClose takes it out and asks for the bonus; Dispose frees the decoded picture.
 * `_contestData` links the steps: while it is null, closing settles nothing.
 */
#include "features/contests/ContestWinnerPanelViewModel.h"

#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "features/contests/ContestResultPanelViewModel.h"
#include "foundation/sound/SoundService.h"
#include "player/GameServices.h"
#include "runtime/Log.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"

using Korrin::Services::ContestService;
using namespace Korrin::Services;

ContestWinnerPanelViewModel::ContestWinnerPanelViewModel(Ptr<ContestService> contestService)
    : _contestService(std::move(contestService))
{
    Bonus = SeeWinnerBonus;
}

Ptr<ContestService> ContestWinnerPanelViewModel::Contests() const
{
    return _contestService ? _contestService : GameServices::Contests();
}

void ContestWinnerPanelViewModel::Init()
{
    const auto contests = Contests();
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("ContestWinnerPopup");
    // The tests run from the outside in, each one guarding the next dereference. DoClose is called
    // before `_contestData` is set, so this early close skips the bonus.
    if (!contests || contests->ContestWinneropupDataQueue.empty() || !contests->ContestWinneropupDataQueue.front() ||
        !contests->ContestWinneropupDataQueue.front()->Contest) {
        DoClose();
        return;
    }
    _contestData = contests->ContestWinneropupDataQueue.front();
    const auto& contest = *_contestData->Contest;
    IsBoutique = contest.IsBoutiqueContest();
    SubtitleText = contest.Title;
    WinnerTexture = ContestResultPanelViewModel::Decode(_contestData->WinnerImageRaw);
}

bool ContestWinnerPanelViewModel::DoClose()
{
    // The bonus is asked for once, when the popup that showed a winner closes.
    if (_contestData && !std::exchange(_paid, true)) {
        const auto contest = _contestData->Contest;
        // Boutique is tested first, so a contest that also matches a kind below sets the boutique
        // mark alone.
        if (contest->IsBoutiqueContest())
            ContestService::SetBoutiqueContestShownToday(true);
        else if (contest->IsClientContest() || contest->IsFashionContest() || contest->IsMakeupContest() ||
                 contest->IsDailyContest() || contest->IsMultiplexContest())
            ContestService::SetFashionContestShownToday(true);
        if (const auto contests = Contests()) {
            // Removed by identity rather than by popping the front, because the queue may have
            // changed while the popup was open.
            std::erase(contests->ContestWinneropupDataQueue, _contestData);
            // The service pays the bonus, or marks the contest seen when the account collected it before; without an
            // answer the contest stays unseen, and its winner comes again.
            contests->GetWinnerBonus(contest, [contest](bool paid, int code) {
                if (!paid && code != 0 && code != ContestService::WinnerBonusCollectedBefore)
                    Log::Info("The winner's bonus of contest {} is left for later: {}", contest->ContestId, code);
                // The callback captures only the contest, so it can run after this view model is
                // gone.
                if (const auto game = GameController::Instance(); paid && game && game->SoundService)
                    game->SoundService->PlaySoundEffect("CollectMoney");
            });
        }
    }
    return BaseViewModel::DoClose();
}

void ContestWinnerPanelViewModel::Dispose()
{
    if (std::exchange(_released, true))
        return;
    ReportToOpener();
    BaseViewModel::Dispose();
    // The property is emptied before the texture is destroyed, so nothing bound to it is left with
    // a dead picture.
    if (const auto texture = WinnerTexture.Get()) {
        WinnerTexture = Handle<Texture2D>();
        Destroy(texture);
    }
}

#include "features/contests/ContestWinnerPanelViewModel.h"

#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/user/UserData.h"
#include "features/contests/ContestResultPanelViewModel.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/ServiceContainer.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TransactionTypes.h"

using Korrin::Services::ContestService;
using namespace Korrin::Services;

ContestWinnerPanelViewModel::ContestWinnerPanelViewModel(Ptr<::UserDataService> userDataService,
                                                         Ptr<ContestService> contestService)
    : _userDataService(std::move(userDataService)), _contestService(std::move(contestService))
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

namespace {

/// Pays the bonus that the server gave, or settles one that it refused. The server gives it once across the
/// account's devices: one collected before, on another device or by the save that a restored backup replaced, is
/// marked as seen and paid nothing. Without an answer the contest stays unseen, and its winner comes again.
void SettleWinnerBonus(const Ptr<::UserDataService>& player, const Ptr<DB::Contest>& contest, bool given, int code)
{
    // A game time of 0 would read as never seen.
    const int now = std::max(1, Truncate(player->UserData()->GameTime.Get()));
    if (!given) {
        if (code != ContestService::WinnerBonusCollectedBefore) {
            Log::Info("The winner's bonus of contest {} is left for later: {}", contest->ContestId, code);
            return;
        }
        Log::Info("The winner's bonus of contest {} was collected before on this account", contest->ContestId);
        contest->SetFirstViewGameTime(now);
        return;
    }
    player->EarnCoin(ContestWinnerPanelViewModel::SeeWinnerBonus, TransactionPlace::CONTEST_WINNER);
    if (const auto game = GameController::Instance(); game && game->SoundService)
        game->SoundService->PlaySoundEffect("CollectMoney");
    contest->SetFirstViewGameTime(now);
    if (const auto statistics = ServiceContainer::TryResolve<Korrin::Services::StatisticsService>())
        statistics->LogTransaction(TransactionType::coins_in, TransactionSubType::see_winner_bonus,
                                   TransactionSubSubType::none, ContestWinnerPanelViewModel::SeeWinnerBonus);
}

}

bool ContestWinnerPanelViewModel::DoClose()
{
    // The bonus is asked for once, when the popup that showed a winner closes.
    if (_contestData && !std::exchange(_paid, true)) {
        const auto player = _userDataService ? _userDataService : UserDataService();
        const auto contest = _contestData->Contest;
        if (contest->IsBoutiqueContest())
            ContestService::SetBoutiqueContestShownToday(true);
        else if (contest->IsClientContest() || contest->IsFashionContest() || contest->IsMakeupContest() ||
                 contest->IsDailyContest() || contest->IsMultiplexContest())
            ContestService::SetFashionContestShownToday(true);
        if (const auto contests = Contests()) {
            std::erase(contests->ContestWinneropupDataQueue, _contestData);
            contests->GetWinnerBonus(
                contest, [player, contest](bool given, int code) { SettleWinnerBonus(player, contest, given, code); });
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
    if (const auto texture = WinnerTexture.Get()) {
        WinnerTexture = Handle<Texture2D>();
        Destroy(texture);
    }
}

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

bool ContestWinnerPanelViewModel::DoClose()
{
    // The bonus is paid once, when the popup that showed a winner closes.
    if (_contestData && !std::exchange(_paid, true)) {
        const auto player = _userDataService ? _userDataService : UserDataService();
        player->EarnCoin(SeeWinnerBonus, TransactionPlace::CONTEST_WINNER);
        if (const auto game = GameController::Instance(); game && game->SoundService)
            game->SoundService->PlaySoundEffect("CollectMoney");
        const auto& contest = _contestData->Contest;
        contest->SetFirstViewGameTime(Truncate(player->UserData()->GameTime.Get()));
        if (contest->IsBoutiqueContest())
            ContestService::SetBoutiqueContestShownToday(true);
        else if (contest->IsClientContest() || contest->IsFashionContest() || contest->IsMakeupContest() ||
                 contest->IsDailyContest() || contest->IsMultiplexContest())
            ContestService::SetFashionContestShownToday(true);
        if (const auto contests = Contests())
            std::erase(contests->ContestWinneropupDataQueue, _contestData);
        if (const auto statistics = ServiceContainer::TryResolve<Korrin::Services::StatisticsService>())
            statistics->LogTransaction(TransactionType::coins_in, TransactionSubType::see_winner_bonus,
                                       TransactionSubSubType::none, SeeWinnerBonus);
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

#include "features/contests/ContestResultPanelViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/user/UserContest.h"
#include "features/contests/ContestElementViewModel.h"
#include "foundation/sound/SoundService.h"
#include "player/GameServices.h"
#include "runtime/Log.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"

#include <fmt/format.h>

using Korrin::Services::ContestService;

ContestResultPanelViewModel::ContestResultPanelViewModel(Ptr<::UserDataService>, Ptr<ContestService> contestService)
    : _contestService(std::move(contestService))
{
}

Ptr<ContestService> ContestResultPanelViewModel::Contests() const
{
    return _contestService ? _contestService : GameServices::Contests();
}

Handle<Texture2D> ContestResultPanelViewModel::Decode(const Bytes& bytes)
{
    if (bytes.empty())
        return {};
    auto texture = NewThing<Texture2D>(2, 2, TextureFormat::RGB24);
    if (texture->LoadImage(bytes))
        return texture;
    Destroy(texture);
    return {};
}

ContestResultPanelViewModel::Tier ContestResultPanelViewModel::TierOf(const DB::Contest& contest, int ranking)
{
    // A rank of 0 is none: the server never placed the entry, which reaches no tier.
    if (ranking < 1)
        return Tier::None;
    if (ranking <= contest.TopHighValue)
        return Tier::High;
    if (ranking <= contest.TopMidValue)
        return Tier::Mid;
    if (ranking <= contest.TopLowValue)
        return Tier::Low;
    return Tier::None;
}

int ContestResultPanelViewModel::GemsFor(const DB::Contest& contest, int ranking)
{
    switch (TierOf(contest, ranking)) {
    case Tier::High: return contest.TopHighGems;
    case Tier::Mid: return contest.TopMidGems;
    case Tier::Low: return contest.TopLowGems;
    case Tier::None: break;
    }
    return contest.RewardGoodValue;
}

void ContestResultPanelViewModel::Init()
{
    const auto contests = Contests();
    if (contests && !contests->ContestResultPopupDataQueue.empty())
        _contestData = contests->ContestResultPopupDataQueue.front();
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("ContestResultPopup");
    if (!_contestData || !_contestData->Contest)
        return;
    const auto& data = *_contestData;
    const auto& contest = *data.Contest;
    const auto bundles = GameServices::Bundles();
    if (data.RewardItem && bundles && bundles->IsItemExist(data.RewardItem))
        RewardItemTextureName = data.RewardItem->Thumbnail();

    TitleText = fmt::format("The result of {} is released", contest.Title);
    RewardCoins = contests->GetParticipantRewardBasedOnLevel(contest.RewardParticipantValue);
    ShowCoins = data.IsCoinRewarded;
    ShowGems = data.IsGemRewarded;
    RewardGems = GemsFor(contest, EntryRanking());
    ShowItem = data.IsItemRewarded;
    RewardItemName = data.IsItemRewarded ? contest.RewardItemName : std::string();
    ShowHiddenImage = data.IsItemRewarded && RewardItemTextureName.Get().empty();
    IsBoutique = contest.IsBoutiqueContest();
    IsOutfit = ContestElementViewModel::IsPortraitKind(contest);
    if (IsBoutique || IsOutfit) {
        UserTexture = Decode(data.UserSubmittedImageRaw);
        WinnerTexture = Decode(data.WinnerImageRaw);
    }
    SelectUserTab();
}

int ContestResultPanelViewModel::EntryRanking() const
{
    if (!_contestData || !_contestData->Contest)
        return 0;
    // The service's record is the live one: the popup's copy may predate the last update.
    const auto contests = Contests();
    const auto entry = contests ? contests->GetUserContest(_contestData->Contest->ContestId) : nullptr;
    if (entry)
        return entry->Ranking;
    return _contestData->UserContest ? _contestData->UserContest->Ranking.Get() : 0;
}

void ContestResultPanelViewModel::SelectUserTab()
{
    IsWinnerTab = false;
    if (!_contestData || !_contestData->Contest)
        return;
    const int ranking = _contestData->UserContest ? _contestData->UserContest->Ranking.Get() : EntryRanking();
    RankText = fmt::format("{}", ranking);
    ScoreText = fmt::format("{}%", _contestData->Score);
    RankTier = TierOf(*_contestData->Contest, ranking);
}

void ContestResultPanelViewModel::SelectWinnerTab()
{
    IsWinnerTab = true;
    if (!_contestData || !_contestData->Contest)
        return;
    RankText = fmt::format("{}", _contestData->WinnerData.Rank);
    ScoreText = fmt::format("{}%", _contestData->WinnerData.Score);
    RankTier = TierOf(*_contestData->Contest, _contestData->WinnerData.Rank);
}

void ContestResultPanelViewModel::CollectReward()
{
    if (std::exchange(_isCollecting, true))
        return;
    const auto contests = Contests();
    const auto contest = _contestData ? _contestData->Contest : nullptr;
    const auto entry = contest && contests ? contests->GetUserContest(contest->ContestId) : nullptr;
    if (!entry || entry->Rewarded != 0) {
        DoClose();
        return;
    }
    if (const auto game = GameController::Instance(); game && game->SoundService)
        game->SoundService->PlaySoundEffect("CollectMoney");
    DoClose();
    // The service pays and keeps the entry; a failure leaves it to be collected from the results tab.
    contests->GetReward(contest, [id = contest->ContestId](bool success, int code) {
        Log::Info("Contest {} GetReward Success: {} ({})", id, success, code);
    });
}

bool ContestResultPanelViewModel::DoClose()
{
    // Only this popup's record leaves the queue, wherever it stands by now.
    if (const auto contests = Contests(); contests && _contestData)
        std::erase(contests->ContestResultPopupDataQueue, _contestData);
    return BaseViewModel::DoClose();
}

void ContestResultPanelViewModel::Dispose()
{
    if (std::exchange(_released, true))
        return;
    ReportToOpener();
    BaseViewModel::Dispose();
    for (auto* picture : {&UserTexture, &WinnerTexture})
        if (const auto texture = picture->Get()) {
            *picture = Handle<Texture2D>();
            Destroy(texture);
        }
}

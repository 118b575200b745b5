#include "features/contests/ContestViewModel.h"

#include "features/clubs/profile/ProfilePanelViewModel.h"

#include "app/GameController.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRewardItem.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "engine/render/Camera.h"
#include "features/build/DecorateViewModel.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestSystemWebService.h"
#include "features/contests/ContestTipViewModel.h"
#include "features/contests/WinnerItemsPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/RewardData.h"
#include "features/settings/AlertFactory.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sound/SoundService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/threading/Tasks.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/ScreenCapturer.h"
#include "simulation/CharacterService.h"
#include "ui/mainmenu/StateService.h"
#include "ui/mainmenu/statusbar/StatusBarViewModel.h"

#include <algorithm>
#include <fmt/format.h>

using Korrin::Services::ContestService;
using Vessa::Threading::UIThreadDispatcher;
using State = ContestViewModel::ContestViewState;

// Results

void ContestViewModel::OnEnterResult()
{
    ResultTitle = _contest->Title;
    IsPortraitResult = ContestElementViewModel::IsPortraitKind(*_contest);
    ResultRankText = "";
    ResultScoreText = "";
    ResultRewardText = "";
    CanCollect = false;
    IsCollected = false;
    TopTenList.Clear();
    IsPairLoading = true;
    const auto contests = Contests();
    if (!contests)
        return;
    const int visit = _visit;
    contests->UpdateContestAndTopTen(_contest, Weak(this, [this, visit](bool success, int) {
                                         if (visit != _visit || _state != State::Result)
                                             return;
                                         IsPairLoading = false;
                                         if (!success) {
                                             ShowAlert(AlertFactory::CreateContestServerExpectionAlert());
                                             return ChangeState(State::MainMenu);
                                         }
                                         ShowResult();
                                     }));
}

void ContestViewModel::OnLeaveResult()
{
    Replace(EntryTexture);
    Replace(WinnerTexture);
    TopTenList.Clear();
}

void ContestViewModel::ShowResult()
{
    const auto contests = Contests();
    const auto& contest = *_contest;
    const auto entry = contests->GetUserContest(contest.ContestId);
    if (!entry) {
        ShowAlert(AlertFactory::CreateContestResultNotJoinedAlert());
        return ChangeState(State::MainMenu);
    }
    const bool ranked = ContestService::IsRanked(*entry);
    const int score = ContestService::GetScore(entry->Ranking, entry->TotalUser, contest.BasePercent);
    ResultRankText = ranked ? fmt::format("Rank {} of {}", entry->Ranking.Get(), entry->TotalUser.Get()) : "Unranked";
    ResultScoreText = fmt::format("Score {}", score);
    // Each tier reached pays on top of those below it, as the service pays them: the participation prize, the gems
    // of a top rank or else the good prize, and the award item.
    std::vector<std::string> rewards;
    const auto add = [&](std::string reward) {
        if (!reward.empty())
            rewards.push_back(std::move(reward));
    };
    if (score >= contest.ParticipantResultPercent)
        add(RewardName(contest.RewardParticipantType, ParticipantReward(contest)));
    const int ranking = entry->Ranking;
    // -1 below the top ranks, where the good prize may be had instead.
    const int rankGems = !ranked                           ? 0
                         : ranking <= contest.TopHighValue ? contest.TopHighGems
                         : ranking <= contest.TopMidValue  ? contest.TopMidGems
                         : ranking <= contest.TopLowValue  ? contest.TopLowGems
                                                           : -1;
    if (rankGems > 0)
        add(RewardName("gem", rankGems));
    else if (rankGems != 0 && score >= contest.GoodResultPercent)
        add(RewardName(contest.RewardGoodType, contest.RewardGoodValue));
    if (ranked && score >= contest.GreatResultPercent)
        add(RewardName(contest.RewardGreatType, contest.RewardGreatValue));
    ResultRewardText =
        rewards.empty() ? "Thank you for taking part" : fmt::format("Your reward: {}", fmt::join(rewards, ", "));
    CanCollect = entry->Rewarded == 0;
    IsCollected = entry->Rewarded != 0;

    const auto names = contests->TopTenUserNames(contest.ContestId);
    const auto top = contests->GetTopTenList(_contest);
    std::vector<Ptr<ContestTopTenElementViewModel>> rows;
    for (const auto& data : top) {
        const auto row = New<ContestTopTenElementViewModel>();
        row->RankText = fmt::format("#{}", data.Rank);
        row->ScoreText = fmt::format("{}", data.Score);
        const auto meta = contests->ResolveMeta(data.Meta);
        const auto name = names.find(meta.UserId);
        row->NameText = name != names.end() ? name->second : "A stylist";
        row->IsPlayer = data.RecordId == entry->ServerRecordId;
        row->UserId = meta.UserId;
        if (!row->IsPlayer && !meta.UserId.empty())
            row->ShowProfileCommand =
                Command(row.get(), [userId = meta.UserId] { ProfilePanelViewModel::ShowOtherPlayer(userId); });
        rows.push_back(row);
    }
    TopTenList.Reset(rows);
    HasWinnerItems = !top.empty() && !top.front().Meta.empty();
    if (!entry->SubmittedPath.Get().empty())
        LoadResultPicture(entry->SubmittedPath, false);
    if (!top.empty() && !top.front().ImagePath.empty())
        LoadResultPicture(top.front().ImagePath, true);
}

void ContestViewModel::LoadResultPicture(const std::string& path, bool isWinner)
{
    const int visit = _visit;
    UIThreadDispatcher::Instance()->ExecuteOnMainThread(ContestService::LoadImageAsyncEnumerator(
        0, path, Weak(this, [this, visit, isWinner](int, bool ok, Bytes bytes) {
            if (visit != _visit || _state != State::Result || !ok)
                return;
            auto texture = NewThing<Texture2D>(2, 2);
            if (!texture->LoadImage(bytes)) {
                Destroy(texture);
                return;
            }
            Replace(isWinner ? WinnerTexture : EntryTexture, texture);
        })));
}

void ContestViewModel::Collect()
{
    const auto contests = Contests();
    if (!contests || !CanCollect)
        return;
    CanCollect = false;
    const auto contest = _contest;
    const int visit = _visit;
    // The reward is the service's to pay whether or not the screen is still open.
    contests->GetReward(contest, Weak(this, [this, visit, contest](bool success, int) {
                            if (visit != _visit || _state != State::Result)
                                return;
                            if (!success) {
                                CanCollect = true;
                                ShowAlert(AlertFactory::CreateContestServerExpectionAlert());
                                return;
                            }
                            IsCollected = true;
                            auto& queue = Contests()->ContestResultPopupDataQueue;
                            std::erase_if(queue, [&](const auto& data) {
                                return data && data->Contest && data->Contest->ContestId == contest->ContestId;
                            });
                            AnnounceReward(contest);
                        }));
}

void ContestViewModel::ShowWinnerItems()
{
    const auto contests = Contests();
    const auto top =
        contests && _contest ? contests->GetTopTenList(_contest) : std::vector<ContestService::TopTenData>{};
    if (top.empty())
        return;
    const auto look = contests->ResolveMeta(top.front().Meta);
    std::vector<std::string> ids;
    for (const auto& item : look.Items)
        if (item)
            ids.push_back(std::to_string(item->ItemId));
    ShowViewModel<WinnerItemsPanelViewModel>({.WinnerItemIdList = fmt::format("{}", fmt::join(ids, ",")),
                                              .PoseId = look.PoseId,
                                              .ExpressionId = look.ExpressionId,
                                              .Rank = fmt::format("Rank {}", top.front().Rank)});
}

void ContestViewModel::AnnounceReward(const Ptr<DB::Contest>& contest)
{
    const auto contests = Contests();
    const auto entry = contests ? contests->GetUserContest(contest->ContestId) : nullptr;
    const int score = entry ? ContestService::GetScore(entry->Ranking, entry->TotalUser, contest->BasePercent) : 0;
    const bool great = score >= contest->GreatResultPercent;
    const auto stats = Data()->UserStatLogger();
    std::string message;
    if (great) {
        message = "Congratulations on an excellent result! You won the award item, cash and gem prizes!";
        stats->TotalShowGreat += 1;
    } else if (score >= contest->GoodResultPercent) {
        message = "Congratulations on a great result! You won the gem and cash prizes!";
        stats->TotalShowGood += 1;
    } else if (score >= contest->ParticipantResultPercent) {
        message = "Well done on a good effort! You won the cash participation prize!";
    } else {
        message = "Nice effort in this challenge. Keep going!";
    }
    stats->TotalShowsCollected += 1;
    CollectCountStr = contests && contests->GetUncollectedConestCount() >= 1
                          ? std::to_string(contests->GetUncollectedConestCount())
                          : "";
    ShowAlert(AlertFactory::Create("Reward!", message, false, "Okay"), Weak(this, [this, contest, great] {
                  const auto game = GameController::Instance();
                  if (game && game->SoundService)
                      game->SoundService->PlaySoundEffect("CollectMoney");
                  const auto backForQuests = Weak(this, [this] {
                      if (const auto quests = GameServices::Quests(); quests && quests->HaveFinishedQuest())
                          Back();
                  });
                  // Award items are of the type "item": a great result unlocks the award item with its popup.
                  if (great && contest->RewardGreatType == "item" && game) {
                      ShowingUnlockDressupItemPopup = true;
                      game->ShowUnlockDressupItemPopup(New<DB::ContestRewardItem>(contest->ContestId,
                                                                                  contest->RewardGreatValue,
                                                                                  contest->RewardItemName, true),
                                                       Weak(this, [this, backForQuests] {
                                                           ShowingUnlockDressupItemPopup = false;
                                                           backForQuests();
                                                       }));
                      return;
                  }
                  backForQuests();
              }));
}

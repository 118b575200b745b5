/*
 * Picks the newest contest the player can enter, prepares what a popup shows about it, and takes
 * the player there if they accept. Init fills the state that the getters read, so it has to run
 * before them. GoContest only records the choice and asks to close; Dispose reports that choice
 * and does the navigation.
 */
#include "features/contests/ContestStartedPanelViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/user/UserData.h"
#include "features/contests/ContestService.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Numbers.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "ui/mainmenu/StateService.h"

using Korrin::Services::ContestService;

ContestStartedPanelViewModel::ContestStartedPanelViewModel(Ptr<::UserDataService> userDataService,
                                                           Ptr<ContestService> contestService)
    : _userDataService(std::move(userDataService)), _contestService(std::move(contestService))
{
}

Ptr<ContestService> ContestStartedPanelViewModel::Contests() const
{
    // A service given to the constructor wins; otherwise the game's own is looked up on each call.
    // Callers here allow for null.
    return _contestService ? _contestService : GameServices::Contests();
}

void ContestStartedPanelViewModel::Init()
{
    const auto data = _userDataService ? _userDataService : UserDataService();
    const auto contests = Contests();
    const int64_t now = contests ? contests->ServerTime() : 0;
    Contest = contests ? contests->NewestEnterableContest() : nullptr;
    if (Contest) {
        // Seconds left by the server's clock at this moment: an end 600 seconds past now gives
        // 600. Subtracting as integers first keeps the precision that a float would lose on a full
        // Unix time.
        RemainTime = static_cast<float>(Contest->EndTimestamp - now);
        ShowRewardGreatTextureHidden = false;
        RewardGreatTextureName = "";
        if (Contest->RewardGreatType == "item")
            if (const auto item = data->GetItem(Contest->RewardGreatValue)) {
                const auto bundles = GameServices::Bundles();
                // With no bundle service the item counts as absent, so its picture is hidden.
                const bool present = bundles && bundles->IsItemExist(item);
                RewardGreatTextureName = present ? item->Thumbnail() : std::string();
                ShowRewardGreatTextureHidden = !present;
            }
        // A contest already viewed keeps its first view time and does not raise the total again.
        if (!Contest->IsViewed()) {
            data->UserStatLogger()->TotalShowsViewed += 1;
            Contest->SetFirstViewGameTime(Truncate(data->UserData()->GameTime.Get()));
        }
        ContestImageTextureName = Contest->MoodboardPath();
    } else {
        // TypeSprite dereferences Contest unchecked, so an empty one is set rather than null.
        Contest = New<DB::Contest>();
    }
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("ContestStartedPopup");
}

int ContestStartedPanelViewModel::RewardParticipantValue() const
{
    const auto contests = Contests();
    return Contest && contests ? contests->GetParticipantRewardBasedOnLevel(Contest->RewardParticipantValue) : 0;
}

int ContestStartedPanelViewModel::BasePercentage() const
{
    return Contest ? Contest->BasePercent : 0;
}

std::string ContestStartedPanelViewModel::TypeSprite() const
{
    if (Contest->IsFashionContest())
        return "category_dresses";
    if (Contest->IsBoutiqueContest())
        return "icon_boutique_contest";
    if (Contest->IsClientContest())
        return "player_icon";
    return "icon_makeup_contest";
}

void ContestStartedPanelViewModel::GoContest()
{
    // Must be set before closing, since Dispose reads it.
    IsGoContest = true;
    DoClose();
}

void ContestStartedPanelViewModel::Dispose()
{
    // Exchange returns the old value, so a repeated call neither reports nor navigates twice.
    if (std::exchange(_released, true))
        return;
    ReportToOpener(IsGoContest);
    BaseViewModel::Dispose();
    if (IsGoContest)
        Korrin::Services::StateService::Instance()->GoToContestState(Contest->ContestId, false);
}

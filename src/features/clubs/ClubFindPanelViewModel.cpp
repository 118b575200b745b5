/*
 * Loads clubs through ClubService and deals them out to the search popup a page at a time. An
 * answer arrives at OnClubLoaded, which wraps the clubs in rows, keeps them in TotalClubs and
 * shows the first page; the paging commands cut further pages from TotalClubs without a new
 * request. The first page also goes into a static cache, which outlives the view model and serves
 * a return from a club's info or a cancel without a search. Leaving for another popup sets
 * _SelfState before closing, and Dispose chooses its way out by it.
 */
#include "features/clubs/ClubFindPanelViewModel.h"

#include "controller/GameController.h"
#include "data/economy/GeneralConfig.h"
#include "data/user/UserData.h"
#include "features/clubs/ClubService.h"
#include "player/UserDataService.h"
#include "runtime/text/Parse.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "simulation/CharacterService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/QueuePopupService.h"

#include "runtime/Log.h"
#include <utility>

using Korrin::Services::QoxaGoogleAnalyticsService;
using Korrin::Services::QueuePopupState;

Ptr<ClubFindPanelViewModel::Rows>& ClubFindPanelViewModel::CachedClubList()
{
    static Ptr<Rows> cached;
    return cached;
}

void ClubFindPanelViewModel::Init(Params param)
{
    QoxaGoogleAnalyticsService::Instance()->LogScreen("SocialSearchClubList");
    if (const auto game = GameController::Instance(); game && game->CharacterService)
        game->CharacterService->HideCharacters();
    // Back from a club's info, the list comes from the cache instead of the server. It passes
    // through LOADING and OnClubLoaded like a real answer, so the view needs no separate path for
    // it.
    if (param.PreviousState == "ClubInfo") {
        LoadStatus = LoadingStatus::LOADING;
        OnClubLoaded(LoadingStatus::SUCCESS, CachedClubs());
        return;
    }
    LoadClub("");
}

bool ClubFindPanelViewModel::CanCreateClub()
{
    const auto data = UserDataService();
    const auto level = TryParseInt(data->GetGeneralConfigValue(DB::GeneralConfigType::SocialCreateClubLevel));
    // The required level comes as text; when it isn't a number, founding is refused. With a
    // required level of 10, a player at 9 fails and one at 10 passes.
    return level && data->UserData()->UserLevel >= *level;
}

void ClubFindPanelViewModel::LoadClub(const std::string& clubName)
{
    if (clubName.empty())
        QoxaGoogleAnalyticsService::Instance()->LogSocialWithLevelEvent("Search_Club",
                                                                        DynamoDBService::MyUserProfile()->UserLevel());
    LoadStatus = LoadingStatus::LOADING;
    // Weak ties the answer to this view model, so that one arriving after the popup is gone isn't
    // delivered to it.
    ClubService()->GetClubByName(clubName, Weak(this, &ClubFindPanelViewModel::OnClubLoaded));
    // CancelSearchClub reads this to tell whether the last list asked for was a filtered one.
    _IsSearched = !clubName.empty();
}

void ClubFindPanelViewModel::SearchClub(const std::string& clubName)
{
    Log::Info("Search: {}", clubName);
    LoadClub(clubName);
}

void ClubFindPanelViewModel::CancelSearchClub()
{
    // After a search the cache holds that search's first page, so the unfiltered list has to be
    // requested again. Otherwise the cached page is shown without a request.
    if (_IsSearched)
        LoadClub("");
    else
        OnClubLoaded(LoadingStatus::SUCCESS, CachedClubs());
}

void ClubFindPanelViewModel::OnClubLoaded(LoadingStatus status, const std::vector<Ptr<ClubInfo>>& clubInfoList)
{
    LoadStatus = status;
    if (status != LoadingStatus::SUCCESS) {
        // The cache is replaced as well, so the next opening doesn't bring back rows from an
        // earlier list.
        ClubList = CachedClubList() = New<Rows>();
        return;
    }
    CurrentPage = 0;
    TotalClubs.clear();
    for (const auto& club : clubInfoList)
        TotalClubs.push_back(CreateClubElementViewModel(club));
    // Page reads TotalClubs, so the list has to be filled by now. The view and the cache share the
    // one collection.
    ClubList = CachedClubList() = Page(0);
    const int count = static_cast<int>(TotalClubs.size());
    // An empty list has no first page: its label reads 0/0, not 1/0.
    CurrentPage = count > 0 ? 1 : 0;
    // Rounds up: twelve clubs give 12 / 5 = 2 full pages and one more for the remaining two, so 3;
    // ten clubs give exactly 2.
    TotalPage = count / ItemPerPage + (count % ItemPerPage != 0 ? 1 : 0);
    IsPreviousButtonEnable = false;
    IsNextButtonEnable = count > ItemPerPage;
}

Ptr<ClubFindPanelViewModel::Rows> ClubFindPanelViewModel::Page(int first) const
{
    // The end is cut to the size, so the last page may be short: of twelve clubs, a start at 10
    // gives rows 10 and 11. A start at or past the end gives an empty collection.
    const int end = std::min<int>(first + ItemPerPage, static_cast<int>(TotalClubs.size()));
    std::vector<Ptr<ClubElementViewModel>> rows;
    for (int at = std::max(first, 0); at < end; ++at)
        rows.push_back(TotalClubs[at]);
    return New<Rows>(std::move(rows));
}

// A page replaces the collection rather than emptying it, since the one of the first page is also kept for the
// panel's next opening.
void ClubFindPanelViewModel::DoNextPage()
{
    // CurrentPage counts from one, so it is also the zero-based index of the next page: from page
    // 1 the rows start at 5 * 1 = 5. Of twelve clubs, 5 * 2 = 10 leaves the next button on; going
    // on from page 2 compares 15 and turns it off.
    const int page = CurrentPage;
    ClubList = Page(ItemPerPage * page);
    if (ItemPerPage * (page + 1) >= static_cast<int>(TotalClubs.size()))
        IsNextButtonEnable = false;
    IsPreviousButtonEnable = true;
    CurrentPage = page + 1;
}

void ClubFindPanelViewModel::DoPreviousPage()
{
    const int page = CurrentPage;
    // Two less, one for the step back and one because pages count from one: from page 3 the rows
    // start at 5 * 1 = 5.
    ClubList = Page(ItemPerPage * (page - 2));
    CurrentPage = page - 1;
    if (CurrentPage == 1)
        IsPreviousButtonEnable = false;
    IsNextButtonEnable = true;
}

std::vector<Ptr<ClubInfo>> ClubFindPanelViewModel::CachedClubs() const
{
    // Takes the clubs out of the cached rows, at most a page of them. OnClubLoaded then builds new
    // rows whose OnShowClub leads to this instance and not to the one that filled the cache.
    // Without a cache the result is empty.
    std::vector<Ptr<ClubInfo>> clubs;
    if (const auto& cached = CachedClubList())
        for (const auto& row : *cached)
            clubs.push_back(row->ClubInfo);
    return clubs;
}

Ptr<ClubElementViewModel> ClubFindPanelViewModel::CreateClubElementViewModel(const Ptr<ClubInfo>& clubInfo)
{
    auto row = New<ClubElementViewModel>();
    row->ClubInfo = clubInfo;
    row->OnShowClub = Weak(this, &ClubFindPanelViewModel::OnShowClub);
    return row;
}

void ClubFindPanelViewModel::OnShowClub(const Ptr<ClubElementViewModel>& row)
{
    // Set before DoClose, because Dispose reads it to tell a move to another popup from a close by
    // the player.
    _SelfState = "ClubFind";
    ClubService()->SelectedClubId = row->ClubInfo->ClubId;
    GameController::Instance()->QueuePopupService->EnqueuePopupState(QueuePopupState::ClubInfo);
    DoClose();
}

void ClubFindPanelViewModel::CreateClub()
{
    _SelfState = "ClubFind";
    GameController::Instance()->QueuePopupService->EnqueuePopupState(QueuePopupState::ClubCreate);
    DoClose();
}

void ClubFindPanelViewModel::Dispose()
{
    BaseNetworkViewModel::Dispose();
    // On the way to another popup the opener gets the state, and the characters that Init hid stay
    // hidden.
    if (!_SelfState.empty()) {
        ReportToOpener(_SelfState);
        return;
    }
    const auto game = GameController::Instance();
    // Closed by the player: back to the social view, the club box or the chat, where it can open. Where it can't, the
    // player only closed the search, which has already said what it lacks, and hears no more of it.
    if (const auto bar = game ? game->StatusBar() : nullptr; bar && bar->CanOpenSocial())
        bar->SocialCommand.Execute();
    if (game && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    ReportToOpener();
}

// The facts under the name, and the portfolio of contest entries.

#include "features/clubs/profile/ProfilePanelViewModel.h"
#include "controller/GameController.h"
#include "data/catalogue/Character.h"
#include "data/contests/Contest.h"
#include "data/user/UserContest.h"
#include "features/clubs/profile/PortfolioElementViewModel.h"
#include "features/clubs/profile/ProfileStatus.h"
#include "features/contests/ContestService.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "services/platform/VersionController.h"
#include "social/UserProfile.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "world/FurnitureService.h"

#include <algorithm>

using Korrin::Services::ContestService;
using Korrin::Services::QueuePopupState;

namespace {

using Entries = OrderedMap<std::string, Ptr<SimpleProfileStatus>>;

Ptr<SimpleProfileStatus> Fact(std::string icon, std::string title, std::string information,
                              std::function<void()> onClick = {})
{
    return New<SimpleProfileStatus>(std::move(icon), std::move(title), std::move(information), std::move(onClick));
}

Ptr<MutliRowProfileStatus> Challenges(const UserProfile& profile, bool isMe, bool contestsUnlocked)
{
    Entries entries;
    if (profile.challenges_score == "0") {
        const auto none = Fact("show", "No Challenge results yet", "", [] {});
        if (isMe && !contestsUnlocked)
            none->OverrideInfoIcon = "lock_white";
        entries.insert_or_assign("No Challenge results yet", none);
        return New<MutliRowProfileStatus>("Challenges", std::move(entries));
    }
    entries.insert_or_assign("Overall Score", Fact("show", "Overall Score", profile.challenges_score + "%"));
    struct Best {
        const char* Key;
        const char* Icon;
        const std::string& Ranking;
        const char* None;
    };
    const Best bests[] = {
        {"Best Fashion Result", "icon_fashion_contest", profile.best_fashion_ranking, "No Fashion Result yet"},
        {"Best Boutique Result", "icon_boutique_contest", profile.best_boutique_ranking, "No Boutique Result yet"},
        {"Best Makeup Result", "icon_makeup_contest", profile.best_makeup_ranking, "No Makeup Result yet"},
        {"Best Daily Result", "show", profile.best_daily_ranking, "No Daily Result yet"},
    };
    for (const Best& best : bests) {
        const bool none = best.Ranking == "0";
        entries.insert_or_assign(best.Key,
                                 Fact(best.Icon, none ? best.None : best.Key, none ? "" : "#" + best.Ranking));
    }
    return New<MutliRowProfileStatus>("Challenges", std::move(entries));
}

}

std::vector<Ptr<BaseProfileStatus>> ProfilePanelViewModel::ProfileStatusLines(const ::UserProfile& profile, bool isMe,
                                                                              ::UserDataService& player,
                                                                              std::function<void()> onSales)
{
    std::vector<Ptr<BaseProfileStatus>> lines;
    lines.push_back(Fact("profile", "Fashionista Since", profile.first_install_date));
    if (isMe) {
        Entries sales;
        sales.insert_or_assign("Record", Fact("icon_salesrecord", "Best Sales Record", profile.best_sales_record));
        sales.insert_or_assign(
            "Today", Fact("icon_sales", "Today",
                          fmt::format("{}", Korrin::Services::FurnitureService::GetTodayGainInPreferences())));
        lines.push_back(New<MutliRowProfileStatus>("Sales", std::move(sales), std::move(onSales)));
    } else {
        lines.push_back(Fact("icon_contest_result", "Best Sales Record", profile.best_sales_record));
    }
    lines.push_back(Challenges(profile, isMe, player.IsContestUnlocked()));
    int staff = 0;
    for (const auto& character : player.CharacterList())
        staff += character->CharacterType == "staff" ? 1 : 0;
    lines.push_back(Fact("icon_staff", "Staff Owned", fmt::format("{} of {}", profile.staff_owned, staff - 1)));
    return lines;
}

void ProfilePanelViewModel::LoadProfileStatusList()
{
    const auto profile = UserProfile.Get();
    const auto versions = VersionController();
    if (!IsMe && versions && !versions->ProfileExtraVersionEnabled(profile->gameVersion))
        return;
    profile->Print();
    const auto lines = ProfileStatusLines(*profile, IsMe, *UserDataService(), Weak(this, [this] {
        GameController::Instance()->QueuePopupService->EnqueuePopupState(QueuePopupState::SalesReport);
        SetReturnToProfile();
        DoClose();
    }));
    const auto challenges = lines.at(2);
    std::vector<Ptr<ProfileStatusElementViewModel>> rows;
    for (const auto& line : lines) {
        const auto row = New<ProfileStatusElementViewModel>();
        row->ProfileStatus = line;
        if (line == challenges)
            row->OnCreatedAction = Weak(this, [this] { IsProfileStatusCreated = true; });
        rows.push_back(row);
    }
    ProfileStatusList.Reset(rows);
}

void ProfilePanelViewModel::LoadPortfolio(PortfolioKind kind)
{
    if (!Connection)
        return;
    const auto player = New<::UserDataService>();
    player->SetConnection(Connection);
    const auto contests = New<ContestService>(player);
    const auto isOfKind = [kind](const DB::Contest& contest) {
        switch (kind) {
        case PortfolioKind::Fashion: return contest.IsFashionContest() && !contest.IsBlackListed;
        case PortfolioKind::Boutique: return contest.IsBoutiqueContest();
        case PortfolioKind::Makeup: return contest.IsMakeupContest();
        case PortfolioKind::Daily: return contest.IsDailyContest();
        case PortfolioKind::Client: return contest.IsClientContest();
        }
        return false;
    };
    std::vector<Ptr<DB::UserContest>> entries;
    for (const auto& entry : contests->UserContestDictionary().Values())
        if (const auto contest = contests->GetContest(entry->ContestId); contest && isOfKind(*contest))
            entries.push_back(entry);
    std::ranges::stable_sort(entries, std::greater{}, [](const auto& entry) { return entry->ContestId; });
    PorfolioList = std::move(entries);
    LastPortfolioIsLandscape = kind == PortfolioKind::Boutique;
}

void ProfilePanelViewModel::UpdatePortfolioElement(std::vector<Ptr<DB::UserContest>> page)
{
    const auto game = GameController::Instance()->ContestService;
    std::vector<Ptr<PortfolioElementViewModel>> elements;
    for (const auto& entry : page) {
        const auto contest = game ? game->GetContest(entry->ContestId) : nullptr;
        if (!contest || contest->IsBlackListed)
            continue;
        const auto element = New<PortfolioElementViewModel>();
        element->IsLandscape = LastPortfolioIsLandscape;
        element->OnClickEvent = Weak(this, &ProfilePanelViewModel::OnPortfolioElementClicked);
        element->Title = contest->Title;
        element->Rank = fmt::format("{}", entry->Ranking);
        const int score = ContestService::GetScore(entry->Ranking, entry->TotalUser, contest->BasePercent);
        element->Score = fmt::format("{}", score);
        element->HasCup = score > 94;
        element->Contest = contest;
        element->URL = entry->SubmittedPath;
        elements.push_back(element);
    }
    PortfolioElementList.Reset(elements);
}

void ProfilePanelViewModel::OnPortfolioElementClicked(const Ptr<PortfolioElementViewModel>& entry)
{
    SelectedPortfolio = entry;
}

void ProfilePanelViewModel::SetSelectedPortfolio(Ptr<PortfolioElementViewModel> entry)
{
    if (entry == _selectedPortfolio)
        return;
    _selectedPortfolio = std::move(entry);
    SelectedPortfolio.Notify();
}

bool PortfolioElementViewModel::IsRanked() const
{
    return TryParseInt(Rank).value_or(0) >= 1;
}

DESCRIBE(PortfolioElementViewModel)
{
    Base<BaseViewModel>();
    FIELDS(Contest, URL, IsLandscape, ShowURLClickedCommand);
}

DESCRIBE(ProfileStatusElementViewModel)
{
    Base<BaseViewModel>();
    FIELDS(ProfileStatus, Removed);
}

/*
 * Fills the requirement panel from the active contest, with one row per requirement, and carries
 * the player onwards from it. Init loads the contest and its rows, then starts a routine that
 * rewrites the remaining time until the contest is cleared. Buttons do not leave directly in most
 * cases: they record a choice in `GoParameter` or `IsGoContest` and close the panel. Dispose then
 * reads those two, reporting the shortcut to the opener and going on to the contest if an entry
 * was sent. A choice must therefore be stored before the panel is closed.
 */
#include "features/contests/ContestRequirementPanelViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/user/UserData.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestTipViewModel.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/StateService.h"
#include "world/WallpaperService.h"

#include <algorithm>
#include <fmt/format.h>

using Korrin::Services::StateService;
using Requirement = DB::ContestRequirement;
using Position = ContestIndicatorViewModel::Position;

namespace {

Ptr<Korrin::Services::ContestRequirementService> Judge()
{
    const auto game = GameController::Instance();
    return game ? game->ContestRequirementService : nullptr;
}

/// Whether the requirement is about boutiques of which none is the current one.
bool NamesAnotherBoutique(const Requirement& requirement, int current)
{
    // An id of 0 means that no boutique is named. With ids 4 and 7 the result is false in boutique
    // 7 and true in boutique 9; with 0 and 0 it is false everywhere.
    const int boutique = requirement.BoutiqueId, boutiqueOr = requirement.BoutiqueIdOr;
    return (boutique != 0 || boutiqueOr != 0) && boutique != current && boutiqueOr != current;
}

}

// Rows

ContestRequirementElementViewModel::ContestRequirementElementViewModel(Ptr<DB::ContestRequirement> requirement, Go go,
                                                                       std::function<void()> notMet, bool showBaseLine,
                                                                       const ContestRequirementIcon& icon,
                                                                       int currentBoutiqueId)
    : ContestRequirementPreviewElementViewModel(std::move(requirement), showBaseLine, icon), _go(std::move(go)),
      _notMet(std::move(notMet)), _currentBoutiqueId(currentBoutiqueId)
{
    Update();
}

void ContestRequirementElementViewModel::Update()
{
    // Works only from the requirement's stored verdict and counts; it does not judge the
    // requirement itself, so it must run after those have been brought up to date.
    const auto& requirement = *Task;
    ShowGoBtn = !requirement.IsMetRequirement;
    HaveInfo = !requirement.AllowReuse;
    const bool otherBoutique = (requirement.BoutiqueId > 0 && requirement.BoutiqueId != _currentBoutiqueId) ||
                               (requirement.BoutiqueIdOr > 0 && requirement.BoutiqueIdOr != _currentBoutiqueId);
    // A quantity of -1 marks a yes-or-no requirement, shown as "0/1" or "1/1" from the verdict.
    // Otherwise a dress-up quantity of 1 or more goes before the plain one: 1 of 2 dressed and 5
    // of 8 counted reads "1/2".
    if (otherBoutique)
        TaskFulFill = "";
    else if (requirement.Quantity == -1)
        TaskFulFill = fmt::format("{}/1", requirement.IsMetRequirement ? 1 : 0);
    else if (requirement.DressupQuantity >= 1)
        TaskFulFill = fmt::format("{}/{}", requirement.DressupFullfillCount, requirement.DressupQuantity);
    else
        TaskFulFill = fmt::format("{}/{}", requirement.FullfillCount, requirement.Quantity);

    // Starts empty and is written in any case, so a name from an earlier update does not linger.
    // With ids 4 and 7 the name stays empty in boutique 7, where the alternative is at hand; in
    // boutique 9, with both known, it is that of boutique 4.
    std::string boutiqueName;
    const auto data = UserDataService();
    if (requirement.BoutiqueId > 0 && requirement.BoutiqueId != _currentBoutiqueId)
        if (const auto boutique = data->GetBoutique(requirement.BoutiqueId)) {
            const auto other = requirement.BoutiqueIdOr > 0 ? data->GetBoutique(requirement.BoutiqueIdOr) : nullptr;
            const bool orIsHereOrMissing =
                requirement.BoutiqueIdOr > 0 && (!other || requirement.BoutiqueIdOr == _currentBoutiqueId);
            if (!orIsHereOrMissing)
                boutiqueName = boutique->BoutiqueName;
        }
    TargetBoutiqueName = boutiqueName;
    UpdateContent = true;
}

void ContestRequirementElementViewModel::SelectInfo()
{
    ShowAlert(AlertFactory::CreateRequiresUnusedAlert());
}

// The panel

ContestRequirementPanelViewModel::ContestRequirementPanelViewModel(Ptr<::UserDataService> userDataService)
    : _userDataService(std::move(userDataService))
{
}

const std::vector<std::string>& ContestRequirementPanelViewModel::BoutiqueStockRequirementGoPriority()
{
    // Earlier labels win. They are compared exactly with the conditions' labels, so their spelling
    // and case matter.
    static const std::vector<std::string> order{"SpecificItem", "Brand", "Collection", "Deal",
                                                "Type",         "Color", "feature"};
    return order;
}

void ContestRequirementPanelViewModel::Init(Parameters parameters)
{
    // Set first, because SetActiveContest reads it to decide whether the entry may be sent from
    // here.
    PositionType = parameters.Type;
    SetActiveContest();
    // Started after the contest is loaded: the routine ends at once when it finds none.
    Vessa::Threading::UIThreadDispatcher::Instance()->ExecuteOnMainThread(CheckProcessCountDown());
}

void ContestRequirementPanelViewModel::SetActiveContest()
{
    const auto data = _userDataService ? _userDataService : UserDataService();
    const auto judge = Judge();
    if (!judge)
        return;
    Contest = data->GetContest(judge->ActiveContestID());
    // Without a contest the texts keep their values, and `CanSubmit` below becomes false.
    if (Contest) {
        Title = Contest->Title;
        ImageKeywords = Contest->ImageKeywords;
        Description = Contest->Detail;
        ReqKeys = Contest->ReqKey;
        Texture = Contest->MoodboardIconPath();
    }
    // Read once, so that all rows and their icons are made for the same boutique.
    const int current = GameServices::CurrentBoutiqueId();
    std::vector<Ptr<ContestRequirementElementViewModel>> rows;
    for (const auto& requirement : judge->CurrentContestRequirements())
        if (requirement)
            rows.push_back(New<ContestRequirementElementViewModel>(
                requirement, Weak(this, &ContestRequirementPanelViewModel::OnRequirementGoClicked),
                Weak(this, &ContestRequirementPanelViewModel::OnRequirementNotMetInfoClicked), true,
                ContestRequirementIcon::For(*requirement, current, *data,
                                            ContestRequirementIcon::Place::RequirementPanel),
                current));
    Collection.Reset(std::move(rows));
    // Only from the boutique may the entry be sent from here; for a boutique contest the player is told why not.
    CanSubmit = Contest && judge->CanSubmit(Contest->IsBoutiqueContest()) && PositionType == Position::Boutique;
}

Routine ContestRequirementPanelViewModel::CheckProcessCountDown()
{
    // The time is written before the first wait, so it does not stay blank for a second. Dispose
    // clears `Contest`, which ends the loop when the routine next resumes.
    _createdCountDown = true;
    while (Contest) {
        if (const auto contests = GameServices::Contests())
            RemainTime = contests->GetContestEnterRemainingTime(Contest);
        co_yield ContinueAfterSeconds{1};
    }
    _createdCountDown = false;
}

void ContestRequirementPanelViewModel::RefreshStatusMessage()
{
    for (const auto& row : Collection)
        row->Update();
}

void ContestRequirementPanelViewModel::Submit()
{
    if (!Contest)
        return;
    const auto data = _userDataService ? _userDataService : UserDataService();
    // Having exactly the required keys is enough: 3 keys pass a contest that asks for 3. The keys
    // are only compared here, not taken.
    if (data->UserData()->UserKey < Contest->ReqKey) {
        ShowAlert(AlertFactory::CreateContestKeyNotEnoughWithRedirectAlert(), Weak(this, [this] { GoToContest(); }));
        return;
    }
    // A test contest gets an alert and the panel stays open, so it does not reach GoContest by
    // this path.
    if (const auto judge = Judge(); judge && judge->IsContestDummyTest) {
        ShowAlert(AlertFactory::Create("Test Contest", "Cannot submit contest tests", false, "Okay"));
        return;
    }
    GoContest();
}

void ContestRequirementPanelViewModel::GoContest()
{
    // Raised before closing, since Dispose reads it to decide whether to go on to the contest.
    IsGoContest = true;
    DoClose();
}

void ContestRequirementPanelViewModel::GoToContest()
{
    DoClose();
    StateService::Instance()->GoToContestState(Contest ? Contest->ContestId : 0, false);
}

void ContestRequirementPanelViewModel::ShowTip()
{
    if (!Contest)
        return;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogChallengeEvent("View_Requirement_webview",
                                                                                Contest->Title);
    ShowViewModel<ContestTipViewModel>({.Title = Contest->Title, .TipImagePath = Contest->TipImagePath()});
}

void ContestRequirementPanelViewModel::OnRequirementNotMetInfoClicked()
{
    DoClose();
    if (const auto game = GameController::Instance())
        game->ShowRequirementNotMetPanel();
}

void ContestRequirementPanelViewModel::ChooseShortcut(const Ptr<DB::ContestRequirement>& requirement,
                                                      const std::vector<std::string>& order)
{
    // The outer loop runs over the labels, so the priority decides and not the order of the
    // conditions. With conditions "Color" and "Brand" and the boutique stock order, "Brand" is
    // chosen. Among conditions with the same label the first one wins, and if no label matches
    // `GoParameter` is left as it is.
    for (const auto& label : order) {
        const auto condition = std::ranges::find_if(
            requirement->Conditions, [&](const auto& content) { return content && content->Label == label; });
        if (condition == requirement->Conditions.end())
            continue;
        GoParameter = New<ContestRequirementGoParameter>(requirement, *condition);
        return;
    }
}

void ContestRequirementPanelViewModel::OnRequirementGoClicked(const Ptr<DB::ContestRequirement>& requirement, bool)
{
    if (!requirement)
        return;
    const int current = GameServices::CurrentBoutiqueId();
    const auto game = GameController::Instance();
    // Comes before the kinds, because the player has to change boutique before any shortcut could
    // help. This path chooses no shortcut.
    if (NamesAnotherBoutique(*requirement, current)) {
        // The first boutique is preferred and the alternative serves only when the first is not
        // named: ids 4 and 7 lead to 4, ids 0 and 7 to 7.
        const int target = requirement->BoutiqueId >= 1 ? requirement->BoutiqueId : requirement->BoutiqueIdOr;
        const auto data = _userDataService ? _userDataService : UserDataService();
        const auto menu = game ? game->MainMenu() : nullptr;
        const auto boutiques = menu ? menu->MultiBoutiquesPanelViewModel.Get() : nullptr;
        if (const auto boutique = data->GetBoutique(target); boutique && boutiques)
            boutiques->HighlightBoutique(boutique);
        else
            Log::Info("Invalid boutique for shortcut");
        if (game && game->WallpaperService)
            game->WallpaperService->Cancel();
        DoClose();
        return;
    }
    using Kind = Requirement::ContestRequirementType;
    const std::string& kind = requirement->RequirementType;
    if (kind == Kind::FashionDressStaff) {
        // The dress-up shortcut is chosen only while that tab is open; otherwise the panel closes
        // without one.
        if (game && game->IsDressupTabOpen && requirement->Quantity > 0)
            ChooseShortcut(requirement,
                           ContestRequirementIcon::DressupPriority(ContestRequirementIcon::Place::RequirementPanel));
    } else if (kind == Kind::BoutiqueDressStaff || kind == Kind::BoutiqueMannequin) {
        // Staff clothes and mannequins in the boutique have no catalogue shortcut; the player is
        // returned to the normal state instead.
        DoClose();
        StateService::Instance()->GoToNormalState();
        return;
    } else if (kind == Kind::BoutiqueStockItem) {
        // A yes-or-no requirement, with a quantity of -1, gets no shortcut, and the panel just
        // closes.
        if (requirement->Quantity > 0)
            ChooseShortcut(requirement, BoutiqueStockRequirementGoPriority());
    } else if (requirement->Quantity > 0) {
        ChooseShortcut(requirement, ContestRequirementIcon::BoutiquePriority());
    }
    // Last, because the shortcut has to be in `GoParameter` by the time Dispose reports it.
    DoClose();
}

void ContestRequirementPanelViewModel::Dispose()
{
    // Only the first call does the work, so the report and the move to the contest happen once.
    if (std::exchange(_released, true))
        return;
    // A copy is kept because the member is cleared next, to stop the countdown, while the id is
    // still needed at the end.
    const auto contest = Contest;
    Contest = nullptr;
    // Null when no shortcut was chosen, which tells the opener that the panel merely closed.
    ReportToOpener(GoParameter);
    BaseViewModel::Dispose();
    // Done after the report and the base's own disposal, so the opener has its answer before the
    // state changes.
    if (IsGoContest && contest)
        StateService::Instance()->GoToContestState(contest->ContestId, true);
}

/*
 * Checks and sends edits of the own club, and dismisses it. MyClubInfo mirrors the club held by
 * the service and is refreshed by the watch set in Init, so a saved edit isn't written into it
 * here. Both edit commands prepare a changed clone and share Update, which asks the server and
 * returns to the main thread for the status, the alert and the notice to others. Going back to the
 * club's info sets _PreviousPopup, by which Dispose tells that path from the other ways of
 * closing.
 */
#include "features/clubs/ClubInfoEditViewModel.h"

#include "controller/GameController.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubJoinRequests.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/FilterService.h"
#include "features/orders/SlotPanelViewModel.h"
#include "net/NetworkThreads.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "simulation/CharacterService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/QueuePopupService.h"

#include <fmt/format.h>

using Korrin::Services::QoxaGoogleAnalyticsService;
using Korrin::Services::QueuePopupState;

void ClubInfoEditViewModel::Init(Params param)
{
    Parameter = std::move(param);
    _club = ClubService();
    MyClubInfo = _club->MyClubInfo;
    // Handed to AddDisposable so that the watch ends with this panel while the service lives on.
    AddDisposable(_club->MyClubInfo.Watch(Weak(this, [this] { MyClubInfo = _club->MyClubInfo; })));
}

void ClubInfoEditViewModel::DoUpdateClubName(const std::string& value)
{
    const std::string trimmed = Strings::Trim(value);
    // An empty or unchanged name counts as no edit: nothing is sent and no alert appears.
    if (trimmed.empty() || trimmed == MyClubInfo->ClubDisplayName)
        return;
    const std::string cleaned = FilterService::RemoveEmoji(value, false);
    // Measured after the emoji are removed, so they don't count against the limit.
    const int length = Strings::Length(cleaned);
    if (length > ClubService::CLUB_NAME_LIMIT) {
        // The club hasn't changed; the notice makes the view's Fill put the present name back into
        // the input and turn its switch off.
        MyClubInfo.Notify();
        ShowAlert(AlertFactory::CreateAttentionAlert(
                      fmt::format(ClubService::OverCharacterLimitText, ClubService::CLUB_NAME_LIMIT, length)),
                  [] {});
        return;
    }
    if (!FilterService::IsValidString(cleaned)) {
        ShowAlert(AlertFactory::CreateAttentionAlert("Please try a different name!"), [] {});
        return;
    }
    // The edit goes into a clone, so the own club still has its old name if the server refuses.
    const auto changed = MyClubInfo->Clone();
    changed->ClubDisplayName = cleaned;
    Update(changed, "Update_Club_name", "Club name already exist!");
}

void ClubInfoEditViewModel::DoUpdateClubDescription(const std::string& value)
{
    // Unlike an empty name, an emptied description counts as an edit, unless the club's is empty
    // as well.
    if (Strings::Trim(value) == MyClubInfo->ClubDescription)
        return;
    const std::string cleaned = FilterService::RemoveEmoji(value, false);
    const int length = Strings::Length(cleaned);
    if (length > ClubService::CLUB_DESCRIPTION_LIMIT) {
        MyClubInfo.Notify();
        ShowAlert(AlertFactory::CreateAttentionAlert(
            fmt::format(ClubService::OverCharacterLimitText, ClubService::CLUB_DESCRIPTION_LIMIT, length)));
        return;
    }
    if (!FilterService::IsValidString(cleaned)) {
        ShowAlert(AlertFactory::CreateAttentionAlert("We can't use that. Please try something different."));
        return;
    }
    const auto changed = MyClubInfo->Clone();
    // An emptied description goes out as the word "none".
    changed->ClubDescription = cleaned.empty() ? "none" : cleaned;
    // The description is what is being edited, so the request carries no name.
    changed->ClubDisplayName = "";
    Update(changed, "Update_Club_Description", "Cannot update info");
}

void ClubInfoEditViewModel::Update(const Ptr<ClubInfo>& changed, const std::string& event, const std::string& refusal)
{
    LoadStatus = LoadingStatus::LOADING;
    // The event and refusal texts are captured by value, because the answer can come after the
    // caller's strings are gone. Weak is applied to both steps, since the panel can close while
    // the server works and again while the hand-over waits for the main thread.
    _club->UpdateClubInfo(changed, Weak(this, [this, event, refusal](LoadingStatus status, const Ptr<ClubInfo>& club) {
                              Vessa::Net::HandToMainThread(Weak(this, [this, status, club, event, refusal] {
                                  LoadStatus = status;
                                  if (status != LoadingStatus::SUCCESS) {
                                      ShowAlert(AlertFactory::CreateAttentionAlert(refusal));
                                      return;
                                  }
                                  QoxaGoogleAnalyticsService::Instance()->LogSocialWithLevelEvent(
                                      event, DynamoDBService::MyUserProfile()->UserLevel());
                                  ClubJoinRequests::PublishUpdate(club->ClubId);
                              }));
                          }));
}

void ClubInfoEditViewModel::DoBackPanel()
{
    // Back to the info popup, the own club is selected before the popup is queued. Opened from
    // elsewhere, the editor just closes.
    if (!Parameter.PreviousState.empty() && Strings::EqualsIgnoreCase(Parameter.PreviousState, "ClubInfo")) {
        _club->SelectedClubId = MyClubInfo->ClubId;
        _PreviousPopup = "ClubInfoEdit";
        GameController::Instance()->QueuePopupService->EnqueuePopupState(QueuePopupState::ClubInfo);
    }
    DoClose();
}

bool ClubInfoEditViewModel::DoBack()
{
    DoBackPanel();
    return true;
}

void ClubInfoEditViewModel::DoLeave()
{
    _club->ClubStatus = ClubService::Status::NOCLUB;
    const auto game = GameController::Instance();
    if (game && game->StatusBar())
        game->StatusBar()->CloseStatusBarPopups(true);
    LoadStatus = LoadingStatus::LOADING;
    // Keep, and not Weak, holds the view model until the answer: DoClose below runs without
    // waiting, and the chat notice, the profile change or the alert still has to follow.
    _club->LeaveClub(DynamoDBService::MyUserProfile(),
                     Keep(this, [this](LoadingStatus status, const Ptr<UserProfile>& profile) {
                         if (status == LoadingStatus::SUCCESS) {
                             QoxaGoogleAnalyticsService::Instance()->LogSocialWithLevelEvent(
                                 "Dismiss_Club", DynamoDBService::MyUserProfile()->UserLevel());
                             ChatService()->SendLeaveClub(profile);
                             DynamoDBService::MyUserProfile()->club_position = "Member";
                             StatisticsService()->LogClubStatus("dismiss_club");
                         } else {
                             // The club is still there: the player hears so rather than see the panel close.
                             ShowAlert(ClubService::NoConnectionAlert());
                         }
                         // Set after a failure too, to end the loading state; the alert has told
                         // the player by then.
                         LoadStatus = LoadingStatus::SUCCESS;
                     }));
    DoClose();
}

bool ClubInfoEditViewModel::DoClose()
{
    // Brings the main menu's slot panel back before the base class closes the editor. Without a
    // main menu or a slot panel this step is skipped.
    if (const auto game = GameController::Instance(); game && game->MainMenu())
        if (const auto& slots = game->MainMenu()->SlotPanel) {
            slots->IsShow = true;
            slots->CanHide = true;
        }
    return BaseNetworkViewModel::DoClose();
}

void ClubInfoEditViewModel::Dispose()
{
    BaseNetworkViewModel::Dispose();
    if (!_PreviousPopup.empty()) {
        ReportToOpener(_PreviousPopup);
        return;
    }
    // The characters come back when the editor closes for good; on the way back to the info popup
    // the return above skips this.
    if (const auto game = GameController::Instance(); game && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    ReportToOpener();
}

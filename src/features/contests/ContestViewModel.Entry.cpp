/*
 * Takes the player from choosing a contest to a submitted boutique entry, and looks after the keys
 * that an entry costs. Entering checks the time and the keys, then opens the decorate or the
 * dress-up state. In the snapshot state a captured picture is either kept for the entry or shared
 * with the club, and submitting sends the kept one and acts on the server's answer. Captures,
 * loads and uploads answer later, so their callbacks compare the visit number they captured with
 * the current one, or test the state, before they touch the screen. Textures held here are
 * destroyed by hand.
 */
#include "features/contests/ContestViewModel.h"

#include "bundles/loaders/WWWTextureLoader.h"
#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "engine/render/Camera.h"
#include "features/build/DecorateViewModel.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/clubs/ClubInfo.h"
#include "features/clubs/ClubService.h"
#include "features/contests/ContestPictures.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/StylishStashService.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/ScreenCapturer.h"
#include "simulation/CharacterService.h"
#include "simulation/QoxaCharacter.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"

#include <fmt/format.h>

using Korrin::Services::ContestService;
using Korrin::Services::StateService;
using State = ContestViewModel::ContestViewState;

namespace {

/// The gems that buy one missing key.
constexpr int GemsPerKey = 5;

// Null while there is no game controller, so callers test the result before using it.
Ptr<Korrin::Services::ContestRequirementService> Judge()
{
    const auto game = GameController::Instance();
    return game ? game->ContestRequirementService : nullptr;
}

/// The main menu's ask-opinion popup, which the screens share.
Ptr<AskForAdviceViewModel> Advice()
{
    const auto menu = GameServices::MainMenu();
    return menu ? menu->AskForAdvice : nullptr;
}

}

// Entering

bool ContestViewModel::IsCheating() const
{
    // The flag belongs to the user's data, not to this screen; ResetKey does nothing without it.
    return Data()->UserData()->IsCheating;
}

// Only opens the way in: the time is tested first, then the keys, and nothing is spent here.
void ContestViewModel::EnterContest()
{
    const auto contest = getSelectedContest();
    if (!contest)
        return;
    // Comes before the key test, so a player who is too late is not offered keys for a contest
    // that is closed to her.
    if (!CanEnterContest()) {
        ShowAlert(AlertFactory::CreateContestTimeoverAlert());
        return;
    }
    const int keys = Data()->UserData()->UserKey;
    if (keys < contest->ReqKey) {
        // The keys are taken only when the server has accepted the entry.
        const int missing = contest->ReqKey - keys;
        // With 3 keys for a contest that needs 5, missing is 2: the alert asks for 2 more keys and
        // prices them at 10 gems.
        NotEnoughKeysMessage = fmt::format("You need {} more keys to enter", missing);
        GemNeedForKeysMessage = std::to_string(missing * GemsPerKey);
        const auto contests = Contests();
        // Voting is offered as a way to keys only while the vote list holds something to vote on.
        CanVoteForKeys = contests && !contests->GetVoteList().empty();
        ShowNotEnoughKeysAlert = true;
        return;
    }
    OpenEntry(contest, true);
}

// Opens the entry without testing time or keys, which is left to the caller. isReported decides
// only whether the attribution event is sent.
void ContestViewModel::OpenEntry(const Ptr<DB::Contest>& contest, bool isReported)
{
    // Submit sends the entry for this contest, not for whatever is selected by then.
    _contest = contest;
    // A contest that names no character, with an id below 1, is judged with character 1.
    const int characterId = contest->RequireCharacterId >= 1 ? contest->RequireCharacterId : 1;
    // Set before the state changes, so the next screen finds the contest active. It stays so until
    // an entry is accepted.
    if (const auto judge = Judge())
        judge->SetActiveContest(contest->ContestId, characterId);
    if (isReported) {
        // Other kinds get their event name from AttributionName; an empty name means that no event
        // is sent.
        if (contest->IsBoutiqueContest())
            TenjinService::SendEvent("Enter_Boutique_Challenge", contest->ContestId);
        else if (const auto event = AttributionName("Enter", *contest); !event.empty())
            TenjinService::SendEvent(event, contest->ContestId);
    }
    // A boutique entry needs no character, so it leaves before one is looked up.
    if (contest->IsBoutiqueContest()) {
        StateService::Instance()->GoToDecorateState(0, 0, 0, 0, true, contest->CanShowEnterTip());
        return;
    }
    const auto game = GameController::Instance();
    const auto characters = game ? game->CharacterService : nullptr;
    StateService::Instance()->GoToDressUpContestState(
        characters ? characters->GetAnyCharacterByCharacterId(characterId, contest->ContestId) : nullptr,
        contest->ContestId, contest->CanShowEnterTip());
}

// Opens the same state as a boutique entry, but with the two contest arguments off.
void ContestViewModel::GoToDecorate()
{
    StateService::Instance()->GoToDecorateState(0, 0, 0, 0, false, false);
}

// Keys

void ContestViewModel::UpdateKeys()
{
    // The label is a text made from both counts, such as "3/10", so it has to be rebuilt after the
    // keys change.
    const auto user = Data()->UserData();
    KeyRemain = fmt::format("{}/{}", user->UserKey.Get(), user->UserMaxKey.Get());
}

void ContestViewModel::AddKey()
{
    Data()->EarnKey(1, TransactionPlace::CHEAT);
    UpdateKeys();
}

void ContestViewModel::ResetKey()
{
    if (!IsCheating())
        return;
    const auto data = Data();
    // Spends the whole current count in one transaction.
    data->SpendKey(data->UserData()->UserKey, TransactionPlace::CHEAT);
    UpdateKeys();
}

void ContestViewModel::ShowIapKeysPanel()
{
    // The alert is closed first, so that it does not stay up together with the store's panel.
    if (ShowNotEnoughKeysAlert)
        ShowNotEnoughKeysAlert = false;
    const auto game = GameController::Instance();
    if (!game)
        return;
    // The store's panel refreshes the key count itself once keys are bought there.
    game->ShowIapPanel(CurrencyType::CURRENCY_KEY, std::max(0, ReqKey.Get() - Data()->UserData()->UserKey.Get()));
}

// Buys exactly the keys that are missing. The count is fixed before the payment and captured, so
// the keys granted match the gems charged.
void ContestViewModel::BuyKeys()
{
    const auto game = GameController::Instance();
    const auto contest = getSelectedContest();
    if (!game || !contest)
        return;
    // Counted afresh, since the player may have gained keys while the alert was open.
    const int missing = contest->ReqKey - Data()->UserData()->UserKey;
    // Enough keys by now: the alert closes and no gems are charged.
    if (missing <= 0) {
        ShowNotEnoughKeysAlert = false;
        return;
    }
    // The keys are written in the same transaction as the gems that pay for them.
    game->SpendCurrency(CurrencyType::CURRENCY_GEM, missing * GemsPerKey,
                        Weak(this,
                             [this](bool paid) {
                                 // An unpaid purchase leaves the alert open, so the player can
                                 // still choose another way.
                                 if (!paid)
                                     return;
                                 ShowNotEnoughKeysAlert = false;
                                 UpdateKeys();
                             }),
                        TransactionPlace::DIRECT_BUY_KEYS, false, {},
                        [data = Data(), missing] { data->EarnKey(missing, TransactionPlace::DIRECT_BUY_KEYS); });
}

// The player's entry

void ContestViewModel::ShowViewEntry()
{
    // The selected contest's kind decides which of the two views opens, and it opens before the
    // picture is there.
    const auto contest = getSelectedContest();
    if (!contest)
        return;
    (contest->IsBoutiqueContest() ? ShowLandScapeEntryView : ShowPortraitEntryView) = true;
    ViewEntryContestTitle = contest->Title;
    const auto contests = Contests();
    const auto entry = contests ? contests->GetUserContest(contest->ContestId) : nullptr;
    if (!entry)
        return;
    if (entry->SubmittedPath.Get().empty()) {
        ViewEntryTexture = ContestPictures::Unavailable();
        return;
    }
    // Remembered so that a load finishing after the player has left and come back does not fill
    // the new visit's view.
    const int visit = _visit;
    const std::string path = entry->SubmittedPath;
    WWWTextureLoader::Instance()->Load(path, Weak(this, [this, visit, path](const Handle<Texture2D>& picture) {
                                           // The picture of an entry view that has closed since stays unshown.
                                           if (visit != _visit || !(ShowLandScapeEntryView || ShowPortraitEntryView))
                                               return;
                                           ViewEntryTexture = ContestPictures::OrUnavailable(picture);
                                       }));
}

// Serves both entry views; the caller passes the flag of the one that closes.
void ContestViewModel::CloseViewEntry(Property<bool>& shown)
{
    // Cleared before anything else, so that a picture still loading finds the view closed and is
    // dropped.
    shown = false;
    const auto contest = getSelectedContest();
    const auto contests = Contests();
    const auto entry = contest && contests ? contests->GetUserContest(contest->ContestId) : nullptr;
    // The loader keeps the picture and destroys it when it is unloaded.
    if (entry && !entry->SubmittedPath.Get().empty())
        WWWTextureLoader::Instance()->Unload(entry->SubmittedPath);
    // The loader may just have destroyed this picture, so the property must not go on holding it.
    ViewEntryTexture = nullptr;
    ViewEntryContestTitle = "";
}

// Boutique snapshot

Rect ContestViewModel::BoutiqueSnapshotRect()
{
    return DecorateViewModel::BoutiqueSnapshotRect();
}

// Sets up the boutique for taking pictures; OnLeaveSnapshotBoutique turns the same switches back,
// so a change here usually needs its counterpart there.
void ContestViewModel::OnEnterSnapshotBoutique()
{
    // Each entry into this state starts without a picture, so an older one cannot be submitted by
    // mistake.
    RemoveSnapshotTexture();
    _snapshoted = false;
    SnapshotMessage = "Snapshot first";
    if (const auto contests = Contests())
        contests->IsSnapshotBoutique = true;
    const auto game = GameController::Instance();
    if (!game)
        return;
    if (game->CharacterService)
        game->CharacterService->ShowCharacters(false);
    if (game->FurnitureService)
        game->FurnitureService->CanSelectFurniture = false;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("ContestBoutiqueSnapshot");
    const auto clubs = ClubService();
    // The new club record's id "none" is the placeholder of no club at all.
    CanShareToClub = clubs && clubs->MyClubInfo.Get() && clubs->MyClubInfo->ClubId != "none";
    // The shared popup is prepared only for a club member; for others SnapForAdvice saves the
    // picture instead.
    if (const auto advice = Advice(); advice && CanShareToClub) {
        advice->DefaultText = "Like this boutique?";
        advice->DefaultBtnText = fmt::format("Share to {}", clubs->MyClubInfo->ClubDisplayName);
        // The popup belongs to the main menu and can outlast this screen, hence the weak callback.
        advice->OnSendAdvice = Weak(this, [this](const std::string& text) { OnSendAdvice(text); });
    }
    game->SetSnapCamera(true);
}

void ContestViewModel::OnLeaveSnapshotBoutique()
{
    // The snapshot stays while it is being sent.
    ShowSubmitConfirm = false;
    // The popup shows the advice picture, so it is closed before that picture is destroyed.
    if (const auto advice = Advice(); advice && _adviceTex && advice->Enabled)
        advice->Enabled = false;
    // Emptying the member along with the destruction keeps a second leave from destroying the same
    // texture again.
    if (_adviceTex)
        Destroy(std::exchange(_adviceTex, {}));
    if (const auto contests = Contests())
        contests->IsSnapshotBoutique = false;
    const auto game = GameController::Instance();
    if (!game)
        return;
    if (game->CharacterService)
        game->CharacterService->HideCharacters();
    if (game->FurnitureService)
        game->FurnitureService->CanSelectFurniture = true;
    game->SetSnapCamera(false);
}

// Keeps the picture as the one to submit and clears the prompt to take one.
void ContestViewModel::TakenSnapshot(Handle<Texture2D> texture)
{
    SnapshotTex = std::move(texture);
    SnapshotMessage = "";
}

void ContestViewModel::RemoveSnapshotTexture()
{
    // A picture still being taken is dropped when it comes.
    _isCapturing = false;
    if (const auto game = GameController::Instance())
        game->IsSnapshotStat = false;
    Replace(SnapshotTex);
    SnapshotMessage = "Snapshot first";
}

// Returns false when there is no capturer, and then neither callback runs. True means only that
// the capture was requested; the outcome comes through taken or failed.
bool ContestViewModel::CaptureBoutique(std::function<void(Handle<Texture2D>)> taken, std::function<void()> failed)
{
    const auto game = GameController::Instance();
    const auto capturer = game ? game->ScreenCapturer : Handle<Vessa::ScreenCapturer>{};
    if (!capturer)
        return false;
    const auto camera = capturer->GetComponent<Camera>();
    // Both settings are read before HideAllOtherCameras and written back after it, so the capture
    // uses the camera's own values.
    const auto clearFlags = camera->ClearFlags;
    const auto background = camera->BackgroundColor;
    // Hands back the function that undoes the hiding. Both outcomes below must call it, or the
    // other cameras stay hidden.
    const auto restore = Vessa::ScreenCapturer::HideAllOtherCameras(camera);
    // The boutique keeps its own backdrop in the picture: a cleared one shows as a dark band above the walls.
    camera->ClearFlags = clearFlags;
    camera->BackgroundColor = background;
    const int visit = _visit;
    // The cameras come back whatever has become of the screen.
    capturer->CaptureScreen(
        BoutiqueSnapshotRect(),
        [restore, taken = std::move(taken)](Handle<Texture2D> texture) {
            // Runs before the picture is handed on, and outside the weak part, so it does not
            // depend on this view model.
            restore();
            taken(std::move(texture));
        },
        [restore, failed = Weak(this, [this, visit, failed = std::move(failed)] {
                      // The caller's failed runs for an old visit too and has to test the visit
                      // itself; only the alert is limited to the current one.
                      failed();
                      if (visit == _visit)
                          ShowAlert(AlertFactory::Create("Snapshot fail", "Snapshot fail", false, "Okay"));
                  })] {
            restore();
            failed();
        });
    return true;
}

// Takes the picture for the entry. While _isCapturing is set, further presses are ignored and
// Submit refuses to send.
void ContestViewModel::Snap()
{
    if (_isCapturing)
        return;
    _snapshoted = true;
    _isCapturing = true;
    const int visit = _visit;
    const bool started =
        CaptureBoutique(Weak(this,
                             [this, visit](Handle<Texture2D> texture) {
                                 // The picture is unwanted if the visit or the state has changed,
                                 // or if RemoveSnapshotTexture has cleared the flag meanwhile.
                                 // Nobody else holds it then, so it is destroyed here.
                                 if (visit != _visit || _state != State::SnapshotBoutique || !_isCapturing) {
                                     Destroy(texture);
                                     return;
                                 }
                                 _isCapturing = false;
                                 TakenSnapshot(texture);
                             }),
                        [this, visit] {
                            // A late failure from an earlier visit must not clear the flag of a
                            // capture that is running now.
                            if (visit == _visit)
                                _isCapturing = false;
                        });
    // Without a capturer no callback will come to clear the flag, and every later press would be
    // ignored.
    if (!started)
        _isCapturing = false;
}

// Takes a separate picture for the club or the device and leaves the entry's snapshot as it is.
void ContestViewModel::SnapForAdvice()
{
    if (_isCapturing)
        return;
    const int visit = _visit;
    CaptureBoutique(Weak(this,
                         [this, visit](Handle<Texture2D> picture) {
                             if (visit != _visit || _state != State::SnapshotBoutique) {
                                 Destroy(picture);
                                 return;
                             }
                             // Without a club the picture goes to SaveBoutiquePicture, which also
                             // destroys it.
                             if (!CanShareToClub)
                                 return SaveBoutiquePicture(picture);
                             const auto advice = Advice();
                             if (!advice) {
                                 Destroy(picture);
                                 return;
                             }
                             // Only one advice picture is held at a time; the popup gets the new
                             // one right after the old is destroyed.
                             if (_adviceTex)
                                 Destroy(_adviceTex);
                             _adviceTex = picture;
                             advice->Texture = picture;
                             advice->Enabled = true;
                         }),
                    [] {});
}

// Takes over the picture and destroys it at the end, whether or not a service was there to save
// it.
void ContestViewModel::SaveBoutiquePicture(Handle<Texture2D> picture)
{
    const auto contests = Contests();
    const auto report = Weak(this, [this](bool saved) {
        ShowAlert(saved ? AlertFactory::CreateBoutiqueSnapshotSavedAlert() : AlertFactory::CreateSaveImageFaileAlert());
    });
    if (contests)
        contests->SaveBoutiquePicture(picture, report);
    else
        report(false);
    Destroy(picture);
}

// The text passed in is not used; OnSendAdviceFinish reads the message from the popup's FinalText.
void ContestViewModel::OnSendAdvice(const std::string&)
{
    const auto advice = Advice();
    if (advice)
        advice->Enabled = false;
    // Takes the picture out of the member, so that leaving the state cannot destroy it a second
    // time.
    const auto picture = std::exchange(_adviceTex, {});
    const auto contests = Contests();
    if (!picture || !contests) {
        if (picture)
            Destroy(picture);
        return OnSendAdviceFinish(LoadingStatus::FAIL, {}, {});
    }
    // Stays until OnSendAdviceFinish sets it back to idle.
    LoadStatus = LoadingStatus::LOADING;
    // The upload encodes its own copy of the picture at once; the chat shows the uploaded one at both sizes.
    contests->UploadImage(
        picture, Clock::SteadyUtcNow().ToString(), false, Weak(this, [this](bool success, const std::string& address) {
            // A success without an address counts as a failure, since the chat would have no
            // picture to show.
            OnSendAdviceFinish(success && !address.empty() ? LoadingStatus::SUCCESS : LoadingStatus::FAIL, address,
                               address);
        }));
    Destroy(picture);
}

void ContestViewModel::OnSendAdviceFinish(LoadingStatus status, const std::string& orgPath,
                                          const std::string& thumbPath)
{
    // Reset before the outcome is looked at, so that a failure also ends the loading display.
    LoadStatus = LoadingStatus::IDLE;
    if (status != LoadingStatus::SUCCESS) {
        ShowAlert(AlertFactory::Create("Upload failed", "Pleade try again later...", false, "Okay"));
        return;
    }
    ShowAlert(AlertFactory::Create("SUBMITTED", "", false, "Okay"));
    const auto advice = Advice();
    const auto game = GameController::Instance();
    if (game && game->StatusBar())
        game->StatusBar()->ShareBoutiqueCommand.Execute(
            fmt::format("{};;{};;{}", advice ? advice->FinalText : std::string(), orgPath, thumbPath));
}

void ContestViewModel::Submit()
{
    const auto contests = Contests();
    const auto picture = SnapshotTex.Get();
    // The confirmation closes on every path, including those that send nothing.
    ShowSubmitConfirm = false;
    // An entry already on its way blocks a second one until FinishSubmitSnapshot clears the flag.
    if (!contests || _isSubmitting)
        return;
    // No picture, a failed one, or one still being taken: nothing can be sent yet.
    if (!picture || _isCapturing) {
        ShowAlert(AlertFactory::CreateContestNoSnapShotAlert());
        return;
    }
    // The keys are tested again, because they may have been spent since the contest was entered.
    if (!_selectedCev || !_contest || !Data()->CanSpendKey(_contest->ReqKey)) {
        ShowAlert(AlertFactory::CreateContestKeyNotEnoughAlert());
        return;
    }
    const auto contest = _contest;
    // Must be asked before sending, while the answer does not yet include this entry. It decides
    // later whether the stash animation plays.
    const bool firstTime = !contests->HasJoinContest(contest->ContestId);
    const auto game = GameController::Instance();
    if (game && game->QuestService())
        game->QuestService()->EnterContest(contest);
    if (const auto events = EventController::Instance())
        events->EnterContest(contest);
    // Set before the call, because an answer that comes inside it clears the flag again.
    _isSubmitting = true;
    const int visit = _visit;
    // A refusal answers inside the call; the screen waits only for the server.
    contests->SubmitSnapshot(contest, picture, false, nullptr,
                             Keep(this, [this, visit, contest, firstTime](bool success, int code) {
                                 // Uses Keep where most callbacks here use Weak: an accepted entry
                                 // has records to write even if the player has left the screen.
                                 FinishSubmitSnapshot(success, code, firstTime, contest, visit);
                             }));
    // A flag already cleared means that the answer has come; switching to Loading now would leave
    // the player waiting for nothing.
    if (_isSubmitting)
        ChangeState(State::Loading);
}

// Handles the server's answer in two layers: alerts, state changes and the snapshot belong to the
// visit that sent the entry, while counts, the judge and statistics follow every success.
void ContestViewModel::FinishSubmitSnapshot(bool success, int errorCode, bool isFirstTimeSubmit,
                                            const Ptr<DB::Contest>& contest, int visit)
{
    _isSubmitting = false;
    const bool shown = visit == _visit;
    if (!success) {
        // The snapshot held now may belong to a newer visit, so an old failure leaves it alone.
        if (!shown)
            return;
        // Code -2 leads to the main menu. Code -1 reports too few keys and any other code a
        // network problem; both of these lead back to the snapshot state.
        if (errorCode == -2) {
            ShowAlert(AlertFactory::CreateContestServerExpectionAlert(), Weak(this, [this, visit] {
                          if (visit == _visit)
                              ChangeState(State::MainMenu);
                      }));
        } else {
            const auto retake = Weak(this, [this, visit] {
                if (visit == _visit)
                    ChangeState(State::SnapshotBoutique);
            });
            if (errorCode == -1) {
                ShowAlert(AlertFactory::CreateContestKeyNotEnoughAlert(), retake);
            } else {
                // The same step is given for both callbacks, so either one lets the player take a
                // new picture. Only this case logs its code.
                ShowAlert(AlertFactory::CreateNetworkProblemAlert(""), retake, retake);
                Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogChallengeEvent("SubmitionNetworkProblem",
                                                                                            std::to_string(errorCode));
            }
        }
        // A shown failure drops the picture, so another attempt needs a new one.
        RemoveSnapshotTexture();
        return;
    }

    // What the entry means for the player is kept whether or not the screen is still on it.
    const auto data = Data();
    Korrin::Services::UserStatLogger stats;
    ++stats.TotalShowsEntered;
    // The clock that a change of the device's time does not move.
    const DateTime now = Clock::SteadyUtcNow();
    const int sinceView = contest->FirstViewGameTime() - static_cast<int>(data->UserData()->GameTime.Get());
    // In whole seconds: for a contest from 10:00 to 12:00 with an entry at 11:30, timeLeft is 1800
    // and period is 7200.
    const int timeLeft = Truncate((contest->EndTime - now).TotalSeconds());
    const int period = Truncate((contest->EndTime - contest->StartTime).TotalSeconds());
    if (shown) {
        const auto report = Weak(this, [this, visit, contest, isFirstTimeSubmit](bool saved) {
            if (visit != _visit)
                return;
            // Worked out when the save has answered, so the alert gives the time left at that
            // moment.
            const auto remaining = ContestService::GetContestEnterRemainingTime(*contest);
            const auto hours = std::to_string(ContestService::GetContestVotingHours(*contest));
            ShowAlert(saved ? AlertFactory::CreateContestSubmitedAndSavedAlert(remaining, hours)
                            : AlertFactory::CreateContestSubmitedAlert(remaining, hours),
                      Weak(this, [this, visit, isFirstTimeSubmit] {
                          // The alert may be answered much later, so the visit is tested once more
                          // before the state changes.
                          if (visit != _visit)
                              return;
                          ChangeState(State::MainMenu);
                          // With a finished quest waiting, the player goes on out of the contest
                          // screen instead of staying on its main menu.
                          if (const auto quests = GameServices::Quests(); quests && quests->HaveFinishedQuest())
                              Back();
                          // Later entries to the same contest skip the gem animation.
                          if (isFirstTimeSubmit)
                              StylishStashService::Instance()->ShowStashGemAnimation(
                                  StylishStashService::StylishStashTransactionPlace::Challenge);
                      }));
        });
        // A save that fails still tells the player she is in.
        Contests()->SaveEntryPicture(contest, SnapshotTex.Get(), report);
        // Comes after the save has been given the picture, since this call lets go of it.
        RemoveSnapshotTexture();
    }
    TenjinService::SendEvent(contest->IsDailyContest() ? "Submit_Daily_Challenge" : "Submit_Boutique_Challenge",
                             contest->ContestId);
    // Read again from the service now that the entry has been accepted, and stored with the user's
    // data.
    if (const auto contests = Contests())
        data->UserData()->UserContestCount = contests->GetCanEnterCount();
    // Ends what OpenEntry set. A failed entry does not get here, so a retake is still judged for
    // the same contest.
    if (const auto judge = Judge())
        judge->RemoveActiveContest();
    Korrin::Services::StatisticsService::Instance()->LogEnterShow(sinceView, timeLeft, period);
    const int level = data->UserData()->UserLevel;
    const auto analytics = Korrin::Services::QoxaGoogleAnalyticsService::Instance();
    // Contest 12 with the title "Spring" is logged as "Challange_12_Spring". The spelling is part
    // of the event names, so changing it would start a separate series.
    analytics->LogEventLevel("Enter_Boutique_Challange",
                             fmt::format("Challange_{}_{}", contest->ContestId, contest->Title), level);
    analytics->LogEvent("Challenge", "Enter_Boutique", Value::From(contest->Title));
    analytics->LogGameActionEvent("Enter_Boutique_Challange", level);
    analytics->LogRetentionModel("Entered_Boutique_Challange");
}

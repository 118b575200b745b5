/*
 * Runs the dress-up screen for a contest, from staging the figure to sending her picture, and
 * serves the Contest tab and the shortcuts from contest requirements. ShowContestWithStaff sets
 * _contest, which the framing, snapshot and submit steps read until ClearContest drops it.
 * ContestSnapshot passes a chain of checks before TakePicture; ContestSubmit sends SnapshotTex,
 * and OnContestSubmitted reports the outcome and removes the picture. Two loaders build the tab's
 * list from contest rewards. Shortcuts start in OnContestRequirementGoCallback, which opens a tab
 * itself or goes through a GoTo method that may also scroll to an object and select it.
 */
#include "features/dressup/DressupViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/contests/ContestRewardItem.h"
#include "data/economy/MysterySet.h"
#include "data/economy/SpecialDealContent.h"
#include "data/user/UserData.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestRequirementGoParameter.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestTipViewModel.h"
#include "features/dressup/CharacterDressupManager.h"
#include "features/dressup/DressupCameraImpl.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/events/MysteryService.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/store/SpecialDealService.h"
#include "player/FilterParm.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "simulation/QoxaCharacter.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

// Opens the screen for one contest. The earlier visit is closed before its state is overwritten,
// and a missing contest, rig or character stops the opening before _isEntered is set. With
// selectDefault false no tab is chosen.
void DressupViewModel::ShowContestWithStaff(const Ptr<Korrin::Services::QoxaCharacter>& character, int contestId,
                                            bool selectDefault, bool showContestTip)
{
    const auto data = UserDataService();
    CloseEarlierVisit();
    data->DressupFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    DressupMode = DressupModeEnum::Contest;
    DisplayMannequin = false;
    SetOpeningBackdrop();
    CanTurn = true;
    ShowDownloadPanel = true;
    _didChange = false;
    // No character, or one without a definition, stands for the avatar, and the look can be
    // changed on the avatar alone.
    const int characterId = character && character->Definition() ? character->Definition()->CharacterId
                                                                 : CharacterDressupManager::AvatarCharacterId;
    CanChangeLook = characterId == CharacterDressupManager::AvatarCharacterId;

    const auto contests = GameServices::Contests();
    _contest = contests ? contests->GetContest(contestId) : nullptr;
    // _contest is dropped again here because FrameContestZoom, IsZoomFixed and ContestSubmit take
    // a non-null one as a contest in progress.
    if (!_contest || !FindRig() || !data->GetCharacter(characterId)) {
        _contest = nullptr;
        return StopOpening();
    }
    TitleBarText = _contest->Title;
    IsContest = true;
    if (AdvicePopup())
        AskForAdvice->DefaultText = fmt::format("Like this look for {}?", _contest->Title);
    ContestIcon = _contest->MoodboardIconPath();
    ContestBgTexture = _contest->FashionPath();
    ContestSubmissionCost = _contest->ReqKey;

    // Has to come before the framing and the rotation below, which both work through the manager
    // made here.
    CreateCharacterManager(character, characterId, true);
    BuildOutfitSlots();
    // Both are reset, so that a tab left from an earlier visit does not pass for the current one
    // when Fashion is selected.
    _lastSelectedCat = DressupTabEnum::None;
    SelectedTab = DressupTabEnum::None;
    if (selectDefault)
        OnTabSelected(static_cast<int>(DressupTabEnum::Fashion));
    // From here on the delayed steps below treat the visit as live; they check this flag again
    // when they run.
    _isEntered = true;

    // The contest's own framing; its zoom level stays while the visit lasts.
    FrameContestZoom();
    ZoomLevel = _contest->OptionalZoomLevel;
    // Where an earlier visit left the camera up or down the figure, the new figure stands in the middle.
    PanLevel = 0;
    // Level 0 means that the contest fixes no zoom, so the player gets the button. With a level of
    // 2 it stays hidden.
    ShowZoomButton = ZoomLevel == 0;
    if (_contest->OptionalRotateAngle != 0)
        _dressupManager->RotateCharacter(static_cast<float>(_contest->OptionalRotateAngle));
    CanContestSnapshot = true;
    RefreshMiscUI();
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("ContestDressupSnapshot");

    // Once the screen has settled: the contest's tip first when asked for, then its requirements; nothing when she
    // has left meanwhile.
    const auto active = data->GetContest(ContestIndicatorViewModel->ActiveContestId);
    // The active contest's row is looked up now and captured, so the tip shows the contest that
    // was active at the opening, not the one ten frames later.
    if (const auto game = GameController::Instance())
        game->DelayFrame(10, Weak(this, [this, showContestTip, active] {
                             if (!_isEntered)
                                 return;
                             if (!showContestTip || !active)
                                 return ShowContestRequirements();
                             ShowViewModel<ContestTipViewModel>(
                                 {.Title = active->Title, .TipImagePath = active->TipImagePath(), .Duration = 3},
                                 Weak(this, [this](const Value&) {
                                     // A second wait of ten frames follows the tip, and the visit
                                     // may end during it; ShowContestRequirements therefore checks
                                     // _isEntered for itself.
                                     if (const auto game = GameController::Instance())
                                         game->DelayFrame(10, Weak(this, &DressupViewModel::ShowContestRequirements));
                                 }));
                         }));
}

void DressupViewModel::ShowContestRequirements()
{
    if (!_isEntered)
        return;
    // The indicator is allowed to show before its details command runs.
    ContestIndicatorViewModel->OnCanShowChanged(true);
    ContestIndicatorViewModel->ShowContestDetailsCommand.Execute();
}

// Takes back the contest's mark on the screen. With _contest null, FrameContestZoom does nothing
// and IsZoomFixed answers false. The title, the key cost and DressupMode are not touched here.
void DressupViewModel::ClearContest()
{
    _contest = nullptr;
    IsContest = false;
    ContestIcon = "";
    CanContestSnapshot = false;
}

// Applies the contest's zoom level, and does nothing while the contest or the camera is missing.
// The face level goes through the camera, other levels, 0 included, straight to the rig.
void DressupViewModel::FrameContestZoom()
{
    const auto camera = _dressupManager ? _dressupManager->DressupCameraImpl : nullptr;
    if (!_contest || !camera)
        return;
    if (_contest->OptionalZoomLevel == DressupRig::FaceZoom)
        camera->ZoomToFace();
    else if (Rig)
        Rig->SetZoom(_contest->OptionalZoomLevel);
}

// A contest with zoom level 0 leaves the zoom to the player, so it counts as not fixed, just like
// no contest at all.
bool DressupViewModel::IsZoomFixed() const
{
    return _contest && _contest->OptionalZoomLevel != 0;
}

// The Contest tab

bool DressupViewModel::MayDress(const DB::Item& item) const
{
    // The category is asked about for a mannequin alone; in the other modes every item passes.
    return DressupMode != DressupModeEnum::Mannequin || ::UserDataService::CanDressup(item.CategoryId);
}

// Builds the tab's list from finished contests whose RewardGreatType is "item". Contests marked as
// downloaded go straight in, an unlocked item of another contest is checked on the device, and one
// that she has not unlocked is left out. If contests 4 and 9 both gave item 70 and both are
// downloaded, one row appears, from whichever comes first.
void DressupViewModel::LoadContestItems()
{
    const auto data = UserDataService();
    const auto contests = GameServices::Contests();
    const auto bundles = GameServices::Bundles();
    ObjectList ready, notDownloaded;
    std::set<int> handled;
    for (const auto& contest : contests ? contests->AllFinishContestList() : std::vector<Ptr<DB::Contest>>{}) {
        if (contest->RewardGreatType != "item")
            continue;
        const int itemId = contest->RewardGreatValue;
        const auto item = contest->GetRewardItem(*data);
        // handled holds the items already settled, either listed as ready or found not unlocked,
        // so that a later contest with the same item is passed over.
        if (!item || !MayDress(*item) || handled.contains(itemId))
            continue;
        if (contest->_IsContestDownloaded) {
            ready.push_back(New<DB::ContestRewardItem>(contest->ContestId, itemId, contest->RewardItemName, true));
            handled.insert(itemId);
        } else if (data->HasUserUnlockItem(UnlockTypeEnum::Item, itemId)) {
            // Both the item and the contest's own download have to be there. The result is kept on
            // the contest's row, so that the next load takes the short branch above.
            if (bundles && bundles->IsItemExist(item) && bundles->IsContestItemDownloaded(contest->ContestId)) {
                contest->_IsContestDownloaded = true;
                ready.push_back(New<DB::ContestRewardItem>(contest->ContestId, itemId, contest->RewardItemName, true));
                handled.insert(itemId);
            } else {
                // Not marked as handled: another contest with the same item may still list it.
                notDownloaded.push_back(
                    New<DB::ContestRewardItem>(contest->ContestId, itemId, contest->RewardItemName, false));
            }
        } else {
            handled.insert(itemId);
        }
    }
    // Those on the device first, in the contests' order, where the sort finds them equal.
    ready.insert(ready.end(), notDownloaded.begin(), notDownloaded.end());
    SetList(std::move(ready));
}

// Lists the reward items of whatever GetCheatAllContestList returns, without asking whether they
// are unlocked or downloaded; the rows carry the same true as the ready ones in LoadContestItems.
void DressupViewModel::LoadCheatAllContestItems()
{
    const auto data = UserDataService();
    const auto contests = GameServices::Contests();
    ObjectList list;
    std::set<int> handled;
    for (const auto& contest : contests ? contests->GetCheatAllContestList() : std::vector<Ptr<DB::Contest>>{}) {
        if (contest->RewardGreatType != "item")
            continue;
        const auto item = data->GetItem(contest->RewardGreatValue);
        // insert tests and records in one step: its second is false when the item is already in
        // the set, so a repeated reward is listed once.
        if (!item || !MayDress(*item) || !handled.insert(item->ItemId).second)
            continue;
        list.push_back(New<DB::ContestRewardItem>(contest->ContestId, item->ItemId, contest->RewardItemName, true));
    }
    SetList(std::move(list));
}

// The picture and its entry

void DressupViewModel::ContestSnapshot()
{
    // The checks run in a fixed order and the first one not met ends the press: requirements, a
    // locked object, the framing, CanContestSnapshot, then the contest's id. It can therefore take
    // several presses before TakePicture runs.
    const auto game = GameController::Instance();
    const auto requirements = game ? game->ContestRequirementService : nullptr;
    // What is still missing is shown rather than a picture taken.
    if (requirements && !requirements->CanSubmit(true))
        return ContestIndicatorViewModel->ShowContestDetailsCommand.Execute();
    // While a locked object is set, its offer comes up in place of a picture. If she is below its
    // VIP level nothing opens: with a minimum of 4, level 3 ends the press and level 4 shows the
    // popup.
    if (const auto locked = LockedItemDressupObject.Get()) {
        const auto data = UserDataService();
        if (locked->GetMinVipLevel() > 0 && data->CurrentVipLevel() < locked->GetMinVipLevel())
            return;
        return ShowItemLocked(locked);
    }
    // The picture is taken from the contest's own framing; a press that restores it takes none.
    if (_contest && _contest->OptionalZoomLevel != 0 && PanLevel != 0)
        return ResetPan();
    // This is the case without a fixed zoom: a player at ZoomLevel 2 is brought back to 0 first.
    // With a fixed zoom the check above looks at PanLevel instead.
    if (_contest && _contest->OptionalZoomLevel == 0 && ZoomLevel != 0) {
        ResetZoom();
        return;
    }
    if (!CanContestSnapshot)
        return;
    // Rows of one contest may be different objects: the contests are told apart by their ids.
    if (requirements && requirements->HasActiveContest() && _contest &&
        requirements->ActiveContestID() != _contest->ContestId) {
        ShowAlert(AlertFactory::Create("Error", "Contest requirements don't belong to this contest", false, "Okay"));
        return;
    }
    // Cleared, so that a choice left from another kind of picture does not carry over to this one.
    ForShareClub = false;
    IsSnapshotDownload = false;
    // On white, as a photograph: the entry is sent and kept as a JPEG.
    TakePicture(false);
}

// Sends the picture in SnapshotTex as an entry. Too few keys or no picture ends it with an alert,
// before the loading sign, the quests and the events are touched.
void DressupViewModel::ContestSubmit()
{
    // A pointer of its own, so that the answer is still handled for this contest if ClearContest
    // drops _contest in the meantime.
    const auto contest = _contest;
    const auto contests = GameServices::Contests();
    if (!contest || !contests)
        return;
    const auto data = UserDataService();
    if (!data->CanSpendKey(contest->ReqKey))
        return ShowAlert(AlertFactory::Create("Need More Keys", "Earn more keys by voting.", false, "Okay"));
    if (!SnapshotTex.Get())
        return ShowAlert(AlertFactory::Create("Snapshot first", "Please take a snapshot first", false, "Okay"));
    // Stays up until OnContestSubmitted, which lowers it before looking at the result.
    ShowLoading = true;
    ShowSubmitYesNoPanel = false;
    // Asked before sending, since afterwards this very entry could count as having joined. It
    // decides later whether the stash animation is shown.
    const bool isFirstEntry = !contests->HasJoinContest(contest->ContestId);
    // Quests and events count the entry when it is sent, whatever the server answers.
    const auto game = GameController::Instance();
    if (game && game->QuestService())
        game->QuestService()->EnterContest(contest);
    if (const auto events = EventController::Instance())
        events->EnterContest(contest);
    // The cast gives null for another kind of manager, and then no equip method goes with the
    // entry.
    const auto manager = _dressupManager.As<CharacterDressupManager>();
    contests->SubmitSnapshot(contest, SnapshotTex, true, manager ? manager->CharacterEquipMethod : nullptr,
                             Keep(this, [this, contest, isFirstEntry](bool success, int code) {
                                 OnContestSubmitted(contest, isFirstEntry, success, code);
                             }));
}

// Turns the server's answer into an alert. On success the code is not read; on failure -2 is a
// timeout, -1 too few keys and 0 a closed submission period. Other values are shown as a network
// problem and logged, so a code of 500 is reported as "500".
void DressupViewModel::OnContestSubmitted(const Ptr<DB::Contest>& contest, bool isFirstEntry, bool success, int code)
{
    if (const auto game = GameController::Instance())
        game->IsSnapshotStat = false;
    ShowLoading = false;
    if (success) {
        const auto report =
            Weak(this, [this, contest, isFirstEntry](bool saved) { ShowJoinedAlert(contest, isFirstEntry, saved); });
        // A save that fails still tells the player she is in.
        GameServices::Contests()->SaveEntryPicture(contest, SnapshotTex.Get(), report);
        // Does not wait for the save to report back, so the entry is logged whether or not the
        // picture reaches the device.
        LogContestEntry(contest);
    } else if (code == -2) {
        ShowAlert(AlertFactory::Create("Timeout", "The challenge action wasn't completed.  Please try again later.",
                                       false, "Okay"));
    } else if (code == -1) {
        ShowAlert(AlertFactory::Create("Need More Keys", "Earn more keys by voting.", false, "Okay"));
    } else if (code == 0) {
        ShowAlert(
            AlertFactory::Create("Time Over", "Sorry - the challenge submission period has ended.", false, "Okay"));
    } else {
        ShowAlert(AlertFactory::Create("Network Problem", "Please check the network.", false, "Okay"));
        Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogChallengeErrorEvent("SubmitionNetworkProblem",
                                                                                         std::to_string(code));
    }
    // Has to stay behind SaveEntryPicture, which is given the picture from SnapshotTex. It runs on
    // failure too, so another try needs a new picture: ContestSubmit refuses without one.
    RemoveSnapshotTex();
}

// The result of the save changes the title alone; the text with the voting times is the same.
// Leaving the screen hangs on the alert's callback, so she stays until it is called.
void DressupViewModel::ShowJoinedAlert(const Ptr<DB::Contest>& contest, bool isFirstEntry, bool saved)
{
    using Korrin::Services::ContestService;
    const std::string text = fmt::format("Voting lasts for {} hours, and starts in {}.  Good luck!",
                                         ContestService::GetContestVotingHours(*contest),
                                         ContestService::GetContestEnterRemainingTime(*contest));
    ShowAlert(AlertFactory::Create(saved ? "Joined & saved to device!" : "Joined!", text, false, "Okay"),
              Weak(this, [this, isFirstEntry] {
                  // To the boutique rather than the contest screen: the stash's gems of a first entry show there.
                  Leave(false);
                  if (isFirstEntry)
                      StylishStashService::Instance()->ShowStashGemAnimation(
                          StylishStashService::StylishStashTransactionPlace::Challenge);
              }));
}

void DressupViewModel::LogContestEntry(const Ptr<DB::Contest>& contest)
{
    const auto data = UserDataService();
    Korrin::Services::UserStatLogger stats;
    ++stats.TotalShowsEntered;
    // Takes the count from the contest service instead of adding one here; without the service the
    // old value stays.
    if (const auto contests = GameServices::Contests())
        data->UserData()->UserContestCount = contests->GetCanEnterCount();
    const DateTime now = Clock::UtcNow();
    // Sends the remaining and the full length of the contest in whole seconds, both from the same
    // clock reading or row, so the two can be compared.
    Korrin::Services::StatisticsService::Instance()->LogEnterShow(
        contest->FirstViewGameTime() - data->UserData()->GameTime, Truncate((contest->EndTime - now).TotalSeconds()),
        Truncate((contest->EndTime - contest->StartTime).TotalSeconds()));
    static const std::pair<std::string_view, std::string_view> Attributions[] = {
        {"sn_fashion", "Submit_Fashion_Challenge"},
        {"sn_makeup", "Submit_Makeup_Challenge"},
        {"sn_daily", "Submit_Daily_Challenge"},
        {"sn_client", "Submit_Client_Challenge"},
        {"sn_multiplex", "Submit_Multiplex_Challenge"}};
    // A contest type that is not in the table sends no such event. The types in it differ, so one
    // contest matches at most one row.
    for (const auto& [type, name] : Attributions)
        if (contest->ContestType == type)
            TenjinService::SendEvent(std::string(name), contest->ContestId);
    const int level = data->UserData()->UserLevel;
    const auto analytics = Korrin::Services::QoxaGoogleAnalyticsService::Instance();
    // Events are grouped by their exact names, so a changed spelling would start a separate series
    // in the reports.
    analytics->LogGameActionEvent("Enter_Fashion_Challange", level);
    analytics->LogRetentionModel("Entered_Fashion_Challange");
    analytics->LogEventLevel("Entered_Fashion_Challange",
                             fmt::format("Challange_{}_{}", contest->ContestId, contest->Title), level);
    analytics->LogEvent("Challenge", "Enter_Fashion", Value::From(contest->Title));
}

// A direct way in: the picture goes out as PNG through CheatSubmitSnapshot, with no key check here
// and no word to quests, events or the entry log. The answer lowers the loading sign and shows an
// alert; the screen is not left, and SnapshotTex is kept.
void DressupViewModel::ContestCheatSubmit()
{
    const auto contests = GameServices::Contests();
    const auto picture = SnapshotTex.Get();
    if (!_contest || !contests || !picture)
        return;
    ShowLoading = true;
    const auto png = picture->EncodeToPng();
    const auto contest = _contest;
    contests->CheatSubmitSnapshot(
        contest, png, Weak(this, [this, contest](bool success, int) {
            using Korrin::Services::ContestService;
            ShowLoading = false;
            if (!success)
                return ShowAlert(AlertFactory::Create("Network Problem", "Please check the network.", false, "Okay"));
            ShowAlert(AlertFactory::Create("Joined & saved to device!",
                                           fmt::format("Voting lasts for {} hours, and starts in {}.  Good luck!",
                                                       ContestService::GetContestVotingHours(*contest),
                                                       ContestService::GetContestEnterRemainingTime(*contest)),
                                           false, "Okay"));
        }));
}

// Shortcuts from a requirement

std::pair<int, Ptr<IDressupObject>>
DressupViewModel::JumpToFirst(const std::function<bool(const IDressupObject&)>& matches, bool tellQuestLock)
{
    // Searches the list now shown, so the right tab and category must be open first. Without a
    // match it returns {-1, nullptr} and does not scroll. Selecting is left to the caller.
    const auto found = std::ranges::find_if(_dressupObjects, [&](const auto& object) { return matches(*object); });
    if (found == _dressupObjects.end())
        return {-1, nullptr};
    // Kept: the popup may change the list under it.
    const Ptr<IDressupObject> object = *found;
    const int index = static_cast<int>(found - _dressupObjects.begin());
    jumpTo(index);
    // An object that she has already unlocked brings no quest popup, even if it names a quest.
    if (tellQuestLock && !UserDataService()->HasUserUnlockItem(*object))
        CheckDisplayQuestLockedPopup(object->GetUnlockQuestId());
    return {index, object};
}

// The selection follows the scroll and any quest popup, and it is made for a locked object as
// well.
void DressupViewModel::ScrollToAndSelect(const std::function<bool(const IDressupObject&)>& matches, bool tellQuestLock)
{
    if (const auto object = JumpToFirst(matches, tellQuestLock).second)
        OnSelected(object);
}

// Ids of 0 or below mean that no quest is involved, and nothing is shown. Without a quest service
// the popup still comes, with an empty title.
void DressupViewModel::CheckDisplayQuestLockedPopup(int questId)
{
    if (questId <= 0)
        return;
    const auto quests = GameServices::Quests();
    ShowAlert(AlertFactory::CreateLockedByQuestPopup(quests ? quests->GetQuestTitle(questId) : std::string()));
}

// Selects the tab before the category within it: OnlyForYou categories are found under Look, the
// others under Fashion.
void DressupViewModel::ShowCategory(const DB::Category& category)
{
    if (category.OnlyForYou) {
        OnTabSelected(static_cast<int>(DressupTabEnum::Look));
        OnYouCustomizationSelected(category.CategoryId);
    } else {
        OnTabSelected(static_cast<int>(DressupTabEnum::Fashion));
        OnCategorySelected(category.CategoryId);
    }
}

// Brings up one catalogue item. The item is looked up both as a product and as a look, and these
// checks come before any tab changes, so a hidden item leaves the screen where it was. An unknown
// item or category ends the request quietly.
void DressupViewModel::GoToItem(int itemId)
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    const auto item = data->GetItem(itemId);
    if (!item)
        return;
    const auto product = data->GetProductByItemId(item->ItemId);
    // Being hidden is not enough to stop here: a hidden product that she has unlocked is still
    // shown.
    if (product && product->IsHidden && !data->HasUserUnlockItem(*product)) {
        if (game)
            game->ShowPopupWhenItemIsHidden(product, false);
        return;
    }
    const auto look = data->GetYouCustomizationByItemId(item->ItemId);
    if (look && look->IsHidden && !data->HasUserUnlockItem(*look)) {
        if (game)
            game->ShowPopupWhenLockItemLocked(look, false);
        return;
    }
    const auto category = data->GetCategory(item->CategoryId);
    if (!category)
        return;
    ShowCategory(*category);
    // The true asks for the quest popup when the item found is still locked.
    ScrollToAndSelect([&](const IDressupObject& object) { return object.GetItemId() == item->ItemId; }, true);
}

void DressupViewModel::GoToPoseOrExpression(bool isPose, int id)
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    // Both branches are converted to the shared pointer type, because the conditional needs one
    // type for the two kinds.
    Ptr<IDressupObject> look =
        isPose ? Ptr<IDressupObject>(data->GetPose(id)) : Ptr<IDressupObject>(data->GetExpression(id));
    if (!look)
        return;
    // With IsCheating set the hidden check is passed over, and a hidden pose or expression is
    // shown in the list like the rest.
    if (!data->UserData()->IsCheating && look->GetIsHidden() && !data->HasUserUnlockItem(*look)) {
        if (game && isPose)
            game->ShowPopupWhenPoseIsHidden(look.Cast<DB::Pose>(), false);
        else if (game)
            game->ShowPopupWhenExpressionIsHidden(look.Cast<DB::Expression>(), false);
        return;
    }
    OnTabSelected(static_cast<int>(DressupTabEnum::Look));
    OnYouCustomizationSelected(isPose ? DB::Category::PoseId : DB::Category::Expression);
    // The id alone would not do, as the list is searched by kind as well: an expression with id 12
    // must not be taken for pose 12.
    ScrollToAndSelect([&](const IDressupObject& object) {
        return object.GetUnlockType() == look->GetUnlockType() && object.GetUnlockId() == id;
    });
}

// Leads either to the main menu's mystery panel, with the tabs left alone, or to the mystery brand
// on the Brand tab, where no single item is scrolled to. Without the mystery service or a set of
// this id nothing happens.
void DressupViewModel::GoToCollection(int setId)
{
    const auto mystery = GameServices::Mystery();
    const auto set = mystery ? mystery->GetMysterySetById(setId) : nullptr;
    if (!set)
        return;
    // A set that the draws no longer offer, or that she has completed, is found among the brand's clothes.
    if (!mystery->HasUnlockedAllItems(set) && !mystery->IsInGachaPool(set->MysterySetId)) {
        if (const auto menu = GameServices::MainMenu())
            menu->ShowMysteryPanel(set->MysterySetId);
        return;
    }
    OnTabSelected(static_cast<int>(DressupTabEnum::Brand));
    OnBrandSelected(MysteryBrandId);
}

// A deal that is not hers gets an alert, and an active one its own popup. For any other deal the
// contents are searched for something to show on this screen, products before looks; if neither is
// found, nothing changes.
void DressupViewModel::GoToDeal(int dealId)
{
    const auto data = UserDataService();
    if (!data->IsUserSpecialDeal(dealId))
        return ShowAlert(AlertFactory::CreatSpecialDealNotAvailableAlert());
    const auto game = GameController::Instance();
    if (game && game->SpecialDealService && game->SpecialDealService->IsActiveDeal(dealId)) {
        // The deal's own popup shows it best; this screen is left for it.
        const auto states = Korrin::Services::StateService::Instance();
        // The order counts: back to the normal state, then the deal into the queue, then the popup
        // state, so that the deal is already waiting when that state is entered.
        states->GoToNormalState();
        if (game->QueuePopupService)
            game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::SpecialDeal);
        states->GoToPopupState();
        return;
    }
    const auto contents = data->GetSpecialDealContent(dealId);
    // Gives the first item in the deal's order that the test accepts, passing over contents that
    // are not items. With pose 3, item 40 as a look and item 41 as a product, the product test
    // gives 41 and the look test 40.
    const auto firstItem = [&](const auto& has) -> Ptr<DB::Item> {
        for (const auto& content : contents)
            if (content->GetUnlockType() == UnlockTypeEnum::Item && has(content->UnlockId))
                return data->GetItem(content->UnlockId);
        return nullptr;
    };
    if (const auto item = firstItem([&](int itemId) { return data->GetProductByItemId(itemId) != nullptr; })) {
        OnTabSelected(static_cast<int>(DressupTabEnum::Brand));
        OnBrandSelected(item->BrandId);
        ScrollToAndSelect([&](const IDressupObject& object) { return object.GetItemId() == item->ItemId; });
        return;
    }
    const auto look = firstItem([&](int itemId) { return data->GetYouCustomizationByItemId(itemId) != nullptr; });
    if (!look)
        return;
    // For a look the search ends at its category: nothing is scrolled to or selected, unlike the
    // product above.
    OnTabSelected(static_cast<int>(DressupTabEnum::Look));
    OnYouCustomizationSelected(look->CategoryId);
}

// Sends a requirement's label to its shortcut. A missing condition or a label not listed here
// changes nothing.
void DressupViewModel::OnContestRequirementGoCallback(const ContestRequirementGoParameter& obj)
{
    const auto& condition = obj.ShortcutCondition;
    if (!condition)
        return;
    const auto data = UserDataService();
    // IntValue counts from 1 upwards, otherwise IntValueOr stands in: 7 and 15 give 7, 0 and 15
    // give 15.
    const int target = condition->IntValue >= 1 ? condition->IntValue : condition->IntValueOr;
    const auto select = [this](DressupTabEnum tab) { OnTabSelected(static_cast<int>(tab)); };
    const std::string& label = condition->Label;
    if (label == "Brand") {
        select(DressupTabEnum::Brand);
        OnBrandSelected(target);
    } else if (label == "Type") {
        // Fashion opens first, so an unknown category still leaves her among the clothes;
        // ShowCategory may then move on to Look.
        select(DressupTabEnum::Fashion);
        if (const auto category = data->GetCategory(target))
            ShowCategory(*category);
    } else if (label == "SpecificItem") {
        GoToItem(target);
    } else if (label == "SpecificPose" || label == "SpecificExpression") {
        GoToPoseOrExpression(label == "SpecificPose", target);
    } else if (label == "Collection") {
        GoToCollection(target);
    } else if (label == "Deal") {
        GoToDeal(target);
    } else if (label == "AwardItem") {
        // The target is not used: the whole tab is opened, with no reward singled out.
        select(DressupTabEnum::Contest);
    }
}

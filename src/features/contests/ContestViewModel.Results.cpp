/*
 * Runs the contest result screen: the tabs of finished contests, the entry shown for the selected
 * row, the collecting of rewards, and some cheat commands. ShowResultContest builds a tab's rows
 * and passes one to SelectedContestInResult, which asks the service for fresh data; a good answer
 * leads through FinishUpdateTopTenAndSelfContest to ShowTopTen or ShowJoinedResult, and both end
 * in LoadResultImage. ResultSelectState records how far that chain has come, and _resultNowTag
 * decides which branch is taken. Answers arrive later, so the callbacks compare a captured _visit,
 * and often the row, with the present one before they touch the screen.
 */
#include "features/contests/ContestViewModel.h"

#include "features/clubs/profile/ProfilePanelViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRewardItem.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "features/contests/ContestService.h"
#include "features/contests/WinnerItemsPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "features/settings/CustomerService.h"
#include "foundation/sound/SoundService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "ui/framework/interaction/AlertFactory.h"

#include <algorithm>
#include <fmt/format.h>

using Korrin::Services::ContestService;
using Korrin::Services::QoxaGoogleAnalyticsService;
using Vessa::Threading::UIThreadDispatcher;
using State = ContestViewModel::ContestViewState;
using Tag = ContestViewModel::ResultTag;
using Select = ContestViewModel::ResultSelectContestState;

namespace {

// A null entry counts as not open, so the result of GetUserContest can be passed straight in, even
// for a contest the player did not enter.
bool IsOpenEntry(const Ptr<DB::UserContest>& entry)
{
    return entry && entry->Rewarded == 0;
}

}

// The selected contest's rewards

std::string ContestViewModel::RewardParticipantType() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->RewardParticipantType : std::string();
}

std::string ContestViewModel::RewardGoodType() const
{
    const auto contest = getSelectedContest();
    if (!contest)
        return {};
    // On the joined tab the type depends on how the player did, and an empty string stands for a
    // reward that was not reached. Elsewhere the contest's own type is returned unconditionally.
    // The index 0 asks about the good reward; SelectedContestInResult passes 1 for the great one.
    if (_state == State::Result && _resultNowTag == Tag::Joined) {
        const auto contests = Contests();
        return contests && contests->CanShowGoodGreatRewardInResult(contest, 0) ? contest->RewardGoodType
                                                                                : std::string();
    }
    return contest->RewardGoodType;
}

int ContestViewModel::RewardParticipantValue() const
{
    const auto contest = getSelectedContest();
    const auto contests = Contests();
    // The contest's raw value goes through the service, which adjusts it by level. Without the
    // service the result is 0, not the unadjusted value.
    return contest && contests ? contests->GetParticipantRewardBasedOnLevel(contest->RewardParticipantValue) : 0;
}

int ContestViewModel::RewardGoodValue() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->RewardGoodValue : 0;
}

std::string ContestViewModel::RewardItemName() const
{
    const auto contest = getSelectedContest();
    // With no contest selected this gives the visible text "Error", unlike the other string
    // getters here, which give an empty string.
    return contest ? contest->RewardItemName : "Error";
}

int ContestViewModel::ParticipantPercentage() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->ParticipantResultPercent : 0;
}

int ContestViewModel::GoodPercentage() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->GoodResultPercent : 0;
}

int ContestViewModel::GreatPercentage() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->GreatResultPercent : 0;
}

int ContestViewModel::BasePercentage() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->BasePercent : 0;
}

int ContestViewModel::TopLow() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->TopLowValue : 0;
}

int ContestViewModel::TopMid() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->TopMidValue : 0;
}

int ContestViewModel::TopHigh() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->TopHighValue : 0;
}

int ContestViewModel::TopLowGems() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->TopLowGems : 0;
}

int ContestViewModel::TopMidGems() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->TopMidGems : 0;
}

int ContestViewModel::TopHighGems() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->TopHighGems : 0;
}

// Tests the same conditions as CollectReward, so the button is offered just when a tap would get
// past that method's first check. It goes false once the entry's Rewarded is no longer 0.
bool ContestViewModel::ShowCollectBtn() const
{
    const auto contest = getSelectedContest();
    const auto contests = Contests();
    return _resultNowTag == Tag::Joined && contest && contests &&
           IsOpenEntry(contests->GetUserContest(contest->ContestId));
}

// The arrows step through the top ten, so they are off on the joined tab, which shows a single
// entry. Index 0 has nothing to its left.
bool ContestViewModel::ShowLeftBtn() const
{
    return _resultNowTag != Tag::Joined && getSelectedContest() && _showIndex > 0;
}

bool ContestViewModel::ShowRightBtn() const
{
    const auto contest = getSelectedContest();
    const auto contests = Contests();
    if (_resultNowTag == Tag::Joined || !contest || !contests)
        return false;
    const auto top = contests->GetTopTenList(contest);
    // The size is cast to int before the subtraction, so the comparison stays signed. With 10
    // entries, indexes 0 to 8 show the arrow and 9 hides it.
    return !top.empty() && _showIndex < static_cast<int>(top.size()) - 1;
}

bool ContestViewModel::IsPortraitKind() const
{
    const auto contest = getSelectedContest();
    return contest && ContestElementViewModel::IsPortraitKind(*contest);
}

// Asks the contest itself, while the portrait test is left to ContestElementViewModel. With no
// contest selected both are false.
bool ContestViewModel::IsLandscapeKind() const
{
    const auto contest = getSelectedContest();
    return contest && contest->IsBoutiqueContest();
}

// Entering and leaving

void ContestViewModel::OnEnterResult()
{
    // Starts with no row selected, which also puts ResultSelectState at None, before the command
    // below runs.
    SelectedContestInResult(nullptr);
    UpdateCollectCount();
    AllResultCommand.Execute();
    QoxaGoogleAnalyticsService::Instance()->LogScreen("ContestResultTab");
}

void ContestViewModel::OnLeaveResult()
{
    PreviewInResult = false;
    ResultSelectState = static_cast<int>(Select::None);
    // The flag lives on the row object, so it has to be lowered while the pointer is still held.
    if (_selectedCev)
        _selectedCev->IsSelected = false;
    _selectedCev = nullptr;
    ResultContestList.Clear();
    TotalResultContests.clear();
    ResultImageRawData.SetSilently({});
}

void ContestViewModel::UpdateCollectCount()
{
    const auto contests = Contests();
    const int count = contests ? contests->GetUncollectedConestCount() : 0;
    // A count of 0 becomes an empty string instead of "0"; a count of 3 becomes "3".
    ResultCountStr = count >= 1 ? std::to_string(count) : std::string();
}

// The tabs

ContestViewModel::Row ContestViewModel::MakeResultRow(const Ptr<DB::Contest>& contest, bool canCollect)
{
    // The row's callbacks keep the visit in which the row was made, so a tap on a row left over
    // from an earlier visit is ignored. The selecting callback also checks the state; the cheat
    // callback leaves that to CheatSelectedContestInResult, which tests it for the commands that
    // need it.
    const int visit = _visit;
    const auto row = New<ContestElementViewModel>(contest,
                                                  Weak(this,
                                                       [this, visit](const Row& selected) {
                                                           if (visit == _visit && _state == State::Result)
                                                               SelectedContestInResult(selected);
                                                       }),
                                                  Weak(this, [this, visit](const Row& selected, int index) {
                                                      if (visit == _visit)
                                                          CheatSelectedContestInResult(selected, index);
                                                  }));
    row->IsCheating = Data()->UserData()->IsCheating;
    row->CurrentTab = ContestElementViewModel::ContestTabs::Result;
    // A reward that can be collected already implies an entry, so the service is asked only when
    // canCollect is false.
    row->HasEntered = canCollect || (Contests() && Contests()->HasJoinContest(contest->ContestId));
    // A result row is finished, whatever its entries' times say.
    row->UpdateInResult(canCollect);
    return row;
}

// Null contests are skipped, so a row's index need not match its contest's index in the input.
// Rows are collectable on the joined tab alone: an open entry listed under another tab still gets
// canCollect false.
std::vector<ContestViewModel::Row> ContestViewModel::MakeResultRows(ResultTag tag,
                                                                    const std::vector<Ptr<DB::Contest>>& contests)
{
    const auto service = Contests();
    std::vector<Row> rows;
    for (const auto& contest : contests)
        if (contest)
            rows.push_back(MakeResultRow(contest, tag == Tag::Joined && service &&
                                                      IsOpenEntry(service->GetUserContest(contest->ContestId))));
    return rows;
}

void ContestViewModel::ShowJoinedTab()
{
    const auto contests = Contests();
    // With nothing joined, or without the service, only the alert appears and the tab on screen
    // stays as it was.
    if (contests && !contests->JoinedFinishContest().empty())
        return ShowResultContest(Tag::Joined, true);
    ShowAlert(AlertFactory::CreateContestResultNoneJoinedAlert());
}

void ContestViewModel::BuildResultTab(ResultTag tag, std::vector<Row> rows)
{
    // An ordinary build of a tab ends cheat voting. Cheat() fills the list by itself and must not
    // go through here, or the flag it has just set would be lost before the request is sent.
    _votByCheat = false;
    // The enum and its int counterpart have to change together. Both are set before a row is
    // selected, because SelectedContestInResult branches on the tag.
    _resultNowTag = tag;
    ResultNowTag = static_cast<int>(tag);
    // After the move the parameter no longer holds the rows, so the visible list is filled from
    // the member.
    TotalResultContests = std::move(rows);
    ResultContestList.Reset(TotalResultContests);
}

void ContestViewModel::ShowResultContest(ResultTag tag, bool needDefaultSelect)
{
    const auto contests = Contests();
    if (!contests)
        return;
    auto list = tag == Tag::Joined ? contests->JoinedFinishContest() : contests->AllFinishContestList();
    // The cheat list replaces the normal one only when the tab is opened with a default selection.
    // A rebuild that keeps the selection reads the service's ordinary list.
    if (tag == Tag::All && needDefaultSelect && Data()->UserData()->IsCheating && !contests->CheatContestList.empty())
        list = contests->CheatContestList;
    // The sort below compares CanCollect as 1 or 0 and is stable, so rows of the same kind keep
    // the service's order. For rows A, B, C, D with the flags 0, 1, 0, 1 the joined tab shows B,
    // D, A, C.
    std::vector<Row> rows = MakeResultRows(tag, list);
    // The rewards still to collect come first.
    if (tag == Tag::Joined)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a->CanCollect() > b->CanCollect(); });
    BuildResultTab(tag, std::move(rows));
    if (needDefaultSelect) {
        SelectedContestInResult(TotalResultContests.empty() ? nullptr : TotalResultContests.front());
    } else if (_selectedCev) {
        // Built again after a collect: the same contest stays selected, and what it shows stays.
        const int index = ResultIndexOf(_selectedCev->Contest());
        // The rebuilt rows are new objects, so the selection moves to the new row with the same
        // contest, or to null when that contest has left the list. Requests still pending for the
        // old row fail their comparison with _selectedCev and are dropped.
        _selectedCev = index >= 0 ? TotalResultContests[index] : nullptr;
        if (_selectedCev)
            _selectedCev->IsSelected = true;
    }
    TriggerResultContentChanged.Notify();
}

void ContestViewModel::ShowResultContest(ResultTag tag, const Ptr<DB::Contest>& selectContest)
{
    const auto contests = Contests();
    if (!contests || !selectContest)
        return;
    // The contest is matched by its id, so the caller's object need not be the same one the
    // service lists.
    const int selectedId = selectContest->ContestId;
    const auto list = tag == Tag::Joined ? contests->JoinedFinishContest() : contests->AllFinishContestList();
    std::vector<Row> rows = MakeResultRows(tag, list);
    // Reached from the winners, the player's own entries that are already paid come first.
    if (tag == Tag::Joined)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a->CanCollect() < b->CanCollect(); });
    const auto found =
        std::ranges::find_if(rows, [selectedId](const Row& row) { return row->Contest()->ContestId == selectedId; });
    // The row and its index are taken out here because BuildResultTab moves the vector away. If
    // nothing was found, the index equals the size and stays unused, since the method returns
    // before the scroll.
    const auto row = found != rows.end() ? *found : nullptr;
    const int index = static_cast<int>(found - rows.begin());
    BuildResultTab(tag, std::move(rows));
    if (!row) {
        // The contest is not in that tab: the tab is shown, and the selection stays as it was.
        TriggerResultContentChanged.Notify();
        return;
    }
    // With no earlier row recorded, SelectedContestInResult skips its deselecting step and goes
    // straight on to the new row.
    _selectedCev = nullptr;
    SelectedContestInResult(row);
    // The index is stored before the notification, so a listener that reacts to the change already
    // finds where to scroll.
    TriggerResultContentScrollToIndex = index;
    TriggerResultContentChanged.Notify();
}

// Compares ids and not pointers, because a rebuild may bring other contest objects. The contest
// must not be null. The index holds only until TotalResultContests is filled again, and -1 means
// the contest is not listed.
int ContestViewModel::ResultIndexOf(const Ptr<DB::Contest>& contest) const
{
    for (int i = 0; i < static_cast<int>(TotalResultContests.size()); ++i)
        if (TotalResultContests[i]->Contest()->ContestId == contest->ContestId)
            return i;
    return -1;
}

// A selected row

void ContestViewModel::SelectedContestInResult(const Row& row)
{
    IsShowBuyWinnerItemsButton = false;
    if (_selectedCev) {
        _selectedCev->IsSelected = false;
        if (_resultNowTag == Tag::All)
            IsJoinedContestInTopTen = false;
    }
    // The selection is recorded before the request further down, whose callback accepts an answer
    // only if its row still equals _selectedCev. A null row clears the selection and sends no
    // request.
    _selectedCev = row;
    if (!row) {
        ResultSelectState = static_cast<int>(Select::None);
        return;
    }
    row->IsSelected = true;
    ResultSelectState = static_cast<int>(Select::SelectedContest);
    const auto contests = Contests();
    const auto contest = row->Contest();

    // The award item's picture, when it is on the device and the result reached it.
    ResultFashionRewardGreatTextureName = std::string();
    // Both names and both placeholders are reset first, so a contest whose award is not shown
    // keeps nothing from the row selected before it.
    ResultBoutiqueRewardGreatTextureName = std::string();
    ShowResultFashionRewardGreatTextureNamePlaceholder = false;
    ShowResultBoutiqueRewardGreatTexturePlaceholder = false;
    // The great value is looked up as an item id for the types "gem" and "item" alone. Another
    // type yields no item, and then neither picture nor placeholder appears.
    const auto item = (contest->RewardGreatType == "gem" || contest->RewardGreatType == "item")
                          ? Data()->GetItem(contest->RewardGreatValue)
                          : nullptr;
    // On the all tab the award is shown for every contest that has the item; on the joined tab the
    // player's own result must have reached the great reward.
    if (item && (_resultNowTag == Tag::All || contests->CanShowGoodGreatRewardInResult(contest, 1))) {
        const auto bundles = GameServices::Bundles();
        const bool onDevice = bundles && bundles->IsItemExist(item);
        const std::string thumbnail = onDevice ? item->Thumbnail() : std::string();
        // The contest's kind decides which name gets the thumbnail, and the other stays empty. An
        // item that is not on the device leaves both empty, which turns both placeholders on.
        ResultFashionRewardGreatTextureName = !contest->IsBoutiqueContest() ? thumbnail : std::string();
        ResultBoutiqueRewardGreatTextureName = contest->IsBoutiqueContest() ? thumbnail : std::string();
        ShowResultFashionRewardGreatTextureNamePlaceholder = ResultFashionRewardGreatTextureName.Get().empty();
        ShowResultBoutiqueRewardGreatTexturePlaceholder = ResultBoutiqueRewardGreatTextureName.Get().empty();
    }

    // The visit and the tab are copied now because the answer may come after the player has
    // switched tabs or left the screen.
    const int visit = _visit;
    const auto tag = _resultNowTag;
    contests->UpdateContestAndTopTen(contest,
                                     Weak(this,
                                          [this, visit, tag, row](bool success, int errorCode) {
                                              // Only the answer for the row still selected in this visit and tab shows.
                                              if (visit == _visit && _state == State::Result && tag == _resultNowTag &&
                                                  row == _selectedCev)
                                                  FinishUpdateTopTenAndSelfContest(success, errorCode);
                                          }),
                                     _votByCheat);

    if (_resultNowTag == Tag::All) {
        // Becomes true for any entry the player has in this contest; its rank is not looked at. It
        // is set here without waiting for the top ten's answer.
        IsJoinedContestInTopTen = contests->GetUserContest(contest->ContestId) != nullptr;
        if (!contest->IsBoutiqueContest())
            IsShowBuyWinnerItemsButton = GameController::EnableContestWinnerItem;
    }
}

void ContestViewModel::FinishUpdateTopTenAndSelfContest(bool success, int errorCode)
{
    if (success) {
        if (_resultNowTag == Tag::Joined)
            ShowJoinedResult();
        else
            ShowTopTen(0);
        return;
    }
    // The sign of the code picks the alert: -1 gives the network alert, while 404 gives "error
    // code:404". Both cases are logged under the same event name.
    ShowAlert(errorCode < 0
                  ? AlertFactory::CreateNetworkProblemAlert(std::to_string(errorCode))
                  : AlertFactory::Create("update error", fmt::format("error code:{}", errorCode), false, "Okay"));
    // This state also stands for a failed contest update, where no picture was requested at all.
    ResultSelectState = static_cast<int>(Select::LoadImageFail);
    QoxaGoogleAnalyticsService::Instance()->LogChallengeErrorEvent("GetTopTenNetworkProblem",
                                                                   std::to_string(errorCode));
}

void ContestViewModel::ReadOutfit(const std::string& meta)
{
    // The outfit is cleared first, so an entry without meta does not keep the items and pose of
    // the one shown before it. -1 stands for no pose or expression.
    ItemList.clear();
    PoseId = -1;
    ExpressionId = -1;
    if (meta.empty())
        return;
    const auto outfit = Contests()->ResolveMeta(meta);
    // Null items are left out of the list: items 12, null and 7 become "12,7".
    // WinnerItemsPanelViewModel receives the string in this form.
    std::vector<std::string> ids;
    for (const auto& item : outfit.Items)
        if (item)
            ids.push_back(std::to_string(item->ItemId));
    ItemList = fmt::format("{}", fmt::join(ids, ","));
    PoseId = outfit.PoseId;
    ExpressionId = outfit.ExpressionId;
}

void ContestViewModel::ShowTopTen(int index)
{
    const auto contests = Contests();
    const auto contest = getSelectedContest();
    // A missing service or contest is treated as an empty list, so it ends in the same alert as a
    // contest without entries.
    const auto top = contests && contest ? contests->GetTopTenList(contest) : std::vector<ContestService::TopTenData>{};
    if (index < 0 || index >= static_cast<int>(top.size())) {
        // Stepping past either end of the list does nothing; a contest without a top ten says so.
        if (!top.empty())
            return;
        ShowAlert(AlertFactory::Create("No entries", "There are no entries in this show", false, "Okay"));
        ResultSelectState = static_cast<int>(Select::None);
        return;
    }
    const auto& entry = top[index];
    // Stored only after the range check, so the arrow getters work from an entry that exists.
    _showIndex = index;
    _scoreStr = fmt::format("Score {}%", entry.Score);
    _rankStr = fmt::format("Rank {}", entry.Rank);
    MetaStr = entry.Meta;
    _recordId = std::to_string(entry.RecordId);
    ReadOutfit(entry.Meta);
    // Without meta the id is empty, which keeps ShowWinnerProfile from opening a profile.
    _userId = entry.Meta.empty() ? std::string() : contests->ResolveMeta(entry.Meta).UserId;
    ShowWinnerName(contest->ContestId);
    // The names come with a request of their own, often after the picture: the shown one follows them.
    _namesArrived = contests->TopTenNamesArrived.Subscribe(this, [this](int contestId) {
        // The id that arrives is compared with the contest selected at that moment. ShowWinnerName
        // then reads _userId afresh, so if the player has stepped to another entry meanwhile, that
        // entry's name is shown.
        if (const auto shown = getSelectedContest(); shown && shown->ContestId == contestId)
            ShowWinnerName(contestId);
    });
    LoadResultImage(entry.RecordId, entry.ImagePath);
}

void ContestViewModel::ShowWinnerName(int contestId)
{
    const auto contests = Contests();
    // There are three outcomes: "Loading" while there are no names yet, the name when the user is
    // among them, and an empty string when the names are there without this user.
    const auto names = contests ? contests->TopTenUserNames(contestId) : std::nullopt;
    if (!names) {
        WinnerName = "Loading";
    } else {
        const auto found = names->find(_userId);
        WinnerName = found != names->end() ? found->second : std::string();
    }
}

void ContestViewModel::ShowJoinedResult()
{
    const auto contests = Contests();
    const auto contest = getSelectedContest();
    const auto entry = contests && contest ? contests->GetUserContest(contest->ContestId) : nullptr;
    // The contest can be listed while its entry is gone, for example after a cheat reset removed
    // it; the state then returns to None.
    if (!entry) {
        ShowAlert(AlertFactory::CreateContestResultNotJoinedAlert());
        ResultSelectState = static_cast<int>(Select::None);
        return;
    }
    const int score = ContestService::EntryScore(*entry, *contest);
    _scoreStr = fmt::format("Score {}%", score);
    _rankStr = fmt::format("Rank {}", entry->Ranking.Get());
    MetaStr = entry->Meta;
    ReadOutfit(entry->Meta);
    const int ranking = entry->Ranking;
    // The first test that matches wins, so the order matters. IsRanked comes first to keep an
    // unranked entry's number out of the comparisons, and the limits then run from the best group
    // down. With limits 1, 3 and 10, rank 2 fails the first and passes the second, giving
    // TopMidGems. Rank 50 passes none, so the score decides between 0 and RewardGoodValue.
    _userResultRewardValue = !ContestService::IsRanked(*entry)    ? 0
                             : ranking <= contest->TopHighValue   ? contest->TopHighGems
                             : ranking <= contest->TopMidValue    ? contest->TopMidGems
                             : ranking <= contest->TopLowValue    ? contest->TopLowGems
                             : score < contest->GoodResultPercent ? 0
                                                                  : contest->RewardGoodValue;
    LoadResultImage(entry->ServerRecordId, entry->SubmittedPath);
}

void ContestViewModel::LoadResultImage(int recordId, const std::string& imagePath)
{
    ResultSelectState = static_cast<int>(Select::LoadImageStart);
    // The visit and the row are kept for the callback, which uses them to recognise a picture that
    // comes too late.
    const int visit = _visit;
    const auto row = _selectedCev;
    UIThreadDispatcher::Instance()->ExecuteOnMainThread(ContestService::LoadImageAsyncEnumerator(
        recordId, imagePath, Weak(this, [this, visit, row](int, bool ok, Bytes bytes) {
            // A picture of a row no longer selected, or of an earlier visit, is dropped.
            if (visit != _visit || _state != State::Result || row != _selectedCev)
                return;
            // A failed load clears the previous picture, so it is not taken for this entry's. The
            // state still becomes LoadImageFinish; LoadImageFail belongs to a failed contest
            // update.
            ResultImageRawData = ok ? std::move(bytes) : Bytes{};
            ResultSelectState = static_cast<int>(Select::LoadImageFinish);
        })));
}

// What the player may do with a result

void ContestViewModel::CountMetaTap()
{
    // Taps one to four only count. The fifth resets the counter and flips the display, so another
    // five taps flip it back.
    if (++_pressedCount < 5)
        return;
    _pressedCount = 0;
    ShowMetaInResult = !ShowMetaInResult;
}

void ContestViewModel::ShowWinnerItemsPanel()
{
    // The items, pose and expression are what ReadOutfit last stored, and the rank is passed as
    // finished text such as "Rank 3".
    ShowViewModel<WinnerItemsPanelViewModel>(
        {.WinnerItemIdList = ItemList, .PoseId = PoseId, .ExpressionId = ExpressionId, .Rank = _rankStr});
}

void ContestViewModel::ShowWinnerProfile()
{
    // ShowTopTen is what sets _userId. On the joined tab it may still name a winner viewed
    // earlier, hence the check on the tab.
    if (!_userId.empty() && _resultNowTag == Tag::All)
        ProfilePanelViewModel::ShowOtherPlayer(_userId);
}

void ContestViewModel::SendEmail()
{
    Vessa::CustomerService::CustomerService::SendContestMetaDataEmail(MetaStr);
}

void ContestViewModel::SaveToTarget(int target)
{
    // Sharing to the social services is not offered: only the device's album keeps a picture.
    const auto contests = Contests();
    if (static_cast<SaveTo>(target) != SaveTo::Device || !contests)
        return;
    // Saves the bytes held when the button is pressed, not a fresh download. The alert waits for
    // the service to report whether the picture was stored.
    contests->SaveToGallery(getSelectedContest(), ResultImageRawData, Weak(this, [this](bool saved) {
                                ShowAlert(saved ? AlertFactory::CreateContestResultSavedAlert()
                                                : AlertFactory::CreateSaveImageFaileAlert());
                            }));
}

void ContestViewModel::CollectReward()
{
    const auto contests = Contests();
    const auto contest = getSelectedContest();
    // The entry is checked again here, not just in ShowCollectBtn, so a call that comes when the
    // button should be hidden does not request a payout.
    if (!contests || !contest || _resultNowTag != Tag::Joined ||
        !IsOpenEntry(contests->GetUserContest(contest->ContestId)))
        return;
    // A second tap while the answer is on its way sends nothing more.
    if (ResultSelectState == static_cast<int>(Select::GetReward))
        return;
    // Set before the request goes out, since this state is what the check above uses to refuse a
    // second tap.
    ResultSelectState = static_cast<int>(Select::GetReward);
    const int visit = _visit;
    // The reward is the service's to pay whether or not the screen is still open.
    contests->GetReward(contest, Weak(this, [this, visit, contest](bool success, int code) {
                            if (visit != _visit || _state != State::Result)
                                return;
                            // Set on failure too. It ends the GetReward state, so the player can
                            // try again after an error as long as the entry is still open.
                            ResultSelectState = static_cast<int>(Select::FinishGetReward);
                            if (!success) {
                                ShowAlert(AlertFactory::CreateNetworkProblemAlert(std::to_string(code)));
                                QoxaGoogleAnalyticsService::Instance()->LogChallengeErrorEvent(
                                    "CollectRewardNetworkProblem", std::to_string(code));
                                return;
                            }
                            AnnounceReward(contest);
                        }));
}

void ContestViewModel::AnnounceReward(const Ptr<DB::Contest>& contest)
{
    const auto contests = Contests();
    const auto entry = contests->GetUserContest(contest->ContestId);
    // A missing entry counts as a score of 0 and so takes part in the same comparisons as a real
    // one.
    const int score = entry ? ContestService::EntryScore(*entry, *contest) : 0;
    // The tiers are tested from the top, and at most one of the two tier counters rises. With
    // limits 80, 50 and 20, a score of 65 is not great but is good, so TotalShowGood rises; a
    // score of 90 raises TotalShowGreat and leaves TotalShowGood alone. TotalShowsCollected rises
    // in every case.
    const bool great = score >= contest->GreatResultPercent;
    const auto stats = Data()->UserStatLogger();
    std::string message;
    if (great) {
        message = "Congratulations on an excellent result!  You won the award item, cash and gem prizes!";
        stats->TotalShowGreat += 1;
    } else if (score >= contest->GoodResultPercent) {
        message = "Congratulations on a great result! You won the gem and cash prizes!";
        stats->TotalShowGood += 1;
    } else if (score >= contest->ParticipantResultPercent) {
        message = "Well done on a good effort!  You won the cash participation prize!";
    } else {
        message = "Nice effort in this challenge. Keep going!";
    }
    stats->TotalShowsCollected += 1;
    ShowAlert(AlertFactory::Create("Reward!", message, false, "Okay"), Weak(this, [this, contest, great] {
                  const auto game = GameController::Instance();
                  if (game && game->SoundService)
                      game->SoundService->PlaySoundEffect("CollectMoney");
                  // Leaves the screen only when a quest has been finished. It is kept as a
                  // callback because, with an unlock popup, it has to wait until that popup
                  // closes.
                  const auto backForQuests = Weak(this, [this] {
                      if (const auto quests = GameServices::Quests(); quests && quests->HaveFinishedQuest())
                          Back();
                  });
                  if (!great)
                      return backForQuests();
                  // The award of a great result was unlocked with the payout; an award of the type "gem" is
                  // announced in the unlock popup, one of the type "item" by the alert alone.
                  if (contest->RewardGreatType == "gem") {
                      // The flag stays raised until the popup reports that it has closed.
                      // OpenUnlockDressupItemPopup also reports this when it cannot show a popup,
                      // so the flag does not stay up in that case.
                      ShowingUnlockDressupItemPopup = true;
                      OpenUnlockDressupItemPopup(contest, Weak(this, [this, backForQuests] {
                                                     ShowingUnlockDressupItemPopup = false;
                                                     backForQuests();
                                                 }));
                  }
              }));
    UpdateCollectCount();
    // Passing false keeps the contest selected and its result on screen while the rows are
    // rebuilt. Each row's collectable state is worked out again, so a paid row sorts behind those
    // still open.
    ShowResultContest(_resultNowTag, false);
    // Only the collected contest's result is no longer to be announced.
    std::erase_if(contests->ContestResultPopupDataQueue, [&](const auto& data) {
        // Null data and data without a contest fail this test and stay in the queue.
        return data && data->Contest && data->Contest->ContestId == contest->ContestId;
    });
}

void ContestViewModel::OpenUnlockDressupItemPopup(const Ptr<DB::Contest>& contest, std::function<void()> closed)
{
    const auto game = GameController::Instance();
    // The callback must run even without a game controller, because AnnounceReward lowers its
    // popup flag and goes on to the quest check there.
    if (!game)
        return closed();
    game->ShowUnlockDressupItemPopup(
        New<DB::ContestRewardItem>(contest->ContestId, contest->RewardGreatValue, contest->RewardItemName, true),
        std::move(closed));
}

// Developer tools

void ContestViewModel::CheatSelectedContestInResult(const Row& row, int cheatIndex)
{
    const auto contests = Contests();
    if (!row || !contests || !Data()->UserData()->IsCheating)
        return;
    const auto contest = row->Contest();
    switch (cheatIndex) {
    case 3:
        contests->CheatResetVoting(
            contest, Weak(this, [this, contest](bool success) {
                if (!success)
                    return;
                // The player's entry is removed only after the service reports success. The
                // service is fetched again because this runs later, when it may no longer be
                // available.
                if (const auto service = Contests())
                    service->RemoveUserContest(contest->ContestId);
                ShowAlert(AlertFactory::Create("success reset", "success reset voting list", false, "Okay"));
            }));
        break;
    case 4:
        contests->CheatResultTop10(*contest);
        ShowAlert(AlertFactory::Create("finish reset top 10 cache", "finish reset top 10 cache", false, "Okay"));
        break;
    case 1:
        // Voting and opening an entry start from the main menu, so on the result screen these two
        // commands do nothing; resetting the votes or the top ten works in either state.
        if (_state != State::MainMenu)
            return;
        SelectedContest(row);
        // The session asks for its pairs by cheat; only the player's own start of a session clears the flag.
        _votByCheat = true;
        // The flag has to be up before this call, because selecting the row does not set it.
        BeginVote();
        break;
    case 0:
        if (_state != State::MainMenu)
            return;
        // The entry opens whatever the keys and the time say.
        SelectedContest(row);
        OpenEntry(contest);
        break;
    default: break;
    }
}

void ContestViewModel::Cheat(int index)
{
    const auto contests = Contests();
    if (!contests || !Data()->UserData()->IsCheating)
        return;
    switch (index) {
    case 0:
    case 3:
    case 4: {
        // Command 3 takes the fashion contests and 4 the boutique ones. Command 0 takes the
        // contests named in CheatContestIds, or the full cheat list when no ids are set.
        auto list = index == 3                          ? contests->GetCheatFashionContestList()
                    : index == 4                        ? contests->GetCheatBoutiqueContestList()
                    : contests->CheatContestIds.empty() ? contests->GetCheatAllContestList()
                                                        : contests->GetCheatSpecificContestList();
        // Turns 1, 2, 3 into 3, 2, 1, so the service's last contest heads the list and becomes the
        // default selection.
        std::ranges::reverse(list);
        // The selection is remembered by id because new rows are about to replace the selected
        // one. The value 0 is used when nothing is selected.
        const int selectedId = _selectedCev ? _selectedCev->Contest()->ContestId : 0;
        std::vector<Row> rows;
        Row selected;
        const int visit = _visit;
        for (const auto& contest : list) {
            const auto row = New<ContestElementViewModel>(contest,
                                                          Weak(this,
                                                               [this, visit](const Row& chosen) {
                                                                   if (visit == _visit)
                                                                       SelectedContest(chosen);
                                                               }),
                                                          Weak(this, [this, visit](const Row& chosen, int what) {
                                                              if (visit == _visit)
                                                                  CheatSelectedContestInResult(chosen, what);
                                                          }));
            row->IsCheating = true;
            row->UpdateInEnter(contests->ServerTime());
            if (contest->ContestId == selectedId)
                selected = row;
            rows.push_back(row);
        }
        // The old row is deselected before its list is replaced. Afterwards the same contest is
        // selected again if it is still listed, otherwise the first row, or nothing when the list
        // is empty.
        SelectedContest(nullptr);
        MainMenuContestList.Reset(rows);
        SelectedContest(selected ? selected : rows.empty() ? nullptr : rows.front());
        UpdateKeys();
        UpdateCollectCount();
        break;
    }
    case 1:
    case 5:
    case 6: {
        if (_state != State::Result)
            return;
        // Has to be set before SelectedContestInResult below, which passes it on to
        // UpdateContestAndTopTen.
        _votByCheat = true;
        const auto list = index == 5   ? contests->GetCheatFashionContestList()
                          : index == 6 ? contests->GetCheatBoutiqueContestList()
                                       : contests->GetCheatAllContestList();
        std::vector<Row> rows;
        // Rows made by cheat are never collectable, whatever entry the player has in the contest.
        for (const auto& contest : list)
            rows.push_back(MakeResultRow(contest, false));
        _resultNowTag = Tag::All;
        ResultNowTag = static_cast<int>(Tag::All);
        TotalResultContests = std::move(rows);
        ResultContestList.Reset(TotalResultContests);
        // Forgets the earlier row, so selecting the first new one does not begin by deselecting
        // it.
        _selectedCev = nullptr;
        SelectedContestInResult(TotalResultContests.empty() ? nullptr : TotalResultContests.front());
        TriggerResultContentChanged.Notify();
        break;
    }
    case 2: {
        const auto picture = SnapshotTex.Get();
        const auto contest = getSelectedContest();
        // A missing picture and a missing contest give the same alert, as the submission needs
        // both.
        if (!picture || !contest) {
            ShowAlert(AlertFactory::Create("Snapshot first", "Please take a snapshot first", false, "Okay"));
            return;
        }
        const int visit = _visit;
        contests->CheatSubmitSnapshot(contest, picture->EncodeToPng(), Weak(this, [this, visit](bool, int) {
                                          // The answer's success flag and code are not looked at:
                                          // any answer within the same visit moves on to the
                                          // boutique snapshot state.
                                          if (visit == _visit)
                                              ChangeState(State::SnapshotBoutique);
                                      }));
        break;
    }
    default: break;
    }
}

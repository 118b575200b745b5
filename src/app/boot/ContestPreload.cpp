/*
 * Chooses at most one contest, fetches its winner and pictures, and queues a popup for the main
 * menu. The work is a chain of callbacks that outlives the call: FetchWinner refreshes the contest
 * and builds the popup, LoadPicture fills it, and only a complete popup enters its queue, followed
 * by Announce. A step that fails ends the chain without a popup. The callbacks hold the contest
 * and the popup by shared pointer, and look the services up anew when they run.
 */
#include "app/boot/ContestPreload.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/sound/SoundService.h"
#include "menu/MainMenuViewModel.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Numbers.h"

using Korrin::Services::ContestService;
using Vessa::Net::HandToMainThread;
using PopupData = ContestService::ResultPopupData;

namespace {

// There is no check for null here: the GameController must exist whenever this is called, also
// from a late callback.
Ptr<ContestService> Contests()
{
    return GameController::Instance()->ContestService;
}

/// Tells the main menu, which may already have run its return popups, that a popup's pictures have come.
void Announce()
{
    // Without a menu nothing is lost, as the popup is already in its queue: callers push first and
    // announce after.
    if (const auto menu = GameController::Instance()->MainMenuViewModel)
        menu->OnContestPopupReady();
}

/// Goes on, on the main thread, only when the contest has a winner.
void FetchWinner(const Ptr<DB::Contest>& contest, const std::function<void(const Ptr<PopupData>&)>& next)
{
    // Copies of `contest` and `next` are captured, since this runs after FetchWinner has returned.
    // The first of the top ten is taken as the winner; with an empty list `next` is not called.
    const auto takeWinner = [contest, next] {
        const auto topTen = Contests()->GetTopTenList(contest);
        if (topTen.empty())
            return;
        const auto popup = New<PopupData>();
        popup->Contest = contest;
        popup->WinnerData = topTen.front();
        next(popup);
    };
    Contests()->UpdateContestAndTopTen(contest, [takeWinner](bool succeeded, int) {
        if (succeeded)
            HandToMainThread(takeWinner);
    });
}

// `loaded` is called only on success, so callers hear nothing of a failed picture and their popup
// stays out of the queue.
void LoadPicture(int recordId, const std::string& path, const std::function<void(Bytes)>& loaded)
{
    HandToMainThread(Contests()->LoadImageAsyncEnumerator(recordId, path, [loaded](int, bool succeeded, Bytes picture) {
        if (succeeded)
            loaded(std::move(picture));
    }));
}

// Needs `popup.Contest`, which FetchWinner sets. The last argument of
// CanShowGoodGreatRewardInResult names the kind of reward: 0 for gems, 1 for the item, 2 for
// coins.
void DescribeResult(PopupData& popup, const Ptr<DB::UserContest>& entry)
{
    popup.UserContest = entry;
    popup.Score = ContestService::EntryScore(*entry, *popup.Contest);
    popup.IsGemRewarded = Contests()->CanShowGoodGreatRewardInResult(popup.Contest, 0);
    popup.IsItemRewarded = Contests()->CanShowGoodGreatRewardInResult(popup.Contest, 1);
    popup.IsCoinRewarded = Contests()->CanShowGoodGreatRewardInResult(popup.Contest, 2);
    popup.RewardItem = GameController::Instance()->UserDataService->GetItem(popup.Contest->RewardGreatValue);
}

void LoadResultPictures(const Ptr<PopupData>& popup)
{
    // Counts the pictures still to come, in whichever order they arrive: 2, then 1, then 0, when
    // the popup is queued. It is shared because both callbacks outlast this function, and being a
    // plain int it needs them to run on the same thread.
    const auto missing = std::make_shared<int>(2);
    const auto into = [&](Bytes PopupData::* field) {
        return [=](Bytes picture) {
            (*popup).*field = std::move(picture);
            const auto game = GameController::Instance();
            // The decrement stands first so that each picture is counted whatever the other
            // conditions say. When the contest's background is not downloaded by the last picture,
            // the popup is dropped, and nothing here tries it again.
            if (--*missing == 0 && game && game->QoxaBundleUpdateService &&
                game->QoxaBundleUpdateService->IsContestBgDownloaded(popup->Contest)) {
                Contests()->ContestResultPopupDataQueue.push_back(popup);
                Announce();
            }
        };
    };
    LoadPicture(popup->UserContest->ServerRecordId, popup->UserContest->SubmittedPath,
                into(&PopupData::UserSubmittedImageRaw));
    LoadPicture(popup->WinnerData.RecordId, popup->WinnerData.ImagePath, into(&PopupData::WinnerImageRaw));
}

void PreloadContestResult()
{
    // Only the first uncollected contest is considered; the others wait for a later call. An empty
    // list and a contest without an entry both end here.
    const auto contest = FirstOrDefault(Contests()->GetUncollectedContestList());
    const auto entry = contest ? Contests()->GetUserContest(contest->ContestId) : nullptr;
    if (!entry)
        return;
    FetchWinner(contest, [entry](const Ptr<PopupData>& popup) {
        // The refresh may have learnt that the reward was collected elsewhere, as on a device that restored an
        // older backup.
        if (entry->Rewarded != 0)
            return;
        DescribeResult(*popup, entry);
        LoadResultPictures(popup);
    });
}

// Fashion, client and multiplex contests share one showing a day, and boutique contests have their
// own. After a fashion popup today, an unseen client contest is refused, while a boutique contest
// may still pass.
bool MayShowToday(const DB::Contest& contest)
{
    const bool isFashion = contest.IsFashionContest() || contest.IsClientContest() || contest.IsMultiplexContest();
    return !contest.IsViewed() && !(isFashion && ContestService::FashionContestShownToday()) &&
           !(contest.IsBoutiqueContest() && ContestService::BoutiqueContestShownToday());
}

void LoadWinnerPicture(const Ptr<PopupData>& popup)
{
    LoadPicture(popup->WinnerData.RecordId, popup->WinnerData.ImagePath, [popup](Bytes picture) {
        popup->WinnerImageRaw = std::move(picture);
        Contests()->ContestWinneropupDataQueue.push_back(popup);
        Announce();
    });
}

void PreloadContestWinner()
{
    for (const int id : Contests()->FinishedContestIdList()) {
        // A claim whose answer was lost is sent again at the start, without its popup.
        if (Contests()->IsWinnerBonusClaimed(id))
            continue;
        if (const auto contest = Contests()->GetContest(id); contest && MayShowToday(*contest))
            // A winner whose bonus the player collected on another device, or before a restored backup, is not
            // offered again: it is only marked as seen here.
            return Contests()->IsWinnerBonusCollected(contest, [contest](bool collected) {
                if (!collected)
                    return FetchWinner(contest, LoadWinnerPicture);
                HandToMainThread([contest] {
                    const auto player = GameController::Instance()->UserDataService->UserData();
                    // Rounded down but kept at 1 or more: a game time of 0.4 is stored as 1, not
                    // 0.
                    contest->SetFirstViewGameTime(std::max(1, Truncate(player->GameTime.Get())));
                });
            });
    }
}

}

void ContestPreload::PreloadContestAndCheck()
{
    const VantorAutoProfiler sample("SVM PreloadContestCheck");
    // The player closed the winner's popup of these and never heard whether the bonus was given.
    Contests()->ClaimUnansweredWinnerBonuses([](const Ptr<DB::Contest>&) {
        if (const auto game = GameController::Instance(); game && game->SoundService)
            game->SoundService->PlaySoundEffect("CollectMoney");
    });
    if (Contests()->CanJoinContest())
        PreloadContestResult();
    else
        PreloadContestWinner();

    // The chains started above may still be waiting for their answers here: the ready flag does
    // not mean that a popup is queued.
    const auto game = GameController::Instance();
    Contests()->IsContestServiceReady = true;
    game->UserDataService->UserData()->UserContestCount = Contests()->GetCanEnterCount();
    game->ContestRequirementService->ResumeActiveBoutiqueContest();
}

/*
 * Dequeues one finished quest, has QuestService pay it, and holds what the reward panel shows of
 * it. Init does the paying, so the reward is already saved when the panel appears;
 * ShowClosingDialog then plays the quest's dialog or reveals the panel at once, and Collect only
 * opens the popup of the unlocked thing and closes. FinishedQuest is the state these steps share:
 * it is null when nothing was queued or the payment could not be saved, and ShowClosingDialog then
 * closes the view model instead of showing it.
 */
#include "features/quests/QuestRewardViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/quests/Quest.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/quests/dialog/SingleAvatarDialogViewModel.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/settings/CustomerService.h"
#include "features/store/SpecialDealService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/PolljoyService.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "social/QoxaCrossPromoService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "world/FloorTileService.h"
#include "world/QoxaDisplayFurniture.h"
#include "world/WallpaperService.h"
#include "world/surfaces/QoxaFloorTile.h"
#include "world/surfaces/QoxaWallpaper.h"

using Korrin::Services::QuestService;

QuestRewardViewModel::QuestRewardViewModel(Ptr<::UserDataService>) {}

void QuestRewardViewModel::Init()
{
    ShowRewardPanel = false;
    _quests = QuestService::Current();
    FinishedQuest = _quests->DequeueFinishedQuest();
    // A quest that is already rewarded is not paid again: the block is skipped, the amounts keep
    // their zeros, and FinishedQuest stays set.
    if (FinishedQuest && !FinishedQuest->IsRewarded()) {
        const auto& info = *FinishedQuest->QuestInfo;
        // Read before the payment, but harmless if that fails: ShowClosingDialog tests
        // FinishedQuest first and closes without looking at this.
        HasDialogToShow = info.CloseDialogId > 0;
        try {
            _quests->RewardQuest(FinishedQuest);
        } catch (const SQLite::SQLiteException& error) {
            // Nothing was paid, and the quest is finished still, as the save has it: it waits to be collected again,
            // the player is told why, and the panel, with no quest, closes as it shows, so the popups go on.
            Log::Error("The reward of quest {} could not be saved: {}", info.QuestId, error.what());
            // The id is read through info, which refers into the quest, so this comes before
            // FinishedQuest is let go.
            _quests->PutBackFinishedQuest(info.QuestId);
            FinishedQuest = nullptr;
            if (const auto game = GameController::Instance())
                game->TellOfFailedWrite(AlertFactory::SaveFailureOf(error));
            return;
        }
        if (const auto game = GameController::Instance(); game && game->QoxaGooglePlayGameServices)
            game->QoxaGooglePlayGameServices->UnlockQuestCompleteAchievement(info.QuestId);
        QuestTitle = info.Title;
        RewardCoins = info.RewardCoin;
        RewardGems = info.RewardGem;
        RewardTickets = info.RewardTickets;
        // Asked of the quest and not of its row, by the same call that PayQuest pays with, so the
        // number shown is the number earned.
        RewardXp = FinishedQuest->RewardXp();
        RewardBooster = info.RewardBooster;
        const auto owner = UserDataService()->GetCharacter(info.QuestOwnerId);
        CharacterTextureName = Vessa::IO::FileRequestManager::Instance()->PathIfExists(
            owner ? owner->CharacterThumbnail() : std::string());
        IconBgEnabled = false;
        if (FinishedQuest->HaveUnlockReward()) {
            // The unlock comes after the payment's commit and is not part of it.
            // CheckQuestFinishedAndNotRewardYet repeats the unlock for rewarded quests, and so
            // makes up for one that was lost between the two.
            const std::string picture = _quests->UnlockQuestReward(FinishedQuest);
            // Tested on the path as the service gave it, before PathIfExists replaces it.
            IconBgEnabled = Strings::Contains(picture, "Occasions");
            UnlockTextureName = Vessa::IO::FileRequestManager::Instance()->PathIfExists(picture);
            // With no picture to load, the hidden image stands in for the unlocked thing.
            ShowHiddenImage = UnlockTextureName.Get().empty();
        }
    }
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("QuestComplete");
}

void QuestRewardViewModel::ShowClosingDialog()
{
    if (!FinishedQuest) {
        CloseCommand.Execute();
        return;
    }
    if (HasDialogToShow.Get()) {
        // The panel waits for the dialog's callback. Nothing else in this method does: the code
        // after the branch runs while the dialog is still open.
        ShowViewModel<SingleAvatarDialogViewModel>({.SlideShowId = FinishedQuest->CloseDialogId()},
                                                   Weak(this, [this](const Value&) { RevealPanel(); }));
    } else {
        RevealPanel();
    }
    const int questId = FinishedQuest->QuestInfo->QuestId;
    const auto game = GameController::Instance();
    const auto crossPromo = ServiceContainer::TryResolve<Korrin::Services::QoxaCrossPromoService>();
    // The farewell is only queued here, so it does not cover the reward. It applies to the one
    // quest that the cross promotion names as its target.
    if (crossPromo && game && game->QueuePopupService && crossPromo->FinishTargetQuestId() == questId)
        game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::CrossPromoFarewell);
    if (game && game->SpecialDealService)
        game->SpecialDealService->OnQuestComplete(questId);
}

bool QuestRewardViewModel::DoClose()
{
    using Vessa::Services::Polljoy::IPolljoyService;
    using Vessa::Services::Polljoy::UserType;
    if (FinishedQuest && FinishedQuest->QuestInfo->QuestId == Korrin::Services::QuestService::CustomerFeedbackQuestId) {
        // Without a poll service only the poll is skipped; the closing below goes on in either
        // case.
        if (const auto polls = ServiceContainer::TryResolve<IPolljoyService>()) {
            const auto details = Vessa::ApplicationDetails::CurrentDetails();
            polls->GetPoll(
                {.AppVersion = details ? details->ApplicationVersion : "",
                 .Level = CustomerFeedbackPollLevel,
                 .User = Vessa::CustomerService::CustomerService::HasUserPay() ? UserType::Pay : UserType::NonPay});
        }
    }
    return BaseViewModel::DoClose();
}

void QuestRewardViewModel::RevealPanel()
{
    ShowRewardPanel = true;
    if (const auto game = GameController::Instance(); game && game->SoundService)
        game->SoundService->PlaySoundEffect("QuestComplete");
}

void QuestRewardViewModel::Collect()
{
    // A second tap would open the popup again or close twice. The flag is never reset, so one view
    // model collects once.
    if (_collected)
        return;
    _collected = true;
    // The popup that names the unlocked thing stands over the panel until it goes, and the reward closes after it.
    UnlockShowing = true;
    // UnlockShowing is raised before the popup opens and lowered only when none did. With a popup
    // open it stays raised, since FinishCollect closes the whole panel next.
    if (!ShowUnlockPopup()) {
        UnlockShowing = false;
        FinishCollect();
    }
}

// The unlock type picks one branch, and that branch looks the id up. A product whose row is
// missing, for example, opens nothing and falls through to the false at the end, upon which
// Collect closes the panel itself.
bool QuestRewardViewModel::ShowUnlockPopup()
{
    const auto game = GameController::Instance();
    if (!FinishedQuest || !game)
        return false;
    const auto player = UserDataService();
    const auto& info = *FinishedQuest->QuestInfo;
    // Handed to whichever popup opens, so FinishCollect runs once: from the popup, or from Collect
    // when this returns false.
    const auto done = Weak(this, &QuestRewardViewModel::FinishCollect);
    if (info.UnlockType == "product") {
        if (const auto product = player->GetProduct(info.UnlockId)) {
            game->ShowUnlockDressupItemPopup(product, done);
            return true;
        }
    } else if (FinishedQuest->HaveUnlockFurniture()) {
        if (const auto furniture = player->GetFurniture(info.UnlockId)) {
            // Furniture is wrapped for the decor popup, while the tile and wallpaper services hand
            // back objects that it takes directly.
            game->ShowUnlockDecorPopup(New<Korrin::Services::QoxaDisplayFurniture>(furniture), done);
            return true;
        }
    } else if (FinishedQuest->HaveUnlockFloorTile()) {
        // An absent service counts as an absent tile, and leads to no popup.
        if (const auto tile =
                game->FloorTileService ? game->FloorTileService->GetQoxaFloorTile(info.UnlockId) : nullptr) {
            game->ShowUnlockDecorPopup(tile, done);
            return true;
        }
    } else if (FinishedQuest->HaveUnlockWallpaper()) {
        if (const auto wall =
                game->WallpaperService ? game->WallpaperService->GetQoxaWallpaper(info.UnlockId) : nullptr) {
            game->ShowUnlockDecorPopup(wall, done);
            return true;
        }
    } else if (info.UnlockType == "you_customization") {
        if (const auto look = player->GetYouCustomization(info.UnlockId)) {
            game->ShowUnlockDressupItemPopup(look, done);
            return true;
        }
    } else if (info.UnlockType == "pose") {
        if (const auto pose = player->GetPose(info.UnlockId)) {
            game->ShowUnlockDressupItemPopup(pose, done);
            return true;
        }
    } else if (info.UnlockType == "occasion") {
        if (const auto occasion = player->GetOccasion(info.UnlockId)) {
            game->ShowUnlockOccasionPopup(occasion, done);
            return true;
        }
    }
    return false;
}

void QuestRewardViewModel::FinishCollect()
{
    CloseCommand.Execute();
    // Queued behind this popup: the main menu shows it once the reward has gone.
    StylishStashService::Instance()->ShowStashGemAnimation(StylishStashService::StylishStashTransactionPlace::Quest);
}

void QuestRewardViewModel::Dispose()
{
    // The opener is told before the base class disposes of the view model.
    ReportToOpener();
    BaseViewModel::Dispose();
}

/*
 * Runs the bubble over one character, from the request through the tap to the reward. UpdateButton
 * turns the character's needs into a popover state, and DoAction answers a tap by that state: a
 * staff task for an assist, help on the spot for advice, a video for a video request. Waiting
 * holds the bubble still while a staff task is under way; its success calls HelpShopper and then
 * GetReward, its failure only closes the request. Character->Assisted is the flag these steps
 * share: it marks a request as dealt with.
 */
#include "simulation/views/CharacterViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Character.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserData.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "features/store/AdsManager.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sound/SoundService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/Log.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/staff/StaffTask.h"
#include "simulation/views/CharacterInfoView.h"
#include "simulation/views/CharacterListView.h"
#include "simulation/views/CharacterListViewModel.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/overlays/WorldOverlay.h"

using namespace Korrin::Services;

namespace {

Handle<GameController> Game()
{
    return GameController::Instance();
}

std::string BoutiqueShortName()
{
    const Handle<GameController> game = Game();
    const auto boutique = game ? game->CurrentBoutique() : nullptr;
    return boutique ? boutique->BoutiqueNameShort : std::string();
}

void PlaySound(const char* name)
{
    if (const Handle<GameController> game = Game(); game && game->SoundService)
        game->SoundService->PlaySoundEffect(name);
}

}

// Without a character the model stays at its defaults. With one, Assisted is cleared before
// UpdateButton runs, because a request marked as assisted would get no bubble.
CharacterViewModel::CharacterViewModel(Ptr<QoxaCharacter> character, WeakPtr<CharacterListViewModel> parent)
    : Character(std::move(character)), _parent(std::move(parent))
{
    if (!Character)
        return;
    CanDressUp = Character->IsStaff() || Character->IsDialog();
    CharacterDisplayName = Character->DisplayName;
    StyleScore = Character->StyleScore;
    StyleName = Character->StyleName;
    StyleSpriteName = fmt::format("02merchandize/{0}", StyleName);
    Character->Assisted = false;
    UpdateButton();
    // A request already pending is brought up again by the first tick.
    _showHelpBubbleBefore = false;
    _hasNone = false;
    ShowText = false;
}

// Setting the state it already has raises nothing, so UpdateButton can be called over and over.
// ShowActionButton is raised along with State so that its listeners read it again at each change.
void CharacterViewModel::SetState(PopoverState state)
{
    if (state == _state)
        return;
    _state = state;
    RaisePropertyChanged("State");
    RaisePropertyChanged("ShowActionButton");
}

bool CharacterViewModel::CanDoNormalAction() const
{
    // The parent is held weakly, since the list holds this model and a strong pointer back would
    // keep both alive. Once the list is gone only the character service is asked, without the mode
    // or the furniture's view mode.
    if (const auto parent = _parent.Lock())
        return parent->CanDoNormalAction;
    const Handle<GameController> game = Game();
    return !game || !game->CharacterService || game->CharacterService->CanDoNormalAction();
}

// Looks for an open assist first, then for advice, and falls back to None. A video request is an
// assist whose character has HasVideoAd set. Waiting is left alone, since the staff task's outcome
// is what ends it.
void CharacterViewModel::UpdateButton()
{
    ::UserDataService& player = *UserDataService();
    if (player.GameTime() <= 0 || !Character || !Character->IsCustomer() || _state == PopoverState::Waiting)
        return;
    const Handle<GameController> game = Game();
    const auto& service = game ? game->CharacterService : nullptr;
    if (Character->HasShopperAssist() && !Character->Assisted) {
        if (_showHelpBubbleBefore)
            return;
        if (Character->HasVideoAd) {
            AssistIconName = std::string();
            UpdateContent = true;
            SetState(PopoverState::VideoAd);
            PlaySound(SoundService::QoxaSoundFx::AssistRequest);
            _showHelpBubbleBefore = true;
            if (const auto statistics = StatisticsService::Instance())
                statistics->LogVideoAdBubbleStatus("show_bubble");
            return;
        }
        // The developer's two icon modes keep the bubble refreshing: one occasion's icon, or each in turn.
        const int cheatOccasion = game ? game->CheatOccasionId : 0;
        const bool checkIcons = service && service->CheckIconEnabled;
        // A fixed cheat occasion wins over the turning icons, and both win over her own occasion.
        // Only her own occasion plays the sound.
        if (cheatOccasion != 0) {
            AssistIconName = player.GetOccasionThumbnail(cheatOccasion);
        } else if (!checkIcons) {
            AssistIconName = player.GetOccasionThumbnail(Character->OccasionId());
            PlaySound(SoundService::QoxaSoundFx::AssistRequest);
        } else if (_lastUpdateTime == 0 || player.GameTime() - _lastUpdateTime >= 3) {
            // A zero _lastUpdateTime lets an icon through at once; after that each stays for 3
            // units of game time: set at 100, it is kept at 101 and 102 and moves on at 103.
            Log::Info("OccasionId = {}", _index);
            AssistIconName = player.GetOccasionThumbnail(_index++);
            _lastUpdateTime = player.GameTime();
        }
        UpdateContent = true;
        // One event for each view model, even when the icon modes come through here repeatedly.
        // The exchange marks it as sent before the type is looked at, so another type of character
        // uses it up without an event.
        if (!std::exchange(_hasSentTenjin, true)) {
            const std::string type = Character->CharacterTypeInCharacter();
            const int level = player.UserData()->UserLevel;
            if (type == DB::CharacterType::UniqueCustomer)
                TenjinService::SendEvent(
                    fmt::format("assist_shopper_unique_shopper_show_bubble_{0}_lv{1}", BoutiqueShortName(), level));
            else if (type == DB::CharacterType::Customer)
                TenjinService::SendEvent(
                    fmt::format("assist_shopper_normal_shopper_show_bubble_{0}_lv{1}", BoutiqueShortName(), level));
        }
        SetState(PopoverState::Assist);
        if (cheatOccasion == 0 && !checkIcons)
            _showHelpBubbleBefore = true;
        // Her info view gives way to the bubble.
        if (game && game->CurrentCharacterInfoView) {
            const auto shown = game->CurrentCharacterInfoView->ViewModel();
            if (shown && shown->Character && shown->Character->CharacterInstanceId == Character->CharacterInstanceId) {
                // A view the list has opened is closed through the list, which keeps its own
                // handle to it; any other is despawned directly. The controller's handle is
                // cleared either way.
                if (const Handle<CharacterListView> list = CharacterListView::Instance();
                    list && list->CurrentInfoView == game->CurrentCharacterInfoView)
                    list->ItemDeselected();
                else
                    WorldOverlay::Despawn(game->CurrentCharacterInfoView);
                game->CurrentCharacterInfoView = nullptr;
            }
        }
        return;
    }
    if (Character->HasShopperAdvice() && !Character->Adviced) {
        SetState(PopoverState::Advice);
        return;
    }
    if (_hasNone)
        return;
    SetState(PopoverState::None);
    // Runs once after a request's bubble has been shown: _hasNone makes later calls return above,
    // so the video flag, which belongs to the game and not to this character, is lowered a single
    // time.
    if (_showHelpBubbleBefore) {
        _hasNone = true;
        if (Character->HasVideoAd && game)
            game->IsSpawningVideoAdCustomer = false;
    }
}

void CharacterViewModel::DoAction()
{
    if (_state == PopoverState::Waiting || !CanDoNormalAction() || !Character)
        return;
    const auto& model = Character->AIModel();
    switch (_state) {
    case PopoverState::Assist:
        // Raised before the request, because the task's start and failure actions lower it again;
        // raised afterwards, it could undo them.
        if (model)
            model->WaitForAssist = true;
        RequestHelpShopper();
        break;
    case PopoverState::Advice: HelpShopper(); break;
    case PopoverState::VideoAd: PlayVideoAd(); break;
    default: break;
    }
}

// The shopper is helped only once the video has been watched to its end: the main menu pays for the video and then
// runs `AfterPlayVideoAdAction`. Without a video to play she is helped at once, and the player is told.
namespace {

void LogBeforePlayAd()
{
    Log::Info("before_play_ad");
    if (const auto statistics = StatisticsService::Instance())
        statistics->LogVideoAdBubbleStatus("before_play_ad");
}

}

void CharacterViewModel::PlayVideoAd()
{
    if (const auto statistics = StatisticsService::Instance())
        statistics->LogVideoAdBubbleStatus("pressed_button");
    if (const auto& model = Character->AIModel())
        model->WaitForAssist = true;
    const Handle<GameController> game = Game();
    if (!game) {
        // False still marks her as assisted; it only adds the alert that no video was ready.
        VideoRewardAction(false);
        return;
    }
    game->EnableVideoAdDialog = true;
    // With a dialog to open first, the start of the video is only stored here in
    // PlayVideoAdAction, and the popup is queued. Otherwise the video starts directly, further
    // down.
    if (game->VideoRequestOpenDialogId >= 1) {
        game->PlayVideoAdAction = Weak(this, [this, game] {
            UserConfigService::Instance()->SetBool(game->VideoAdOpeningDialogKey, true);
            if (!UserDataService()->RewardedVideoAvailble()) {
                VideoRewardAction(false);
                return;
            }
            LogBeforePlayAd();
            game->CurrentRewardAdsMode = GameController::RewardAdsMode::CustomerVideoAd;
            AdsManager::DisplayRewardedAd(AdsManager::RewardType::CharacterVideo);
            game->AfterPlayVideoAdAction = Weak(this, [this] { VideoRewardAction(true); });
        });
        LogBeforePlayAd();
        if (game->QueuePopupService)
            game->QueuePopupService->EnqueuePopupState(QueuePopupState::VideoAdOpeningDialog);
        if (game->CanGoPopupState())
            StateService::Instance()->GoToPopupState();
        return;
    }
    LogBeforePlayAd();
    if (!UserDataService()->RewardedVideoAvailble()) {
        VideoRewardAction(false);
        return;
    }
    game->AfterPlayVideoAdAction = Weak(this, [this] { VideoRewardAction(true); });
    game->CurrentRewardAdsMode = GameController::RewardAdsMode::CustomerVideoAd;
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::CharacterVideo);
}

// Hands the shopper to the staff. Waiting is set first, so neither a tap nor UpdateButton touches
// the bubble until the success or failure action sets None.
void CharacterViewModel::RequestHelpShopper()
{
    SetState(PopoverState::Waiting);
    const std::string type = Character->CharacterTypeInCharacter();
    const int level = UserDataService()->UserData()->UserLevel;
    if (type == DB::CharacterType::UniqueCustomer)
        TenjinService::SendEvent(
            fmt::format("assist_shopper_player_tap_unique_shopper_{0}_lv{1}", BoutiqueShortName(), level));
    else if (type == DB::CharacterType::Customer)
        TenjinService::SendEvent(
            fmt::format("assist_shopper_player_tap_normal_shopper_{0}_lv{1}", BoutiqueShortName(), level));
    const auto task =
        StaffTask::Create(HandleActionType::Assist, 0, Character->CharacterInstanceId)
            ->AddStartAction(Weak(this,
                                  [this] {
                                      if (const auto& model = Character->AIModel()) {
                                          model->WaitForAssist = false;
                                          model->Sync = true;
                                      }
                                      ShowText = true;
                                  }))
            ->AddFailureAction(Weak(this,
                                    [this] {
                                        // A failed attempt uses up the request as well. Assisted
                                        // is set before the state leaves Waiting, since
                                        // UpdateButton then looks at her again and would find the
                                        // request still open.
                                        Character->Assisted = true;
                                        const auto& model = Character->AIModel();
                                        if (model)
                                            model->WaitForAssist = false;
                                        // The conditional picks the variable itself, not its
                                        // value: shoppers with AssistTask set record the failure
                                        // in LastAssistTaskSuccessful, the others in
                                        // LastAssistSuccessful.
                                        if (const Handle<GameController> game = Game(); game && game->CharacterService)
                                            (model && model->AssistTask
                                                 ? game->CharacterService->LastAssistTaskSuccessful
                                                 : game->CharacterService->LastAssistSuccessful) = false;
                                        SetState(PopoverState::None);
                                        ShowAlertLater(AlertFactory::CreateStaffCannotReachCharacterAlert());
                                    }))
            ->AddSuccessAction(Weak(this, [this](const Ptr<StaffCharacter>& staff) {
                // HelpShopper closes the request first, so a reward that fails, whose exception
                // GetReward catches, cannot leave the bubble Waiting.
                HelpShopper();
                GetReward(staff);
            }));
    if (const Handle<GameController> game = Game(); game && game->CharacterService)
        game->CharacterService->RequestStaffTask(task);
}

// Closes a video request with or without a video watched; canGetReward decides only about the
// alert. The state is not touched here: the next UpdateButton, finding her assisted, moves it on.
void CharacterViewModel::VideoRewardAction(bool canGetReward)
{
    if (!Character)
        return;
    if (!canGetReward)
        ShowAlertLater(AlertFactory::CreateVideoAdsNotReadyAlert());
    Character->Assisted = true;
    if (const auto& model = Character->AIModel())
        model->NeedAssist = false;
}

void CharacterViewModel::NextHelpTimeChanged()
{
    if (Character)
        Character->Assisted = false;
    UpdateButton();
}

// The alert is captured by value, so it lives until the main thread runs the queued action.
// Without a dispatcher no alert is shown.
void CharacterViewModel::ShowAlertLater(Ptr<Alert> alert)
{
    if (const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance())
        dispatcher->EnqueueOnMainThread(
            Vessa::Threading::UIThreadDispatcher::CreateFromAction(Weak(this, [this, alert] { ShowAlert(alert); })));
}

// Records the success, both for a tap on advice and for a finished staff task. A shopper with
// AssistTask set has a flag of her own and leaves SuccessfulAssistCount as it is; anyone else adds
// one.
void CharacterViewModel::HelpShopper()
{
    ::UserDataService& player = *UserDataService();
    const Handle<GameController> game = Game();
    const auto& model = Character->AIModel();
    if (game && game->CharacterService) {
        if (model && model->AssistTask) {
            game->CharacterService->LastAssistTaskSuccessful = true;
        } else {
            game->CharacterService->LastAssistSuccessful = true;
            player.UserData()->SuccessfulAssistCount = player.UserData()->SuccessfulAssistCount + 1;
        }
    }
    Character->Assisted = true;
    SetState(PopoverState::None);
    // Equality sends the event at the cap itself: with a MaxAssistCap of 10, a count of 10 passes
    // and 9 or 11 does not.
    if (const auto level = player.CurrentLevelConfig();
        level && player.UserData()->SuccessfulAssistCount == level->MaxAssistCap)
        TenjinService::SendEvent(
            fmt::format("assist_shopper_reache_max_assist_cap_lv{0}", int(player.UserData()->UserLevel)));
}

// Pays coins or xp, not both: coins win, so a reward of 50 coins and 20 xp earns the 50 coins
// alone. With neither, the reward's kind decides whether the menu is asked to show a ticket or a
// gem. Quests and events are told afterwards, whatever the kind.
void CharacterViewModel::GetReward(const Ptr<StaffCharacter>& staff)
{
    try {
        ::UserDataService& player = *UserDataService();
        const Handle<GameController> game = Game();
        const CharacterService::AssistReward reward = game->CharacterService->HelpShopper(Character);
        const int coins = reward.Reward.TotalCoinGain();
        const int xp = reward.Reward.TotalXpGain();
        // Without staff or shopper it gives an empty name, and the callers then skip the analytics
        // event while the payment stands. A full name reads like
        // assist_shopper_reward_cash_staff3_shopper12_occasion5_abc_lv7.
        const auto event = [&](const char* kind) {
            if (!staff || !Character) {
                Log::Warning("AssistStaff or Shopper are null");
                return fmt::format("");
            }
            return fmt::format("assist_shopper_reward_{0}_staff{1}_shopper{2}_occasion{3}_{4}_lv{5}", kind,
                               staff->CharacterId(), Character->CharacterId(), Character->OccasionId(),
                               BoutiqueShortName(), int(player.UserData()->UserLevel));
        };
        if (coins > 0) {
            player.EarnCoin(coins, TransactionPlace::ASSIST);
            if (const auto statistics = StatisticsService::Instance())
                statistics->LogTransaction(TransactionType::coins_in, TransactionSubType::assist_shopper,
                                           TransactionSubSubType::customer, coins);
            if (const std::string name = event("cash"); !name.empty())
                TenjinService::SendEvent(name, coins);
            PlaySound(SoundService::QoxaSoundFx::CollectMoney);
        } else if (xp > 0) {
            player.EarnXp(xp, TransactionSubType::assist_shopper, TransactionSubSubType::customer);
            if (const std::string name = event("xp"); !name.empty())
                TenjinService::SendEvent(name, xp);
            PlaySound(SoundService::QoxaSoundFx::CollectMoney);
        }
        // Gems and tickets are drawn here but paid, and shown, by the main menu's reward panel.
        if (coins <= 0 && xp <= 0) {
            if (const auto menu = game->MainMenu(); menu && Character) {
                if (reward.Kind == CharacterService::AssistRewardKind::Ticket)
                    menu->TryShowAssistRewardTicketViewModel(staff, Character);
                else if (reward.Kind == CharacterService::AssistRewardKind::Gem)
                    menu->TryShowAssistRewardGemViewModel(staff, player.assistGemBonus(*Character),
                                                          Character->CharacterId(), Character->OccasionId());
            }
        }
        if (game->QuestService())
            game->QuestService()->AssistShopper(staff, Character);
        if (const auto events = EventController::Instance())
            events->AssistShopper(staff, Character);
        // Set last, so it changes only when nothing before it has thrown; after an exception,
        // coins or xp already paid are not taken back.
        ShowRewardRequest = reward.Reward;
    } catch (const std::exception& error) {
        Milestones::Breadcrumb(Character ? fmt::format("Character : {0}", Character->CharacterId())
                                         : std::string("Character is null"));
        Log::Exception(error);
    }
}

void CharacterViewModel::ShowDressupView()
{
    const auto states = StateService::Instance();
    if (!Character || !states)
        return;
    ::UserDataService& player = *UserDataService();
    // The daily specials need both a list that is not empty and a panel still due today; otherwise
    // the ordinary dress-up opens.
    if (!player.DailySpecialItems().empty() && player.IsWaitingToShowDailyDressupPanelForToday())
        states->GoToDailySpecialDressupStaffState(Character);
    else
        states->GoToFashionDressUpStaffState(Character, 0, 0, 0);
}

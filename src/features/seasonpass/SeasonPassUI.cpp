#include "features/seasonpass/SeasonPassUI.h"

#include "app/GameController.h"
#include "data/quests/Task.h"
#include "engine/scene/Transform.h"
#include "features/seasonpass/RewardData.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassService.h"
#include "features/seasonpass/SeasonTaskData.h"
#include "features/seasonpass/SeasonTasksController.h"
#include "features/settings/AlertFactory.h"
#include "features/settings/AlertView.h"
#include "features/settings/CustomerService.h"
#include "features/store/QoxaIapService.h"
#include "foundation/sound/SoundService.h"
#include "foundation/time/TimeManager.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/framework/light/UIViewController.h"

#include <fmt/format.h>

namespace SeasonPass {

namespace {

Ptr<SeasonPassController> Season()
{
    return SeasonPassController::Instance();
}

template <class T> Handle<T> Part(const Handle<SceneObject>& root, std::string_view name)
{
    const auto found = root->GetTransform()->FindDescendant(name);
    return found ? found->GetComponent<T>() : nullptr;
}

void SetText(const Handle<SceneObject>& root, std::string_view name, const std::string& text)
{
    if (const auto label = Part<Ui::Label>(root, name))
        label->SetText(text);
}

void ShowPart(const Handle<SceneObject>& root, std::string_view name, bool shown)
{
    if (const auto found = root->GetTransform()->FindDescendant(name))
        found->GetObject()->SetActive(shown);
}

/// What a slot pays, in a few words.
std::string AmountText(SeasonRewardData& reward)
{
    switch (reward.rewardType) {
    case RewardType::Cash:
    case RewardType::Gem:
    case RewardType::Ticket:
    case RewardType::Booster: return fmt::format("x{}", reward.rewardAmount);
    default: return reward.DisplayName();
    }
}

std::string SpriteOf(SeasonRewardData& reward)
{
    switch (reward.rewardType) {
    case RewardType::Cash: return "coin";
    case RewardType::Gem: return "gem";
    case RewardType::Ticket: return "ticket";
    case RewardType::Booster: return "rocket";
    default: return "gift_box";
    }
}

std::string TimeText(TimeSpan span)
{
    if (span.TotalDays() >= 1)
        return fmt::format("{}d {}h", span.Days(), span.Hours());
    return fmt::format("{}h {}m", std::max(span.Hours(), 0), std::max(span.Minutes(), 0));
}

}

void SeasonPassUI::Show()
{
    if (!Season()->IsInitialzed)
        return;
    newframework::UIViewController::Instance()->LoadView<SeasonPassUI, SeasonPassUIViewModel>();
}

void SeasonPassUI::FinishInit()
{
    UIView::FinishInit();
    CloseButton->Clicked.Add(this, [this] { newframework::UIViewController::Instance()->CloseView(ViewModel()); });
    InfoButton->Clicked.Add(this, [this] { InfoOverlay->SetActive(true); });
    InfoCloseButton->Clicked.Add(this, [this] { InfoOverlay->SetActive(false); });
    GoldenTicketButton->Clicked.Add(this, [this] { ShowPurchase(); });
    BuyButton->Clicked.Add(this, [this] { Buy(); });
    BuyCloseButton->Clicked.Add(this, [this] { PurchaseOverlay->SetActive(false); });
    RefreshTasksButton->Clicked.Add(this, [this] { OnPressRefreshTasks(); });
    RewardPrototype->SetActive(false);
    TaskPrototype->SetActive(false);
    PurchaseOverlay->SetActive(false);
    InfoOverlay->SetActive(false);
    const auto season = Season();
    // The panel takes each notice by lowering its flag, which is itself announced: only a raised flag is news.
    const auto onNews = Weak(this, [this] {
        const auto season = Season();
        if (season->HasSeasonPointsUpdated || season->HasSeasonTaskUpdated)
            Refresh();
    });
    _pointsChanged = season->Watch("HasSeasonPointsUpdated", onNews);
    _tasksChanged = season->Watch("HasSeasonTaskUpdated", onNews);
    season->RefreshTasks(false);
    if (const auto data = season->seasonPassData)
        _price = data->seasonData->price;
    Refresh();
    StartRoutine(Tick());
}

void SeasonPassUI::OnPressRefreshTasks()
{
    const auto season = Season();
    if (!season->IsPlayerHasPremium())
        return ShowPurchase();
    season->RefreshTasks(false);
    Refresh();
}

Routine SeasonPassUI::Tick()
{
    while (true) {
        co_yield WaitSeconds{1};
        const auto season = Season();
        const auto record = season->Record();
        if (!record)
            continue;
        // Over, the season refills nothing: a refill that stays due would rebuild the list every second.
        if (!season->IsSeasonOver() &&
            record->SeasonPassOngoingTaskNextDate() < TimeManager::Instance()->CurrentTime()) {
            season->RefreshTasks(false);
            Refresh();
        }
        ShowCountdowns();
    }
}

void SeasonPassUI::ShowCountdowns()
{
    const auto season = Season();
    const auto record = season->Record();
    if (!record || !season->seasonPassConfig)
        return;
    const DateTime now = TimeManager::Instance()->CurrentTime();
    const TimeSpan daily =
        record->SeasonPassDailyTaskStartDate.Date().AddHours(season->seasonPassConfig->dailyTaskDuration) - now;
    DailyTimer->SetText(season->IsSeasonOver() ? "" : "New daily tasks in " + TimeText(daily));
}

void SeasonPassUI::OnDestroy()
{
    _pointsChanged = {};
    _tasksChanged = {};
    UIView::OnDestroy();
}

void SeasonPassUI::Refresh()
{
    const auto season = Season();
    const auto data = season->seasonPassData;
    if (!data || _refreshing)
        return;
    _refreshing = true;
    const ScopeExit done([this] { _refreshing = false; });
    if (season->HasSeasonPointsUpdated)
        season->HasSeasonPointsUpdated = false;
    if (season->HasSeasonTaskUpdated)
        season->HasSeasonTaskUpdated = false;
    const int level = season->GetSeasonPassLevel();
    const int levels = static_cast<int>(data->seasonLevels.size());
    const bool complete = level >= levels;
    const int require = levels == 0 ? 0 : data->seasonLevels.at(complete ? levels - 1 : level)->XPRequire;
    SeasonNameLabel->SetText(data->seasonData->seasonName);
    const bool over = season->IsSeasonOver();
    DaysLeftLabel->SetText(over ? "Season over" : TimeText(data->TimeLeft()) + " left");
    LevelLabel->SetText(std::to_string(level));
    PointsLabel->SetText(complete ? "Season complete"
                                  : fmt::format("{}/{}", season->GetCurrentSeasonPointsInLevel(), require));
    LevelBar->SetValue(require > 0 ? static_cast<float>(season->GetCurrentSeasonPointsInLevel()) / require : 1.0f);
    const bool premium = season->Record()->isSeasonPremium;
    // A pass once bought is never offered again, even after its season.
    GoldenTicketButton->GetObject()->SetActive(!premium && !over);
    OwnedBadge->SetActive(premium);
    OverBanner->SetActive(over);
    PriceLabel->SetText(_price);
    for (const auto& cell : _cells)
        if (cell)
            Destroy(cell);
    _cells.clear();
    BuildRewards();
    BuildTasks();
}

void SeasonPassUI::BuildRewards()
{
    const auto season = Season();
    const auto& data = *season->seasonPassData;
    const int level = season->GetSeasonPassLevel();
    const auto count = std::max(data.freeRewards.size(), data.premiumRewards.size());
    for (std::size_t index = 0; index < count; ++index) {
        const auto cell = Instantiate(RewardPrototype, RewardRow->GetTransform());
        cell->SetName(fmt::format("RewardLevel{}", index));
        cell->SetActive(true);
        _cells.push_back(cell);
        SetText(cell, "LevelNumber", std::to_string(index + 1));
        const auto fill = [&](const char* track, const std::vector<Ptr<SeasonRewardData>>& rewards, bool isPremium) {
            const auto slot = cell->GetTransform()->FindDescendant(track);
            if (!slot)
                return;
            const auto root = slot->GetObject();
            if (index >= rewards.size()) {
                root->SetActive(false);
                return;
            }
            const auto reward = rewards[index];
            SetText(root, "AmountLabel", AmountText(*reward));
            if (const auto icon = Part<Ui::Sprite>(root, "RewardIcon"))
                icon->SetSpriteName(SpriteOf(*reward));
            const RewardState state = reward->rewardState();
            const auto claim = Part<Ui::Button>(root, "ClaimButton");
            claim->GetObject()->SetName(fmt::format("Claim{}{}", isPremium ? "Premium" : "Free", index + 1));
            claim->GetObject()->SetActive(state == RewardState::Claim);
            claim->Clicked.Add(this, [this, reward] { Claim(reward); });
            ShowPart(root, "ClaimedMark", state == RewardState::Claimed);
            ShowPart(root, "LockMark", state == RewardState::Locked);
        };
        fill("FreeSlot", data.freeRewards, false);
        fill("PremiumSlot", data.premiumRewards, true);
        ShowPart(cell, "ReachedBar", static_cast<int>(index) < level);
    }
}

void SeasonPassUI::BuildTasks()
{
    const auto season = Season();
    int index = 0;
    for (const auto& task : season->GetAllActiveTasks()) {
        ++index;
        const auto cell = Instantiate(TaskPrototype, TaskColumn->GetTransform());
        cell->SetName(fmt::format("Task{}", index));
        cell->SetActive(true);
        _cells.push_back(cell);
        const bool done = task->isDone();
        SetText(cell, "TaskTitle", task->Title());
        SetText(cell, "TaskKind", task->isDailyTask ? "Daily" : "Ongoing");
        SetText(cell, "TaskProgress",
                fmt::format("{}/{}", std::min(task->currentCount(), task->amount()), task->amount()));
        SetText(cell, "TaskPoints", fmt::format("+{}", task->XP));
        const std::string icon = task->Thumbnail();
        const bool isPicture = icon.find('/') != std::string::npos;
        ShowPart(cell, "TaskSprite", !isPicture);
        ShowPart(cell, "TaskPicture", isPicture);
        if (isPicture) {
            if (const auto picture = Part<Ui::Picture>(cell, "TaskPicture"))
                _pictures.OnValueChanged(picture, Value::From(icon));
        } else if (const auto sprite = Part<Ui::Sprite>(cell, "TaskSprite")) {
            sprite->SetSpriteName(icon.empty() ? "quest" : icon);
        }
        if (const auto bar = Part<Ui::ProgressBar>(cell, "TaskBar"))
            bar->SetValue(task->amount() > 0 ? std::min(1.0f, static_cast<float>(task->currentCount()) / task->amount())
                                             : 1.0f);
        ShowPart(cell, "DoneMark", done);
        const auto give = Part<Ui::Button>(cell, "GiveButton");
        const bool canGive = task->TaskTypeEnum() == DB::TaskCode::Give && !done && season->WouldCountGive();
        give->GetObject()->SetActive(canGive);
        if (canGive) {
            give->GetObject()->SetName(fmt::format("GiveButton{}", index));
            SetText(give->GetObject(), "GiveLabel", fmt::format("Give {}", task->amount() - task->currentCount()));
            if (const auto icon = Part<Ui::Sprite>(give->GetObject(), "GiveIcon"))
                icon->SetSpriteName(task->VariableY == 2 ? "gem" : "coin");
            give->Clicked.Add(this, [this, task] { GiveFor(task); });
        }
    }
    const auto record = season->Record();
    ShowCountdowns();
    RefillLabel->SetText(record && !season->IsSeasonOver()
                             ? "New tasks in " + TimeText(record->SeasonPassOngoingTaskNextDate() -
                                                          TimeManager::Instance()->CurrentTime())
                             : "");
}

void SeasonPassUI::Claim(const Ptr<SeasonRewardData>& reward)
{
    const auto season = Season();
    if (!season->Record() || reward->rewardState() != RewardState::Claim)
        return;
    // The slot is marked and stored before the grant, so that no moment of the claim can pay it twice.
    reward->SetRewardState(RewardState::Claimed);
    season->SeasonPassService->AddSeasonRewardClaimed(reward->rewardID);
    RewardClaims(reward->rewardType, reward->productID, reward->rewardAmount, TransactionPlace::SEASON_PASS);
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats(
        fmt::format("SeasonPass_Claim_{}", reward->rewardID));
    Refresh();
}

void SeasonPassUI::GiveFor(const Ptr<SeasonTaskData>& task)
{
    // The panel follows once the gift has counted, from the controller's notice.
    Season()->GiveForTask(task);
}

void SeasonPassUI::ShowPurchase()
{
    const auto season = Season();
    if (!season->seasonPassData || season->Record()->isSeasonPremium)
        return;
    PurchaseOverlay->SetActive(true);
    const std::string sku = season->seasonPassData->seasonData->SKU;
    const auto store = Korrin::Services::QoxaIapService::Instance();
    if (!store)
        return;
    store->FetchAdditionProduct(sku, Weak(this, [this, sku] {
                                    const auto store = Korrin::Services::QoxaIapService::Instance();
                                    if (const auto product = store ? store->FindProduct(sku) : std::nullopt) {
                                        _price = product->Price;
                                        PriceLabel->SetText(_price);
                                    }
                                }));
}

void SeasonPassUI::Buy()
{
    const auto season = Season();
    const auto store = Korrin::Services::QoxaIapService::Instance();
    if (!season->seasonPassData || !store)
        return;
    const auto& data = *season->seasonPassData->seasonData;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("SeasonPass_Purchase_Press");
    // The pass is the player's whatever becomes of this panel meanwhile.
    store->Purchase(
        data.SKU, fmt::format("season_pass_{}", data.seasonID),
        [season](const StoreProduct&) {
            if (const auto game = GameController::Instance(); game && game->SoundService)
                game->SoundService->PlaySoundEffect("UnlockSomething");
            Vessa::CustomerService::CustomerService::SetHasUserPay();
            season->SetSeasonAsPremium(true);
            Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("SeasonPass_Purchase_Success");
            AlertView::Show(AlertFactory::CreatePurchaseSuccessAlert("Golden Ticket rewards unlocked!"));
            if (const auto panel = newframework::UIViewController::Instance()->GetView<SeasonPassUI>()) {
                panel->PurchaseOverlay->SetActive(false);
                panel->Refresh();
            }
        },
        [](const std::optional<StoreProduct>&, PurchaseFailure reason) {
            Log::Info("purchase callback-{}", EnumName(reason));
            Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("SeasonPass_Purchase_Fail");
            AlertView::Show(AlertFactory::CreatePurchaseFailedAlert());
        });
}

}

DESCRIBE(SeasonPass::SeasonPassUIViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(SeasonPass::SeasonPassUI)
{
    Base<newframework::BaseView>();
    FIELDS(SeasonNameLabel, DaysLeftLabel, LevelLabel, PointsLabel, PremiumLabel, PriceLabel, RefillLabel, DailyTimer,
           RefreshTasksButton, LevelBar, CloseButton, InfoButton, GoldenTicketButton, BuyButton, BuyCloseButton,
           InfoCloseButton, RewardRow, RewardPrototype, TaskColumn, TaskPrototype, PurchaseOverlay, InfoOverlay,
           OwnedBadge, OverBanner);
}

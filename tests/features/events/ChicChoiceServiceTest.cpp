#include "features/events/ChicChoiceService.h"
#include "bundles/UITextureLoader.h"
#include "controller/GameController.h"
#include "data/RowServices.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Props.h"
#include "data/economy/Booster.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/economy/ChicChoiceTab.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserChicChoice.h"
#include "data/user/UserSpecialDeal.h"
#include "device/Store.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/TargetQuery.h"
#include "features/events/ChicChoiceDetailView.h"
#include "features/events/ChicChoiceIndicatorViewModel.h"
#include "features/events/ChicChoiceViewModel.h"
#include "features/seasonpass/SeasonRewardItem.h"
#include "features/store/SpecialDealService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/time/GameTime.h"
#include "foundation/time/TimeManager.h"
#include "net/HttpRequest.h"
#include "net/NetworkManager.h"
#include "net/ServerSettings.h"
#include "runtime/Collections.h"
#include "runtime/time/Clock.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/QueuePopupService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Korrin::Services::QueuePopupService;
using Korrin::Services::QueuePopupState;
using Korrin::Services::SpecialDealService;
using ::testing::ElementsAre;

namespace {

/// The service with the remote switch on.
class SwitchedOn : public ChicChoiceService {
public:
    bool IsEnabled() const override { return true; }
};

class ChicChoiceServiceTest : public PlayerDataTest {
protected:
    /// Hours after the install at which a bundle of the random pool would start by itself.
    static constexpr int Pool = 100000;

    Ptr<DB::ChicChoice> Choice(int id, int tab, const std::function<void(DB::ChicChoice&)>& fill = {})
    {
        return Add<DB::ChicChoice>([&](DB::ChicChoice& row) {
            row.ChicChoiceId = id;
            row.Title = "Bundle " + std::to_string(id);
            row.Sku = "qoxa_chic_" + std::to_string(id);
            row.ChicChoiceTabId = tab;
            row.Duration = -1;
            if (fill)
                fill(row);
        });
    }

    void Content(int choiceId, const std::string& type, int id, int amount)
    {
        Add<DB::ChicChoiceContent>([&](auto& row) {
            row.ChicChoiceContentId = ++_contentId;
            row.ChicChoiceId = choiceId;
            row.ContentType = type;
            row.ContentId = id;
            row.Amount = amount;
        });
    }

    void Start()
    {
        StartPlayer();
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->IsInitialized = true;
        RunFrames(1);
        Game->EnableGameTick(false);
        Service = New<SwitchedOn>();
        Service->SetOnInit([this] { ++Callbacks; });
        Service->PropertyChanged.Add([this](const PropertyChange& change) {
            if (change.Name == "ActiveChicChoiceList")
                ++ListChanges;
        });
        Service->Init();
    }

    std::vector<int> ActiveIds() const
    {
        std::vector<int> ids;
        for (const auto& row : Service->ActiveChicChoiceList())
            ids.push_back(row->ChicChoiceId);
        std::ranges::sort(ids);
        return ids;
    }

    Handle<GameController> Game;
    Ptr<ChicChoiceService> Service;
    int Callbacks = 0;
    int ListChanges = 0;

private:
    int _contentId = 0;
};

TEST_F(ChicChoiceServiceTest, TheScheduleKeepsTheTabsToppedUpFromThePool)
{
    const DateTime past = Clock::UtcNow().AddDays(-3);
    // Scheduled: permanent from a day in the past; one that ends at an unset day is never on offer.
    Choice(1, 1, [&](auto& row) { row.StartDay = past, row.PromoPriority = 2; });
    Choice(2, 1, [&](auto& row) { row.StartDay = past, row.Duration = 0; });
    Choice(3, 6, [&](auto& row) { row.StartDay = past, row.PromoPriority = 1; });
    // The random pool, whose own start lies far ahead: two for the rerun tab, five for the permanent one.
    for (const int id : {20, 21})
        Choice(id, 1, [](auto& row) { row.HoursSinceInstall = Pool; });
    for (const int id : {60, 61, 62, 63, 64})
        Choice(id, 6, [](auto& row) { row.HoursSinceInstall = Pool, row.PromoPriority = 1; });
    Start();

    EXPECT_TRUE(Service->Inited);
    EXPECT_EQ(Callbacks, 1);
    const auto ids = ActiveIds();
    EXPECT_TRUE(Contains(ids, 1) && Contains(ids, 3));
    EXPECT_FALSE(Contains(ids, 2));
    EXPECT_TRUE(Contains(ids, 20) && Contains(ids, 21)) << "too few candidates: all of them";
    const auto onTab = [&](int tab) {
        return std::ranges::count_if(Service->ActiveChicChoiceList(),
                                     [&](const auto& row) { return row->ChicChoiceTabId == tab; });
    };
    EXPECT_EQ(onTab(6), 4) << "three from the pool beside the scheduled one";
    EXPECT_EQ(Data->GetChicChoiceObjectList().size(), 10u) << "every bundle has its player's row";
    EXPECT_EQ(ListChanges, 6) << "each of the five drawn from the pool, then the whole list";

    // The indicated bundle is one of the lowest positive priority.
    const auto indicated = Service->IndicatedChoice();
    ASSERT_TRUE(indicated);
    EXPECT_EQ(indicated->PromoPriority, 1);
    EXPECT_EQ(Service->IndicatedChoice(), indicated) << "chosen once";

    // The next start draws again for the tabs, and a registration after it runs at once.
    Service = New<SwitchedOn>();
    Service->Init();
    EXPECT_EQ(onTab(6), 4);
    int late = 0;
    Service->SetOnInit([&] { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(ChicChoiceServiceTest, ABoughtBundleGrantsItsContentsAndIsReplaced)
{
    Choice(1, 6, [](auto& row) { row.StartDay = Clock::UtcNow().AddDays(-1), row.Price = "4.99"; });
    Content(1, "Cash", 0, 500);
    Content(1, "Gem", 0, 7);
    Content(1, "Prop", 3, 1);
    for (const int id : {60, 61, 62, 63})
        Choice(id, 6, [](auto& row) { row.HoursSinceInstall = Pool; });
    Start();
    ASSERT_EQ(ActiveIds().size(), 4u);
    ASSERT_TRUE(Contains(ActiveIds(), 1));
    const int coins = Player()->UserCoin;
    const int gems = Player()->UserGem;
    Ptr<DB::ChicChoice> heard;
    Service->OnPurchased.Add([&](const Ptr<DB::ChicChoice>& row) { heard = row; });

    // An active bundle's analytics parameters, with the caller's besides; none for a bundle that is not active.
    const Vessa::Diagnostics::EventParameters place{{"place", "store"}};
    const auto parameters = Service->GetLatestChicChoiceParams(1, &place);
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters.at("chicChoiceName").ToString(), "Bundle 1");
    EXPECT_EQ(parameters.at("chicChoiceID").To<int>(), 1);
    EXPECT_EQ(parameters.at("chicChoicePriceUSD").ToString(), "4.99");
    EXPECT_EQ(parameters.at("place").ToString(), "store");
    EXPECT_TRUE(Service->GetLatestChicChoiceParams(0, &place).empty());
    EXPECT_TRUE(Service->GetLatestChicChoiceParams(99, &place).empty()) << "the caller's are not added either";
    const Vessa::Diagnostics::EventParameters twice{{"chicChoiceID", 2}};
    EXPECT_THROW(Service->GetLatestChicChoiceParams(1, &twice), std::invalid_argument);

    Service->SetChicChoicePurchased(1);
    EXPECT_EQ(Player()->UserCoin, coins + 500);
    EXPECT_EQ(Player()->UserGem, gems + 7);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->ChicChoiceId, 1);
    EXPECT_EQ(ActiveIds(), (std::vector{60, 61, 62, 63})) << "the last of the pool takes its place";
    EXPECT_TRUE(Data->GetChicChoiceObject(1)->IsPurchased);

    Service = New<SwitchedOn>();
    Service->Init();
    EXPECT_FALSE(Contains(ActiveIds(), 1)) << "a bought bundle that cannot be bought again stays off";
}

// A bundle's hours since installation count from the moment of installation, which is kept in local time, taken to
// UTC as the schedule's other times are.
TEST_F(ChicChoiceServiceTest, TheHoursSinceInstallationCountFromTheInstallationInUtc)
{
    const auto installed = Choice(1, 6, [](auto& row) { row.HoursSinceInstall = 2; });
    const auto dated =
        Choice(2, 6, [](auto& row) { row.HoursSinceInstall = 2, row.StartDay = DateTime(2031, 1, 1, 9); });
    Start();
    Clock::SetZone(TimeSpan::FromHours(10));
    const DateTime local(2030, 5, 17, 18);
    Vessa::IO::Preferences::Instance()->ApplicationPreferences().SetFirstInstalledDateTime(local);
    EXPECT_EQ(Service->GetActualStartDate(*installed), DateTime(2030, 5, 17, 10));
    EXPECT_EQ(Service->GetActualStartDate(*dated), DateTime(2031, 1, 1, 9)) << "a later start day holds";
    Clock::SetZone(std::nullopt);
}

// The main menu's button shows once the bundles are ready, and its timer where the bundle's row has time left when the
// button is pointed at it.
TEST_F(ChicChoiceServiceTest, TheIndicatorShowsTheTimerOfABundleWithTimeLeftWhenPointedAtIt)
{
    // Permanent, from a day in the past, with no last day: no time to count.
    Choice(1, 6, [](auto& row) { row.StartDay = Clock::UtcNow().AddDays(-1), row.PromoPriority = 1; });
    Start();
    Game->ChicChoiceService = Service;
    const auto indicator = New<ChicChoiceIndicatorViewModel>();
    EXPECT_TRUE(indicator->IsShow.Get());
    EXPECT_FALSE(indicator->CanShowTimer.Get());
    EXPECT_EQ(indicator->TextureName.Get(), Service->IndicatedChoice()->ActualThumbnailImagePath());

    // A bundle that ends in 90 seconds counts down.
    const auto ending = Choice(2, 1, [](auto& row) { row.Duration = 1; });
    const auto row = Service->CreateNewChicChoiceThemeObject(*ending, true);
    row->EndDate = TimeManager::Instance()->CurrentTime().AddSeconds(90.5);
    Service->UpdateChicChoiceThemeObject(row);
    indicator->Set(ending, true);
    EXPECT_TRUE(indicator->CanShowTimer.Get());
    EXPECT_EQ(indicator->RemainingTime.Get(), "1m30s");

    const DateTime now = TimeManager::Instance()->CurrentTime();
    Vessa::GameTime::Calculate(0, now, now);
    Game->MaxInitCount = Game->InitCount = 1;
    Game->EnableGameTick(true);
    // Once a second, not at every tick of the game.
    Play("run 0.6");
    EXPECT_EQ(indicator->RemainingTime.Get(), "1m30s");
    Play("run 0.6");
    EXPECT_EQ(indicator->RemainingTime.Get(), "1m29s");
    Play("run 30");
    EXPECT_EQ(indicator->RemainingTime.Get().substr(0, 2), "59");

    // Its time run out while shown, the timer keeps its last text until the button is pointed again, which hides it.
    // With no bundle pointed at, the button still shows.
    const std::string last = indicator->RemainingTime.Get();
    row->EndDate = TimeManager::Instance()->CurrentTime().AddSeconds(-1);
    row->Save();
    Play("run 2");
    EXPECT_TRUE(indicator->CanShowTimer.Get());
    EXPECT_EQ(indicator->RemainingTime.Get(), last);
    indicator->Set(ending, true);
    EXPECT_FALSE(indicator->CanShowTimer.Get());
    EXPECT_EQ(indicator->RemainingTime.Get(), last);
    indicator->Set(nullptr, true);
    EXPECT_TRUE(indicator->IsShow.Get());
    EXPECT_FALSE(indicator->CanShowTimer.Get());
}

// A bundle paid in a run killed before it was delivered comes back from the store with nobody waiting for it: it is
// delivered by its product, even with the bundles switched off.
TEST_F(ChicChoiceServiceTest, ABundlePaidWithNobodyWaitingIsDeliveredByItsProductEvenSwitchedOff)
{
    Choice(1, 6);
    Content(1, "Cash", 0, 500);
    StartPlayer();
    auto off = New<ChicChoiceService>();
    off->Init();
    const int coins = Player()->UserCoin;

    EXPECT_FALSE(off->GrantKeptPurchase({"qoxa_gems_1.99"}));
    EXPECT_TRUE(off->GrantKeptPurchase({"qoxa_chic_1"}));
    EXPECT_EQ(Player()->UserCoin, coins + 500);
    EXPECT_TRUE(Data->GetChicChoiceObject(1)->IsPurchased);
}

TEST_F(ChicChoiceServiceTest, ADealBundleIsDeliveredOnceWhateverMarksItBought)
{
    Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 5, row.Sku = "qoxa_deal_5", row.GemGain = 30; });
    Choice(1, 6, [](auto& row) { row.DealId = 5, row.Sku = "qoxa_deal_5"; });
    Choice(2, 6, [](auto& row) { row.DealId = 5, row.Sku = "qoxa_deal_5"; });
    StartPlayer();
    // Switched off at start, so no player's rows were made.
    auto off = New<ChicChoiceService>();
    off->Init();
    ASSERT_FALSE(Data->GetChicChoiceObject(1));
    const int gems = Player()->UserGem;

    // A poll reward: nothing delivered it yet, so it is delivered here, and counted once.
    off->SetChicChoicePurchased(1);
    EXPECT_TRUE(Data->GetChicChoiceObject(1)->IsPurchased);
    EXPECT_EQ(Player()->UserGem, gems + 30);
    EXPECT_EQ(Data->GetUserSpecialDeal(5)->BoughtQty, 1);

    // A store purchase of the deal's own product has been delivered by the store already.
    off->SetChicChoicePurchased(Data->GetChicChoice(2), "qoxa_deal_5");
    EXPECT_EQ(Player()->UserGem, gems + 30);
    EXPECT_EQ(Data->GetUserSpecialDeal(5)->BoughtQty, 1);
}

// A deal bundle bought while the deals' popup is up: every fourth bought deal opens the next reward set, and the
// album is queued first; with no reward set left nothing is queued.
TEST_F(ChicChoiceServiceTest, ADealBundleBoughtOverTheDealsPopupLeadsToTheAlbum)
{
    for (const int id : {1, 2, 3, 4, 5})
        Add<DB::SpecialDeal>([id](auto& row) { row.SpecialDealId = id, row.Sku = fmt::format("qoxa_deal_{}", id); });
    for (const int id : {3, 4, 5})
        Choice(id, 6, [id](auto& row) { row.DealId = id; });
    Add<DB::RewardDealSet>([](auto& row) { row.RewardDealSetId = 1, row.RewardDealSetOrder = 1; });
    Start();
    Game->QueuePopupService = New<QueuePopupService>();
    Game->SpecialDealService = New<SpecialDealService>(Data, nullptr);
    for (const int id : {1, 2})
        Data->AddUserBoughtSpecialDeal(id);

    // Not over the popup: the bundle is counted, nothing is queued.
    Service->SetChicChoicePurchased(3);
    EXPECT_EQ(Data->GetUserSpecialDeal(3)->BoughtQty, 1);
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 0);

    // The fourth deal, over the popup: the set is opened and the album goes before what was queued.
    Game->SpecialDealService->IsShowingPopup = true;
    Game->QueuePopupService->EnqueuePopupState(QueuePopupState::ChicChoice);
    Service->SetChicChoicePurchased(4);
    EXPECT_EQ(Data->UserRewardDealList(), std::vector<int>{1});
    EXPECT_TRUE(Game->QueuePopupService->IsPopupStateAtTop(QueuePopupState::DealCollectorPanel));
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 2);

    // The fifth: no reward set is left, so nothing more is queued.
    Game->QueuePopupService->DequeuePopupState();
    Service->SetChicChoicePurchased(5);
    EXPECT_EQ(Data->UserRewardDealList(), std::vector<int>{1});
    EXPECT_TRUE(Game->QueuePopupService->IsPopupStateAtTop(QueuePopupState::ChicChoice));
}

TEST_F(ChicChoiceServiceTest, TheScreenRebuildsTheChosenTabAfterAPurchase)
{
    Add<DB::ChicChoiceTab>([](auto& row) { row.ChicChoiceTabId = 2, row.Title = "New In", row.Order = 1; });
    Add<DB::ChicChoiceTab>([](auto& row) { row.ChicChoiceTabId = 6, row.Title = "Always", row.Order = 2; });
    Choice(1, 2, [](auto& row) { row.PromoPriority = 1; });
    Choice(2, 6);
    Choice(3, 6);
    Start();
    Game->ChicChoiceService = Service;
    auto screen = New<ChicChoiceViewModel>();
    screen->Init({});
    ASSERT_EQ(screen->ChicChoiceTagElementVMList.Count(), 2);
    EXPECT_EQ(screen->SelectedTab.Get(), 2) << "the tab of the indicated bundle comes first";
    ASSERT_TRUE(screen->Detail.Get()) << "and its detail opens by itself";
    EXPECT_EQ(screen->Detail.Get()->Choice->ChicChoiceId, 1);

    // Bought from the tab that was chosen last, as the purchase's answer rebuilds the tab: it shows what is left
    // in it, not the cells of before.
    screen->OnChicChoiceTagElementSelected(6);
    ASSERT_EQ(screen->ChicChoiceElementVMList.Count(), 2);
    Service->SetChicChoicePurchased(2);
    EXPECT_EQ(screen->SelectedTab.Get(), 6);
    ASSERT_EQ(screen->ChicChoiceElementVMList.Count(), 1);
    EXPECT_EQ(screen->ChicChoiceElementVMList[0]->Choice->ChicChoiceId, 3);
    screen->Dispose();
}

// The tabs stand as the table gives them, whatever their Order. A purchase that changes their number builds them
// anew from the first; a tab's bundle that belongs to a set not on offer is a cell of its own.
TEST_F(ChicChoiceServiceTest, APurchaseThatChangesTheTabsGoesBackToTheFirst)
{
    Add<DB::ChicChoiceTab>([](auto& row) { row.ChicChoiceTabId = 2, row.Title = "New In", row.Order = 3; });
    Add<DB::ChicChoiceTab>([](auto& row) { row.ChicChoiceTabId = 6, row.Title = "Always", row.Order = 2; });
    Add<DB::ChicChoiceTab>([](auto& row) { row.ChicChoiceTabId = 7, row.Title = "Extras", row.Order = 1; });
    Choice(1, 2);
    Choice(2, 6);
    Choice(3, 7);
    // A part of a set that is not on sale, in the same tab.
    Choice(4, 7, [](auto& row) { row.ParentChicChoiceId = 90; });
    Start();
    Game->ChicChoiceService = Service;
    auto screen = New<ChicChoiceViewModel>();
    screen->Init({});
    ASSERT_EQ(screen->ChicChoiceTagElementVMList.Count(), 3);
    EXPECT_EQ(screen->ChicChoiceTagElementVMList[0]->Title.Get(), "New In");
    EXPECT_EQ(screen->ChicChoiceTagElementVMList[2]->Title.Get(), "Extras");
    EXPECT_EQ(screen->SelectedTab.Get(), 2);
    screen->OnChicChoiceTagElementSelected(7);
    ASSERT_EQ(screen->ChicChoiceElementVMList.Count(), 2);
    EXPECT_EQ(screen->ChicChoiceElementVMList[1]->Choice->ChicChoiceId, 4);

    Service->SetChicChoicePurchased(2);
    ASSERT_EQ(screen->ChicChoiceTagElementVMList.Count(), 2);
    EXPECT_EQ(screen->SelectedTab.Get(), 2) << "the first tab, not the one shown";
    EXPECT_TRUE(screen->ChicChoiceTagElementVMList[0]->IsSelected.Get());
    screen->Dispose();
}

// A tab that offers sets shows the first by its order whole; the set stays on sale while parts that were never bought
// are left, each part headed by what it holds.
TEST_F(ChicChoiceServiceTest, ASetIsOwnedOnlyWithNoPartLeftToBuy)
{
    Add<DB::ChicChoiceTab>([](auto& row) { row.ChicChoiceTabId = 3, row.Title = "Sets", row.Order = 1; });
    Choice(40, 3, [](auto& row) { row.Order = 2; });
    Choice(30, 3, [](auto& row) { row.Order = 1; });
    for (const int id : {31, 32})
        Choice(id, 3, [](auto& row) {
            row.ParentChicChoiceId = row.ChicChoiceId < 40 ? 30 : 40;
            row.RefundType = "Gem";
            row.RefundAmount = 50;
            row.RepeatPurchase = row.ChicChoiceId == 32;
        });
    Choice(41, 3, [](auto& row) { row.ParentChicChoiceId = 40; });
    Content(31, "Gem", 0, 50);
    Content(32, "Cash", 0, 1000);
    Start();
    Game->ChicChoiceService = Service;
    // The set itself was bought once, as a part of it came back on sale.
    const auto setRow = Data->GetChicChoiceObject(30);
    setRow->IsPurchased = true;
    setRow->Save();
    auto screen = New<ChicChoiceViewModel>();
    screen->Init({});
    ASSERT_TRUE(screen->TargetCC.Get());
    EXPECT_EQ(screen->TargetCC.Get()->Choice->ChicChoiceId, 30) << "the lower order is the target";
    EXPECT_FALSE(screen->TargetCC.Get()->IsBought.Get()) << "parts are left: it can be bought";
    EXPECT_EQ(screen->ItemCountText.Get(), "2 Items");
    ASSERT_EQ(screen->ChicChoiceBundleElementVMList.Count(), 2);
    EXPECT_EQ(screen->ChicChoiceBundleElementVMList[0]->SingleTitle.Get(), "50");
    EXPECT_EQ(screen->ChicChoiceBundleElementVMList[1]->SingleTitle.Get(), "1000");

    const auto part = Data->GetChicChoiceObject(31);
    part->IsPurchased = true;
    part->Save();
    screen->UpdateChicChoiceElementViewModelList();
    EXPECT_EQ(screen->ItemCountText.Get(), "1 Items");
    EXPECT_EQ(screen->BonusGems.Get(), 50);

    // A part that sells again is no longer left to buy once bought: the set is then owned, the part still on sale.
    const auto again = Data->GetChicChoiceObject(32);
    again->IsPurchased = true;
    again->Save();
    screen->UpdateChicChoiceElementViewModelList();
    EXPECT_EQ(screen->ItemCount.Get(), 0);
    EXPECT_EQ(screen->BonusGems.Get(), 100);
    EXPECT_TRUE(screen->TargetCC.Get()->IsBought.Get());
    EXPECT_FALSE(screen->ChicChoiceBundleElementVMList[1]->IsBought.Get());
    screen->Dispose();
}

// The cells of the packed grid count their time down while the screen is open; a set keeps the time that it had when
// it was shown, and tells it anew only when shown again.
TEST_F(ChicChoiceServiceTest, TheCellsCountDownAndTheSetKeepsItsTime)
{
    Add<DB::ChicChoiceTab>([](auto& row) { row.ChicChoiceTabId = 3, row.Title = "Sets", row.Order = 1; });
    Add<DB::ChicChoiceTab>([](auto& row) { row.ChicChoiceTabId = 4, row.Title = "Deals", row.Order = 2; });
    Choice(30, 3, [](auto& row) { row.Duration = 1; });
    Choice(31, 3, [](auto& row) { row.ParentChicChoiceId = 30; });
    Choice(50, 4, [](auto& row) { row.Duration = 1; });
    Start();
    Game->ChicChoiceService = Service;
    const auto endsIn = [this](int id, double seconds) {
        const auto row = Data->GetChicChoiceObject(id);
        row->EndDate = TimeManager::Instance()->CurrentTime().AddSeconds(seconds);
        row->Save();
    };
    endsIn(30, 90.5);
    endsIn(50, 90.5);
    auto screen = New<ChicChoiceViewModel>();
    screen->Init({});
    screen->OnChicChoiceTagElementSelected(3);
    ASSERT_TRUE(screen->TargetCC.Get());
    EXPECT_EQ(screen->TargetCC.Get()->TimeLeft.Get(), "1m30s");

    // A minute on, as the screen's timer ticks.
    endsIn(30, 30.5);
    endsIn(50, 30.5);
    screen->RefreshTimeLeft();
    EXPECT_EQ(screen->TargetCC.Get()->TimeLeft.Get(), "1m30s") << "the set keeps its time";

    screen->OnChicChoiceTagElementSelected(4);
    ASSERT_EQ(screen->ChicChoiceElementVMList.Count(), 1);
    const auto cell = screen->ChicChoiceElementVMList[0];
    EXPECT_EQ(cell->TimeLeft.Get(), "30s");
    endsIn(50, 20.5);
    screen->RefreshTimeLeft();
    EXPECT_EQ(cell->TimeLeft.Get(), "20s") << "a cell counts down";

    screen->OnChicChoiceTagElementSelected(3);
    EXPECT_EQ(screen->TargetCC.Get()->TimeLeft.Get(), "30s") << "shown again, the set tells its time anew";
    screen->Dispose();
}

TEST_F(ChicChoiceServiceTest, ABundleCountsItsItemsInTheRightNumber)
{
    const std::pair<int, const char*> counts[] = {{1, "1 Items"}, {2, "2 Items"}, {12, "12 Items"}};
    for (const auto& [count, label] : counts) {
        DB::ChicChoice row;
        row.ItemCount = count;
        EXPECT_EQ(row.ItemCountText(), label);
    }
}

// On a development server each prop's bundle comes from the folder that its name tells, and one whose name tells none
// from the folder of the bundle before it; a currency and a floor tile fetch no bundle.
TEST_F(ChicChoiceServiceTest, ABundlesDownloadNamesEachPropsFolderOnADevelopmentServer)
{
    Add<DB::Props>([](auto& row) {
        row.PropsId = 40;
        row.PropsName = "Sun Hat";
        row.PropsBundleName1 = "Accessories_hat";
        row.PropsBundleName2 = "Rack_arm";
        row.PropsBundleName4 = "DisplayGraphic_sign";
    });
    const auto choice = Choice(9, 1, [](auto& row) { row.ItemCount = 2; });
    Content(9, "prop", 40, 1);
    Content(9, "Gem", 0, 50);
    StartPlayer();

    const RowServices before = RowServices::Get();
    RowServices services = before;
    std::vector<std::string> files;
    std::function<void(bool)> finish;
    services.LoadAssets = [&](const auto& bases, const auto& names, auto done) {
        for (std::size_t i = 0; i < names.size(); ++i)
            files.push_back(bases[i] + names[i]);
        finish = std::move(done);
    };
    RowServices::Set(services);
    const auto location = Vessa::Net::HttpRequest::CurrentLoadLocation.load();
    Vessa::Net::HttpRequest::CurrentLoadLocation = Vessa::Net::LoadLocation::VessaAPIDev;
    choice->DownLoad();
    Vessa::Net::HttpRequest::CurrentLoadLocation = location;
    RowServices::Set(before);

    const std::string path = services.FurnitureDownloadPath ? services.FurnitureDownloadPath() : "";
    const std::string dev =
        fmt::format("http://{}/Projects/Korrin/Korrin/{}/", Vessa::Net::ServerSettings::Current().TestHost, path);
    EXPECT_THAT(files,
                ElementsAre("ChicChoice/9.jpg", "Images/2x/Props/icon/40.png",
                            dev + "Props/Accessories_hat.ggl.assetbundle", dev + "Props/Rack_arm.ggl.assetbundle",
                            dev + "DisplayGraphic/DisplayGraphic_sign.ggl.assetbundle"));
    ASSERT_TRUE(finish);
    EXPECT_FALSE(choice->IsReady);
    finish(true);
    EXPECT_TRUE(choice->IsReady);
}

TEST_F(ChicChoiceServiceTest, DealsTakeAColumnOfTheirOwnAndSingleCellsShareOne)
{
    Add<DB::ChicChoiceTab>([](auto& row) { row.ChicChoiceTabId = 6, row.Title = "Always", row.Order = 1; });
    for (const int id : {2, 3, 4, 5, 6})
        Choice(id, 6, [id](auto& row) {
            row.TabPriority = id;
            row.ItemCount = id == 6 ? 2 : 1;
            if (id == 3) {
                row.DisplaySku = "qoxa_chic_3_9.99";
                row.Discount = "50% off";
            }
        });
    Content(2, "Gem", 0, 10);
    Content(2, "Cash", 0, 500);
    for (const int id : {3, 4, 5, 6})
        Content(id, "Gem", 0, 100 * id);
    Start();
    Game->ChicChoiceService = Service;
    auto screen = New<ChicChoiceViewModel>();
    screen->Init({});

    std::vector<std::vector<int>> columns;
    for (const auto& pack : screen->ChicChoicePackVMList) {
        columns.emplace_back();
        for (const auto& cell : {pack->First.Get(), pack->Second.Get()})
            if (cell)
                columns.back().push_back(cell->Choice->ChicChoiceId);
    }
    EXPECT_EQ(columns, (std::vector<std::vector<int>>{{2}, {3, 4}, {5}, {6}})) << "an item count of 2 makes a deal";
    const auto& cells = screen->ChicChoiceElementVMList;
    EXPECT_FALSE(cells[0]->IsSingleItem.Get());
    ASSERT_TRUE(cells[1]->IsSingleItem.Get());
    EXPECT_EQ(cells[1]->SingleCurrencyTitle.Get(), "300");
    EXPECT_EQ(cells[1]->SingleTitle.Get(), "") << "the amount heads a currency's cell, in the title's place";
    EXPECT_EQ(cells[1]->Image.Get(), "gem") << "a single currency's picture is its sprite";
    EXPECT_EQ(cells[0]->Image.Get(), "ChicChoice/2.jpg");
    EXPECT_TRUE(cells[1]->HasDisplayPrice.Get());
    EXPECT_EQ(cells[1]->Discount.Get(), "50% off");
    EXPECT_FALSE(cells[2]->HasDisplayPrice.Get());
    EXPECT_TRUE(screen->ChicChoicePackVMList[2]->HasRoomLeft.Get()) << "a single cell alone keeps its size";
    cells[1]->OpenCommand.Execute();
    EXPECT_FALSE(screen->Detail.Get()) << "a single cell has only its buy button";
    cells[0]->OpenCommand.Execute();
    EXPECT_EQ(screen->Detail.Get(), cells[0]) << "a deal's info button opens its detail";
    screen->Dispose();
}

}

namespace {

/// The detail popup of a bundle on the screen.
class ChicChoiceDetailTest : public ScreenTest, public ChicChoiceServiceTest {};

}

// A booster in a bundle names itself in a bubble when pressed; one bubble at a time, and a drag along the cells takes
// it down.
TEST_F(ChicChoiceDetailTest, ADragAlongTheCellsTakesTheBoostersBubbleDown)
{
    Add<DB::Booster>([](DB::Booster& row) {
        row.BoosterId = 3, row.TypeName = "Sales", row.DisplayName = "Sales Booster", row.Description = "Sales Booster",
        row.Percent = 20, row.Minute = 30;
    });
    const auto choice = Choice(1, 2);
    Content(1, "booster", 3, 1);
    Content(1, "gem", 0, 50);
    Content(1, "booster", 3, 2);
    Start();
    // The bubble comes two frames after the press, counted by the game's frame delays.
    Game->EnableGameTick(true);
    Game->ChicChoiceService = Service;
    ShowBackdrop();
    ChicChoiceDetailView::Show(choice, nullptr);
    Play("wait \"Bundle 1\"\nrun 0.5");
    EXPECT_FALSE(IsVisible("InfoBubble"));
    Tap("Content1/Btn");
    Play("run 0.2");
    ASSERT_TRUE(IsVisible("Content1/Btn/InfoBubble"));
    EXPECT_EQ(TextOf("Content1/Btn/InfoBubble/InfoText"), "Sales Booster");
    // A copy of the cell's template, pointing down at the cell; the template itself stays hidden.
    {
        const auto found = TargetQuery(ScriptLine::Parse("wait Content1/Btn/InfoBubble").Arguments.at(0)).Matches();
        ASSERT_EQ(found.size(), 1u);
        const auto bubble = found.at(0).Owner->GetComponent<SeasonPass::SimpleInfoBubble>();
        ASSERT_TRUE(bubble);
        ASSERT_EQ(bubble->Arrows.size(), 4u);
        for (std::size_t side = 0; side < 4; ++side)
            EXPECT_EQ(bubble->Arrows[side]->IsActiveSelf(), side == 1) << side;
    }
    EXPECT_FALSE(IsVisible("Content1/Btn/infoBubble"));
    Shot("chic-detail-booster-bubble");
    Tap("Content2/Btn");
    Play("run 0.2");
    EXPECT_TRUE(IsVisible("Content1/Btn/InfoBubble")) << "the gems have no bubble, and leave the booster's";
    Tap("Content3/Btn");
    Play("run 0.2");
    EXPECT_FALSE(IsVisible("Content1/Btn/InfoBubble")) << "one bubble at a time";
    ASSERT_TRUE(IsVisible("Content3/Btn/InfoBubble"));

    Play("drag Content2/Btn Content1/Btn");
    Play("run 0.2");
    EXPECT_FALSE(IsVisible("Content3/Btn/InfoBubble"));
    EXPECT_FALSE(IsVisible("InfoBubble"));
    Tap("Content3/Btn");
    Play("run 0.2");
    EXPECT_TRUE(IsVisible("Content3/Btn/InfoBubble")) << "and shows again when pressed";
    Tap("Content3/Btn");
    Play("run 0.2");
    EXPECT_FALSE(IsVisible("Content3/Btn/InfoBubble")) << "a second press takes it down";
}

// A thumbnail that is still on its way turns the loading mark in its cell; a currency's sprite is there at once.
TEST_F(ChicChoiceDetailTest, AThumbnailOnItsWayTurnsTheLoadingMark)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 7, row.FurnitureTypeId = 7, row.UnlockLevel = 1; });
    const auto choice = Choice(1, 2);
    Content(1, "furniture", 7, 1);
    Content(1, "gem", 0, 50);
    Start();
    Game->ChicChoiceService = Service;
    ShowBackdrop();
    ChicChoiceDetailView::Show(choice, nullptr);
    Play("wait \"Bundle 1\"\nrun 0.5");
    Shot("chic-detail-loading");
    EXPECT_TRUE(IsVisible("Content1/Btn/Loading")) << "the piece's thumbnail is not on the device";
    EXPECT_FALSE(IsVisible("Content2/Btn/Loading")) << "the gems' sprite is drawn at once";
}

// A bundle of one currency shows that currency's sprite in the place of its picture, and no picture behind it.
TEST_F(ChicChoiceDetailTest, ABundleOfOneCurrencyShowsItsSpriteAlone)
{
    const auto gems = Choice(1, 6);
    Content(1, "gem", 0, 60);
    const auto pack = Choice(2, 6);
    Content(2, "gem", 0, 60);
    Content(2, "cash", 0, 500);
    Start();
    Game->ChicChoiceService = Service;
    ShowBackdrop();
    const auto pictureOf = [](const std::string& frame) {
        const auto found = TargetQuery(ScriptLine::Parse("wait " + frame).Arguments.at(0)).Matches();
        const auto image = found.at(0).Owner->GetTransform()->FindDescendant("Image");
        return Vessa::Loader::UITextureLoader::Get(image->GetObject())->FileName();
    };
    ChicChoiceDetailView::Show(gems, nullptr);
    Play("wait \"Bundle 1\"\nrun 0.5");
    Shot("chic-detail-one-currency");
    ASSERT_TRUE(IsVisible("CurrencySprite"));
    EXPECT_EQ(pictureOf("DetailFrame"), "") << "its sprite is its picture";
    Tap("CloseBtn");
    Play("run 1");

    ChicChoiceDetailView::Show(pack, nullptr);
    Play("wait \"Bundle 2\"\nrun 0.5");
    EXPECT_FALSE(IsVisible("CurrencySprite"));
    EXPECT_EQ(pictureOf("DetailFrame"), "ChicChoice/2.jpg");
}

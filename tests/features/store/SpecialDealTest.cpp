#include "data/economy/SpecialDeal.h"
#include "backend/Server.h"
#include "controller/GameController.h"
#include "data/economy/SpecialDealContent.h"
#include "data/user/UserData.h"
#include "data/user/UserSpecialDeal.h"
#include "device/Store.h"
#include "engine/RealTimeHold.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/settings/CustomerService.h"
#include "features/store/DealPictures.h"
#include "features/store/QoxaIapService.h"
#include "features/store/SpecialDealService.h"
#include "features/store/SpecialDealViewModel.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Widget.h"
#include "net/NetworkManager.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Clock.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/QueuePopupService.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using Korrin::Services::QoxaIapService;
using Korrin::Services::SpecialDealService;

namespace {

/// Special deals over a real save and the real popup, offline.
class SpecialDeals : public ScreenTest, public PlayerDataTest {
protected:
    void SetUp() override
    {
        Clock::UseVirtual(DateTime(2030, 5, 17, 9, 0, 0));
        PlayerDataTest::SetUp();
        // A paid deal with one item, a free one of coins and gems only, and one from level 5.
        AddDeal(1, "Welcome Wardrobe", "qoxa_deal_welcome_1.99", 1);
        AddDeal(2, "Style Gift", "", 1);
        AddDeal(3, "Later Look", "qoxa_deal_later_2.99", 5);
        Add<DB::SpecialDealContent>([](auto& content) {
            content.SpecialDealContentId = 1;
            content.ContentDealId = 1;
            content.ContentTypeName = "specialdeal";
            content.UnlockType = "pose";
            content.UnlockId = 1;
            content.Quantity = 1;
        });
        StartPlayer();
        if (Online()) {
            _backend.emplace(0, _server.Path(), _server.Path());
            SetBackend(_backend->Url());
        }
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Store = SceneObject::Create("IapService")->AddComponent<QoxaIapService>();
        Store->Init(Data);
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->QueuePopupService = New<Korrin::Services::QueuePopupService>();
        ShowBackdrop();
    }

    void AddDeal(int id, std::string name, std::string sku, int level)
    {
        Add<DB::SpecialDeal>([&](auto& deal) {
            deal.SpecialDealId = id;
            deal.DealName = name;
            deal.DealType = "quest_deal";
            deal.Sku = sku;
            deal.MinBundleLevel = level;
            deal.VariableT = 3600;
            deal.CoinGain = 100 * id;
            deal.GemGain = id;
            deal.USDCost = "1.99";
        });
    }

    Ptr<SpecialDealService> StartDeals()
    {
        Game->SpecialDealService = New<SpecialDealService>(Data, nullptr);
        return Game->SpecialDealService;
    }

    virtual bool Online() const { return false; }

    /// Until no request is on its way.
    void Wait()
    {
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(10);
    }

    Handle<GameController> Game;
    Handle<QoxaIapService> Store;

    /// Online, where the back end serves its content from.
    std::string ContentFolder() const { return _server.Path(); }
    std::string ContentUrl() const { return _backend->Url() + "/content"; }

private:
    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};

/// Over the back end's test store, which sells every product whose name ends in its price.
class OnlineSpecialDeals : public SpecialDeals {
protected:
    bool Online() const override { return true; }

    /// Two paid deals running, the popup open on the newer.
    Ptr<SpecialDealViewModel> ShowTwoPaidDeals()
    {
        Wait();
        EXPECT_TRUE(Store->IsInitialized());
        Player()->UserLevel = 5;
        for (int id : {1, 3})
            ShipDealPictures(id);
        const auto deals = StartDeals();
        deals->OnStartSession();
        deals->OnStartSession();
        EXPECT_EQ(deals->ActiveDealCount(), 2);
        return Show<SpecialDealViewModel>();
    }
};

TEST_F(SpecialDeals, ADealStartsOnceShippedWithinItsLevelAndEndsOnTheTickAfterItsStop)
{
    const auto deals = StartDeals();
    deals->OnStartSession();
    EXPECT_EQ(deals->ActiveDealCount(), 0) << "no pictures yet";

    for (int id : {1, 2, 3})
        ShipDealPictures(id);
    deals->OnStartSession();
    deals->OnStartSession();
    deals->OnStartSession();
    ASSERT_EQ(deals->ActiveDealCount(), 2) << "one a session, and not the one of level 5";
    EXPECT_FALSE(deals->IsActiveDeal(3));
    const auto top = deals->ActiveDeals.front();
    EXPECT_EQ(deals->GetNextDeal(top, true), deals->ActiveDeals.back());
    EXPECT_EQ(deals->GetNextDeal(top, false), deals->ActiveDeals.back());
    // Forward past the last deal comes round to the top, as it does from a deal that has ended.
    EXPECT_EQ(deals->GetNextDeal(deals->ActiveDeals.back(), true), top);
    EXPECT_EQ(deals->GetNextDeal(nullptr, true), top);
    // The step back from the first deal reaches the last, and from the last the first; one that has ended, as the
    // popup may hold, steps back from the top of the list.
    EXPECT_EQ(deals->GetPreviousDeal(top), deals->ActiveDeals.back());
    EXPECT_EQ(deals->GetPreviousDeal(deals->ActiveDeals.back()), top);
    EXPECT_EQ(deals->GetPreviousDeal(nullptr), top);

    // Restored with their stop time at the next start, without counting as shown again.
    const auto restored = New<SpecialDealService>(Data, nullptr);
    EXPECT_EQ(restored->ActiveDealCount(), 2);
    EXPECT_EQ(Data->GetUserSpecialDeal(1)->TotalSeen, 1);

    RunSeconds(3599);
    deals->CheckDealStatus();
    EXPECT_EQ(deals->ActiveDealCount(), 2);
    RunSeconds(2);
    deals->CheckDealStatus();
    EXPECT_EQ(deals->ActiveDealCount(), 0);
    EXPECT_FALSE(deals->GetPreviousDeal(top));
    EXPECT_FALSE(deals->GetNextDeal(top, true));
}

// A deal whose start the save refuses is not running, in play, in its record or for the next service, and it starts
// at a later session as if never shown.
TEST_F(SpecialDeals, ADealWhoseStartCannotBeSavedIsNotRunning)
{
    ShipDealPictures(1);
    const auto deals = StartDeals();
    for (const int id : {1, 2, 3})
        ASSERT_EQ(Data->GetUserSpecialDeal(id)->TotalSeen, 0) << "the records are there before";
    {
        const RefusedCommits refused(Data, {"user_special_deal"});
        EXPECT_THROW(deals->OnStartSession(), SQLite::SQLiteException);
    }
    EXPECT_EQ(deals->ActiveDealCount(), 0);
    EXPECT_EQ(Data->GetUserSpecialDeal(1)->TotalSeen, 0);
    EXPECT_EQ(New<SpecialDealService>(Data, nullptr)->ActiveDealCount(), 0) << "nor running for the next start";

    deals->OnStartSession();
    EXPECT_EQ(deals->ActiveDealCount(), 1);
    EXPECT_EQ(Data->GetUserSpecialDeal(1)->TotalSeen, 1);
}

// A seasonal deal that comes back every 30 days runs again with a record of its own: bought in its own dates, it is
// offered afresh in the next run, starts with that run's dates, and its purchase there leaves the next run fresh again;
// the album still knows that it was bought.
TEST_F(SpecialDeals, ASeasonalDealThatComesBackHasAFreshRecordInEachRun)
{
    Add<DB::SpecialDeal>([&](auto& deal) {
        deal.SpecialDealId = 6;
        deal.DealName = "Month Look";
        deal.DealType = "seasonal_deal";
        deal.SeasonalStartTimeStr = "4/1/2030 12:00:00 AM";
        deal.SeasonalEndTimeStr = "4/30/2030 11:59:59 PM";
        deal.RepeatDays = 30;
        deal.MinBundleLevel = 1;
        deal.VariableT = 3600;
        deal.CoinGain = 600;
        deal.USDCost = "0";
    });
    Clock::UseVirtual(DateTime(2030, 4, 10, 9, 0, 0));
    EXPECT_EQ(Data->DealRecordId(6), 6);
    Data->GetUserSpecialDeal(6)->BoughtQty = 1;
    Data->GetUserSpecialDeal(6)->Save();

    Clock::UseVirtual(DateTime(2030, 5, 17, 9, 0, 0));
    EXPECT_EQ(Data->DealRecordId(6), 6 + RunIdStep);
    EXPECT_EQ(Data->GetUserSpecialDeal(6)->BoughtQty, 0);
    EXPECT_TRUE(Data->EverBoughtSpecialDeal(6));
    ShipDealPictures(6);
    const auto deals = StartDeals();
    deals->OnStartSession();
    ASSERT_TRUE(deals->IsActiveDeal(6));
    const auto running = deals->ActiveDeals.front();
    EXPECT_EQ(running->SeasonalStartTime, DateTime(2030, 5, 1));
    EXPECT_EQ(running->Occurrence, 1);
    EXPECT_EQ(running->UserSpecialDeal()->TotalSeen, 1);

    Data->UnlockSpecialDealContents(Data->GetSpecialDeal(6));
    EXPECT_EQ(Data->GetUserSpecialDeal(6)->BoughtQty, 1);
    Clock::UseVirtual(DateTime(2030, 6, 5, 9, 0, 0));
    EXPECT_EQ(Data->GetUserSpecialDeal(6)->BoughtQty, 0) << "the third run starts afresh";
    EXPECT_EQ(Data->GetUserSpecialDeal(6)->TotalSeen, 0);
}

// A season that does not read at all is no limit; one whose start reads and whose end does not closes on every date.
TEST_F(SpecialDeals, ASeasonalDealWhoseEndAloneDoesNotReadIsNeverOffered)
{
    for (const auto& [id, start] : {std::pair{7, ""}, {8, "4/1/2030 12:00:00 AM"}}) {
        Add<DB::SpecialDeal>([&](auto& deal) {
            deal.SpecialDealId = id;
            deal.DealName = "Season";
            deal.DealType = "seasonal_deal";
            deal.SeasonalStartTimeStr = start;
            deal.SeasonalEndTimeStr = "not a date";
            deal.MinBundleLevel = 1;
            deal.VariableT = 3600;
            deal.CoinGain = 600;
            deal.USDCost = "0";
        });
        ShipDealPictures(id);
    }
    Clock::UseVirtual(DateTime(2030, 4, 10, 9, 0, 0));
    const auto deals = StartDeals();
    deals->OnStartSession();
    deals->OnStartSession();
    EXPECT_TRUE(deals->IsActiveDeal(7));
    EXPECT_FALSE(deals->IsActiveDeal(8));
}

// The popup shows each deal's own contents, even none, and never the price of another; a free deal is granted at
// once without making the player a paying customer; offline a paid one fails at once with "Purchase Failed", instead
// of turning for ever.
TEST_F(SpecialDeals, ThePopupShowsEachDealsOwnRowsAndClaimsAFreeOneWithoutAPayment)
{
    for (int id : {1, 2})
        ShipDealPictures(id);
    const auto deals = StartDeals();
    deals->OnStartSession();
    deals->OnStartSession();
    ASSERT_EQ(deals->ActiveDealCount(), 2);

    const auto popup = Show<SpecialDealViewModel>();
    ASSERT_TRUE(popup);
    if (popup->InfoLabel.Get() != "Welcome Wardrobe")
        popup->NextDealCommand.Execute();
    EXPECT_EQ(popup->SpecialDealItemList.Count(), 1);
    EXPECT_EQ(popup->BuyLabel.Get(), "Buy Now!");
    popup->BuyCommand.Execute();
    RunFrames(10);
    EXPECT_FALSE(popup->IsPurchasing) << "the store is not there, and says so at once";
    EXPECT_TRUE(IsVisible("\"Purchase Failed\""));
    Tap("\"Okay\"");
    Settle();
    EXPECT_EQ(Data->GetUserSpecialDeal(1)->BoughtQty, 0);

    popup->NextDealCommand.Execute();
    EXPECT_EQ(popup->InfoLabel.Get(), "Style Gift");
    EXPECT_EQ(popup->SpecialDealItemList.Count(), 0) << "a deal of coins and gems keeps no cells of the one before";
    EXPECT_EQ(popup->LocalPrice.Get(), "");
    EXPECT_EQ(popup->BuyLabel.Get(), "Claim!");

    const int coins = Player()->UserCoin;
    popup->BuyCommand.Execute();
    Settle();
    EXPECT_EQ(Player()->UserCoin, coins + 200);
    EXPECT_EQ(Data->GetUserSpecialDeal(2)->BoughtQty, 1);
    EXPECT_FALSE(Vessa::CustomerService::CustomerService::HasUserPay());
    EXPECT_FALSE(deals->IsShowingPopup);
    EXPECT_FALSE(deals->IsActiveDeal(2));
}

// A deal that can no longer be bought shows its buy button as disabled, yet a tap on it still says why.
TEST_F(SpecialDeals, ABoughtOrEndedDealsButtonLooksDisabledAndTellsWhy)
{
    for (int id : {1, 2})
        ShipDealPictures(id);
    const auto deals = StartDeals();
    deals->OnStartSession();
    deals->OnStartSession();
    ASSERT_EQ(deals->ActiveDealCount(), 2);
    const auto popup = Show<SpecialDealViewModel>();
    ASSERT_TRUE(popup);
    const auto button = Scene::Find("BuyButton")->GetComponent<Ui::Button>();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->LooksDisabled());

    // Bought elsewhere while the popup shows it.
    const int shown = popup->CurrentDeal.Get()->SpecialDealId();
    Data->GetUserSpecialDeal(shown)->BoughtQty = 1;
    popup->NextDealCommand.Execute();
    popup->PreviousDealCommand.Execute();
    ASSERT_EQ(popup->CurrentDeal.Get()->SpecialDealId(), shown);
    EXPECT_FALSE(popup->CanBuyDeal);
    Play("run 0.5");
    EXPECT_TRUE(button->LooksDisabled());
    Shot("deal-bought-button");
    Tap("BuyButton");
    Play("run 0.5");
    EXPECT_TRUE(IsVisible("\"Already Purchased\""));
    Tap("\"Okay\"");
    Play("run 0.5");

    // The other deal, still to be bought, looks so; once its countdown has run out, a tap says so.
    popup->NextDealCommand.Execute();
    Play("run 0.5");
    EXPECT_FALSE(button->LooksDisabled());
    Clock::Advance(TimeSpan::FromHours(2));
    Tap("BuyButton");
    Play("run 0.5");
    EXPECT_TRUE(IsVisible("\"Countdown Finished\""));
}

// With deals to step through, the next button rests in its hover colour; without, in its disabled one, as soon as
// either stepping flag changes.
TEST_F(SpecialDeals, TheNextButtonRestsInItsHoverColourWhileThePopupCanStep)
{
    for (int id : {1, 2})
        ShipDealPictures(id);
    const auto deals = StartDeals();
    deals->OnStartSession();
    deals->OnStartSession();
    ASSERT_EQ(deals->ActiveDealCount(), 2);
    const auto popup = Show<SpecialDealViewModel>();
    ASSERT_TRUE(popup);
    Play("run 0.5");
    Shot("deal-two-deals");
    const auto next = Scene::Find("NextDealButton")->GetComponent<Ui::Button>();
    ASSERT_TRUE(next);
    const Color hover = next->ColorOf(Ui::Button::State::Hover);
    const auto disabled = next->GetComponent<Ui::Widget>()->GetLook().DisabledColor;
    ASSERT_TRUE(disabled) << "the layout's buttons grey to a colour of the theme";
    ASSERT_NE(*disabled, hover);

    popup->CanPressNext = false;
    EXPECT_EQ(next->NormalColor(), *disabled);
    popup->CanPressNext = true;
    EXPECT_EQ(next->NormalColor(), hover);
    popup->CanPressNext = false;
    popup->CanPressPrevious = false;
    popup->CanPressPrevious = true;
    EXPECT_EQ(next->NormalColor(), *disabled) << "the previous flag applies the next one's colour";
    EXPECT_FALSE(IsVisible("NextDealButton"));
    EXPECT_TRUE(IsVisible("PreviousDealButton"));
    popup->CanPressNext = true;
    Play("run 0.3");
    EXPECT_EQ(next->NormalColor(), hover);
    EXPECT_TRUE(IsVisible("NextDealButton"));
}

// A gleam crosses the popup's title again and again; the info layer slides up from below when asked, and back down
// and away when the veil around it is tapped.
TEST_F(SpecialDeals, TheTitleShinesAndTheInfoLayerShowsAtOnceAndSlidesOut)
{
    ShipDealPictures(1);
    const auto deals = StartDeals();
    deals->OnStartSession();
    ASSERT_EQ(deals->ActiveDealCount(), 1);
    ASSERT_TRUE(Show<SpecialDealViewModel>());
    Play("run 0.1");
    const auto shine = Scene::Find("TitleEffect");
    ASSERT_TRUE(shine);
    const auto x = [&] { return shine->GetTransform()->LocalPosition().X; };
    EXPECT_LT(x(), -500) << "it starts beyond the title's left end";
    // It crosses the ribbon within a pass, and starts from the left again.
    float before = x();
    bool crossed = false, restarted = false;
    for (int frame = 0; frame < 120 && !restarted; ++frame) {
        Play("run 0.05");
        if (!crossed && std::abs(x()) < 60) {
            crossed = true;
            Shot("deal-title-shine");
        }
        restarted = crossed && x() < before;
        before = x();
    }
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(restarted);
    EXPECT_LE(before, 600);

    EXPECT_FALSE(IsVisible("\"About special deals\""));
    Tap("InfoBtn");
    Play("run 0.1");
    const auto layer = Scene::Find("InfoPositioner");
    ASSERT_TRUE(layer);
    EXPECT_NEAR(layer->GetTransform()->LocalPosition().Y, 0, 0.5f) << "it shows at once, in its place";
    EXPECT_TRUE(IsVisible("\"About special deals\""));
    Shot("deal-info");
    Tap("200,360");
    Play("run 0.1");
    EXPECT_LT(layer->GetTransform()->LocalPosition().Y, -50) << "it goes back down";
    Play("run 0.5");
    EXPECT_FALSE(IsVisible("\"About special deals\""));
    EXPECT_TRUE(CanTap("InfoBtn"));
}

// A replacement picture is shown only while it is on and has a version; it is kept in the temporary folder under the
// deal's id and version.
TEST_F(OnlineSpecialDeals, AReplacementPictureThatIsOnTakesThePlaceOfTheDealsOwn)
{
    ShipDealPictures(1);
    const auto deals = StartDeals();
    deals->OnStartSession();
    ASSERT_TRUE(deals->IsActiveDeal(1));
    const Bytes png = Base64::Decode(OnePixelPng);
    File::WriteAllBytes(Path::Join(ContentFolder(), "deal.png"), png);
    deals->DealUrlDict[1] = ContentUrl() + "/deal.png";
    deals->DealUrlVersionDict[1] = 3;
    deals->DealEnableUrlDict[1] = false;
    auto popup = Show<SpecialDealViewModel>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->SpecialDealTextureName.Get(), "Images/2x/SpecialDeal/1.png");
    popup->DoClose();
    Settle();

    deals->DealEnableUrlDict[1] = true;
    popup = Show<SpecialDealViewModel>();
    ASSERT_TRUE(popup);
    const std::string kept = Vessa::IO::StoragePath::Instance()->GetTemporaryPath("specialdeal_1_3.jpg");
    ASSERT_TRUE(AwaitInRealTime([&] { return popup->SpecialDealTextureName.Get() == kept; }))
        << popup->SpecialDealTextureName.Get();
    EXPECT_EQ(File::ReadAllBytes(kept), png);
    popup->DoClose();
    Settle();
}

// The store knows only its twelve packages at first: each deal's price is fetched by its own SKU when the deal is
// shown, and stepping back shows the first price again without waiting.
TEST_F(OnlineSpecialDeals, EachDealShowsThePriceOfItsOwnProduct)
{
    EXPECT_FALSE(Store->FindProduct("qoxa_deal_welcome_1.99"));
    const auto popup = ShowTwoPaidDeals();
    ASSERT_TRUE(popup);
    const auto priceOf = [&](const std::string& name) {
        if (popup->InfoLabel.Get() != name)
            popup->NextDealCommand.Execute();
        EXPECT_EQ(popup->InfoLabel.Get(), name);
        Wait();
        return popup->LocalPrice.Get();
    };
    EXPECT_EQ(priceOf("Later Look"), "$2.99");
    EXPECT_EQ(priceOf("Welcome Wardrobe"), "$1.99");
    popup->NextDealCommand.Execute();
    EXPECT_EQ(popup->LocalPrice.Get(), "$2.99") << "known by now";
}

// The player closes the popup while the store asks its question and opens the deals again: the purchase still
// delivers its deal, and the newer popup stays open.
TEST_F(OnlineSpecialDeals, APurchaseThatEndsAfterItsPopupClosedLeavesTheNewerPopupOpen)
{
    std::function<void(bool)> answer;
    Store::SetConfirmation([&answer](const StoreProduct&, const std::string&, std::function<void(bool)> confirm) {
        answer = std::move(confirm);
    });
    const auto first = ShowTwoPaidDeals();
    ASSERT_TRUE(first);
    const std::string name = first->InfoLabel.Get();
    const int id = first->CurrentDeal.Get()->SpecialDealId();
    first->BuyCommand.Execute();
    ASSERT_TRUE(RunUntil([&] { return bool(answer); }));
    EXPECT_TRUE(first->IsPurchasing);
    first->CloseCommand.Execute();
    Settle();

    const auto second = Show<SpecialDealViewModel>();
    ASSERT_TRUE(second);
    const auto deals = Game->SpecialDealService;
    ASSERT_TRUE(deals->IsShowingPopup);
    std::exchange(answer, nullptr)(true);
    Wait();
    Settle();
    EXPECT_EQ(Data->GetUserSpecialDeal(id)->BoughtQty, 1) << name << " is delivered all the same";
    EXPECT_TRUE(deals->IsShowingPopup) << "the newer popup is not closed by the older one's purchase";
    EXPECT_TRUE(IsVisible("BuyButton"));
    EXPECT_TRUE(Vessa::CustomerService::CustomerService::HasUserPay());
}

}

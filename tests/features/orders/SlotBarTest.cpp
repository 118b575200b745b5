#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "device/Analytics.h"
#include "engine/Screen.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/TargetQuery.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/orders/slots/AnimatedSlot.h"
#include "features/store/AdsManager.h"
#include "features/store/BoosterService.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/binding/Messenger.h"
#include "kits/widgets/RectTransform.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/widgets/AnimatedCountButton.h"
#include "ui/framework/widgets/AnimatedOrderButton.h"
#include "world/FurnitureMessages.h"

#include <gmock/gmock.h>

namespace {

/// The order slots of the first boutique, all six of a player of level 14, in their column at the left edge.
class SlotBarTest : public ScreenTest, public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        StartPlayer();
        Player()->UserLevel = 14;
        Data->CreateUserSlotsByLevel();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->SoundService = New<Korrin::Services::SoundService>();
        Game->CurrentBoutiqueId = 1;
        ShowBackdrop();
    }

    void TearDown() override
    {
        Screen::SetSize(1280, 720);
        StarterDataTest::TearDown();
    }

    /// The part of each slot's card that shows, in screen pixels.
    static std::vector<Rect> ShownCards()
    {
        std::vector<Rect> cards;
        for (const auto& target : TargetQuery::Visible()) {
            const auto path = TargetQuery::PathOf(*target.Owner);
            const auto cell = path.rfind("/CollectionView/");
            if (cell != std::string::npos && path.find('/', cell + 16) == std::string::npos)
                cards.push_back(target.Area);
        }
        return cards;
    }

    /// Where the widget of that name shows on the screen, in screen pixels; empty when it does not show.
    static Rect AreaOf(const std::string& name)
    {
        for (const auto& target : TargetQuery::Visible())
            if (TargetQuery::PathOf(*target.Owner).ends_with("/" + name))
                return target.Area;
        return {};
    }

    Handle<GameController> Game;
};

}

// The column scrolls when the slots outnumber its height, and stops at a card's edge: a sliver of the next card would
// show as a stray strip over the quest button.
TEST_F(SlotBarTest, TheColumnShowsWholeCardsAtEveryShapeOfWindow)
{
    ASSERT_EQ(Data->GetSlotListByBoutiqueId(1).size(), 6u);
    Show<SlotPanelViewModel>();
    for (const auto& [width, height, whole, name] :
         {std::tuple{1280, 720, 4u, "slot-bar"}, {1024, 768, 6u, "slot-bar-4x3"}, {1680, 720, 4u, "slot-bar-21x9"}}) {
        SCOPED_TRACE(name);
        Screen::SetSize(width, height);
        RunFrames(3);
        Shot(name);
        const auto cards = ShownCards();
        ASSERT_FALSE(cards.empty());
        const float full = cards.front().Height;
        for (const Rect& card : cards)
            EXPECT_NEAR(card.Height, full, 1) << "a card cut by the column's edge, at y " << card.Y;
        EXPECT_EQ(cards.size(), whole);
    }
}

// While the order screen is open the column is shorter and its slots stop asking to be tapped.
TEST_F(SlotBarTest, AShortenedBarLeavesRoomBelowItAndDropsTapToOrder)
{
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    RunFrames(3);
    const auto column = Scene::Find("ScrollView")->GetComponent<Ui::RectTransform>();
    const float full = column->Height();
    const auto texts = [&] {
        std::vector<std::string> each;
        for (const auto& cell : bar->SlotList)
            each.push_back(cell->Text.Get());
        return each;
    };
    ASSERT_FALSE(bar->SlotList.IsEmpty());
    EXPECT_EQ(texts().front(), "Tap to order");

    bar->ShortenList = true;
    RunFrames(3);
    EXPECT_NEAR(column->Height(), full - 248, 1) << "two cards fewer";
    for (const Rect& card : ShownCards())
        EXPECT_NEAR(card.Height, ShownCards().front().Height, 1) << "a card cut by the column's edge, at y " << card.Y;
    EXPECT_EQ(texts(), std::vector<std::string>(static_cast<std::size_t>(bar->SlotList.Count()), ""));
    Shot("slot-bar-shortened");
    // A reload while it is short keeps it quiet.
    bar->ReloadSlotList(false);
    EXPECT_EQ(texts(), std::vector<std::string>(static_cast<std::size_t>(bar->SlotList.Count()), ""));

    bar->ShortenList = false;
    RunFrames(3);
    EXPECT_NEAR(column->Height(), full, 1);
    EXPECT_EQ(texts(), std::vector<std::string>(static_cast<std::size_t>(bar->SlotList.Count()), "Tap to order"));
}

// A slot scrolled into the short column, as the one just ordered, leaves no gap above the first card once the column
// is long again, and no card hangs below its foot over the quest button.
TEST_F(SlotBarTest, AColumnScrolledWhileShortComesBackWholeFromItsFirstCard)
{
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    RunFrames(3);
    const auto tops = [] {
        std::vector<int> each;
        for (const Rect& card : ShownCards())
            each.push_back(static_cast<int>(std::lround(card.Y)));
        return each;
    };
    const auto whole = tops();
    ASSERT_EQ(whole.size(), 4u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bar->ShortenList = true;
        RunFrames(3);
        bar->ScrollToSlotNumber = 2 + round;
        RunFrames(30);
        bar->ShortenList = false;
        RunFrames(30);
        EXPECT_EQ(tops(), whole);
    }
}

// A waiting order's options stand beside it until the booster picker takes their place; the picker closed, they stay
// closed until the slot is tapped again, and a tap on another slot that is not waiting leaves them be. A ready order
// whose product the game data has lost stays in its slot.
TEST_F(SlotBarTest, TheOptionsMakeWayForTheBoosterPickerAndALostProductWaitsInItsSlot)
{
    Game->BoosterService = New<BoosterService>();
    Game->BoosterService->Init();
    const auto slots = Data->GetSlotListByBoutiqueId(1);
    const auto waiting = slots.at(0), lost = slots.at(1);
    waiting->ProductId = Data->ProductList().Values().front()->ProductId;
    waiting->ReceiveTime = Data->GameTime() + 3600;
    waiting->SlotState = DB::SlotState::IsFilled;
    lost->ProductId = 987654;
    lost->SlotState = DB::SlotState::IsReady;
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    bar->ReloadSlotList(false);
    RunFrames(3);
    const auto cellOf = [&](const Ptr<DB::UserSlot>& slot) {
        for (const auto& cell : bar->SlotList)
            if (cell->UserSlot == slot)
                return cell;
        return Ptr<SlotElementViewModel>();
    };
    const auto options =
        Scene::Find("SlotBar")->GetTransform()->Parent()->FindDescendant("MoveableOptions")->GetObject();

    cellOf(waiting)->TapCommand.Execute();
    RunFrames(3);
    EXPECT_TRUE(bar->IsShowSlotOptions);
    EXPECT_TRUE(options->IsActiveSelf());
    // Beside the slot, and clear of the column's handle, which stays whole to tap, whichever slot they stand by.
    const Rect handle = AreaOf("HideSlotBarButton");
    ASSERT_FALSE(handle.IsEmpty());
    for (const char* part : {"MoveableOptions", "RushButton", "SpeedButton", "RemoveButton"}) {
        const Rect area = AreaOf(part);
        ASSERT_FALSE(area.IsEmpty()) << part;
        // They move up and down with their slot, and the first slot stands beside the handle: right of it, they are
        // never over it.
        EXPECT_GE(area.X, handle.X + handle.Width) << part;
        for (const Rect& card : ShownCards())
            EXPECT_FALSE(area.Overlaps(card)) << part;
    }
    // Boosters on, as the remote switch turns them.
    Game->BoosterService->Enable = true;
    bar->SpeedUpCommand.Execute();
    RunFrames(3);
    EXPECT_TRUE(bar->IsShowSlotBoosterOptions);
    EXPECT_FALSE(bar->IsShowSlotOptions);
    EXPECT_FALSE(options->IsActiveSelf()) << "the picker stands in the options' place";
    bar->IsShowSlotBoosterOptions = false;
    RunFrames(3);
    EXPECT_FALSE(options->IsActiveSelf()) << "a closed picker brings no options back";
    cellOf(waiting)->TapCommand.Execute();
    RunFrames(3);
    EXPECT_TRUE(options->IsActiveSelf());

    // A tap on a slot that is not waiting leaves the waiting order's options as they were.
    cellOf(lost)->TapCommand.Execute();
    RunFrames(3);
    EXPECT_EQ(lost->SlotState.Get(), DB::SlotState::IsReady);
    EXPECT_TRUE(bar->IsShowSlotOptions);
    EXPECT_EQ(bar->SelectedSlot.Get(), cellOf(waiting));

    // Whatever mode the boutique's pieces change to, the options close.
    using Message = FurnitureCollectionViewChangeModeMessage;
    for (const Message& change : {Message::ChangeToNormalMode(), Message::ChangeToMoveMode(nullptr),
                                  Message::ChangeToStockMode(lost, {}), Message::ChangeToBuildMode(nullptr)}) {
        cellOf(waiting)->TapCommand.Execute();
        RunFrames(3);
        ASSERT_TRUE(options->IsActiveSelf());
        Messenger::Publish(change);
        RunFrames(3);
        EXPECT_FALSE(bar->SelectedSlot.Get()) << int(change.ChangeTo);
        EXPECT_FALSE(bar->IsShowSlotOptions);
        EXPECT_FALSE(options->IsActiveSelf());
    }
}

// A rush pays the price that the options show, turns the order ready at once and closes the options; an order whose
// product the game data has lost is rushed the same, with nothing to book it under.
TEST_F(SlotBarTest, ARushTurnsTheOrderReadyAndClosesItsOptionsWhateverItsProduct)
{
    Game->SetConfirmGemSpend(false);
    const auto slots = Data->GetSlotListByBoutiqueId(1);
    const auto known = slots.at(0), lost = slots.at(1);
    known->ProductId = Data->ProductList().Values().front()->ProductId;
    lost->ProductId = 987654;
    for (const auto& slot : {known, lost}) {
        slot->ReceiveTime = Data->GameTime() + 3600;
        slot->SlotState = DB::SlotState::IsFilled;
    }
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    bar->ReloadSlotList(false);
    for (const auto& slot : {known, lost}) {
        const auto cell =
            FirstOrDefault(bar->SlotList.Items(), [&](const auto& each) { return each->UserSlot == slot; });
        ASSERT_TRUE(cell);
        cell->TapCommand.Execute();
        ASSERT_EQ(bar->SelectedSlot.Get(), cell);
        const int price = bar->RushGemCost;
        ASSERT_GT(price, 0);
        Player()->UserGem = price + 3;
        EXPECT_NO_THROW(bar->RushCommand.Execute()) << slot->ProductId;
        EXPECT_EQ(Player()->UserGem.Get(), 3) << slot->ProductId;
        EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsReady) << slot->ProductId;
        EXPECT_FALSE(bar->SelectedSlot.Get()) << slot->ProductId;
        EXPECT_FALSE(bar->IsShowSlotOptions) << slot->ProductId;
    }
}

// Slid out, the column leaves no strip of a card at the screen's edge, and its handle stays in reach to bring it back.
TEST_F(SlotBarTest, AHiddenColumnLeavesOnlyItsHandle)
{
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    RunFrames(3);
    ASSERT_FALSE(ShownCards().empty());
    bar->ShowHideSlotBarCommand.Execute();
    RunFrames(60);
    Shot("slot-bar-hidden");
    for (const Rect& card : ShownCards())
        EXPECT_LE(card.X + card.Width, 0.5f) << "a card's strip at y " << card.Y;
    EXPECT_TRUE(Scene::Find("HideSlotBarButton"));
    bar->ShowHideSlotBarCommand.Execute();
    RunFrames(60);
    EXPECT_EQ(ShownCards().size(), 4u);
}

// A locked slot is bought by its tap: the price is paid at once, at the game's one gate for spending, which asks about
// coins only for a high sum.
TEST_F(SlotBarTest, ATapOnALockedSlotPaysItsPriceAtOnce)
{
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    RunFrames(3);
    Ptr<SlotElementViewModel> locked;
    for (const auto& cell : bar->SlotList)
        if (!locked && cell->UserSlot->SlotState.Get() == DB::SlotState::RequiresPurchasing && !cell->UnlockCost.IsGems)
            locked = cell;
    ASSERT_TRUE(locked);
    Player()->UserCoin = locked->UnlockCost.Amount + 10;
    locked->TapCommand.Execute();
    RunFrames(3);
    EXPECT_EQ(locked->UserSlot->SlotState.Get(), DB::SlotState::Empty);
    EXPECT_EQ(Player()->UserCoin.Get(), 10);
    EXPECT_FALSE(IsVisible("AlertView")) << "nothing is asked";
}

// Each slot plays the animation of its state, and only its trigger stays set: an unlocked slot turns from its lock
// to the empty slot's sign.
TEST_F(SlotBarTest, EachSlotPlaysTheAnimationOfItsState)
{
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    RunFrames(3);
    const auto played = [] {
        std::map<std::string, int> states;
        for (const auto& slot : Scene::FindAll<AnimatedSlot>()) {
            const auto animator = slot->GetComponent<Animator>();
            EXPECT_TRUE(animator);
            if (animator)
                ++states[std::string(animator->CurrentState())];
        }
        return states;
    };
    const auto before = played();
    EXPECT_GT(before.at("Locked"), 0);
    EXPECT_GT(before.at("Empty"), 0);
    EXPECT_FALSE(before.contains("Still")) << "every slot has a state";

    Ptr<SlotElementViewModel> locked;
    for (const auto& cell : bar->SlotList)
        if (!locked && cell->UserSlot->SlotState.Get() == DB::SlotState::RequiresPurchasing && !cell->UnlockCost.IsGems)
            locked = cell;
    ASSERT_TRUE(locked);
    Player()->UserCoin = locked->UnlockCost.Amount;
    locked->TapCommand.Execute();
    RunFrames(3);
    const auto after = played();
    EXPECT_EQ(after.at("Locked"), before.at("Locked") - 1);
    EXPECT_EQ(after.at("Empty"), before.at("Empty") + 1);
    for (const auto& slot : Scene::FindAll<AnimatedSlot>()) {
        const auto animator = slot->GetComponent<Animator>();
        for (const char* trigger : {AnimatedSlot::IS_EMPTY, AnimatedSlot::REQUIRES_PURCHASING, AnimatedSlot::IS_FILLED,
                                    AnimatedSlot::IS_READY, AnimatedSlot::IS_STOCKING})
            EXPECT_FALSE(animator->GetBool(trigger)) << trigger << " is used up or reset";
    }
}

// A change of boutique gives a product being stocked back to its slot, ready; a new cell counts nothing down before a
// speed-up, which then counts down from what the cell showed.
TEST_F(SlotBarTest, ABoutiqueChangeGivesStockBackAndASpeedUpCountsDownFromWhatTheCellShowed)
{
    const auto slots = Data->GetSlotListByBoutiqueId(1);
    const auto carried = slots.at(0), waiting = slots.at(1);
    const int product = Data->ProductList().Values().front()->ProductId;
    carried->ProductId = product;
    carried->ReceiveTime = Data->GameTime() - 5;
    carried->SlotState = DB::SlotState::IsStocking;
    waiting->ProductId = product;
    waiting->ReceiveTime = Data->GameTime() + 3600;
    waiting->SlotState = DB::SlotState::IsFilled;
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    bar->ReloadSlotList(false);
    ASSERT_EQ(bar->SlotList[0]->UserSlot, carried) << "what is carried leads";
    EXPECT_EQ(bar->SlotList[1]->FakeRemainingTime.Get(), std::numeric_limits<float>::max());
    bar->ReloadSlotList(true);
    EXPECT_EQ(carried->SlotState.Get(), DB::SlotState::IsReady);
    EXPECT_EQ(bar->ReadySlotCount.Get(), 1);

    const auto cell = bar->SlotList[1];
    ASSERT_EQ(cell->UserSlot, waiting);
    const float shown = cell->RemainingTime;
    bar->SpeedUpSlot(waiting, 12.9f);
    EXPECT_EQ(cell->FakeRemainingTime.Get(), shown);
    EXPECT_NEAR(Data->GetSlotRemainingTime(waiting), shown - 12, 1.01f);
}

// The bar leads with what is carried, then what is ready, what waits by the time it is due (a tie keeps the save's
// order), the empty slots and what is still to be bought; an order discarded sends its slot among the empty ones.
TEST_F(SlotBarTest, TheBarOrdersItsSlotsByWhatTheyAreNearestToAndADiscardMovesItsSlot)
{
    const auto slots = Data->GetSlotListByBoutiqueId(1);
    ASSERT_GE(slots.size(), 6U);
    const int product = Data->ProductList().Values().front()->ProductId;
    const float now = Data->GameTime();
    const struct {
        DB::SlotState State;
        float Due;
    } kinds[] = {{DB::SlotState::Empty, 0},     {DB::SlotState::IsFilled, 100}, {DB::SlotState::IsReady, -5},
                 {DB::SlotState::IsFilled, 50}, {DB::SlotState::IsFilled, 50},  {DB::SlotState::IsStocking, -5}};
    for (std::size_t index = 0; index < std::size(kinds); ++index) {
        const auto& slot = slots[index];
        slot->ProductId = kinds[index].State == DB::SlotState::Empty ? 0 : product;
        slot->ReceiveTime = now + kinds[index].Due;
        slot->SlotState = kinds[index].State;
    }
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    bar->ReloadSlotList(false);
    const auto order = [&] {
        std::vector<int> ids;
        for (const auto& cell : bar->SlotList)
            if (std::ranges::find(slots.begin(), slots.begin() + 6, cell->UserSlot) != slots.begin() + 6)
                ids.push_back(cell->UserSlot->SlotId);
        return ids;
    };
    const auto idOf = [&](std::size_t index) { return slots[index]->SlotId; };
    EXPECT_EQ(order(), (std::vector{idOf(5), idOf(2), idOf(3), idOf(4), idOf(1), idOf(0)}));

    const auto waiting =
        FirstOrDefault(bar->SlotList.Items(), [&](const auto& cell) { return cell->UserSlot == slots[1]; });
    ASSERT_TRUE(waiting);
    waiting->TapCommand.Execute();
    ASSERT_EQ(bar->SelectedSlot.Get(), waiting);
    bar->RemoveCommand.Execute();
    EXPECT_FALSE(bar->SelectedSlot.Get());
    EXPECT_EQ(slots[1]->SlotState.Get(), DB::SlotState::Empty);
    EXPECT_EQ(order(), (std::vector{idOf(5), idOf(2), idOf(3), idOf(4), idOf(0), idOf(1)}));
}

// A discard that the save refuses leaves the order in its slot, in memory as in the save, and is not reported; the next
// one goes through and is reported once.
TEST_F(SlotBarTest, ADiscardThatCannotBeSavedLeavesTheOrderInItsSlot)
{
    const auto slot = Data->GetSlotListByBoutiqueId(1).front();
    const int product = Data->ProductList().Values().front()->ProductId;
    slot->ProductId = product;
    slot->ReceiveTime = Data->GameTime() + 100;
    slot->Save();
    Data->UpdateSlotState(slot);
    ASSERT_EQ(slot->SlotState.Get(), DB::SlotState::IsFilled);
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    bar->ReloadSlotList(false);
    const auto cell = FirstOrDefault(bar->SlotList.Items(), [&](const auto& each) { return each->UserSlot == slot; });
    ASSERT_TRUE(cell);
    cell->TapCommand.Execute();
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    RunFrames(3);
    std::vector<std::string> heard;
    const Subscription listening = Analytics::Reported().Subscribe([&](const Analytics::Event& event) {
        if (event.Name.starts_with("Discard"))
            heard.push_back(event.Name);
    });
    {
        const RefusedCommits refused(Data, {"user_slot"});
        EXPECT_THROW(bar->RemoveCommand.Execute(), SQLite::SQLiteException);
    }
    EXPECT_EQ(slot->ProductId.Get(), product);
    EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsFilled);
    RunFrames(2);
    EXPECT_THAT(heard, testing::IsEmpty());

    bar->RemoveCommand.Execute();
    EXPECT_EQ(slot->ProductId.Get(), 0);
    EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::Empty);
    RunFrames(2);
    EXPECT_EQ(heard.size(), 1) << testing::PrintToString(heard);
}

// A video takes the whole of an order under ten minutes, in whole seconds, and half of a longer one, and nothing of one
// whose product the game data has lost; a speed-up by no time or less changes nothing.
TEST_F(SlotBarTest, AVideoFinishesAnOrderUnderTenMinutesAndHalvesALongerOne)
{
    const auto slots = Data->GetSlotListByBoutiqueId(1);
    const int product = Data->ProductList().Values().front()->ProductId;
    const auto shortOne = slots.at(0), longOne = slots.at(1), lostOne = slots.at(2);
    for (const auto& [slot, left] : {std::pair(shortOne, 599.5f), {longOne, 600.0f}, {lostOne, 900.0f}}) {
        slot->ProductId = product;
        slot->ReceiveTime = Data->GameTime() + left;
        slot->SlotState = DB::SlotState::IsFilled;
    }
    lostOne->ProductId = 987654;
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    for (const auto& slot : {shortOne, longOne, lostOne})
        AdsManager::SpeedUpSlotEvent.Raise(slot);
    EXPECT_NEAR(Data->GetSlotRemainingTime(shortOne), 0.5f, 0.05f) << "599 whole seconds off";
    EXPECT_NEAR(Data->GetSlotRemainingTime(longOne), 300, 0.05f);
    EXPECT_NEAR(Data->GetSlotRemainingTime(lostOne), 900, 0.05f) << "a lost product's order takes no reward";
    for (const float none : {0.0f, -5.0f}) {
        bar->SpeedUpSlot(longOne, none);
        EXPECT_NEAR(Data->GetSlotRemainingTime(longOne), 300, 0.05f) << none;
    }
}

// A waiting order whose product the game data has lost is offered no speed-up by video, whose reward would pay it
// nothing: its options show the rush and the removal alone, and the command shows no video. Where boosters are on, a
// booster speeds it up as any other, and the options offer it.
TEST_F(SlotBarTest, AnOrderWhoseProductIsLostIsOfferedNoVideo)
{
    const auto slots = Data->GetSlotListByBoutiqueId(1);
    const auto known = slots.at(0), lost = slots.at(1);
    for (const auto& slot : {known, lost}) {
        slot->ProductId = Data->ProductList().Values().front()->ProductId;
        slot->ReceiveTime = Data->GameTime() + 3600;
        slot->SlotState = DB::SlotState::IsFilled;
    }
    lost->ProductId = 987654;
    Game->BoosterService = New<BoosterService>();
    Game->BoosterService->Init();
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    bar->ReloadSlotList(false);
    RunFrames(3);
    const auto tap = [&](const Ptr<DB::UserSlot>& slot) {
        for (const auto& cell : std::vector(bar->SlotList.Items()))
            if (cell->UserSlot == slot)
                cell->TapCommand.Execute();
        RunFrames(3);
    };

    tap(lost);
    ASSERT_TRUE(bar->IsShowSlotOptions);
    EXPECT_FALSE(bar->CanSpeedUp);
    EXPECT_TRUE(AreaOf("SpeedButton").IsEmpty());
    EXPECT_FALSE(AreaOf("RushButton").IsEmpty());
    EXPECT_FALSE(AreaOf("RemoveButton").IsEmpty());
    Shot("slot-options-lost-product");
    bar->SpeedUpCommand.Execute();
    EXPECT_FALSE(AdsManager::SpeedUpSlot.Lock()) << "no video asked for";
    EXPECT_EQ(AdsManager::RewardedType, AdsManager::RewardType::None);

    tap(known);
    EXPECT_TRUE(bar->CanSpeedUp);
    EXPECT_FALSE(AreaOf("SpeedButton").IsEmpty());

    Game->BoosterService->Enable = true;
    tap(lost);
    EXPECT_TRUE(bar->CanSpeedUp) << "a booster speeds it up";
    EXPECT_FALSE(AreaOf("SpeedButton").IsEmpty());
    bar->SpeedUpCommand.Execute();
    RunFrames(3);
    EXPECT_TRUE(bar->IsShowSlotBoosterOptions);
    bar->IsShowSlotBoosterOptions = false;
}

// A speed-up counts the slot's time down on the cell for four seconds, from what the cell showed to four seconds short
// of the time now left, and then goes; one that leaves less than four seconds counts nothing.
TEST_F(SlotBarTest, ASpeedUpCountsDownForFourSecondsUnlessItLeavesLess)
{
    const auto slots = Data->GetSlotListByBoutiqueId(1);
    const auto waiting = slots.at(0);
    waiting->ProductId = Data->ProductList().Values().front()->ProductId;
    waiting->ReceiveTime = Data->GameTime() + 3600;
    waiting->SlotState = DB::SlotState::IsFilled;
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    bar->ReloadSlotList(false);
    RunFrames(3);
    ASSERT_EQ(bar->SlotList[0]->UserSlot, waiting);
    const auto first = Scene::Find("SlotBar")->GetTransform()->FindDescendant("000");
    ASSERT_TRUE(first);
    const auto label = first->FindDescendant("SpeedupLabel")->GetObject();
    EXPECT_FALSE(label->IsActiveSelf());

    bar->SpeedUpSlot(waiting, 600);
    RunSeconds(1);
    EXPECT_TRUE(label->IsActiveSelf());
    RunSeconds(3.5);
    EXPECT_FALSE(label->IsActiveSelf()) << "four seconds on";

    bar->SpeedUpSlot(waiting, Data->GetSlotRemainingTime(waiting) - 3);
    RunFrames(2);
    EXPECT_FALSE(label->IsActiveSelf()) << "three seconds left";
}

// An order rings once as it becomes ready; its state worked out again on a return to the game leaves it silent.
TEST_F(SlotBarTest, AnOrderRingsOnceAsItBecomesReady)
{
    std::vector<std::string> heard;
    const Subscription listening = Audio::Started().Subscribe([&](const std::string& id) { heard.push_back(id); });
    const auto waiting = Data->GetSlotListByBoutiqueId(1).at(0);
    waiting->ProductId = Data->ProductList().Values().front()->ProductId;
    waiting->ReceiveTime = Data->GameTime() + 60;
    waiting->SlotState = DB::SlotState::IsFilled;
    ASSERT_TRUE(Show<SlotPanelViewModel>());
    RunFrames(3);
    EXPECT_TRUE(heard.empty());

    waiting->ReceiveTime = Data->GameTime() - 1;
    Data->UpdateSlotState(waiting);
    ASSERT_EQ(waiting->SlotState.Get(), DB::SlotState::IsReady);
    RunFrames(3);
    EXPECT_THAT(heard, testing::ElementsAre("SlotOrderReady"));
    Data->OfflineGameCalculations(Data->GameTime(), 3600);
    RunFrames(3);
    EXPECT_THAT(heard, testing::ElementsAre("SlotOrderReady"));
}

// The menu's order button drops a ready count told while a screen hides it; the count is told again each second, so
// the button has it back within a second of showing.
TEST_F(SlotBarTest, TheOrderButtonHasTheReadyCountBackOnceItShowsAgain)
{
    const auto waiting = Data->GetSlotListByBoutiqueId(1).at(0);
    waiting->ProductId = Data->ProductList().Values().front()->ProductId;
    waiting->ReceiveTime = Data->GameTime() + 60;
    waiting->SlotState = DB::SlotState::IsFilled;
    const auto bar = Show<SlotPanelViewModel>();
    ASSERT_TRUE(bar);
    const auto object = Spawn(R"(<Object name="OrderButton"><Animator/><AnimatedOrderButton/></Object>)");
    const auto button = object->GetComponent<AnimatedOrderButton>();
    const Subscription telling = bar->ReadySlotCount.Watch([&] { button->SetReadyCount(bar->ReadySlotCount); });
    bar->UpdateSlotsTime();
    ASSERT_EQ(button->ReadyCount(), 0);

    object->SetActive(false);
    waiting->ReceiveTime = Data->GameTime() - 1;
    bar->UpdateSlotsTime();
    ASSERT_EQ(bar->ReadySlotCount.Get(), 1);
    EXPECT_EQ(button->ReadyCount(), 0) << "dropped while hidden";

    object->SetActive(true);
    bar->UpdateSlotsTime();
    EXPECT_EQ(button->ReadyCount(), 1);
}

// The menu's buttons with a count, as shipped: a count above none pops the badge in and bounces the icon, then swells
// it on and on; a count of none brings the button to rest; a count told while the button is hidden does not reach it.
TEST_F(SlotBarTest, TheMenuButtonsWithACountComeAliveWhileSomethingIsReady)
{
    const auto root = Spawn(R"(<UiRoot><Canvas><Include template="Views/UI/TabButtons"/></Canvas></UiRoot>)");
    const auto buttons = root->GetComponentsInChildren<AnimatedCountButton>(true);
    std::vector<std::string> names;
    for (const auto& button : buttons)
        names.push_back(button->GetObject()->Name());
    EXPECT_THAT(names, testing::UnorderedElementsAre("MapButton", "ContestButton", "OrderButton"));
    RunFrames(2);
    for (const auto& button : buttons) {
        SCOPED_TRACE(button->GetObject()->Name());
        const auto animator = button->GetComponent<Animator>();
        const auto icon = button->GetTransform()->Find("ReadyIcon");
        const auto badge = button->GetTransform()->Find("ReadyBadge");
        ASSERT_TRUE(animator && animator->IsInitialized());
        ASSERT_TRUE(icon && badge);
        EXPECT_EQ(animator->CurrentState(), "Still");

        button->SetReadyCount(2);
        EXPECT_EQ(animator->GetInteger(AnimatedCountButton::READY_COUNT), 2);
        RunSeconds(0.25);
        EXPECT_EQ(animator->CurrentState(), "Arrive");
        EXPECT_GT(badge->LocalScale().X, 1.05F) << "the badge pops in past its size";
        RunSeconds(0.8);
        EXPECT_EQ(animator->CurrentState(), "Ready");
        float largest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            RunSeconds(1.0 / 30);
            largest = std::max(largest, icon->LocalScale().X);
        }
        EXPECT_GT(largest, 1.1F) << "the icon swells while something is ready";

        button->GetObject()->SetActive(false);
        button->SetReadyCount(0);
        button->GetObject()->SetActive(true);
        EXPECT_EQ(button->ReadyCount(), 2) << "dropped while hidden";
        RunSeconds(0.5);
        EXPECT_EQ(animator->CurrentState(), "Ready");

        button->SetReadyCount(0);
        RunSeconds(0.6);
        EXPECT_EQ(animator->CurrentState(), "Still");
        EXPECT_FLOAT_EQ(icon->LocalScale().X, 1);
        EXPECT_FLOAT_EQ(badge->LocalScale().X, 1);
    }
}

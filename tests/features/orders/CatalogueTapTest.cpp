#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestEvent.h"
#include "data/quests/Task.h"
#include "data/user/UserQuest.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/catalogue/AssetPanelViewModel.h"
#include "features/orders/catalogue/ProductElementView.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "foundation/time/GameTime.h"
#include "kits/widgets/Label.h"
#include "menu/MainMenuViewModel.h"
#include "net/NetworkManager.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>

#include <filesystem>

using Korrin::Services::QuestService;
using ProductState = ProductElementViewModel::ProductState;

namespace {

constexpr int EventId = 31;
constexpr int EventQuestId = 9101;
constexpr int HoldingQuestId = 9102;

/// The main menu as the alerts need it: its session, which needs the whole game, is not started.
class AlertingMenu : public MainMenuViewModel {
public:
    using MainMenuViewModel::MainMenuViewModel;

protected:
    void OnConstructed() override { BaseViewModel::OnConstructed(); }
};

/// The catalogue's cells over a player at level 1, with an event of two days and its quest, and a quest that holds a
/// product back. None of the products here has its files on the device.
class CatalogueTapTest : public ScreenTest, public PlayerDataTest {
protected:
    void SetUp() override
    {
        Clock::UseVirtual(DateTime(2030, 5, 17, 9, 0, 0));
        PlayerDataTest::SetUp();
        Add<DB::QuestEvent>([](DB::QuestEvent& event) {
            event.QuestEventId = EventId, event.QuestEventName = "Spring Fair", event.Duration = 48;
        });
        for (const int questId : {EventQuestId, HoldingQuestId}) {
            Add<DB::Quest>([&](DB::Quest& quest) {
                quest.QuestId = questId, quest.Title = fmt::format("Quest {}", questId), quest.MaxVipLevel = 99;
                quest.MaxDays = 9999, quest.UnlockType = "none";
                quest.QuestEventId = questId == EventQuestId ? EventId : 0;
            });
            Add<DB::Task>([&](DB::Task& task) {
                task.TaskId = questId * 10, task.QuestId = questId, task.TaskType = "20", task.VariableN = 1;
                task.VariableS = "0";
            });
        }
        AddRows();
        StartPlayer();

        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->SetQuestService(New<QuestService>(Data));
        Game->QuestService()->Preload();
        Game->QuestService()->AddQuest(EventQuestId);
        Game->MainMenuViewModel = New<AlertingMenu>(Data);
        RunFrames(3);
        Panel = New<AssetPanelViewModel>();
        ShowBackdrop();
    }

    /// What a test needs the service to read at its start.
    virtual void AddRows() {}

    Ptr<DB::Product> AddProduct(int id, const std::function<void(DB::Product&)>& fill = {})
    {
        return Add<DB::Product>([&](DB::Product& product) {
            product.ProductId = id, product.Name = fmt::format("Product {}", id), product.UnlockLevel = 1;
            product.DesignCost = 100, product.OrderCost = 50;
            if (fill)
                fill(product);
        });
    }

    Handle<GameController> Game;
    Ptr<AssetPanelViewModel> Panel;
};

}

TEST_F(CatalogueTapTest, AnEventProductCountsDownToItsEventAndAReusedCellForgetsIt)
{
    const auto quest = Game->QuestService()->GetOutdatedOrActiveQuestEventQuest(EventId);
    ASSERT_TRUE(quest && quest->UserQuest);
    const DateTime end = quest->UserQuest->EndTime.Get();
    EXPECT_GT(end, Clock::Now());

    const auto cell = Panel->CreateCell();
    const auto inEvent = AddProduct(1, [](auto& product) { product.QuestEventId = EventId; });
    cell->UpdateAsset(inEvent, false);
    EXPECT_TRUE(cell->IsQuestEventLimited);
    EXPECT_EQ(cell->QuestEventEndTime, end);

    // An event that has no quest, and then no event at all.
    cell->UpdateAsset(AddProduct(2, [](auto& product) { product.QuestEventId = EventId + 1; }), false);
    EXPECT_TRUE(cell->IsQuestEventLimited);
    EXPECT_EQ(cell->QuestEventEndTime, DateTime());
    cell->UpdateAsset(inEvent, false);
    EXPECT_EQ(cell->QuestEventEndTime, end);
    cell->UpdateAsset(AddProduct(3), false);
    EXPECT_EQ(cell->QuestEventEndTime, DateTime());
    EXPECT_FALSE(cell->IsQuestEventLimited);
}

// The card of an event product counts the event's time down, and says when it is running out; it stops counting
// when it goes.
TEST_F(CatalogueTapTest, AnEventCardCountsDownTheEventsTime)
{
    ShowBackdrop();
    const auto cell = Panel->CreateCell();
    // On the screens' canvas, over the backdrop, so that its shot shows it.
    const auto card = Instantiate(Resources::Require<SceneObject>("Views/UI/ProductElementView"),
                                  Scene::Find("UI Root (UI)/UIRoot")->GetTransform())
                          ->GetComponent<ProductElementView>();
    card->SetViewModel(cell);
    cell->UpdateAsset(AddProduct(1, [](auto& product) { product.QuestEventId = EventId; }), false);
    ASSERT_TRUE(cell->IsQuestEventLimited);
    Play("run 0.5");
    const std::string first = card->QuestEventTimer->Text();
    EXPECT_EQ(first.rfind("1d", 0), 0u) << first << ": a day and some hours of the two";
    // Refilled with the product of an event whose time is not known, it counts as running out.
    cell->UpdateAsset(AddProduct(2, [](auto& product) { product.QuestEventId = EventId + 1; }), false);
    Play("run 0.5");
    EXPECT_EQ(card->QuestEventTimer->Text(), "Expiring soon!");
    // With less than a second left no unit is whole, and the badge stays blank until the time is out.
    const auto now = [&] {
        return Game->StartGameTimeInUTC().AddSeconds(Vessa::GameTime::Time() +
                                                     Vessa::GameTime::TotalPausedGameTimeWithinSession());
    };
    const auto quest = Game->QuestService()->GetOutdatedOrActiveQuestEventQuest(EventId);
    quest->UserQuest->EndTime = now().AddSeconds(0.5);
    cell->UpdateAsset(AddProduct(3, [](auto& product) { product.QuestEventId = EventId; }), false);
    EXPECT_EQ(card->QuestEventTimer->Text(), "");
    EXPECT_TRUE(card->QuestEventLimitedGroup->IsActiveSelf());
    Shot("catalogue-event-card");
    Destroy(card->GetObject());
    Play("run 0.5");
}

TEST_F(CatalogueTapTest, AHiddenCellSaysWhyOnlyWhenItKnows)
{
    // What a tap on each hidden product shows: that its files are on their way, the quest that holds it, or nothing
    // for one far above the player, whose files are not wanted yet.
    const struct {
        int UnlockLevel;
        int UnlockQuestId;
        const char* Alert;
    } cases[] = {
        {1, 0, "Please try later"},
        {1, HoldingQuestId, "Item Locked"},
        {40, 0, nullptr},
    };
    const auto cell = Panel->CreateCell();
    int id = 10;
    for (const auto& [level, questId, alert] : cases) {
        cell->UpdateAsset(AddProduct(id++,
                                     [&](auto& product) {
                                         product.UnlockLevel = level;
                                         product.UnlockQuestId = questId;
                                     }),
                          false);
        ASSERT_EQ(cell->State, ProductState::Hidden) << level;
        EXPECT_EQ(cell->IsDownloading, level == 1) << "what the player may have shows that it is on its way";
        cell->SelectAssetCommand.Execute();
        RunSeconds(0.5);
        if (!alert) {
            EXPECT_FALSE(IsVisible("AlertView")) << level;
            continue;
        }
        Shot(fmt::format("hidden-cell-{}", id));
        EXPECT_TRUE(IsVisible(fmt::format("\"{}\"", alert))) << level;
        if (questId)
            EXPECT_EQ(TextOf("AlertView/Frame/Message"), "Complete the quest Quest 9102 to unlock!");
        Tap("Frame/Button");
        Settle();
    }
}

namespace {

/// Items 10 to 12 have their pictures on the device, so that products of them can be shown locked.
class ShownCatalogueTapTest : public CatalogueTapTest {
protected:
    void AddRows() override
    {
        for (int id = 10; id <= 12; ++id) {
            const auto item = Add<DB::Item>(
                [&](DB::Item& each) { each.ItemId = id, each.AssetType = "json", each.AppLibraryJsonAssetId = id; });
            const std::filesystem::path picture = Paths()->GetStreamingAssetsPath(item->Thumbnail());
            std::filesystem::create_directories(picture.parent_path());
            File::WriteAllText(picture.string(), "picture");
        }
    }
};

}

// A locked product tapped offers its unlock until another is tapped; a tap on a product that cannot be had yet (one
// far above the player, hidden) leaves the offer open.
TEST_F(ShownCatalogueTapTest, AnUnlockOfferStaysOpenUntilAnotherProductIsTapped)
{
    const auto cellOf = [&](int id, int level) {
        const auto cell = Panel->CreateCell();
        cell->UpdateAsset(AddProduct(id, [&](auto& product) { product.ItemId = id, product.UnlockLevel = level; }),
                          false);
        return cell;
    };
    const auto first = cellOf(10, 2), second = cellOf(11, 2), far = cellOf(12, 40);
    ASSERT_EQ(first->State, ProductState::Locked);
    ASSERT_EQ(far->State, ProductState::Hidden);

    first->SelectAssetCommand.Execute();
    EXPECT_TRUE(first->ShowUnlockWithGemsButton.Get());
    far->SelectAssetCommand.Execute();
    EXPECT_TRUE(first->ShowUnlockWithGemsButton.Get()) << "a hidden product's tap leaves the offer";
    first->SelectAssetCommand.Execute();
    EXPECT_TRUE(first->ShowUnlockWithGemsButton.Get()) << "tapped again, the offer stays";
    second->SelectAssetCommand.Execute();
    EXPECT_FALSE(first->ShowUnlockWithGemsButton.Get());
    EXPECT_TRUE(second->ShowUnlockWithGemsButton.Get());
}

// An early unlock that the purse cannot pay asks for the gems of the whole price, and spends and unlocks nothing.
TEST_F(ShownCatalogueTapTest, AnEarlyUnlockShortOfGemsAsksForItsWholePriceAndChangesNothing)
{
    const auto cell = Panel->CreateCell();
    cell->UpdateAsset(AddProduct(11, [](auto& product) { product.ItemId = 11, product.UnlockLevel = 2; }), false);
    ASSERT_EQ(cell->State, ProductState::Locked);
    const int cost = cell->UnlockWithGemsCost;
    ASSERT_GT(cost, 1);
    Player()->UserGem = cost - 1;
    std::vector<int> asked;
    const Subscription hearing = Panel->OnNotEnoughGems.Subscribe([&](int gems) { asked.push_back(gems); });
    cell->SelectAssetCommand.Execute();
    ASSERT_TRUE(cell->ShowUnlockWithGemsButton.Get());
    cell->UnlockWithGemsCommand.Execute();
    EXPECT_EQ(asked, std::vector{cost});
    EXPECT_EQ(Player()->UserGem, cost - 1);
    EXPECT_FALSE(Data->HasUserUnlockItem(*cell->Product.Get()));
    EXPECT_TRUE(cell->ShowUnlockWithGemsButton.Get()) << "the offer stays open";
}

namespace {

/// Beside the pictured items, a second boutique, Milan.
class OtherBoutiqueTapTest : public ShownCatalogueTapTest {
protected:
    void AddRows() override
    {
        ShownCatalogueTapTest::AddRows();
        Add<DB::Boutique>([](DB::Boutique& boutique) { boutique.BoutiqueId = 2, boutique.BoutiqueName = "Milan"; });
    }
};

}

// A product that only another boutique sells says where it is sold, and is not chosen.
TEST_F(OtherBoutiqueTapTest, AProductOfAnotherBoutiqueSaysWhereAndIsNotChosen)
{
    Game->CurrentBoutiqueId = 1;
    std::vector<Ptr<DB::Product>> chosen;
    const Subscription hearing =
        Panel->OnProductSelected.Subscribe([&](const Ptr<DB::Product>& product) { chosen.push_back(product); });
    const auto cell = Panel->CreateCell();
    cell->UpdateAsset(AddProduct(10, [](auto& product) { product.ItemId = 10, product.BoutiqueId = 2; }), false);
    ASSERT_EQ(cell->State, ProductState::NotDesigned);
    cell->SelectAssetCommand.Execute();
    RunSeconds(0.5);
    EXPECT_TRUE(IsVisible("\"Available in Milan\""));
    EXPECT_EQ(TextOf("AlertView/Frame/Message"), "The item Product 10 is exclusive to Milan.");
    EXPECT_EQ(chosen, std::vector<Ptr<DB::Product>>{nullptr}) << "the details close and nothing is chosen";
    EXPECT_FALSE(cell->IsSelected.Get());
    Tap("Frame/Button");
    Settle();
}

namespace {

/// Products of a category open at level 1, of one that opens at level 5, of the bags and of no known category, each
/// an early tutorial item or not, in that order from id 10.
class AllCategoriesTest : public CatalogueTapTest {
protected:
    static constexpr int Open = 1, Later = 2, Unknown = 77;
    struct Case {
        int CategoryId;
        bool IsEarly;
        bool Listed;
    };
    static constexpr Case Cases[] = {
        {Open, false, true},  {Open, true, true},     {Later, false, true},
        {Later, true, false}, {Unknown, true, false}, {DB::Category::BagsId, false, false},
    };

    void AddRows() override
    {
        for (const auto& [id, level] : {std::pair{Open, 1}, {Later, 5}, {DB::Category::BagsId, 1}})
            Add<DB::Category>([&](DB::Category& category) {
                category.CategoryId = id, category.UnlockLevel = level, category.UITabGroup = 1;
            });
        int id = 10;
        for (const auto& [category, early, listed] : Cases)
            AddProduct(id++, [&](auto& product) { product.CategoryId = category, product.IsNUXEarlyItem = early; });
    }
};

}

TEST_F(AllCategoriesTest, LeaveOutBagsAndTheEarlyItemsOfCategoriesAboveThePlayer)
{
    Panel->Init(1);
    Panel->SelectCategory(AssetPanelViewModel::AllId);
    const auto& shown = Panel->DisplayProductList.Get();
    int id = 10;
    for (const auto& [category, early, listed] : Cases) {
        const bool isShown = std::ranges::any_of(shown, [&](const auto& product) { return product->ProductId == id; });
        EXPECT_EQ(isShown, listed) << "category " << category << (early ? ", early" : "");
        ++id;
    }
}

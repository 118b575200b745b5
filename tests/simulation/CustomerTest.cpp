#include "assets/vorn/VornRootComponent.h"
#include "characters/animation/AnimationController.h"
#include "characters/equipment/EquipmentController.h"
#include "characters/materials/MaterialComponent.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "data/DatabaseManager.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/MetaCategory.h"
#include "data/catalogue/Product.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserData.h"
#include "engine/Screen.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateBuilder.h"
#include "engine/templates/TemplateNode.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/preferences/PreferencesDB.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "kits/behaviour/Mind.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/threading/Lockstep.h"
#include "simulation/BoutiqueTest.h"
#include "simulation/FadeIn.h"
#include "simulation/FurnishedBoutiqueTest.h"
#include "simulation/StaffCharacter.h"
#include "simulation/customers/CustomerAIModelComponent.h"
#include "support/WriteAheadLog.h"
#include "support/engine/Pixels.h"
#include "support/game/Commits.h"
#include "support/game/MainThreadSyncs.h"
#include "world/FurnitureTypeIds.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <gmock/gmock.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

using Korrin::Services::QoxaCharacter;

class CustomerTest : public BoutiqueTest {
protected:
    Ptr<QoxaCharacter> Shopper()
    {
        Characters->AddCustomer(Data->GetCharacter(50));
        return Characters->CharacterList[Characters->CharacterList.Count() - 1];
    }

    static Handle<CustomerAIModelComponent> ModelOf(const Ptr<QoxaCharacter>& shopper)
    {
        return shopper->GetAI<CustomerAIModelComponent>();
    }
};

TEST_F(CustomerTest, EveryMindsTreeLoads)
{
    for (const char* tree : {"trees/ShoppingDogAI2", "trees/StaffAI2", "trees/FeederAI3", "trees/PetCat"}) {
        TemplateNode xml = TemplateNode::Load(Resources::Source(), tree);
        TemplateBuilder::ExpandIncludes(xml, Resources::Source());
        EXPECT_NO_THROW(Ai::Node::Build(xml)) << tree;
    }
}

// Otherwise, after a boutique change, no shopper would ever ask for help again.
TEST_F(CustomerTest, RemovingEverybodyLetsTheNextShopperAskForHelp)
{
    Game->NeedAssist = true;
    const auto shopper = Shopper();
    ASSERT_TRUE(ModelOf(shopper)->NeedAssist);
    EXPECT_TRUE(Characters->HasAssist);
    EXPECT_FALSE(Game->NeedAssist);
    Characters->RemoveAllCharacters();
    EXPECT_FALSE(Characters->HasAssist);
    EXPECT_EQ(Characters->CharacterList.Count(), 0);
}

class AssistTest : public CustomerTest {
protected:
    void AddRows() override
    {
        Add<DB::Occasions>([](auto& o) { o.OccasionId = 1, o.Level = 1; });
        Add<DB::Character>([](auto& c) {
            c.CharacterId = 51, c.CharacterType = DB::CharacterType::Customer, c.DisplayName = "Chancer",
            c.CashChance = 1, c.XPChance = 1;
        });
        Add<DB::Character>([](auto& c) {
            c.CharacterId = 52, c.CharacterType = DB::CharacterType::UniqueCustomer, c.DisplayName = "Celeste";
        });
    }

    /// Whether any of `tries` calls at the game time `at` asks, each with its own draw of the interval.
    bool AnyAsks(float at, int assistTasks = 0, int tries = 20)
    {
        Data->SetGameTime(at);
        bool asked = false;
        for (int i = 0; i < tries; ++i)
            asked = Characters->NeedAssist(assistTasks) || asked;
        return asked;
    }
};

TEST_F(AssistTest, AShopperAsksOnlyForAnOpenOccasionOnceHerIntervalHasPassedAndLessOftenPastTheCap)
{
    Data->CurrentLevelConfig()->MaxAssistCap = 2;
    Data->SetGameTime(1000);
    EXPECT_FALSE(Characters->NeedAssist(0)) << "the first call only starts both clocks";
    EXPECT_EQ(Characters->LastAssistTime, 1000);
    EXPECT_EQ(Characters->LastAssistTaskTime, 1000);

    EXPECT_FALSE(AnyAsks(1000 + 59)) << "a failed or missing help waits 60 to 180 seconds";
    Data->SetGameTime(1000 + 181);
    EXPECT_TRUE(Characters->NeedAssist(0));
    EXPECT_FALSE(Game->AssistTask);
    Characters->HasAssist = true;
    EXPECT_FALSE(AnyAsks(1000 + 181)) << "one asking shopper at a time";
    Characters->HasAssist = false;

    Data->SetGameTime(1000 + 241);
    EXPECT_TRUE(Characters->NeedAssist(1));
    EXPECT_TRUE(Game->AssistTask) << "an open assist task is served first";
    EXPECT_TRUE(Characters->NeedAssist(0));
    EXPECT_FALSE(Game->AssistTask);

    // After a success 240 to 480 seconds, doubled at the level's cap and doubled again past it.
    Characters->LastAssistSuccessful = true;
    Player()->SuccessfulAssistCount = 2;
    EXPECT_FALSE(AnyAsks(1000 + 479));
    Data->SetGameTime(1000 + 961);
    EXPECT_TRUE(Characters->NeedAssist(0));
    Player()->SuccessfulAssistCount = 3;
    EXPECT_FALSE(AnyAsks(1000 + 959));
    Data->SetGameTime(1000 + 1921);
    EXPECT_TRUE(Characters->NeedAssist(0));

    // Nobody asks without an occasion that is open in this boutique, whatever the developer's switch says.
    Characters->CheatAssistEnabled = true;
    EXPECT_TRUE(Characters->NeedAssist(0));
    for (const auto& occasion : Data->OccasionList())
        occasion->BoutiqueId = 2;
    EXPECT_FALSE(Characters->NeedAssist(0));
    for (const auto& occasion : Data->OccasionList())
        occasion->BoutiqueId = 0, occasion->Level = 2;
    EXPECT_FALSE(Characters->NeedAssist(0));
}

TEST_F(AssistTest, HelpPaysByTheShoppersChancesAndATaskAssistAlwaysInCoins)
{
    using Kind = Korrin::Services::CharacterService::AssistRewardKind;
    Characters->AddCustomer(Data->GetCharacter(51));
    const auto shopper = Characters->CharacterList[Characters->CharacterList.Count() - 1];
    std::set<Kind> kinds;
    for (int i = 0; i < 200; ++i)
        kinds.insert(Characters->HelpShopper(shopper).Kind);
    EXPECT_EQ(kinds, (std::set{Kind::Cash, Kind::XP})) << "no gem or ticket without their chance";

    shopper->AIModel()->AssistTask = true;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Characters->HelpShopper(shopper).Kind, Kind::Cash);
}

TEST_F(AssistTest, AnOrdinaryShopperIsNamedAfterACustomerAndAUniqueOneKeepsHerName)
{
    Characters->AddCustomer(Data->GetCharacter(51));
    Characters->AddCustomer(Data->GetCharacter(52));
    ASSERT_EQ(Characters->CharacterList.Count(), 2);
    EXPECT_EQ(Characters->CharacterList[0]->DisplayName, "Ada, Chancer");
    EXPECT_EQ(Characters->CharacterList[1]->DisplayName, "Celeste");
    EXPECT_EQ(Characters->GetCustomerCount(), 2);
    EXPECT_EQ(Characters->GetAnyCharacterByCharacterId(51, 0), Characters->CharacterList[0]);
}

// The piece sells out, and loses its product, while the shopper walks there.
TEST_F(CustomerTest, NothingIsPickedUpFromAPieceThatHasNoStockLeft)
{
    const auto model = ModelOf(Shopper());
    const auto product = New<DB::Product>();
    product->ProductId = 5;
    for (const auto& [held, quantity] : {std::pair{Ptr<DB::Product>(), 0}, {product, 0}, {Ptr<DB::Product>(), 3}}) {
        Rack->Product = held;
        Rack->Quantity = quantity;
        model->SetTargetFurniture(Rack, [] {});
        EXPECT_FALSE(model->ShouldPickUpInterestingAsset());
    }
}

TEST_F(CustomerTest, ABoutiqueWithoutStockSendsTheShopperOut)
{
    const auto shopper = Shopper();
    const auto model = ModelOf(shopper);
    EXPECT_EQ(model->GetBehaviour(Vector3::Zero), CustomerAIModelComponent::Behaviour::EXIT);
    RunSeconds(6);
    EXPECT_EQ(Characters->GetCustomerCount(), 0);
    EXPECT_FALSE(shopper->CharacterComponent);
}

// Under a camera that sees the street she does not vanish there but walks on along it, away from where shoppers come
// from, and goes once she is out of its view.
TEST_F(CustomerTest, ALeavingShopperWalksOnAlongTheStreetUntilTheCameraNoLongerSeesHer)
{
    const auto camera =
        Spawn("<Object tag='MainCamera' position='1.5, 8, -6' rotation='45, 0, 0'><Camera fieldOfView='60'/></Object>")
            ->GetComponent<Camera>();
    const auto shopper = Shopper();
    ASSERT_EQ(ModelOf(shopper)->GetBehaviour(Vector3::Zero), CustomerAIModelComponent::Behaviour::EXIT);
    const Vector3 spawn = Game->SpawnPoint->Position();
    Vector3 last = spawn;
    float seenUntil = 0;
    const bool gone = RunUntil(
        [&] {
            if (!shopper->CharacterComponent)
                return true;
            last = shopper->GetTransform()->Position();
            const Vector3 seen = camera->WorldToViewportPoint(last);
            if (seen.X >= 0 && seen.X <= 1 && seen.Y >= 0 && seen.Y <= 1)
                seenUntil = last.X;
            return false;
        },
        60);
    EXPECT_TRUE(gone);
    EXPECT_GT(last.X, spawn.X + 2) << "she went where she came out";
    EXPECT_GT(last.X, seenUntil) << "she went in view";
    EXPECT_NEAR(last.Z, spawn.Z, 0.5f) << "she left the street";
    EXPECT_EQ(Characters->GetCustomerCount(), 0);
}

// A shopper who waits for help at a piece that has been walled in would otherwise come back to it for ever, and no
// other shopper could ask for help. The queueing node only fails there; the branch of the visit gives the need up.
TEST_F(CustomerTest, AShopperWhoCannotReachItsPieceGivesUpWaitingForHelp)
{
    Game->NeedAssist = true;
    const auto shopper = Shopper();
    const auto model = ModelOf(shopper);
    shopper->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
    AddResource("trees/Visit.xml", "<Selector><GetNextFurnitureAction/>"
                                   "<Sequence><DeoccupySquare/><ClearNeedAssistAction/><LeaveQueueAction/></Sequence>"
                                   "</Selector>");
    const auto mind = Spawn("<Object/>", shopper->GetTransform())->AddComponent<Ai::Mind>();
    mind->Tree = "trees/Visit";
    mind->Body = shopper->GetObject();
    model->SetTargetFurniture(Rack, [] {});
    RunFrames(3);
    EXPECT_FALSE(model->NeedAssist);
    EXPECT_FALSE(Characters->HasAssist);
    EXPECT_FALSE(model->IsQueueing());
    EXPECT_EQ(Rack->CharacterQueue()->Count(), 0);
}

// A boutique without furniture has no register to pick, and says so by the type's own name.
TEST_F(CustomerTest, NoRegisterIsPickedInABoutiqueWithoutOne)
{
    const auto model = ModelOf(Shopper());
    Game->CurrentBoutiqueId = 99;
    const int registers = static_cast<int>(FurnitureTypeIds::register_);
    ASSERT_TRUE(model->GetFurnitures(registers).empty());
    EXPECT_FALSE(model->GetRandomFurniture(registers));
    EXPECT_THAT(Faults::Take(),
                testing::Contains(testing::HasSubstr("No furniture type of register found, cannot get random one.")));
    EXPECT_FALSE(model->GetRandomAvailableFurniture(registers));
    EXPECT_FALSE(model->GetAvailableFurnitureWithShortestQueue(registers));
}

// A wait for help that the tree leaves before its end, as when its piece can no longer be reached, leaves her need for
// help as it was: the branch after it gives the need up, in the shipped tree as here.
TEST_F(CustomerTest, AWaitForHelpLeftByItsTreeLeavesTheNeedToTheBranchAfterIt)
{
    Game->NeedAssist = true;
    const auto shopper = Shopper();
    const auto model = ModelOf(shopper);
    shopper->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
    AddResource("trees/Wait.xml", "<Sequence><Selector><Timeout seconds='1'><VisitNextFurnitureAction/></Timeout>"
                                  "<Sequence/></Selector><Wait seconds='2'/><ClearNeedAssistAction/>"
                                  "<Repeat><Sequence/></Repeat></Sequence>");
    const auto mind = Spawn("<Object/>", shopper->GetTransform())->AddComponent<Ai::Mind>();
    mind->Tree = "trees/Wait";
    mind->Body = shopper->GetObject();
    model->SetTargetFurniture(Rack, [] {});
    RunSeconds(1.5);
    EXPECT_TRUE(model->NeedAssist);
    EXPECT_TRUE(model->RequestAssist);
    EXPECT_TRUE(Characters->HasAssist);

    RunSeconds(2);
    EXPECT_FALSE(model->NeedAssist);
    EXPECT_FALSE(model->RequestAssist);
    EXPECT_FALSE(Characters->HasAssist);
}

// While she says goodbye, a stay away from the boutique is still taken in by her wait, so none is left over to lengthen
// the next one.
TEST_F(CustomerTest, AStayAwayDuringTheGoodbyeIsTakenInByTheWait)
{
    Game->NeedAssist = true;
    const auto shopper = Shopper();
    const auto model = ModelOf(shopper);
    shopper->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
    AddResource("trees/Bye.xml", "<Sequence><VisitNextFurnitureAction/><Repeat><Sequence/></Repeat></Sequence>");
    const auto mind = Spawn("<Object/>", shopper->GetTransform())->AddComponent<Ai::Mind>();
    mind->Tree = "trees/Bye";
    mind->Body = shopper->GetObject();
    model->SetTargetFurniture(Rack, [] {});
    RunSeconds(0.5);
    model->WaitForAssist = true;
    RunFrames(1);
    model->Sync = true;
    RunFrames(1);
    ASSERT_TRUE(model->NeedAssist) << "the goodbye is under way";
    ASSERT_FALSE(model->Sync);

    model->OnNormalEnterAgain = true;
    model->OnDisableTime = 1;
    RunFrames(1);
    EXPECT_FALSE(model->OnNormalEnterAgain);
    EXPECT_EQ(model->OnDisableTime, 0);
}

}

namespace {

class ShoppingTest : public CustomerTest {
protected:
    /// Picks the shelf's product up and tries it on until it goes into the cart.
    void Buy(const Handle<CustomerAIModelComponent>& model, const Ptr<DB::UserFurniture>& shelf)
    {
        for (int attempt = 0; attempt < 30 && model->AssetsToBuy().size() < Bought + 1; ++attempt) {
            model->SetTargetFurniture(shelf, [] {});
            ASSERT_TRUE(model->ShouldPickUpInterestingAsset());
            model->PickUpInterestingAsset();
            EXPECT_EQ(model->GetBehaviour(Vector3::Zero), CustomerAIModelComponent::Behaviour::TRY);
            model->TryOnCarriedAsset();
        }
        ASSERT_EQ(model->AssetsToBuy().size(), ++Bought);
    }

    /// The boutique has its rows but no views, so the register cannot show the coins, which is a fault.
    static void ExpectNoCoinsShown()
    {
        EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("furnitureView not found")));
    }

    size_t Bought = 0;
};

TEST_F(ShoppingTest, AShopperTriesOnPaysAtTheRegisterAndTakesTheStock)
{
    const auto model = ModelOf(Shopper());
    model->Spawn();
    EXPECT_EQ(model->InterestingFurnitures().Count(), 2);
    Buy(model, Shelves[0]);
    Buy(model, Shelves[1]);
    model->SetTargetFurniture(Shelves[0], [] {});
    EXPECT_FALSE(model->ShouldPickUpInterestingAsset()) << "the same product is already in the cart";
    model->InterestingFurnitures().Clear();
    EXPECT_EQ(model->GetBehaviour(Vector3::Zero), CustomerAIModelComponent::Behaviour::PAY);

    const int coins = Player()->UserCoin;
    const int earned = UserConfigService::Instance()->GetInt(UserConfigKey::TotalProfitCoins);
    model->FindRandomCashRegister();
    ASSERT_EQ(model->TargetFurniture(), Register);
    const std::string save = DatabaseManager::UserDbPath();
    const std::string preferences =
        Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath(Vessa::IO::PreferencesDB::FileName);
    const int saved = WriteAheadLog::Of(save).Commits, preferred = WriteAheadLog::Of(preferences).Commits;
    model->PayForAssets();
    ExpectNoCoinsShown();
    EXPECT_EQ(Player()->UserCoin, coins + 75);
    // Two pieces taken from two racks and the coins paid: one commit of each file.
    EXPECT_EQ(WriteAheadLog::Of(save).Commits, saved + 1);
    EXPECT_EQ(WriteAheadLog::Of(preferences).Commits, preferred + 1);
    // The sale's count is in the preferences file and its log as they stand when she has paid, which is what a kill
    // leaves.
    const std::string copy = Vessa::IO::StoragePath::Instance()->GetTemporaryPath("prefs-as-killed.db");
    const std::string file =
        Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath(Vessa::IO::PreferencesDB::FileName);
    for (const std::string beside : {"", "-wal"})
        File::WriteAllBytes(copy + beside, File::ReadAllBytes(file + beside));
    const auto rows = SQLite::SQLiteConnection(copy, SQLite::SQLiteOpenFlags::ReadOnly)
                          .Query(R"(select "string_value" from "prefs_key_value" where "key" = ?)",
                                 {std::string(UserConfigKey::TotalProfitCoins)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).AsText(), std::to_string(earned + 75));
    EXPECT_EQ(Shelves[0]->Quantity, 3);
    EXPECT_EQ(Shelves[1]->Quantity, 3);
    EXPECT_TRUE(model->AssetsToBuy().empty());
    EXPECT_EQ(model->GetBehaviour(Vector3::Zero), CustomerAIModelComponent::Behaviour::EXIT);
}

/// The save waits for the disk as in the game.
class SyncedShoppingTest : public ShoppingTest {
protected:
    SyncedShoppingTest() { SyncsAsTheGame = true; }
};

TEST_F(SyncedShoppingTest, ASaleMakesNoSyncOnTheMainThreadAndBothFilesAreSyncedBeforeTheyAreReadAgain)
{
    const auto model = ModelOf(Shopper());
    model->Spawn();
    Buy(model, Shelves[0]);
    Buy(model, Shelves[1]);
    model->FindRandomCashRegister();
    const auto save = Database->Connection().Cast<SQLite::SQLiteConnection>();
    const auto preferences = Vessa::IO::Preferences::Instance()->GetImpl()->Connection();
    ASSERT_TRUE(save->Checkpoints() && preferences->Checkpoints());
    save->Checkpoints()->WaitUntilSynced();
    preferences->Checkpoints()->WaitUntilSynced();
    // No log has grown long, so neither starts again from its header, which SQLite syncs where it commits.
    ASSERT_EQ(save->Checkpoints()->Whole() + preferences->Checkpoints()->Whole(), 0);
    const int saveSyncs = save->Checkpoints()->Syncs(), preferenceSyncs = preferences->Checkpoints()->Syncs();
    {
        const MainThreadSyncs syncs({save->Handle(), preferences->Handle()});
        ASSERT_EQ(syncs.Watched(), 4);
        model->PayForAssets();
        ExpectNoCoinsShown();
        EXPECT_EQ(syncs.Count(), 0);
    }
    EXPECT_EQ(save->ExecuteScalar<int>("select user_coin from user_data"), Player()->UserCoin);
    EXPECT_EQ(save->Checkpoints()->Syncs(), saveSyncs + 1);
    EXPECT_EQ(preferences->ExecuteScalar<std::string>(R"(select "string_value" from "prefs_key_value" where "key" = ?)",
                                                      {std::string(UserConfigKey::TotalProfitCoins)}),
              UserConfigService::Instance()->GetString(UserConfigKey::TotalProfitCoins));
    EXPECT_EQ(preferences->Checkpoints()->Syncs(), preferenceSyncs + 1);
}

/// A shopper at the till with two pieces in her cart, whose own mind does nothing but pay, in the frames.
class TillTest : public SyncedShoppingTest {
protected:
    void SetUp() override
    {
        SyncedShoppingTest::SetUp();
        const auto shopper = Shopper();
        Model = ModelOf(shopper);
        Model->Spawn();
        Buy(Model, Shelves[0]);
        Buy(Model, Shelves[1]);
        Model->FindRandomCashRegister();
        shopper->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
        AddResource("trees/Pay.xml", "<Sequence><PayForAssetsAction/><Repeat><Sequence/></Repeat></Sequence>");
        Mind = Spawn("<Object/>", shopper->GetTransform())->AddComponent<Ai::Mind>();
        Mind->Body = shopper->GetObject();
        Save = Database->Connection().Cast<SQLite::SQLiteConnection>();
        Preferences = Vessa::IO::Preferences::Instance()->GetImpl()->Connection();
        for (const auto& file : {Save, Preferences}) {
            file->Execute("create table till_test (n)");
            file->Checkpoints()->WaitUntilSynced();
        }
        Coins = Player()->UserCoin;
    }

    void TearDown() override
    {
        // However the test ended, no sync is left held back.
        if (!std::exchange(_released, true))
            _release.set_value();
        SyncedShoppingTest::TearDown();
    }

    /// A commit of `file` now, whose sync waits until the test lets it go on; the shopper then goes to the till.
    /// While it waits she does not pay, and no statement waits for it; once it has ended she pays in the next frame.
    void ExpectHeldUntilTheSyncOf(const Ptr<SQLite::SQLiteConnection>& file)
    {
        file->Checkpoints()->ReplaceSync([released = _letGo](int descriptor) {
            // Bounded, so that a statement that waited for it fails the test in place of hanging it.
            released.wait_for(std::chrono::seconds(20));
            return ::fdatasync(descriptor);
        });
        Commit(file);
        ASSERT_FALSE(file->IsSynced());
        const int waits = Waits();
        Mind->Tree = "trees/Pay";
        RunFrames(5);
        EXPECT_EQ(Player()->UserCoin, Coins) << "she paid before the disk had taken the last commit";
        EXPECT_EQ(Model->AssetsToBuy().size(), 2u);
        EXPECT_EQ(Waits(), waits) << "a frame waited for the disk";
        _released = true;
        _release.set_value();
        file->Checkpoints()->WaitUntilSynced();
        const int synced = Waits();
        RunFrames(1);
        EXPECT_TRUE(Model->AssetsToBuy().empty()) << "she did not pay in the frame after the sync";
        ExpectNoCoinsShown();
        EXPECT_EQ(Waits(), synced);
        EXPECT_EQ(Player()->UserCoin, Coins + 75);
        EXPECT_EQ(Save->ExecuteScalar<int>("select user_coin from user_data"), Coins + 75);
    }

    /// A commit of the file's own, into a table made at the start.
    static void Commit(const Ptr<SQLite::SQLiteConnection>& file) { file->Execute("insert into till_test values (1)"); }

    int Waits() const { return Save->Checkpoints()->Waits() + Preferences->Checkpoints()->Waits(); }

    Handle<CustomerAIModelComponent> Model;
    Handle<Ai::Mind> Mind;
    Ptr<SQLite::SQLiteConnection> Save;
    Ptr<SQLite::SQLiteConnection> Preferences;
    int Coins = 0;

private:
    std::promise<void> _release;
    std::shared_future<void> _letGo = _release.get_future().share();
    bool _released = false;
};

// Paying writes both files: while the disk has not taken the last commit of either, the frames go on without her.
TEST_F(TillTest, AShopperPaysOnceTheDiskHasTakenTheLastCommitOfTheSave)
{
    ExpectHeldUntilTheSyncOf(Save);
}

TEST_F(TillTest, AShopperPaysOnceTheDiskHasTakenTheLastCommitOfThePreferences)
{
    ExpectHeldUntilTheSyncOf(Preferences);
}

// A scripted run plays the same however fast the disk is: there she pays in the frame that finds her at the till, and
// the frame waits for the disk.
TEST_F(TillTest, InAScriptedRunAShopperPaysAtOnceAndTheFrameWaitsForTheDisk)
{
    std::promise<void> release;
    Save->Checkpoints()->ReplaceSync([letGo = release.get_future().share()](int descriptor) {
        letGo.wait_for(std::chrono::seconds(20));
        return ::fdatasync(descriptor);
    });
    Commit(Save);
    ASSERT_FALSE(Save->IsSynced());
    const int waits = Waits();
    // The disk lets the sync go once a statement waits for it.
    std::thread disk([&] {
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             Waits() == waits && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        release.set_value();
    });
    Lockstep::SetOn(true);
    Mind->Tree = "trees/Pay";
    RunFrames(1);
    Lockstep::SetOn(false);
    disk.join();
    EXPECT_TRUE(Model->AssetsToBuy().empty()) << "she did not pay in the first frame";
    ExpectNoCoinsShown();
    EXPECT_GT(Waits(), waits);
    EXPECT_EQ(Player()->UserCoin, Coins + 75);
    EXPECT_EQ(Save->ExecuteScalar<int>("select user_coin from user_data"), Coins + 75);
}

// A sync that failed does not hold her at the till: she goes to pay at once, and the failure is the sale's, as that
// of a commit is.
TEST_F(TillTest, AFailedSyncDoesNotHoldTheShopperAndFailsTheSale)
{
    const auto failures = std::make_shared<std::atomic<int>>(1);
    Save->Checkpoints()->ReplaceSync([failures](int descriptor) {
        if (failures->fetch_sub(1) <= 0)
            return ::fdatasync(descriptor);
        errno = EIO;
        return -1;
    });
    Commit(Save);
    // The writer thread syncs in real time, which frames without a hold outrun.
    EXPECT_TRUE(AwaitInRealTime([&] { return Save->IsSynced(); }, 5));
    Mind->Tree = "trees/Pay";
    RunFrames(1);
    EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("disk I/O error")));
    EXPECT_EQ(Save->ExecuteScalar<int>("select user_coin from user_data"), Coins);
    EXPECT_EQ(Player()->UserCoin, Coins);
    EXPECT_EQ(Model->AssetsToBuy().size(), 2u);
}

// A sale whose commit fails, as on a full disk, is taken back from what the game holds as from the file: the coins
// and the stock are those of the save, and she keeps her cart.
TEST_F(TillTest, ASaleWhoseCommitFailsLeavesTheCoinsAndTheStockOfTheSave)
{
    const int stock = Shelves[0]->Quantity;
    {
        const RefusedCommits full(Data, {"user_data"});
        Mind->Tree = "trees/Pay";
        RunFrames(1);
        EXPECT_EQ(full.Refused(), 1);
    }
    EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("constraint failed")));
    EXPECT_EQ(Save->ExecuteScalar<int>("select user_coin from user_data"), Coins);
    EXPECT_EQ(Player()->UserCoin, Coins);
    EXPECT_EQ(Shelves[0]->Quantity, stock);
    EXPECT_EQ(Save->ExecuteScalar<int>("select quantity from user_furniture where user_furniture_id = ?",
                                       {Shelves[0]->UserFurnitureId}),
              stock);
    EXPECT_EQ(Model->AssetsToBuy().size(), 2u);
}

// A restocked rack keeps its new stock: only what the shopper took is paid for out of it.
TEST_F(ShoppingTest, AProductWhoseRackWasRestockedIsPaidButTakesNoStock)
{
    const auto model = ModelOf(Shopper());
    Buy(model, Shelves[0]);
    Shelves[0]->Product = Data->GetProduct(6);
    const int coins = Player()->UserCoin;
    model->FindRandomCashRegister();
    model->PayForAssets();
    ExpectNoCoinsShown();
    EXPECT_EQ(Player()->UserCoin, coins + 30);
    EXPECT_EQ(Shelves[0]->Quantity, 4);
}

// The sheets may leave a product's numbers empty, which reads as 0: these products are of neither garment nor prop,
// with no level and no order time, and one of them is given away.
TEST_F(ShoppingTest, AFreePieceIsTakenFromItsRackAndPaysNothing)
{
    const auto free = Data->GetProduct(5);
    ASSERT_EQ(free->ItemId + free->PropsId + free->UnlockLevel + free->OrderTime, 0);
    free->SellPricePerPiece = 0;
    const auto model = ModelOf(Shopper());
    model->Spawn();
    Buy(model, Shelves[0]);
    Buy(model, Shelves[1]);
    const int coins = Player()->UserCoin;
    const int saved = WriteAheadLog::Of(DatabaseManager::UserDbPath()).Commits;
    model->FindRandomCashRegister();
    model->PayForAssets();
    ExpectNoCoinsShown();
    EXPECT_EQ(Player()->UserCoin, coins + 45);
    EXPECT_EQ(WriteAheadLog::Of(DatabaseManager::UserDbPath()).Commits, saved + 1);
    EXPECT_EQ(Shelves[0]->Quantity, 3);
    EXPECT_EQ(Shelves[1]->Quantity, 3);
    EXPECT_TRUE(model->AssetsToBuy().empty());
}

}

namespace {

class DressedShopperTest : public FurnishedBoutiqueTest {
protected:
    /// Runs frames until nobody is on her way in. Her packages are read on workers, which each frame waits for, so
    /// that she comes in the same frame however busy the machine is.
    void AwaitArrivals()
    {
        EXPECT_TRUE(RunUntil([&] { return Characters->ArrivingCount() == 0; }, 120))
            << Characters->ArrivingCount() << " still on their way";
    }
};

// Shoppers' figures come from a pool: whatever a wearer leaves on one stays for as long as the boutique is open.
TEST_F(DressedShopperTest, APooledFigureKeepsNothingOfItsEarlierWearers)
{
    std::vector<Handle<SceneObject>> figures;
    size_t colours = 0;
    for (int shopper = 0; shopper < 6; ++shopper) {
        Characters->AddCustomer(Data->GetCharacter(10 + shopper % 2));
        const auto character = Characters->CharacterList[Characters->CharacterList.Count() - 1];
        const auto figure = character->CharacterComponent;
        ASSERT_TRUE(figure);
        ASSERT_TRUE(figure->Body());
        if (std::ranges::find(figures, figure->GetObject()) == figures.end())
            figures.push_back(figure->GetObject());
        if (shopper == 0)
            colours = figure->MaterialCustomizers.size();
        EXPECT_EQ(figure->MaterialCustomizers.size(), colours) << "shopper " << shopper;
        RunFrames(3);
        Characters->RemoveCustomer(character);
        RunFrames(2);
    }
    EXPECT_GT(colours, 0u) << "the shoppers wear colours";
    EXPECT_LT(figures.size(), 6u) << "the figures are reused";
}

// The dress-up hands the boutique figure what was chosen: her heels then lift her to the height of the shoes she wears
// now, not of those she wore before.
TEST_F(DressedShopperTest, AnOutfitSyncedToAFigureSetsItsHeels)
{
    Characters->AddCustomer(Data->GetCharacter(10));
    const auto shopper = Characters->CharacterList[Characters->CharacterList.Count() - 1];
    ASSERT_TRUE(shopper->EquipmentController);
    Ptr<DB::Item> heeled;
    for (const auto& [id, item] : Data->ItemList()) {
        if (!item->IsVornAsset() || !item->HasFiles() || item->MetaCategoryId != DB::MetaCategory::FashionId)
            continue;
        shopper->SyncItems({item}, false);
        if (shopper->EquipmentController->GetMaxHeelHeight() > 0) {
            heeled = item;
            break;
        }
    }
    ASSERT_TRUE(heeled) << "the catalogue has shoes with heels";
    const float heel = shopper->EquipmentController->GetMaxHeelHeight();
    EXPECT_FLOAT_EQ(shopper->CharacterComponent->HeelHeight(), heel);
    shopper->SyncItems({}, true);
    EXPECT_EQ(shopper->CharacterComponent->HeelHeight(), 0);
    shopper->SyncItems({heeled}, true);
    EXPECT_FLOAT_EQ(shopper->CharacterComponent->HeelHeight(), heel);
}

// The spawner's shopper has her packages read on workers and comes in dressed some frames later; one on her way when
// the boutique's characters go never comes, and counts against the limit only while she is on her way.
TEST_F(DressedShopperTest, AShopperWhosePackagesAreReadOnWorkersComesInDressedUnlessTheBoutiqueWasCleared)
{
    const int before = Characters->GetCustomerCount();
    Characters->AddCustomerWhenReady(Data->GetCharacter(12));
    EXPECT_EQ(Characters->GetCustomerCount(), before + 1) << "on her way, she counts";
    AwaitArrivals();
    ASSERT_EQ(Characters->ArrivingCount(), 0);
    const auto shopper = Characters->CharacterList[Characters->CharacterList.Count() - 1];
    EXPECT_EQ(shopper->CharacterId(), 12);
    ASSERT_TRUE(shopper->CharacterComponent);
    EXPECT_TRUE(shopper->CharacterComponent->Body());
    EXPECT_FALSE(shopper->EquipmentController->GetEquippedItems().empty());
    EXPECT_EQ(Characters->GetCustomerCount(), before + 1);

    Characters->AddCustomerWhenReady(Data->GetCharacter(13));
    Characters->RemoveAllCharacters();
    AwaitArrivals();
    RunFrames(2);
    EXPECT_EQ(Characters->ArrivingCount(), 0);
    EXPECT_EQ(Characters->GetCustomerCount(), 0) << "nobody comes into a cleared boutique";
}

// Each shopper comes in with the help that the spawner asked of her, though the next was asked for before she came.
TEST_F(DressedShopperTest, AShopperOnHerWayKeepsTheNeedForHelpAskedOfHer)
{
    struct Arrival {
        bool NeedAssist;
        Ptr<DB::Occasions> AssistMode;
    };
    std::map<int, Arrival> arrivals;
    const Subscription arriving = Characters->CharacterList.Changed.Subscribe([&](const ListChange& change) {
        if (change.Action == ListChange::Kind::Add)
            for (const Value& item : change.Items) {
                const auto character = item.To<Ptr<QoxaCharacter>>();
                arrivals[character->CharacterId()] = {character->AIModel() && character->AIModel()->NeedAssist,
                                                      character->AssistMode};
            }
    });
    const auto occasion = Data->OccasionList().front();
    Game->NeedAssist = true;
    Game->AssistMode = occasion;
    Characters->AddCustomerWhenReady(Data->GetCharacter(12));
    // The spawner's next decision, taken while the first is still on her way.
    Game->NeedAssist = false;
    Characters->AddCustomerWhenReady(Data->GetCharacter(13));
    AwaitArrivals();
    ASSERT_TRUE(arrivals.contains(12) && arrivals.contains(13));
    EXPECT_TRUE(arrivals[12].NeedAssist);
    EXPECT_EQ(arrivals[12].AssistMode, occasion);
    EXPECT_FALSE(arrivals[13].NeedAssist);
    EXPECT_FALSE(arrivals[13].AssistMode);
    EXPECT_FALSE(Game->NeedAssist);
}

/// Figures whose body shows and who are nobody in the boutique's list.
int FiguresShownOutsideTheList(const Korrin::Services::CharacterService& characters)
{
    int shown = 0;
    for (const auto& figure : Scene::FindAll<Vessa::Vorn::CharacterComponent>())
        if (figure->Body() && figure->Body()->GetObject()->IsActiveInHierarchy() &&
            std::ranges::none_of(characters.CharacterList,
                                 [&](const auto& character) { return character->CharacterComponent == figure; }))
            ++shown;
    return shown;
}

/// The pictures of each composite material of her body and head, in order: what painting her skin made.
std::vector<std::vector<Color32>> Composites(const QoxaCharacter& character)
{
    std::vector<std::vector<Color32>> pictures;
    for (const auto& package : {character.CharacterComponent->Body(), character.CharacterComponent->Head()})
        for (const auto& material : package->MaterialComponents)
            if (const Handle<Texture2D> texture = material->ClonedTexture) {
                const auto target = RenderTexture::GetTemporary(texture->Width(), texture->Height(), 0);
                Graphics::Blit(texture, target);
                const ActiveTargetScope scope(target);
                pictures.push_back(
                    Graphics::ReadPixels({0, 0, float(texture->Width()), float(texture->Height())}).Pixels);
                RenderTexture::ReleaseTemporary(target);
            }
    return pictures;
}

/// The composites, by handle.
std::vector<Handle<Texture2D>> CompositeHandles(const QoxaCharacter& character)
{
    std::vector<Handle<Texture2D>> handles;
    for (const auto& package : {character.CharacterComponent->Body(), character.CharacterComponent->Head()})
        for (const auto& material : package->MaterialComponents)
            handles.push_back(material->ClonedTexture);
    return handles;
}

std::vector<int> WornIds(const QoxaCharacter& character)
{
    std::vector<int> ids;
    for (const auto& item : character.EquipmentController->GetEquippedItems())
        ids.push_back(item->ItemId);
    std::ranges::sort(ids);
    return ids;
}

// The spawner's shopper is made and dressed a step a frame: out of sight until she is whole, then wearing what one
// dressed at once wears, her colours too. The boutique cleared at any of those steps, nobody comes and nothing of
// her is left showing.
// Where a shopper steps in may be in view: she comes into being there over a moment, never whole in one frame, and
// is then drawn as ever.
TEST_F(DressedShopperTest, AnArrivingShopperFadesIntoViewWhereSheStepsIn)
{
    Screen::SetSize(160, 90);
    const Vector3 spawn = Game->SpawnPoint->Position();
    Spawn(fmt::format("<Object tag='MainCamera' position='{}, 2, {}' rotation='12, 0, 0'><Camera/></Object>", spawn.X,
                      spawn.Z - 5));
    const Image empty = Graphics::CaptureScreen();
    const auto faded = [](const QoxaCharacter& shopper) {
        std::vector<float> shares;
        for (const auto& renderer : shopper.CharacterComponent->Body()->GetComponentsInChildren<Renderer>(true))
            if (const Vector4* fade = renderer->GetPropertyBlock().FindVector(PropertyId::Fade()))
                shares.push_back(fade->X);
        return shares;
    };

    Characters->AddCustomer(Data->GetCharacter(12));
    const auto shopper = Characters->CharacterList[Characters->CharacterList.Count() - 1];
    const auto shadow = shopper->CharacterComponent->Body()->GetComponent<BlobShadow>();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(CountDifferences(empty, Graphics::CaptureScreen()), 0) << "she shows in the frame that she steps in";
    EXPECT_THAT(faded(*shopper), testing::Each(0.0f));

    RunFrames(Truncate(FramesPerSecond * FadeIn::Seconds / 2));
    EXPECT_THAT(faded(*shopper), testing::Each(testing::AllOf(testing::Gt(0.2f), testing::Lt(0.8f))));
    EXPECT_GT(shadow->Strength, 0.2f);
    EXPECT_LT(shadow->Strength, 0.8f);

    RunFrames(Truncate(FramesPerSecond * FadeIn::Seconds / 2) + 2);
    EXPECT_THAT(faded(*shopper), testing::IsEmpty());
    EXPECT_EQ(shadow->Strength, 1);
    EXPECT_GT(CountDifferences(empty, Graphics::CaptureScreen()), 50) << "she is seen once she has come in";
}

TEST_F(DressedShopperTest, AShopperDressedAStepAFrameIsSeenOnlyWholeAndNeverOnceTheBoutiqueIsCleared)
{
    Characters->AddCustomer(Data->GetCharacter(12));
    const auto atOnce = Characters->CharacterList[Characters->CharacterList.Count() - 1];
    const std::vector<int> worn = WornIds(*atOnce);
    const size_t colours = atOnce->CharacterComponent->MaterialCustomizers.size();
    const auto composites = Composites(*atOnce);
    ASSERT_GT(worn.size(), 1u);
    ASSERT_FALSE(composites.empty()) << "her make-up is painted on her skin";
    Characters->RemoveCustomer(atOnce);
    RunFrames(2);

    const int before = Characters->CharacterList.Count();
    const auto& packages = *Game->AssetVornService;
    Characters->AddCustomerWhenReady(Data->GetCharacter(12));
    int frames = 0;
    for (; frames < 300 && Characters->ArrivingCount() > 0; ++frames) {
        const int imports = packages.Imports();
        RunFrames(1);
        EXPECT_LE(packages.Imports() - imports, 1) << "one package read into the scene a frame; frame " << frames;
        EXPECT_EQ(FiguresShownOutsideTheList(*Characters), 0) << "frame " << frames;
    }
    ASSERT_EQ(Characters->CharacterList.Count(), before + 1);
    const auto shopper = Characters->CharacterList[Characters->CharacterList.Count() - 1];
    EXPECT_EQ(WornIds(*shopper), worn);
    EXPECT_EQ(shopper->CharacterComponent->MaterialCustomizers.size(), colours);
    EXPECT_EQ(Composites(*shopper), composites) << "she looks as one dressed at once";

    // Painted again a step at a time, each step paints one material at most, her make-up layers are made in steps
    // of their own, and she looks the same.
    int steps = 0, painted = 0;
    for (const Routine paint = shopper->EquipmentController->RefreshMaterialsInSteps(Vessa::Vorn::CosmeticPart::All);
         ;) {
        const auto handles = CompositeHandles(*shopper);
        const bool more = paint.Step();
        const auto after = CompositeHandles(*shopper);
        int changed = 0;
        for (size_t each = 0; each < handles.size(); ++each)
            changed += handles[each] != after[each];
        EXPECT_LE(changed, 1) << "step " << steps;
        painted += changed;
        ++steps;
        if (!more)
            break;
    }
    EXPECT_EQ(painted, static_cast<int>(composites.size()));
    EXPECT_GT(steps, painted + 1) << "the layers were made apart";
    EXPECT_EQ(Composites(*shopper), composites);
    EXPECT_TRUE(shopper->CharacterComponent->Body()->GetObject()->IsActiveInHierarchy());
    EXPECT_TRUE(shopper->Show.Get());

    for (int clearedAfter = 0; clearedAfter < frames; ++clearedAfter) {
        Characters->AddCustomerWhenReady(Data->GetCharacter(12));
        RunFrames(clearedAfter);
        Characters->RemoveAllCharacters();
        AwaitArrivals();
        RunFrames(2);
        EXPECT_EQ(Characters->GetCustomerCount(), 0) << "cleared after " << clearedAfter << " frames";
        EXPECT_EQ(FiguresShownOutsideTheList(*Characters), 0) << "cleared after " << clearedAfter << " frames";
    }
}

}

namespace {

Ptr<DB::Item> Worn(const QoxaCharacter& character, int categoryId)
{
    for (const auto& item : character.EquipmentController->GetEquippedItems())
        if (item->CategoryId == categoryId)
            return item;
    return nullptr;
}

// A customer who is here already, or on her way in, comes again in her own default items, as does one who wears what
// a member of staff wears; and the spawner's draw counts her while she is on her way.
TEST_F(DressedShopperTest, ACustomerComesInHerDefaultItemsWhoeverWearsThemAlready)
{
    constexpr int Yuna = 13, Daisy = 10, Dresses = 1, Shoes = 5, Hairstyles = 17, BalletFlats = 20501;
    Characters->AddCustomerWhenReady(Data->GetCharacter(Yuna));
    EXPECT_EQ(Characters->CustomerIdsPresent(), std::vector{Yuna}) << "on her way, she is here";
    AwaitArrivals();
    ASSERT_EQ(Characters->CharacterList.Count(), 1);
    Characters->AddCustomer(Data->GetCharacter(Yuna));
    ASSERT_EQ(Characters->CharacterList.Count(), 2);
    const auto& first = *Characters->CharacterList[0];
    const auto& again = *Characters->CharacterList[1];
    EXPECT_EQ(Characters->CustomerIdsPresent(), (std::vector{Yuna, Yuna}));
    EXPECT_EQ(again.CharacterInstanceId, first.CharacterInstanceId + 1);
    for (const auto* each : {&first, &again})
        EXPECT_EQ(each->GetObject()->Name(), fmt::format("{} {}", each->Definition()->Name, each->CharacterInstanceId));
    for (const int category : {Dresses, Shoes, Hairstyles}) {
        const auto own = Worn(first, category), other = Worn(again, category);
        ASSERT_TRUE(own && other) << "category " << category;
        EXPECT_EQ(other->ItemId, own->ItemId) << "category " << category;
    }
    EXPECT_EQ(Worn(first, Dresses)->ItemId, 20101) << "she wears her own Sea Breeze";

    const auto avatar = std::ranges::find(Data->UserCharacterList(), 1, &DB::UserCharacter::CharacterId);
    ASSERT_NE(avatar, Data->UserCharacterList().end());
    Characters->AddStaff(*avatar);
    ASSERT_EQ(Worn(*Characters->CharacterList[2], Shoes)->ItemId, BalletFlats);
    Characters->AddCustomer(Data->GetCharacter(Daisy));
    const auto shoes = Worn(*Characters->CharacterList[3], Shoes);
    ASSERT_TRUE(shoes);
    EXPECT_EQ(shoes->ItemId, BalletFlats) << "Daisy's flats are her own, beside the staff's too";
}

// The boot has the staff of the first boutique read on workers. Dressed some frames later, after shoppers' packages
// have come and gone through the caches, they wear all of their clothes without a package being read: here none is
// left to read, and each that was tried would say so.
TEST_F(DressedShopperTest, StaffReadAheadAreDressedWithoutReadingAPackage)
{
    bool read = false;
    Characters->ReadStaffAhead(1, [&](bool) { read = true; });
    ASSERT_TRUE(AwaitInRealTime([&] { return read; }, 120));
    for (const int shopper : {10, 11, 12})
        Characters->AddCustomerWhenReady(Data->GetCharacter(shopper));
    AwaitArrivals();
    Characters->RemoveAllCharacters();
    RunFrames(2);

    Directory::Move(Paths()->StreamingAssetsPath(), Paths()->StreamingAssetsPath() + "-gone");
    std::vector<std::string> unread;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Text.starts_with("Cannot read"))
            unread.push_back(entry.Text);
    });
    Characters->LoadStaffByBoutiqueId(1);
    EXPECT_THAT(unread, testing::IsEmpty());
    ASSERT_GT(Characters->GetStaffCount(), 0);
    for (const auto& staff : Characters->CharacterList) {
        std::vector<int> outfit;
        for (const auto& item : Korrin::Services::StaffCharacter::WornInBoutique(
                 Korrin::Services::CharacterService::GetOutfit(*Data, staff->CharacterId())))
            outfit.push_back(item->ItemId);
        std::ranges::sort(outfit);
        ASSERT_GT(outfit.size(), 1u);
        EXPECT_EQ(WornIds(*staff), outfit) << "staff " << staff->CharacterId();
    }
}

/// The size of each of a package's pictures, by name, and the triangles of its skinned meshes.
std::pair<std::map<std::string, std::pair<int, int>>, size_t> DetailOf(const Handle<VornRootComponent>& package)
{
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& pictures : {package->Textures, package->SharedTextures})
        for (const auto& texture : pictures)
            sizes[texture->Name()] = {texture->Width(), texture->Height()};
    size_t triangles = 0;
    for (const auto& renderer : package->SkinnedMeshRenderers)
        triangles += renderer->SharedMesh->Data().TriangleCount();
    return {sizes, triangles};
}

// A shopper's head, made at once or read ahead, has its pictures whole, as a close-up's has, and the meshes with fewer
// triangles that her body has in the boutique. All heads show the one set of pictures, which outlives any of them.
TEST_F(DressedShopperTest, AShoppersHeadHasItsPicturesWholeAndTheBoutiquesMeshes)
{
    auto& packages = *Game->AssetVornService;
    const auto near = packages.SpawnHead();
    const auto whole = DetailOf(near);
    const auto farHead = packages.SpawnHead({}, false, true);
    const auto far = DetailOf(farHead);
    ASSERT_FALSE(far.first.empty());
    ASSERT_LT(far.second, whole.second) << "the head has meshes with fewer triangles";
    for (const auto& [name, size] : far.first)
        EXPECT_EQ(size, whole.first.at(name)) << name;
    EXPECT_TRUE(farHead->Textures.empty()) << "no picture of its own";
    const std::vector<Handle<Texture2D>> shared = farHead->SharedTextures;
    for (const auto& picture : shared)
        EXPECT_TRUE(Contains(near->SharedTextures, picture)) << picture->Name();
    Destroy(near->GetObject());
    Destroy(farHead->GetObject());
    RunFrames(1);
    for (const auto& picture : shared)
        EXPECT_TRUE(picture) << "a head's going leaves the others their pictures";

    const auto expectBoutiqueHead = [&](const char* how) {
        ASSERT_GT(Characters->CharacterList.Count(), 0) << how;
        const auto shopper = Characters->CharacterList[Characters->CharacterList.Count() - 1];
        const auto head = shopper->CharacterComponent->Head();
        const auto [sizes, triangles] = DetailOf(head);
        EXPECT_EQ(sizes, far.first) << how;
        EXPECT_EQ(triangles, far.second) << how;
        EXPECT_EQ(head->SharedTextures, shared) << how;
        Characters->RemoveCustomer(shopper);
        RunFrames(2);
    };
    Characters->AddCustomer(Data->GetCharacter(10));
    expectBoutiqueHead("made at once");
    Characters->AddCustomerWhenReady(Data->GetCharacter(12));
    AwaitArrivals();
    expectBoutiqueHead("read ahead");
}

// A bag, a purse or a prop that a member of staff wears in the dress-up stays off her in the boutique, from her first
// outfit and from every sync of it.
TEST_F(DressedShopperTest, StaffWearNoBagPurseOrPropInTheBoutique)
{
    ASSERT_GT(Data->UserCharacterList().Count(), 0);
    const auto row = *Data->UserCharacterList().begin();
    std::vector<Ptr<DB::Item>> extras;
    for (const int category : {DB::Category::BagsId, DB::Category::PursesId})
        for (const auto& [id, item] : Data->ItemList())
            if (item->CategoryId == category && item->IsVornAsset() && item->HasFiles()) {
                extras.push_back(item);
                break;
            }
    ASSERT_FALSE(extras.empty()) << "the catalogue has a bag or a purse";
    for (const auto& item : extras) {
        const auto worn = New<DB::UserCharacterWornItem>();
        worn->UserCharacterId = row->UserCharacterId;
        worn->ItemId = item->ItemId;
        worn->Insert();
    }
    const auto outfit = Korrin::Services::CharacterService::GetOutfit(*Data, row->CharacterId);
    ASSERT_GT(outfit.size(), extras.size()) << "the dress-up's outfit holds them";
    Characters->AddStaff(row);
    const auto staff = Characters->GetStaffByCharacterId(row->CharacterId);
    ASSERT_TRUE(staff);
    const auto excluded = [](const QoxaCharacter& character) {
        int count = 0;
        for (const auto& item : character.EquipmentController->GetEquippedItems())
            count += ::UserDataService::ExcludeInBoutiqueMode(item->CategoryId) ? 1 : 0;
        return count;
    };
    EXPECT_FALSE(staff->EquipmentController->GetEquippedItems().empty());
    EXPECT_EQ(excluded(*staff), 0);
    staff->SyncItems(outfit, false);
    EXPECT_EQ(excluded(*staff), 0);
    EXPECT_EQ(WornIds(*staff).size(), outfit.size() - extras.size());
}

// A shopper who cannot get to the register gives her purchase up, and what she held for it goes with it: she leaves
// with nothing in her hands, as one who has paid leaves with only her bag.
TEST_F(DressedShopperTest, AShopperWhoCannotPayLeavesWithNothingInHerHands)
{
    Populate(3, 0);
    // Somebody stands first at the register for good.
    Characters->AddCustomer(Data->GetCharacter(11));
    AwaitArrivals();
    const auto blocker = Characters->CharacterList[Characters->CharacterList.Count() - 1];
    blocker->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
    const auto blocking = blocker->GetAI<CustomerAIModelComponent>();
    for (const auto& row : Data->GetUserFurnitureListByBoutiqueId(1))
        if (row->FurnitureId == RegisterFurnitureId)
            blocking->SetTargetFurniture(row, [] {});
    blocking->QueueForFurniture();

    Characters->AddCustomer(Data->GetCharacter(10));
    AwaitArrivals();
    const auto shopper = Characters->CharacterList[Characters->CharacterList.Count() - 1];
    const auto model = shopper->GetAI<CustomerAIModelComponent>();
    const auto motion = shopper->GetObject()->GetComponentInChildren<AnimationController>(true);
    ASSERT_TRUE(motion);
    ASSERT_TRUE(RunUntil([&] { return !model->AssetsToBuy().empty(); }, 200)) << "she puts the dress in her cart";
    ASSERT_TRUE(motion->Animator()->GetBool("Hold")) << "she carries it to the register";
    ASSERT_TRUE(RunUntil([&] { return model->AssetsToBuy().empty(); }, 200)) << "she gives it up";
    RunFrames(2);
    EXPECT_FALSE(motion->Animator()->GetBool("Hold")) << "she leaves holding what she did not pay for";
}

// The boutique's load has the clips of what its characters do read on workers: a game minute of shopping, serving
// and feeding then plays some of them and reads none from the disk on the main thread.
TEST_F(DressedShopperTest, AGameMinuteOfTheFullBoutiqueReadsNoClipFromTheDisk)
{
    Populate(7);
    AssetSource& source = Resources::Source();
    source.WaitForReadAhead();
    const std::size_t ahead = source.FilesReadAhead();
    ASSERT_GT(ahead, 10u);
    const int reads = source.Reads(typeid(AnimationClip));
    Frames(60 * FramesPerSecond);
    EXPECT_EQ(source.Reads(typeid(AnimationClip)), reads);
    EXPECT_LT(source.FilesReadAhead(), ahead) << "no action played a clip";
}

}

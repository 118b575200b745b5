/*
 * Gives each test real databases: the game data, either written here with a few rows or copied
 * from the build, and the save. SetUp puts the game data in place, then Open connects and hands
 * one connection to the data objects and the user service. Close lets go of it, and Reopen runs
 * the two in turn to play a relaunch. Starting the player is a separate step, so that a test can
 * add its rows first; the starter fixture takes that step at once.
 */
#include "support/game/PlayerDataTest.h"

#include "data/boutique/Boutique.h"
#include "data/boutique/BoutiqueDefaultFurniture.h"
#include "data/boutique/CustomerName.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/FurnitureLevelLimit.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/MannequinSetting.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Occasions.h"
#include "data/boutique/Slot.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Animation.h"
#include "data/catalogue/AppLibrary3DLayerConflict.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/CharacterItem.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/MetaCategory.h"
#include "data/catalogue/OutfitSlot.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/StyleTag.h"
#include "data/catalogue/TestAsset.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/contests/GlobalGroup.h"
#include "data/contests/StyleGroup.h"
#include "data/downloads/BundleDownloadInfo.h"
#include "data/downloads/CountryBundleLevel.h"
#include "data/economy/AdsOfferContent.h"
#include "data/economy/AdsOfferType.h"
#include "data/economy/Booster.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/economy/ChicChoiceTab.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/Iap.h"
#include "data/economy/LevelConfig.h"
#include "data/economy/MysteryBoxRewardType.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/economy/QuickSell.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/RushSlot.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/quests/Achievement.h"
#include "data/quests/EventNotification.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestEvent.h"
#include "data/quests/QuestPrerequisite.h"
#include "data/quests/Slide.h"
#include "data/quests/SlideBG.h"
#include "data/quests/Slideshow.h"
#include "data/quests/Task.h"
#include "data/quests/TaskMeta.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/io/File.h"
#include "support/Folders.h"

#include <filesystem>

using Vessa::Data::IDataAccessObject;

namespace {

void WriteMinimalRows(SQLite::ISQLiteConnection& connection)
{
    for (int level = 1; level <= 5; ++level) {
        // The level is bound once and used three times as ?1: level 3 gives 300 coins and 3 gems,
        // while the XP asked for stays 100.
        connection.Execute(
            "insert into level_config (user_level, require_xp, reward_coin, reward_gem, customers_per_minute) "
            "values (?1, 100, 100 * ?1, ?1, 4)",
            {level});
    }
    connection.Execute("insert into vip_level_config (vip_level, require_points, unlocked) values (0, 100, 1), (1, "
                       "300, 1), (2, 600, 1)");
    connection.Execute("insert into boutique (boutique_id, starting_capacity) values (1, 3)");
    connection.Execute("insert into character (character_id, character_type) values (1, 'staff')");
}

void WriteMinimalGameData(const std::string& path)
{
    const auto connection = New<SQLite::SQLiteConnection>(path, true);
    connection->BeginTransaction();
    // A game data type whose rows a test adds must be in this list: for the minimal database,
    // nothing else here makes its table.
    connection->CreateTable<
        DB::Boutique, DB::BoutiqueDefaultFurniture, DB::CustomerName, DB::ExpandBoutique, DB::FloorTile, DB::Furniture,
        DB::FurnitureColor, DB::FurnitureLevelLimit, DB::FurnitureType, DB::MannequinSetting, DB::Manufacturer,
        DB::Occasions, DB::Slot, DB::Wallpaper, DB::Animation, DB::AppLibrary3DLayerConflict, DB::Brand, DB::Category,
        DB::Character, DB::CharacterItem, DB::ColorTag, DB::Expression, DB::FeatureTag, DB::Item, DB::MetaCategory,
        DB::OutfitSlot, DB::Pose, DB::Product, DB::ProductBehaviour, DB::Props, DB::StyleTag, DB::TestAsset,
        DB::YouCustomization, DB::Contest, DB::ContestRequirement, DB::ContestRequirementContent, DB::GlobalGroup,
        DB::StyleGroup, DB::BundleDownloadInfo, DB::CountryBundleLevel, DB::AdsOfferContent, DB::AdsOfferType,
        DB::Booster, DB::ChicChoice, DB::ChicChoiceContent, DB::ChicChoiceTab, DB::GeneralConfig, DB::Iap,
        DB::LevelConfig, DB::MysteryBoxRewardType, DB::MysterySet, DB::MysterySetContent, DB::QuickSell,
        DB::RewardDealSet, DB::RewardDealSetContent, DB::RushSlot, DB::SpecialDeal, DB::SpecialDealContent,
        DB::VIPLevelConfig, DB::Achievement, DB::EventNotification, DB::Quest, DB::QuestEvent, DB::QuestPrerequisite,
        DB::Slide, DB::SlideBG, DB::Slideshow, DB::Task, DB::TaskMeta>();
    WriteMinimalRows(*connection);
    connection->Commit();
}

}

void PlayerDataTest::SetUp()
{
    FoundationTest::SetUp();
    using Vessa::ApplicationDetails;
    // Added only when absent, so that a later test in the same process does not add it twice.
    if (!ApplicationDetails::Has(ApplicationDetails::CurrentSkin))
        ApplicationDetails::Add(ApplicationDetails::CurrentSkin, Details);

    const std::string appDb = Paths()->GetStreamingAssetsPath(DatabaseManager::AppDbName);
    if (_gameData == GameData::Starter)
        File::Copy(BuildFolder() + "/content/app.db", appDb);
    else
        WriteMinimalGameData(appDb);
    Open();
}

void PlayerDataTest::TearDown()
{
    FoundationTest::TearDown();
    Close();
    ServiceContainer::Clear();
}

void PlayerDataTest::StartPlayer()
{
    // Init comes first and the first launch setup only after all three waits, so that it does not
    // run beside the preload. Rows that the service must see belong before this call.
    Data->Init();
    Data->WaitThreadInit();
    Data->WaitThreadInit2();
    Data->WaitThreadInit3();
    Data->TimeDependentFirstLaunchSetup();
}

// The save file stays in place, so what was committed is there for the new service. That service
// is connected but not started: a test that needs the player again calls StartPlayer itself.
void PlayerDataTest::Reopen()
{
    Close();
    Open();
}

void PlayerDataTest::Open()
{
    DatabaseManager::CheckUserDB();
    if (!File::Exists(DatabaseManager::UserDbPath()))
        DatabaseManager::CreateUserDb(DatabaseManager::UserDbPath());
    Database = New<DatabaseManager>();
    Database->Connect();
    Database->Upgrade();
    // No test cuts the power, and waiting for the disk would be most of its time.
    if (!SyncsAsTheGame) {
        Database->Connection().Cast<SQLite::SQLiteConnection>()->StopSyncing();
        Database->Connection()->Execute("PRAGMA AppDb.synchronous = OFF");
    }
    IDataAccessObject::SetCurrentConnection(Database->Connection());

    Data = New<UserDataService>();
    Data->BecomeInstance();
    Data->SetConnection(Database->Connection());
    ServiceContainer::Register<DatabaseManager>(Database);
    ServiceContainer::Register<UserDataService>(Data);
}

void PlayerDataTest::Close()
{
    // The service gives up the connection before the database closes it. The checks let this run
    // even when SetUp stopped before Open had made the two objects.
    if (Data)
        Data->SetConnection(nullptr);
    if (Database)
        Database->Disconnect();
    Data = nullptr;
    Database = nullptr;
}

void StarterDataTest::SetUp()
{
    // The player has started by the time a test's body runs, so a row added there is missed if the
    // service has already read its table.
    PlayerDataTest::SetUp();
    StartPlayer();
}

void StarterDataTest::LinkBuiltArt()
{
    // Makes one link for each entry at the top of the art folder, so a write under a linked folder
    // lands in the build's own art. An entry whose name is already taken makes create_symlink
    // throw, as a second call in one test would. The build folder must be an absolute path, since
    // a relative target is resolved from the link's own folder.
    for (const auto& entry : std::filesystem::directory_iterator(BuildFolder() + "/art"))
        std::filesystem::create_symlink(entry, Paths()->StreamingAssetsPath() / entry.path().filename());
}

#include "bundles/loaders/PrefabLoader.h"
#include "controller/GameController.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/user/UserBoutique.h"
#include "engine/scene/SceneObject.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Routine.h"
#include "support/game/PlayerDataTest.h"
#include "world/WallpaperService.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

/// Boutique 1 at level 1, with the layouts of its first level and of the level that it had before levels existed.
/// No boutique has templates here, so a load that reaches the scenery stops there.
class BoutiqueLoadTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        for (const int level : {1, 10})
            Add<DB::ExpandBoutique>([level](DB::ExpandBoutique& row) {
                row.ExpandBoutiqueId = level, row.BoutiqueId = 1, row.BoutiqueLevel = level;
            });
        StartPlayer();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->WallpaperService = New<Korrin::Services::WallpaperService>(Data);
    }

    /// Steps a load of the current boutique until it reaches the scenery; gives the steps that it yielded before.
    int StepsBeforeTheScenery()
    {
        const Routine loading = Game->LoadWholeShopEnumerator();
        int steps = 0;
        try {
            while (loading.Step() && Game->GCLoadMessage().find("Shop") == std::string::npos)
                ++steps;
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), HasSubstr("has no template"));
        }
        EXPECT_THAT(Game->GCLoadMessage(), HasSubstr("Load Shop"));
        Faults::Take();
        return steps;
    }

    static Json Marks() { return UserConfigService::Instance()->GetArrayList(UserConfigKey::RemapWallpaperIndex); }

    Handle<GameController> Game;
};

TEST_F(BoutiqueLoadTest, ABoutiqueWithoutARowGoesStraightToItsScenery)
{
    Game->CurrentBoutiqueId = 9;
    EXPECT_EQ(StepsBeforeTheScenery(), 0);
    EXPECT_TRUE(Marks().IsNull()) << "no remap check ran";

    Game->SetCurrentBoutiqueId(1);
    EXPECT_EQ(StepsBeforeTheScenery(), 2) << "the remap check takes two steps of its own";
}

// Without a template the load goes on to the setting up of the shop, and stops there.
TEST_F(BoutiqueLoadTest, ABoutiqueWithoutATemplateStopsAtTheSettingUpOfItsShop)
{
    Game->CurrentBoutiqueId = 9;
    const Routine loading = Game->LoadWholeShopEnumerator();
    EXPECT_TRUE(loading.Step());
    EXPECT_EQ(Game->GCLoadMessage(), "Load Shop Seasonal");
    EXPECT_THAT([&] { loading.Step(); },
                testing::ThrowsMessage<std::exception>(HasSubstr("Boutique 9 has no template")));
    EXPECT_EQ(Game->GCLoadMessage(), "Init Shop");
    EXPECT_FALSE(Game->ShopLoading);
    Faults::Take();
}

TEST_F(BoutiqueLoadTest, AnOldPlayersFirstBoutiquesAreRaisedOnceToTheirOldLevels)
{
    struct Case {
        std::string FirstVersion;
        int Level, Expected;
    };
    for (const auto& [firstVersion, level, expected] : std::vector<Case>{
             {"", 1, 10}, {"1.46.0", 1, 10}, {"1.46.0", 2, 2}, {"1.47.2", 1, 1}, {"1.48.0", 1, 1}, {"1.49.0", 1, 1}}) {
        SCOPED_TRACE(firstVersion + " at level " + std::to_string(level));
        UserConfigService::Instance()->SetString(UserConfigKey::first_install_version, firstVersion);
        UserConfigService::Instance()->SetArrayList(UserConfigKey::RemapWallpaperIndex,
                                                    Json::List({Json::Table({{"2", true}})}));
        const auto owned = Data->GetUserBoutiqueByBoutiqueId(1);
        owned->BoutiqueLevel = level;
        owned->Save();
        Game->SetCurrentBoutiqueId(1);

        StepsBeforeTheScenery();
        EXPECT_EQ(Game->CurrentBoutiqueLevel, expected);
        EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->BoutiqueLevel, expected);
        EXPECT_EQ(Marks().Serialize(), R"([{"2":true,"1":true,"3":false}])") << "marked whether raised or not";

        owned->BoutiqueLevel = 1;
        owned->Save();
        Game->SetCurrentBoutiqueId(1);
        StepsBeforeTheScenery();
        EXPECT_EQ(Game->CurrentBoutiqueLevel, 1) << "a marked boutique is never raised again";
    }
}

// A stored list that cannot be read, or is no list, is the same as none: the check runs from the default marks.
TEST_F(BoutiqueLoadTest, ARemapListThatIsNoListCountsAsNone)
{
    UserConfigService::Instance()->SetString(UserConfigKey::first_install_version, "1.46.0");
    for (const std::string stored : {R"({"1":true})", "[", "7"}) {
        SCOPED_TRACE(stored);
        UserConfigService::Instance()->SetString(UserConfigKey::RemapWallpaperIndex, stored);
        const auto owned = Data->GetUserBoutiqueByBoutiqueId(1);
        owned->BoutiqueLevel = 1;
        owned->Save();
        Game->SetCurrentBoutiqueId(1);

        StepsBeforeTheScenery();
        EXPECT_EQ(Game->CurrentBoutiqueLevel, 10);
        EXPECT_EQ(Marks().Serialize(), R"([{"1":true,"2":false,"3":false}])");
    }
}

// The save keeps the first version too: a new player whose preferences are lost is not taken for one from before
// boutiques had levels. A save from before it kept one takes it from the preferences, and keeps the old player's rule.
TEST_F(BoutiqueLoadTest, TheFirstVersionOutlivesLostPreferencesAndAnOldSaveKeepsItsRule)
{
    const auto relaunch = [&](const std::string& preference) {
        UserConfigService::Instance()->DeleteKey(UserConfigKey::RemapWallpaperIndex);
        UserConfigService::Instance()->SetString(UserConfigKey::first_install_version, preference);
        Reopen();
        StartPlayer();
        Game->UserDataService = Data;
        Game->WallpaperService = New<Korrin::Services::WallpaperService>(Data);
        Game->SetCurrentBoutiqueId(1);
        StepsBeforeTheScenery();
        return Game->CurrentBoutiqueLevel;
    };
    // The first launch kept the version it was, which is of the old players here; a newer one stands for this game.
    EXPECT_EQ(Data->GetUserConfigValue(UserConfigKey::first_install_version), Details->ApplicationVersion);
    Database->Connection()->Execute("update user_config set value = '1.93.0' where key = 'first_install_version'");
    EXPECT_EQ(relaunch(""), 1);
    EXPECT_EQ(UserConfigService::Instance()->GetString(UserConfigKey::first_install_version), "1.93.0");

    Database->Connection()->Execute("delete from user_config where key = 'first_install_version'");
    EXPECT_EQ(relaunch("1.40.0"), 10);
    Database->Connection()->Execute("update user_boutique set boutique_level = 1");
    EXPECT_EQ(relaunch(""), 10) << "its version is now the save's";
}

// Unloading the boutique lets go of its layouts with every reference to them, whoever took it, so that the next load
// reads them afresh.
TEST_F(BoutiqueLoadTest, UnloadingTheShopDropsItsLayoutsWhoeverElseHoldsThem)
{
    using Vessa::Loader::PrefabLoader;
    AddResource("Project/AssetBundles/Shop01/Shop01_L01.xml", "<Object/>");
    AddResource("Project/AssetBundles/Shop01/Shop01_Environment.xml", "<Object/>");
    PrefabLoader::LoadPrefabFrom = Vessa::Loader::LoadPrefabFrom::Resources;
    Game->LoadShopEnvironment(1);
    const auto shop = Game->LoadShop(1, 1, false);
    ASSERT_TRUE(shop);
    const auto layout = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_L01");
    const auto environment = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment");
    for (const auto& loader : {layout, environment})
        loader->Load().RunToEnd(); // a second holder of each

    Game->UnloadShopAndEnvironment();
    Destroy(shop);
    PrefabLoader::LoadPrefabFrom = Vessa::Loader::LoadPrefabFrom::AssetBundles;
    EXPECT_TRUE(layout->Unloaded());
    EXPECT_TRUE(environment->Unloaded());
    EXPECT_NE(PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_L01"), layout);
}

}

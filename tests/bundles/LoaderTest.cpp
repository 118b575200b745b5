#include "bundles/BundleFixture.h"
#include "bundles/loaders/AssetBundleLoader.h"
#include "bundles/loaders/PrefabLoader.h"
#include "engine/scene/SceneObject.h"
#include "runtime/io/File.h"

#include <gmock/gmock.h>

using Vessa::Loader::AssetBundleLoader;
using Vessa::Loader::PrefabLoader;

namespace {

/// The game's own shipped content, as the art tool makes it.
class Loaders : public BundleTest {
protected:
    Loaders() { ShippedPath.clear(); }
};

}

TEST_F(Loaders, TheShippedBoutiqueLoadsOnceForItsUsersAndGoesWithTheLast)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    ASSERT_TRUE(File::Exists(Content("Shop01.ggl.assetbundle")));

    const auto loader = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment");
    const Routine first = loader->Load();
    const Routine second = loader->Load();
    first.Step();
    second.RunToEnd();
    first.RunToEnd();
    ASSERT_TRUE(loader->Prefab()) << "loaded once, whichever user drives it";
    EXPECT_FLOAT_EQ(loader->Progress(), 1);
    EXPECT_EQ(PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment"), loader);

    loader->Unload();
    EXPECT_FALSE(loader->Unloaded());
    EXPECT_TRUE(AssetBundleLoader::GetOrCreate("Shop01")->AssetBundle());
    loader->Unload();
    EXPECT_TRUE(loader->Unloaded());
    EXPECT_NE(PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment"), loader);
}

TEST_F(Loaders, AMissingArchiveOrTemplateEndsTheLoadWithAnError)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    for (const auto& [bundle, prefab] : std::vector<std::pair<std::string, std::string>>{
             {"NoSuchShop", "Anything"}, {"Shop01", "Project/AssetBundles/Shop01/NoSuchPart"}}) {
        const auto loader = PrefabLoader::GetOrCreate(bundle, prefab);
        loader->Load().RunToEnd();
        EXPECT_FALSE(loader->Prefab()) << bundle;
        EXPECT_TRUE(loader->Error()) << bundle;
        EXPECT_FLOAT_EQ(loader->Progress(), 1);
        loader->Unload();
    }
}

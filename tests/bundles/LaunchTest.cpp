#include "bundles/BundleFixture.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "runtime/io/File.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class Launching : public BundleTest {
protected:
    void ShipTwoBundles()
    {
        Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}, {"Images/2x/b.png", "picture b"}});
        Shipped.Bundle("boutiques.bun", {{"Shop01.ggl.assetbundle", "shop one"}});
        Shipped.Finish();
    }
};

}

TEST_F(Launching, AFirstLaunchUnpacksTheShippedBundlesOfflineAndALaterOneNothing)
{
    ShipTwoBundles();
    const auto first = Launch();
    EXPECT_THAT(first->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/b.png")), "picture b");
    EXPECT_EQ(File::ReadAllText(Content("Shop01.ggl.assetbundle")), "shop one");
    const auto record =
        UserBundleDownloadInfoController::Instance()->GetUserBundleDownloadInfoByBundleInfoName("Images/2x/a.png");
    EXPECT_EQ(record.Status, "Downloaded");
    EXPECT_EQ(record.Md5, ShippedContent::Md5("picture a"));

    // What the player changed in the content folder stays: the second launch unpacks nothing.
    File::WriteAllText(Content("Images/2x/a.png"), "changed");
    Quit();
    const auto second = Launch();
    EXPECT_THAT(second->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/a.png")), "changed");
}

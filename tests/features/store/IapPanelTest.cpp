/*
 * Checks the store panel that sells currencies, and the VIP panel beside it. Most tests set the
 * player's balances on a started save and then open a panel for a currency and a needed amount;
 * the panel turns the two into a message, a list of package cells and at most one suggested
 * package. Buying in an open panel must change that message without opening it again. The VIP
 * panel is built directly, with a level given or left out.
 */
#include "controller/GameController.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "features/store/IapPanelViewModel.h"
#include "features/store/QoxaIapService.h"
#include "features/store/VIPPanelViewModel.h"
#include "net/NetworkManager.h"
#include "support/game/PlayerDataTest.h"

#include <gtest/gtest.h>

using Korrin::Services::QoxaIapService;

namespace {

class StorePanel : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
    }

    // The required amount is the whole price to be met, not the missing part: 500 gems against a
    // balance of 400 makes a shortage of 100. Zero opens the panel as a plain shop. The tests set
    // the balances before calling this.
    Ptr<IapPanelViewModel> Open(CurrencyType type, int required)
    {
        auto panel = New<IapPanelViewModel>();
        panel->Init({.CurrencyType = type, .RequiredAmount = required});
        return panel;
    }

    /// The index of the lit cell, or -1.
    static int Highlighted(const IapPanelViewModel& panel)
    {
        const auto& cells = panel.ProductList.Items();
        const auto lit = std::ranges::find_if(cells, [](const auto& cell) { return cell->IsHighlight.Get(); });
        return lit == cells.end() ? -1 : static_cast<int>(lit - cells.begin());
    }
};

TEST_F(StorePanel, AShortageNamesWhatIsMissingAndLightsThePackageThatCoversIt)
{
    Player()->UserGem = 400;
    Player()->UserCoin = 1000;
    struct Case {
        CurrencyType Type;
        int Required;
        const char* Message;
        int Lit;
    };
    // Each message gives the required amount less the balance, with one unit in the singular and
    // cash without a plural. The last case lacks 100000 - 400 = 99600 gems, more than any package
    // holds, so no cell is lit.
    const Case cases[] = {
        {CurrencyType::CURRENCY_GEM, 500, "You need 100 more gems.", 1},
        {CurrencyType::CURRENCY_GEM, 401, "You need 1 more gem.", 0},
        {CurrencyType::CURRENCY_COIN, 1003, "You need 3 more cash.", 0},
        {CurrencyType::CURRENCY_TICKET, 30, "You need 30 more tickets.", 2},
        {CurrencyType::CURRENCY_GEM, 100000, "You need 99600 more gems.", -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Message);
        const auto panel = Open(test.Type, test.Required);
        EXPECT_TRUE(panel->ShowNotEnoughCurrency);
        EXPECT_EQ(panel->Message.Get(), test.Message);
        EXPECT_EQ(Highlighted(*panel), test.Lit);
    }
    const auto plain = Open(CurrencyType::CURRENCY_GEM, 0);
    EXPECT_FALSE(plain->ShowNotEnoughCurrency);
    EXPECT_EQ(Highlighted(*plain), -1);
    // A need that the balance covers already points at no package.
    const auto covered = Open(CurrencyType::CURRENCY_GEM, 300);
    EXPECT_FALSE(covered->ShowNotEnoughCurrency);
    EXPECT_EQ(Highlighted(*covered), -1);
}

// Keys bought for gems in the panel count against what it was opened for: it no longer asks for them once they are
// there.
TEST_F(StorePanel, KeysBoughtInThePanelCountAgainstItsShortage)
{
    // Unlike the test above, this one buys, so a controller that knows the player's data is put in
    // the scene before the panel opens.
    const auto holder = SceneObject::Create("Game");
    holder->AddComponent<newframework::NetworkManager>();
    holder->AddComponent<GameController>()->UserDataService = Data;
    Player()->UserGem = 400;
    Player()->UserMaxKey = 30;
    Player()->UserKey = 0;
    const auto panel = Open(CurrencyType::CURRENCY_KEY, 2);
    EXPECT_EQ(panel->Message.Get(), "You need 2 more keys.");
    // The message expected after the purchase rests on this gain: 2 keys needed less 1 bought
    // leaves 1.
    ASSERT_EQ(panel->ProductList.Items().front()->IapPackage->Gain, 1);
    panel->ProductList.Items().front()->SelectIapPackageCommand.Execute();
    RunFrames(5);
    ASSERT_EQ(Player()->UserKey, 1);
    EXPECT_TRUE(panel->ShowNotEnoughCurrency);
    EXPECT_EQ(panel->Message.Get(), "You need 1 more key.");
    // The third cell is the package of 7 keys, so 1 + 7 = 8 passes the 2 that were needed, and
    // both the shortage and the highlight go.
    panel->ProductList.Items().at(2)->SelectIapPackageCommand.Execute();
    RunFrames(5);
    EXPECT_EQ(Player()->UserKey, 8);
    EXPECT_FALSE(panel->ShowNotEnoughCurrency);
    EXPECT_EQ(Highlighted(*panel), -1);
}

TEST_F(StorePanel, TheKeyTabFillsUpToTheLimitOnlyWhileThereIsRoomForMoreThanItsLargestPackage)
{
    Player()->UserMaxKey = 30;
    Player()->UserKey = 10;
    auto panel = Open(CurrencyType::CURRENCY_KEY, 0);
    ASSERT_EQ(panel->ProductList.Count(), 6);
    // With 10 of 30 keys there is room for 20, which becomes the gain of a sixth cell. The
    // reference points into this panel's list, so it is not to be read once the panel is replaced
    // below.
    const auto& fill = *panel->ProductList.Items().back()->IapPackage;
    EXPECT_EQ(fill.Sku, IapPanelViewModel::FillUpKeysSku);
    EXPECT_EQ(fill.Gain, 20);
    EXPECT_EQ(fill.Cost, "75");
    EXPECT_EQ(fill.Description, "25% bonus");

    Player()->UserKey = 20;
    panel = Open(CurrencyType::CURRENCY_KEY, 0);
    EXPECT_EQ(panel->ProductList.Count(), 5);
    // The shared list still has its five packages: the one that fills up was added for the panel
    // alone.
    EXPECT_EQ(QoxaIapService::IapKeysPackages().size(), 5u);

    // A key cell reads in keys and gems.
    const auto& keys7 = *panel->ProductList.Items().at(2);
    EXPECT_EQ(keys7.KeyGain.Get(), "7 Keys");
    EXPECT_EQ(keys7.Price.Get(), "31");
    EXPECT_EQ(keys7.PackageName.Get(), "keys_3");
    EXPECT_TRUE(keys7.ShowKeysContainer);
    EXPECT_EQ(panel->ProductList.Items().front()->KeyGain.Get(), "1 Keys")
        << "the unit as it stands, whatever the gain";
}

// Every cell names its VIP points while the VIP feature is on: the packages bought with money theirs, the keys and
// tickets, paid in gems, their 0.
TEST_F(StorePanel, EveryCellSaysItsVipPoints)
{
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    game->UserDataService = Data;
    Player()->UserVIP_Pt = 1;
    ASSERT_TRUE(game->IsVIPFeatureEnabled());
    // Comparing label and package would also pass if every package gave 0 points, so the cells
    // with a positive number are counted and must not be none.
    int earning = 0;
    for (const CurrencyType type : {CurrencyType::CURRENCY_GEM, CurrencyType::CURRENCY_KEY}) {
        const auto panel = Open(type, 0);
        ASSERT_GT(panel->ProductList.Count(), 0);
        for (const auto& cell : panel->ProductList.Items()) {
            SCOPED_TRACE(cell->IapPackage->Sku);
            EXPECT_TRUE(cell->ShowVipPointsLabel.Get());
            EXPECT_EQ(cell->PackageVipPts.Get(), std::to_string(cell->IapPackage->VipPoint));
            if (type == CurrencyType::CURRENCY_KEY)
                EXPECT_EQ(cell->PackageVipPts.Get(), "0");
            earning += cell->IapPackage->VipPoint > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(earning, 0) << "the gem packages earn points";
}

// A panel opened on a level that is not in the game yet names it, lights its tab and says that it is coming, with no
// bonus page; the player's own level still opens its page.
TEST_F(StorePanel, TheVipPanelOnALevelNotInTheGameYetNamesItWithoutABonusPage)
{
    const auto& levels = Data->VIPLevelConfigList();
    ASSERT_GE(levels.size(), 2u);
    // The last level is one to come, as in the shipped table.
    const auto coming = std::prev(levels.end());
    (*coming)->Unlocked = false;
    // The points needed to reach a level are read from the row of the level before it, so the
    // panel's figure is compared with that row. The lookup must succeed, as it is dereferenced
    // later.
    const auto before = Data->GetVIPLevelConfig((*coming)->VipLevel - 1);
    ASSERT_TRUE(before);

    const auto panel = New<VIPPanelViewModel>();
    panel->Init({.Level = *coming});
    EXPECT_EQ(panel->SelectedLevelName.Get(), (*coming)->DisplayName);
    EXPECT_EQ(panel->RequiredPointsToLevel.Get(), std::to_string(before->RequirePoints));
    EXPECT_TRUE(panel->ShowComingSoon.Get());
    EXPECT_FALSE(panel->ShowVipLayout.Get() || panel->ShowVip0Layout.Get());
    EXPECT_EQ(panel->VIPBonusList.Count(), 0);
    const auto lit = std::ranges::count_if(panel->VIPLevelList.Items(), [&](const auto& tab) {
        return tab->IsSelected.Get() && tab->VIPLevelConfig->VipLevel == (*coming)->VipLevel;
    });
    EXPECT_EQ(lit, 1);
    panel->Dispose();

    const auto own = New<VIPPanelViewModel>();
    // Without a level in the arguments, the panel falls back to the player's current one.
    own->Init({});
    EXPECT_EQ(own->SelectedLevelName.Get(), Data->CurrentVIPLevelConfig()->DisplayName);
    EXPECT_FALSE(own->ShowComingSoon.Get());
    own->Dispose();
}

}

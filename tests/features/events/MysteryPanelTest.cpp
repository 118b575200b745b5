#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/user/UserMysteryBox.h"
#include "data/user/UserMysterySet.h"
#include "engine/scene/SceneObject.h"
#include "features/events/MysteryPanelViewModel.h"
#include "features/events/MysteryService.h"
#include "foundation/time/GameTime.h"
#include "net/NetworkManager.h"
#include "player/CurrencyType.h"
#include "support/game/PlayerDataTest.h"

#include <gtest/gtest.h>

namespace {

using Korrin::Services::MysteryService;
using State = MysteryService::UserMysterySetState;

/// The panel's view model over a started player and a game controller, without its screen.
class MysteryPanelTest : public PlayerDataTest {
protected:
    void AddSet(int id, int level = 1)
    {
        Add<DB::MysterySet>([&](DB::MysterySet& set) {
            set.MysterySetId = id;
            set.DisplayName = "Set " + std::to_string(id);
            set.UnlockLevel = level;
            set.Weight = 1;
            set.RewardContentTypeName = "item";
            set.RewardContentId = 90;
            set.RewardGem = 15;
        });
    }

    void AddContent(int setId, const std::string& type, int id, int tickets)
    {
        Add<DB::MysterySetContent>([&](auto& row) {
            row.MysterySetContentId = ++_contentId;
            row.MysterySetId = setId;
            row.ContentTypeName = type;
            row.ContentId = id;
            row.TicketCost = tickets;
        });
    }

    void Open(int tickets)
    {
        Add<DB::GeneralConfig>([](auto& row) { row.Key = "MysteryBoxGemsPerTicket", row.Value = "2"; });
        for (const auto& [key, value] : {std::pair{"MysteryBoxUnlockLevel", "2"},
                                         {"MysteryBoxRefreshPeriod", "8"},
                                         {"MysteryBoxPickPerPeriodBase", "2"},
                                         {"MysteryBoxExtraForWeekend", "1"}})
            Add<DB::GeneralConfig>([&](auto& row) { row.Key = key, row.Value = value; });
        for (const int id : {31, 90})
            Add<DB::Item>([&](auto& row) { row.ItemId = id; });
        Add<DB::Pose>([](auto& row) { row.PoseId = 31; });
        StartPlayer();
        Player()->UserLevel = 3;
        Player()->UserTicket = tickets;
        Vessa::GameTime::SetStartGameServerTime(DateTime(2030, 5, 17));
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->MysteryService = New<MysteryService>(Data);
        Game->IsInitialized = true;
        RunFrames(1);
        Game->EnableGameTick(false);
        for (const auto& entry : Game->MysteryService->FullMysterySetDict())
            entry.Set->IsMysterySetDownloaded = true;
        Panel = New<MysteryPanelViewModel>();
        Panel->Init({});
    }

    Ptr<MysteryContentElementViewModel> Cell(const std::string& type)
    {
        for (const auto& cell : Panel->MysterySetContentList)
            if (cell->MysterySetContent.Get()->ContentTypeName == type)
                return cell;
        return nullptr;
    }

    Handle<GameController> Game;
    Ptr<MysteryPanelViewModel> Panel;

private:
    int _contentId = 0;
};

TEST_F(MysteryPanelTest, BoughtPiecesShowAsThemselvesAndTheSetPaysItsPrizeOnce)
{
    AddSet(1);
    // A pose and an item that share an id.
    AddContent(1, "pose", 31, 2);
    AddContent(1, "item", 31, 3);
    Open(10);
    ASSERT_TRUE(Panel->IsServerTimeReady.Get());
    ASSERT_EQ(Panel->MysteryBoxList.Count(), 9);
    const auto row = Panel->FindListedSet(1);
    ASSERT_TRUE(row);
    Panel->OnSetSelected(row);
    ASSERT_EQ(Panel->MysterySetContentList.Count(), 2);
    EXPECT_EQ(row->State.Get(), State::READY) << "an opened set is no longer news";

    Panel->BuyMysterySetContent(CurrencyType::CURRENCY_TICKET, Cell("pose"));
    const auto shown = Panel->RewardUserMysteryBox.Get();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->UserMysteryBoxId, MysteryPanelViewModel::BoughtContentBoxId);
    EXPECT_EQ(shown->ContentTypeName, "pose") << "the popup shows the pose, not an item of the same id";
    ASSERT_TRUE(Panel->RewardAssetSet);
    EXPECT_EQ(Panel->RewardAssetSet->MysterySetId, 1);
    EXPECT_EQ(Player()->UserTicket, 8);
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Pose, 31));
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 31));

    // The owned piece is not offered again; the last one finishes the set.
    Panel->OnMysteryContentSelected(Cell("pose"));
    EXPECT_FALSE(Panel->SelectedMysterySetContentVM.Get());
    Panel->BuyMysterySetContent(CurrencyType::CURRENCY_TICKET, Cell("item"));
    EXPECT_EQ(row->State.Get(), State::FINISH);

    const int gems = Player()->UserGem;
    Panel->OnFinishRewardItemUICommand();
    EXPECT_EQ(row->State.Get(), State::REWARD);
    EXPECT_EQ(Player()->UserGem, gems + 15);
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 90));
    ASSERT_TRUE(Panel->SelectedRewardMysterySet.Get());
    Panel->OnFinishRewardItemUICommand();
    EXPECT_EQ(Player()->UserGem, gems + 15) << "the prize is paid once";
}

TEST_F(MysteryPanelTest, AShortPurchaseOffersTheMissingTicketsAndThePanelListsEverySet)
{
    for (int id = 1; id <= 12; ++id) {
        AddSet(id);
        AddContent(id, "item", 31, 3);
    }
    Open(1);
    EXPECT_EQ(Panel->MysterySetList.Count(), 10);
    EXPECT_EQ(Panel->AllMysterySetLength.Get(), 12);
    ASSERT_TRUE(Panel->FindListedSet(12)) << "a set beyond the pooled cells can still be opened";

    Panel->OnSetSelected(Panel->FindListedSet(12));
    Panel->BuyMysterySetContent(CurrencyType::CURRENCY_TICKET, Cell("item"));
    EXPECT_EQ(Panel->RemainingTicket.Get(), 2);
    EXPECT_EQ(Player()->UserTicket, 1);
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 31));
}

}

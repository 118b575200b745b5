#include "data/boutique/Occasions.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserData.h"
#include "engine/resources/Resources.h"
#include "kits/behaviour/Mind.h"
#include "simulation/BoutiqueTest.h"
#include "simulation/StaffCharacter.h"
#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/staff/StaffAIModelComponent.h"
#include "simulation/views/CharacterView.h"
#include "simulation/views/CharacterViewModel.h"

#include <gmock/gmock.h>

namespace {

using State = CharacterViewModel::PopoverState;

class BubbleTest : public BoutiqueTest {
protected:
    void SetUp() override
    {
        BoutiqueTest::SetUp();
        Data->SetGameTime(100);
        Characters->AddCustomer(Data->GetCharacter(50));
        Shopper = Characters->CharacterList[0];
        // The shopper stands still, asking for help, as its mind would have it do at its furniture.
        Shopper->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
        Shopper->GetTransform()->SetPosition({6.5f, 0, 6.5f});
        Shopper->AIModel()->NeedAssist = Shopper->AIModel()->RequestAssist = true;
        Bubble = New<CharacterViewModel>(Shopper);
    }

    Ptr<Korrin::Services::StaffCharacter> Hire()
    {
        const auto row = New<DB::UserCharacter>();
        row->CharacterId = 40;
        Characters->AddStaff(row);
        return Characters->GetStaffByCharacterId(40);
    }

    Ptr<Korrin::Services::QoxaCharacter> Shopper;
    Ptr<CharacterViewModel> Bubble;
};

TEST_F(BubbleTest, ATapSendsAMemberOfStaffWhoseHelpEndsTheRequest)
{
    const auto staff = Hire();
    const int assists = Player()->SuccessfulAssistCount;
    EXPECT_EQ(Bubble->State(), State::Assist);
    Bubble->UpdateButton();
    EXPECT_EQ(Bubble->State(), State::Assist);

    Bubble->ActionCommand.Execute();
    EXPECT_EQ(Bubble->State(), State::Waiting);
    EXPECT_TRUE(Shopper->AIModel()->WaitForAssist);
    RunSeconds(0.2);
    EXPECT_EQ(staff->GetAI<StaffAIModelComponent>()->HandleActionType, HandleActionType::Assist);

    RunSeconds(15);
    EXPECT_TRUE(Shopper->Assisted);
    EXPECT_TRUE(Bubble->ShowText);
    EXPECT_EQ(Bubble->State(), State::None);
    EXPECT_TRUE(Characters->LastAssistSuccessful);
    EXPECT_EQ(Player()->SuccessfulAssistCount, assists + 1);
    EXPECT_TRUE(staff->GetAI<StaffAIModelComponent>()->AvailableForBoth());
    EXPECT_EQ(Characters->AssistStaff(), staff);
}

TEST_F(BubbleTest, AVideoShoppersTapPlaysAVideoWhoseEndHelpsHerWithoutStaffAndTheBubbleGoesOnce)
{
    Shopper->HasVideoAd = true;
    // Her cell is made as she comes in, before she asks.
    Shopper->AIModel()->RequestAssist = false;
    const auto bubble = New<CharacterViewModel>(Shopper);
    EXPECT_EQ(bubble->State(), State::None);
    Shopper->AIModel()->RequestAssist = true;
    bubble->UpdateButton();
    EXPECT_EQ(bubble->State(), State::VideoAd);
    EXPECT_EQ(bubble->AssistIconName.Get(), "");
    bubble->ActionCommand.Execute();
    EXPECT_FALSE(Shopper->Assisted) << "helped before the video was watched";
    EXPECT_TRUE(Shopper->AIModel()->WaitForAssist);
    EXPECT_EQ(Game->CurrentRewardAdsMode, GameController::RewardAdsMode::CustomerVideoAd);
    ASSERT_TRUE(Game->AfterPlayVideoAdAction);
    Game->AfterPlayVideoAdAction();
    EXPECT_TRUE(Shopper->Assisted);
    EXPECT_FALSE(Shopper->AIModel()->NeedAssist);
    bubble->UpdateButton();
    EXPECT_EQ(bubble->State(), State::None);
    Shopper->Assisted = false;
    bubble->UpdateButton();
    EXPECT_EQ(bubble->State(), State::None) << "a request brings the bubble up once";
}

// Staff who stood on the shopper's own place would stand inside her.
TEST_F(BubbleTest, StaffServeFromTheStepInFrontOrBesideTheShopperOrFromTheSquaresHerStepsLieOnWhenSheStandsAslant)
{
    const auto cell = Instantiate(Resources::Require<SceneObject>("Views/World/Characters/CharacterView"));
    const auto view = cell->GetComponent<CharacterView>();
    view->SetViewModel(Bubble);
    const auto places = [&] {
        std::vector<Vector3> found;
        for (const auto& spot : view->ServingSpots())
            found.push_back(spot->Position());
        return found;
    };
    Transform& body = *Shopper->GetTransform();
    body.SetRotation(Quaternion::Identity);
    EXPECT_THAT(places(), testing::ElementsAre(Vector3(6.5f, 0, 7.5f)));
    EXPECT_THAT(Shopper->AIModel()->GetPotentialWaitingSpotsForCharacter(view),
                testing::ElementsAre(Vector3(5.5f, 0, 7.5f), Vector3(7.5f, 0, 7.5f), Vector3(6.5f, 0, 6.5f),
                                     Vector3(6.5f, 0, 8.5f)))
        << "those who wait stand a step around where she is served";
    // With her back to the floor's middle, at its edge: the step in front is off the floor.
    body.SetPosition({6.5f, 0, 0.5f});
    body.SetRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_THAT(places(),
                testing::UnorderedElementsAre(Vector3(5.5f, 0, 0.5f), Vector3(7.5f, 0, 0.5f), Vector3(6.5f, 0, 1.5f)));
    // Aslant, her steps lie off the middles of the squares beside her; the one behind her is off the floor, and its
    // nearest square is her own.
    body.SetRotation(Quaternion::Euler(0, 30, 0));
    EXPECT_THAT(places(),
                testing::UnorderedElementsAre(Vector3(7.5f, 0, 1.5f), Vector3(5.5f, 0, 1.5f), Vector3(7.5f, 0, 0.5f)));
    for (const auto& spot : view->ServingSpots())
        EXPECT_GT(Vector3::Dot(spot->Forward(), body.Position() - spot->Position()), 0)
            << "a place faces away from her";
}

// She sways and turns as she waits, and the steps beside her turn with her: a path asked towards one of them was judged
// against where the step had swung by the time it was answered, off its square, and the staff gave her up at her side.
TEST_F(BubbleTest, AShopperWhoTurnsWhileTheStaffComeIsServedFromWhereTheyWereSent)
{
    const auto cell = Instantiate(Resources::Require<SceneObject>("Views/World/Characters/CharacterView"));
    cell->GetComponent<CharacterView>()->SetViewModel(Bubble);
    const auto staff = Hire();
    const int assists = Player()->SuccessfulAssistCount;
    Bubble->ActionCommand.Execute();
    Transform& body = *Shopper->GetTransform();
    for (int frame = 0; frame < 30 * 20 && !Shopper->Assisted; ++frame) {
        body.SetRotation(Quaternion::Euler(0, frame % 2 ? 25.0f : 0.0f, 0));
        RunFrames();
    }
    EXPECT_TRUE(Shopper->Assisted);
    EXPECT_TRUE(Characters->LastAssistSuccessful) << "the staff could not reach her";
    EXPECT_EQ(Player()->SuccessfulAssistCount, assists + 1);
}

class OccasionBubbleTest : public BubbleTest {
protected:
    void AddRows() override
    {
        for (const int id : {7, 8})
            Add<DB::Occasions>([id](auto& o) { o.OccasionId = id, o.OccasionName = "Gala"; });
    }
};

TEST_F(OccasionBubbleTest, TheDevelopersOccasionShowsOnEveryBubbleThatAsksAndFollowsItsChange)
{
    const std::vector<int> occasions{7, 8};
    ASSERT_NE(Data->GetOccasionThumbnail(7), "");
    Game->CheatOccasionId = occasions[0];
    const auto bubble = New<CharacterViewModel>(Shopper);
    EXPECT_EQ(bubble->State(), State::Assist);
    EXPECT_EQ(bubble->AssistIconName.Get(), Data->GetOccasionThumbnail(occasions[0]));
    Game->CheatOccasionId = occasions[1];
    bubble->UpdateButton();
    EXPECT_EQ(bubble->AssistIconName.Get(), Data->GetOccasionThumbnail(occasions[1])) << "the bubble keeps refreshing";
    Game->CheatOccasionId = 0;
    bubble->UpdateButton();
    const std::string own = Data->GetOccasionThumbnail(Shopper->OccasionId());
    EXPECT_EQ(bubble->AssistIconName.Get(), own);
    Game->CheatOccasionId = occasions[0];
    bubble->UpdateButton();
    EXPECT_EQ(bubble->AssistIconName.Get(), own) << "once up for good, the bubble stays as it is";
}

TEST_F(BubbleTest, WithNobodyToSendTheTapWaitsAndASecondTapDoesNothing)
{
    Bubble->ActionCommand.Execute();
    Bubble->ActionCommand.Execute();
    Bubble->UpdateButton();
    EXPECT_EQ(Bubble->State(), State::Waiting);
    EXPECT_FALSE(Shopper->Assisted);
}

}

#include "simulation/views/CharacterListViewModel.h"

namespace {

TEST_F(BubbleTest, TheFloorsListFollowsTheCharacters)
{
    const auto list = New<CharacterListViewModel>();
    list->Init();
    ASSERT_EQ(list->List.Count(), 1);
    EXPECT_EQ(list->List[0]->Character, Shopper);
    const auto staff = Hire();
    ASSERT_EQ(list->List.Count(), 2);
    EXPECT_EQ(list->List[1]->Character, staff);
    EXPECT_FALSE(list->CanDoNormalAction) << "the furniture is in no mode yet";
    Game->FurnitureService->FurnitureCollectionViewMode = FurnitureCollectionViewMode::Stock;
    EXPECT_TRUE(list->CanDoNormalAction);
    Characters->RemoveCustomer(Shopper);
    ASSERT_EQ(list->List.Count(), 1);
    EXPECT_EQ(list->List[0]->Character, staff);
    Characters->RemoveAllCharacters();
    EXPECT_EQ(list->List.Count(), 0);
}

}

#include "kits/widgets/Label.h"
#include "simulation/views/CharacterActionPopover.h"
#include "simulation/views/CharacterInfoView.h"
#include "simulation/views/CharacterListView.h"
#include "simulation/views/CharacterTypePopover.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/widgets/AnimatedReward.h"

namespace {

class BubbleViewTest : public ScreenTest, public BubbleTest {};

TEST_F(BubbleViewTest, TheBubbleRisesWithWhatTheHelpEarnedOrCostAndSaysWhenItIsABonus)
{
    Layers::Define("WorldOverlay");
    const auto object = Instantiate(Resources::Require<SceneObject>("Views/WorldOverlay/CharacterActionPopover"));
    const auto popover = object->GetComponent<CharacterActionPopover>();
    popover->SetViewModel(Bubble);
    const AnimatedReward& rising = *popover->AnimatedReward;
    EXPECT_FALSE(IsVisible("CharacterActionPopover/AnimatedActionPopover/AnimatedReward")) << "nothing rises yet";
    // Each kind rises on a line of its own, 40 apart: at the headline size the lines stand clear of each other.
    for (const auto& label : {rising.CoinsLabel, rising.GemsLabel, rising.XpLabel, rising.TipsLabel})
        EXPECT_EQ(label->FontSize(), 32) << label->Name();
    const auto shown = [](const Handle<Ui::Label>& label) {
        return label->GetObject()->IsActiveSelf() ? label->Text() : std::string("(none)");
    };

    popover->ShowGemAnimation(4, true);
    EXPECT_EQ(shown(rising.GemsLabel), "+4 gems bonus");
    popover->ShowGemAnimation(-2);
    EXPECT_EQ(shown(rising.GemsLabel), "-2 gems");
    popover->ShowCoinsAnimation(12, true);
    EXPECT_EQ(shown(rising.CoinsLabel), "+12 cash bonus");
    popover->ShowCoinsAnimation(-30);
    EXPECT_EQ(shown(rising.CoinsLabel), "-30 cash");
    EXPECT_EQ(shown(rising.GemsLabel), "-2 gems") << "the coins leave the gems rising";

    struct Case {
        int Gems;
        int GemCost;
        std::string Shown;
    };
    for (const Case& c : {Case{3, 0, "+3 gems"}, Case{0, 5, "-5 gems"}}) {
        ::UserDataService::Reward reward;
        reward.IsBonus = true;
        reward.ShopperAssistGemGain = c.Gems;
        reward.BuyFurnitureGemCost = c.GemCost;
        Bubble->ShowRewardRequest = reward;
        EXPECT_EQ(shown(rising.GemsLabel), c.Shown) << "a gem reward of help is never a bonus";
    }

    bool ended = false;
    popover->ShowGemAnimation(1, false, [&] { ended = true; });
    RunSeconds(1.5);
    EXPECT_TRUE(ended);
    EXPECT_EQ(shown(rising.GemsLabel), "(none)");

    // Help paid in coins and experience shows both; the developer's hooks show theirs.
    ::UserDataService::Reward both;
    both.ShopperAssistCoinGain = 40;
    both.ShopperAssistXpGain = 12;
    Bubble->ShowRewardRequest = both;
    EXPECT_EQ(shown(rising.CoinsLabel), "+40 cash");
    EXPECT_EQ(shown(rising.XpLabel), "+12 exp");
    popover->TestTipsAnimations();
    EXPECT_EQ(shown(rising.CoinsLabel), "+50 cash");
    EXPECT_EQ(shown(rising.TipsLabel), "+25 tips");
    popover->TestAIBuyAnimations();
    EXPECT_EQ(shown(rising.XpLabel), "+1000 exp");
    popover->TestXpAnimation();
    popover->TestCoinsAnimation();
    EXPECT_EQ(shown(rising.CoinsLabel), "+1000 cash");
}

// The floor's cells give staff their markers; a cell that ends takes its marker with it. Left behind, a marker over
// nobody would outlive every change of boutique, one more for each member of staff each time.
TEST_F(BubbleViewTest, AFloorCellThatEndsTakesTheMarkerItGave)
{
    Layers::Define("WorldOverlay");
    Characters->RemoveAllCharacters();
    ViewModelBase::ShowViewModel<CharacterListViewModel>();
    Settle();
    ASSERT_TRUE(CharacterListView::Instance());
    const auto markers = [] {
        return std::ranges::count_if(Scene::FindAll<CharacterTypePopover>(), [](const Handle<CharacterTypePopover>& m) {
            return m && m->GetObject()->IsActiveInHierarchy();
        });
    };
    const auto markerOf = [](const Ptr<Korrin::Services::QoxaCharacter>& character) {
        for (const auto& cell : Scene::FindAll<CharacterView>())
            if (cell->Character() == character)
                return cell->CharacterTypePopover;
        return Handle<CharacterTypePopover>();
    };
    for (int visit = 0; visit < 2; ++visit) {
        const auto staff = Hire();
        RunFrames(2);
        const Handle<CharacterTypePopover> marker = markerOf(staff);
        ASSERT_TRUE(marker) << "visit " << visit;
        EXPECT_EQ(markers(), 1) << "visit " << visit;
        // The boutique changes: everyone leaves the floor.
        Characters->RemoveAllCharacters();
        RunFrames(2);
        EXPECT_FALSE(marker) << "visit " << visit;
        EXPECT_EQ(markers(), 0) << "visit " << visit;
    }
}

// A tap on another character moves the info view to them; a tap on the one it shows closes it.
TEST_F(BubbleViewTest, ATapChoosesTheCharacterTappedAndATapOnTheChosenOneLetsGo)
{
    Layers::Define("WorldOverlay");
    Characters->RemoveAllCharacters();
    ViewModelBase::ShowViewModel<CharacterListViewModel>();
    Settle();
    const auto list = CharacterListView::Instance();
    ASSERT_TRUE(list);
    Hire(), Hire();
    RunFrames(2);
    std::vector<Ptr<Korrin::Services::QoxaCharacter>> staff;
    for (const auto& character : Characters->CharacterList)
        if (character->IsStaff())
            staff.push_back(character);
    ASSERT_EQ(staff.size(), 2u);
    const auto first = staff[0], second = staff[1];
    const auto cellOf = [](const Ptr<Korrin::Services::QoxaCharacter>& character) {
        for (const auto& cell : Scene::FindAll<CharacterView>())
            if (cell->Character() == character)
                return cell;
        return Handle<CharacterView>();
    };
    const auto shown = [&] {
        const auto info = list->CurrentInfoView;
        return info && info->ViewModel() ? info->ViewModel()->Character : nullptr;
    };
    Game->IsDecorateTabOpen = false;
    Characters->CanSelectCharacter = true;

    list->Select(cellOf(first));
    EXPECT_EQ(shown(), first);
    list->Select(cellOf(second));
    EXPECT_EQ(shown(), second) << "the first one's info view gives way";
    EXPECT_EQ(Game->CurrentCharacterInfoView, list->CurrentInfoView);
    list->Select(cellOf(second));
    EXPECT_FALSE(list->CurrentInfoView);
    EXPECT_FALSE(list->ViewModel()->SelectedItem.Get());
    list->Select(cellOf(second));
    EXPECT_EQ(shown(), second) << "and the next tap chooses them again";
}

TEST_F(BubbleViewTest, AShoppersInfoViewClosesWhenHerBubbleComesUpAndAnothersStays)
{
    Layers::Define("WorldOverlay");
    const auto open = [&](const Ptr<CharacterViewModel>& model) {
        const auto object = Instantiate(Resources::Require<SceneObject>("Views/WorldOverlay/CharacterInfoView"));
        const Handle<CharacterInfoView> view = object->GetComponent<CharacterInfoView>();
        view->SetViewModel(model);
        Game->CurrentCharacterInfoView = view;
        return view;
    };
    Characters->AddCustomer(Data->GetCharacter(50));
    const auto other = Characters->CharacterList[1];
    open(New<CharacterViewModel>(other));
    New<CharacterViewModel>(Shopper);
    EXPECT_TRUE(Game->CurrentCharacterInfoView) << "another's info view stays";

    const Handle<CharacterInfoView> hers = open(Bubble);
    const auto bubble = New<CharacterViewModel>(Shopper);
    EXPECT_EQ(bubble->State(), State::Assist);
    EXPECT_FALSE(Game->CurrentCharacterInfoView);
    EXPECT_TRUE(!hers || !hers->GetObject()->IsActiveSelf());
}

}

#include "simulation/FurnishedBoutiqueTest.h"

namespace {

/// The furnished boutique with one member of staff, and a shopper who stands still asking for help where she is put.
class ServingTest : public FurnishedBoutiqueTest {
protected:
    void SetUp() override
    {
        FurnishedBoutiqueTest::SetUp();
        Populate(1, 1);
        Data->SetGameTime(100);
        Characters->AddCustomer(Data->GetCharacter(10));
        for (const auto& character : Characters->CharacterList)
            if (character->IsCustomer())
                Shopper = character;
        ASSERT_TRUE(Shopper);
        Shopper->GetObject()->GetComponentInChildren<Ai::Mind>(true)->DisableBehaviour();
        Shopper->AIModel()->NeedAssist = Shopper->AIModel()->RequestAssist = true;
        Bubble = New<CharacterViewModel>(Shopper);
        View = Instantiate(Resources::Require<SceneObject>("Views/World/Characters/CharacterView"))
                   ->GetComponent<CharacterView>();
        View->SetViewModel(Bubble);
    }

    void TearDown() override
    {
        if (View)
            DestroyNow(View->GetObject());
        FurnishedBoutiqueTest::TearDown();
    }

    /// Puts her there, facing that way, and reads the floor again with her on it.
    void Place(Vector3 place, float yaw)
    {
        Shopper->GetTransform()->SetPosition(place);
        Shopper->GetTransform()->SetRotation(Quaternion::Euler(0, yaw, 0));
        PathFinder::Active()->Scan();
    }

    /// Taps her bubble; true when a member of staff helped her within half a minute, rather than the staff giving up
    /// on her. `Helper` is where the staff member stood as the help ended.
    bool Served()
    {
        Bubble->ActionCommand.Execute();
        for (int frame = 0; frame < 30 * FramesPerSecond && !Shopper->Assisted; ++frame)
            RunFrames(1);
        if (const auto staff = Characters->AssistStaff())
            Helper = staff->GetTransform()->Position();
        return Shopper->Assisted && Characters->LastAssistSuccessful;
    }

    Vector3 Helper;
    Ptr<Korrin::Services::QoxaCharacter> Shopper;
    Ptr<CharacterViewModel> Bubble;
    Handle<CharacterView> View;
};

// Plants stand on the squares in front of her and behind her; she stopped near the edge of her own square, so every
// step from her lies as far from the middle of its square as she does.
TEST_F(ServingTest, AShopperAtTheEdgeOfHerSquareFacingAPieceIsServedFromASquareBesideHer)
{
    Place({10.5f, 0, 1.04f}, 180);
    ASSERT_FALSE(PathFinder::NearestNode({10.5f, 0, 0.5f}).IsWalkable) << "no plant in front of her";
    ASSERT_FALSE(PathFinder::NearestNode({10.5f, 0, 2.5f}).IsWalkable) << "no plant behind her";
    EXPECT_TRUE(PathFinder::NearestNode({10.5f, 0, 1.5f}).IsWalkable) << "the shopper's touch blocks her square";
    ASSERT_TRUE(Served());
    EXPECT_NEAR(Helper.Z, 1.5f, 0.3f) << "the staff member serves from a square beside her";
    EXPECT_NEAR(std::abs(Helper.X - 10.5f), 1, 0.3f);
}

}

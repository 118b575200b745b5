#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/economy/LevelConfig.h"
#include "data/quests/Quest.h"
#include "data/quests/SlideBG.h"
#include "data/quests/Task.h"
#include "data/user/UserData.h"
#include "engine/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/quests/LevelUpPanelViewModel.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestRewardViewModel.h"
#include "features/quests/QuestService.h"
#include "features/quests/dialog/SingleAvatarDialogViewModel.h"
#include "features/store/QoxaBooster.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/ScrollIndicator.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Widget.h"
#include "kits/widgets/drawing/Stage.h"
#include "net/NetworkManager.h"
#include "runtime/Collections.h"
#include "services/platform/PolljoyService.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

using Korrin::Services::QuestService;
constexpr int WelcomeDialog = 5;

/// Over the game's own slides, with the dress-up rig that draws the speaker.
class QuestDialogTest : public ScreenTest, public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        LinkBuiltArt();
        SceneObject::Create("Game")->AddComponent<Korrin::Services::AssetVornService>();
        Spawn(R"(<Include template="scenes/parts/DressupRig"/>)");
        StartQuests();
        ShowBackdrop();
    }

    void StartQuests()
    {
        Quests = New<QuestService>(Data);
        Quests->Preload();
        ServiceContainer::Register<QuestService>(Quests);
    }

    Ptr<SingleAvatarDialogViewModel> OpenDialog()
    {
        return Show<SingleAvatarDialogViewModel>({.SlideShowId = WelcomeDialog}, [this](const Value&) { ++Released; });
    }

    Ptr<QuestService> Quests;
    int Released = 0;
};

/// Where the stage drew an object last, in pixels from the lower left, and when among the rest.
struct Drawn {
    Rect Area;
    std::ptrdiff_t Order = -1;

    static Drawn Last(std::string_view name)
    {
        const auto& items = Ui::Stage::Get().Items();
        for (auto item = items.begin(); item != items.end(); ++item)
            if (item->Owner && item->Area && item->Owner->Name() == name && item->Owner->IsActiveInHierarchy())
                return {item->Actual.ToScreen(item->Area->LocalRect()), item - items.begin()};
        return {};
    }
};

/// Where a camera over the whole window, its height the framing's, standing aside from her by the rig's offset, shows
/// the speaker's middle, in pixels from the window's left; her picture goes no further left than the window's margin.
float FramedMiddle(const OrthographicCameraSetup& rig, float width, float height, const Rect& she, float unit)
{
    const float aspect = width / height;
    const float middle = width / 2 * (1 - rig.dialogModeCameraPosX / (OrthographicCameraSetup::DialogSize * aspect));
    return std::max(middle, 24 * unit + she.Width / 2);
}

}

TEST_F(QuestDialogTest, TheSpeakerAsksAndTheAnswerChoosesTheReply)
{
    const auto dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    Play("wait \"Odette\"\nrun 1");
    EXPECT_TRUE(dialog->CharacterPicture.Get()) << "the speaker stands in front of the rig";
    Shot("dialog");
    Tap("BtnNextMessage2");
    Play("wait \"I love people\"\nrun 1");
    Shot("dialog-choice");
    // The answers stand beside the question, and the arrow stays to move on past it.
    EXPECT_TRUE(IsVisible("\"I love people\""));
    EXPECT_TRUE(IsVisible("BtnNextMessage2"));
    Tap("\"I love people\"");
    // Only the answer tapped is marked while its reply is on its way.
    EXPECT_EQ(std::ranges::count_if(dialog->LineList, [](const auto& line) { return line->Chosen.Get(); }), 1);
    Play("wait \"I want to help people feel wonderful.\"\nrun 0.2");
    EXPECT_TRUE(dialog->LineList.Count() == 0);
    // The answer is the player's own, under her own name; the reply is Odette's again.
    EXPECT_EQ(dialog->CharacterName.Get(), "You");
    Play("run 1");
    Shot("dialog-answer");
    Tap("BtnNextMessage2");
    Play("wait \"That is the whole secret, and you know it already.\"");
    EXPECT_EQ(dialog->CharacterName.Get(), "Odette");
    Tap("BtnNextMessage2");
    Play("wait \"But first things first. Let us find your look.\"");
    Tap("BtnNextMessage2");
    Settle();
    EXPECT_EQ(Released, 1);
    EXPECT_FALSE(IsVisible("\"Odette\""));
}

// The speaker stands at the window's left, from the thighs up, over the background and under the bubble: where a camera
// over the whole window, standing aside by the rig's dialog offset, would show her, and never past the window's left
// margin, at any size of the window.
TEST_F(QuestDialogTest, TheSpeakerStandsWhollyInTheWindowInFrontOfTheBackgroundWhereTheFramingPutsHer)
{
    // A closed dialog puts the rig away, where the next one finds it only through the game, which this has none of.
    const Handle<OrthographicCameraSetup> rig = Scene::FindFirst<OrthographicCameraSetup>();
    ASSERT_TRUE(rig);
    std::optional<float> usualMiddle;
    for (const auto& [width, height, name] :
         {std::tuple{960, 720, "narrow"}, std::tuple{1280, 720, "usual"}, std::tuple{2560, 1080, "wide"}}) {
        SCOPED_TRACE(name);
        Screen::SetSize(width, height);
        rig->GetObject()->SetActive(true);
        const auto dialog = OpenDialog();
        ASSERT_TRUE(dialog);
        Play("wait \"Odette\"\nrun 1");
        EXPECT_TRUE(dialog->CharacterPicture.Get());
        Shot(fmt::format("dialog-speaker-{}", name));

        const Drawn figure = Drawn::Last("CharacterFigure"), bubble = Drawn::Last("DialogBG");
        const Drawn background = Drawn::Last("TextureGradient");
        ASSERT_GE(figure.Order, 0) << "she is drawn";
        ASSERT_GE(bubble.Order, 0);
        ASSERT_GE(background.Order, 0);
        EXPECT_GT(figure.Order, background.Order) << "in front of the background";
        if (const Drawn picture = Drawn::Last("SlideBGTexture"); picture.Order >= 0)
            EXPECT_GT(figure.Order, picture.Order) << "in front of the background's picture";
        EXPECT_LT(figure.Order, bubble.Order) << "behind the bubble";

        // The bubble is 156 of the layout's units high: the units in pixels at this size of the window.
        const float unit = bubble.Area.Height / 156;
        const Rect& she = figure.Area;
        EXPECT_GE(she.X, 24 * unit - 1) << "wholly in the window, past its left margin";
        EXPECT_LE(she.XMax(), float(width));
        EXPECT_NEAR(she.Y, 24 * unit, 1) << "standing on the frame's bottom margin";
        EXPECT_NEAR(she.YMax(), float(height) - 96 * unit, 1) << "up to the frame's top";
        EXPECT_NEAR(she.Width / she.Height, 0.8f, 0.01f);

        EXPECT_NEAR(she.Center().X, FramedMiddle(*rig, float(width), float(height), she, unit), 0.01f * float(width))
            << "where the framing puts her";
        if (std::string_view(name) == "usual")
            usualMiddle = she.Center().X / float(width);
        if (std::string_view(name) == "wide" && usualMiddle)
            EXPECT_GT(she.Center().X / float(width), *usualMiddle) << "further in on a wider window";

        dialog->DoClose();
        Settle();
    }
    Screen::SetSize(1280, 720);
}

// A dialog over the main screen, whose buttons of the five screens stay at its foot under the shade: the bubble covers
// their names whole at any size of the window, rather than leave their lower halves showing below its edge.
TEST_F(QuestDialogTest, TheBubbleCoversTheNamesOfTheScreensButtonsWhole)
{
    const auto root = Scene::Find("UI Root (UI)");
    ASSERT_TRUE(root);
    const auto row =
        Spawn(R"(<Box anchor="fill"><Include template="Views/UI/TabButtons"/></Box>)", root->GetTransform());
    const auto placeOf = [](const Ui::RectTransform& area) {
        const auto corners = area.WorldCorners();
        return Rect{corners[0].X, corners[0].Y, corners[2].X - corners[0].X, corners[2].Y - corners[0].Y};
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Screen::SetSize(width, height);
        const auto dialog = OpenDialog();
        ASSERT_TRUE(dialog);
        Play("wait \"Odette\"\nrun 0.5");
        const Rect bubble = placeOf(*Ui::RectTransform::Of(*Scene::Find("DialogBG")));
        int names = 0;
        for (const auto& label : Scene::FindAll<Ui::Label>()) {
            if (!label->GetObject()->IsActiveInHierarchy() ||
                !label->GetObject()->GetTransform()->IsInside(row->GetTransform()))
                continue;
            const Rect name = placeOf(label->Area());
            if (!bubble.Overlaps(name))
                continue;
            ++names;
            EXPECT_EQ(bubble.Intersection(name), name) << label->Text();
        }
        EXPECT_GE(names, 3) << "Order, Decorate and Dress up stand under the bubble";
        dialog->DoClose();
        Settle();
    }
    Screen::SetSize(1280, 720);
}

// A slide without a picture hides the background; a window resized under it still places her by its own size.
TEST_F(QuestDialogTest, TheSpeakerTakesHerPlaceOnAWindowResizedUnderASlideWithoutAPicture)
{
    const Handle<OrthographicCameraSetup> rig = Scene::FindFirst<OrthographicCameraSetup>();
    ASSERT_TRUE(rig);
    const auto dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    Play("wait \"Odette\"\nrun 1");
    dialog->SlideBGTexture = std::string();
    Settle();
    ASSERT_LT(Drawn::Last("TextureGradient").Order, 0) << "the background is hidden";

    Screen::SetSize(2560, 1080);
    Play("run 1");
    const Drawn figure = Drawn::Last("CharacterFigure"), bubble = Drawn::Last("DialogBG");
    ASSERT_GE(figure.Order, 0);
    const float unit = bubble.Area.Height / 156;
    EXPECT_NEAR(figure.Area.Center().X, FramedMiddle(*rig, 2560, 1080, figure.Area, unit), 0.01f * 2560)
        << "where the framing puts her on the window that she stands in now";
    Shot("dialog-speaker-resized-without-picture");
    Screen::SetSize(1280, 720);
}

TEST_F(QuestDialogTest, EachAnswerFadesInEvenlyAndTheFirstLeads)
{
    OpenDialog();
    Play("wait \"Odette\"\nrun 1");
    Tap("BtnNextMessage2");
    // The most faded-in answer, frame by frame, while it is neither hidden nor whole.
    std::vector<float> leading;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        float most = 0;
        for (const auto& widget : Scene::FindAll<Ui::Widget>())
            if (widget->GetObject()->Name() == "ContainerWidget")
                most = std::max(most, widget->Alpha());
        if (most > 0 && most < 1)
            leading.push_back(most);
    }
    ASSERT_GE(leading.size(), 4U);
    for (std::size_t i = 2; i < leading.size(); ++i)
        EXPECT_NEAR(leading[i] - leading[i - 1], leading[1] - leading[0], 0.01f) << "a linear fade, at frame " << i;
}

TEST_F(QuestDialogTest, AStepLeftBeforeItsChoicesArriveGetsNoStaleChoices)
{
    const auto dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    dialog->NextMessageCommand.Execute();
    dialog->NextMessageCommand.Execute();
    Play("run 1");
    EXPECT_TRUE(dialog->LineList.Count() == 0);
    EXPECT_EQ(dialog->DialogContent.Get(), "Then you will feel right at home.");

    // Closed from outside while its choices are on their way: nothing of it may come back.
    dialog->NextMessageCommand.Execute();
    dialog->DoClose();
    Settle();
    Play("run 1");
    EXPECT_EQ(Released, 1);
    EXPECT_TRUE(dialog->LineList.Count() == 0);
}

TEST_F(QuestDialogTest, TheRewardWaitsForTheClosingDialogAndPaysOnce)
{
    Add<DB::Quest>([](DB::Quest& quest) {
        quest.QuestId = 9001, quest.Title = "A Warm Welcome", quest.RewardCoin = 120, quest.RewardTickets = 2;
        quest.RewardBooster = 4, quest.CloseDialogId = 7, quest.QuestOwnerId = 5, quest.MaxVipLevel = 99,
        quest.MaxDays = 9999;
        quest.UnlockType = "none";
    });
    Add<DB::Task>([](DB::Task& task) {
        task.TaskId = 90011, task.QuestId = 9001, task.TaskType = "20", task.VariableN = 1, task.VariableS = "0";
    });
    Reopen();
    StartPlayer();
    StartQuests();
    Quests->AddQuest(9001);
    RunFrames(3);
    ASSERT_TRUE(Quests->HaveFinishedQuest());
    const int coins = Player()->UserCoin;

    ViewModelBase::ShowViewModel<QuestRewardViewModel>();
    Play("wait \"Lovely! Now you look like someone who owns a boutique.\"\nrun 0.5");
    EXPECT_FALSE(IsVisible("\"Quest complete!\""));
    Tap("BtnNextMessage2");
    Play("wait \"Quest complete!\"\nrun 0.5");
    Shot("quest-reward");
    EXPECT_EQ(Player()->UserCoin, coins + 120);
    EXPECT_TRUE(Quests->GetQuest(9001)->IsRewarded());
    EXPECT_FALSE(IsVisible("LabelQuestRewardGems"));
    EXPECT_TRUE(IsVisible("LabelQuestRewardTickets"));
    // One booster, drawn as its own kind.
    EXPECT_EQ(TextOf("LabelQuestRewardBooster"), "1");
    const auto icon = FirstOrDefault(Scene::FindAll<Ui::Sprite>(), [](const Handle<Ui::Sprite>& sprite) {
        return sprite->GetObject()->Name() == "BoosterIcon" && sprite->GetObject()->IsActiveInHierarchy();
    });
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->SpriteName(), QoxaBooster(4).IconName());
    Tap("BtnCollect");
    Settle();
    EXPECT_FALSE(IsVisible("\"Quest complete!\""));
    EXPECT_EQ(Player()->UserCoin, coins + 120);
}

TEST_F(QuestDialogTest, TheLevelUpPanelShowsWhatTheLevelGaveAndOpens)
{
    Data->EarnXp(Data->CurrentLevelConfig()->RequireXp - Player()->UserXp);
    ASSERT_EQ(Player()->UserLevel, 2);
    bool reported = false;
    const auto panel = Show<LevelUpPanelViewModel>({}, [&](const Value&) { reported = true; });
    ASSERT_TRUE(panel);
    Play("wait \"You Reached Level 2!\"\nrun 1");
    Shot("level-up");
    EXPECT_EQ(TextOf("CoinLabel"), "150");
    EXPECT_EQ(panel->UnlockList.Count(), 5);
    Tap("CollectButton");
    Settle();
    EXPECT_TRUE(reported);
}

// Five cards show at once; a level that opens more says so with the list's bar, and one of five shows none.
TEST_F(QuestDialogTest, TheLevelUpPanelsBarTellsOfCardsBeyondTheFifth)
{
    const auto barShows = [] {
        return std::ranges::any_of(Scene::FindAll<Ui::ScrollIndicator>(),
                                   [](const auto& bar) { return bar->IsVisible(); });
    };
    Data->EarnXp(Data->CurrentLevelConfig()->RequireXp - Player()->UserXp);
    auto panel = Show<LevelUpPanelViewModel>({}, [](const Value&) {});
    ASSERT_TRUE(panel);
    Play("wait \"You Reached Level 2!\"\nrun 1");
    ASSERT_EQ(panel->UnlockList.Count(), 5);
    EXPECT_FALSE(barShows());
    Tap("CollectButton");
    Settle();

    while (Player()->UserLevel < 7)
        Data->EarnXp(Data->CurrentLevelConfig()->RequireXp - Player()->UserXp);
    panel = Show<LevelUpPanelViewModel>({}, [](const Value&) {});
    ASSERT_TRUE(panel);
    Play("wait \"You Reached Level 7!\"\nrun 1");
    ASSERT_GT(panel->UnlockList.Count(), 5);
    EXPECT_TRUE(barShows());
    Shot("level-up-7");
    Tap("CollectButton");
    Settle();
}

// The cards are the level's first ten visible products in the catalogue's order; a hidden one never counts.
TEST_F(QuestDialogTest, TheLevelUpPanelListsTheFirstTenOfTheLevelInCatalogueOrder)
{
    while (Player()->UserLevel < 5)
        Data->EarnXp(Data->CurrentLevelConfig()->RequireXp - Player()->UserXp);
    const auto hidden = FirstOrDefault(Data->ProductList().Values(), [](const auto& product) {
        return product->UnlockLevel == 5 && !product->IsHidden;
    });
    ASSERT_TRUE(hidden);
    hidden->IsHidden = true;
    const auto panel = Show<LevelUpPanelViewModel>({}, [](const Value&) {});
    ASSERT_TRUE(panel);
    Play("wait \"You Reached Level 5!\"\nrun 1");
    Shot("level-up-5");
    std::vector<std::string> expected, shown;
    for (const auto& product : Data->ProductList().Values())
        if (product->UnlockLevel == 5 && !product->IsHidden &&
            static_cast<int>(expected.size()) < LevelUpPanelViewModel::MaxUnlocks)
            expected.push_back(product->Name);
    for (const auto& cell : panel->UnlockList.Items())
        shown.push_back(cell->ProductName);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(std::ranges::count(shown, hidden->Name), 0);
    hidden->IsHidden = false;
    Tap("CollectButton");
    Settle();
}

// The darkest background, the fourth, lays a second gradient from the top over the first; the others only the first.
TEST_F(QuestDialogTest, TheDarkestBackgroundTakesASecondGradient)
{
    const auto boutique = Data->GetSlideBG(1);
    ASSERT_TRUE(boutique);
    for (const int gradient : {4, 3}) {
        SCOPED_TRACE(gradient);
        boutique->Gradient = gradient;
        const auto dialog = OpenDialog();
        ASSERT_TRUE(dialog);
        Play("wait \"Odette\"\nrun 0.5");
        Tap("BtnNextMessage2");
        Play("run 1");
        if (dialog->SlideBGTexture.Get().empty())
            GTEST_SKIP() << "the boutique's background is not on the device";
        EXPECT_EQ(IsVisible("TextureGradient2"), gradient == 4);
        if (gradient == 4)
            Shot("dialog-darkest-background");
        dialog->DoClose();
        Settle();
    }
}

TEST_F(QuestDialogTest, ADialogClosedFromOutsideLetsThePopupsGoOnBeforeItsOpenerHears)
{
    const auto holder = SceneObject::Create("Game");
    holder->AddComponent<newframework::NetworkManager>();
    const auto game = holder->AddComponent<GameController>();
    game->UserDataService = Data;
    game->SetQuestService(Quests);
    std::optional<bool> playingWhenHeard;
    const auto dialog = Show<SingleAvatarDialogViewModel>(
        {.SlideShowId = WelcomeDialog}, [&](const Value&) { playingWhenHeard = game->IsDialogPlaying; });
    ASSERT_TRUE(dialog);
    Play("wait \"Odette\"\nrun 0.5");
    EXPECT_TRUE(game->IsDialogPlaying);

    // The popup state's guard closes it, as a screen that is not the popup state's does.
    dialog->DoClose();
    Settle();
    ASSERT_TRUE(playingWhenHeard.has_value());
    EXPECT_FALSE(*playingWhenHeard) << "the opener may queue the next popup at once";
    EXPECT_FALSE(game->IsDialogPlaying);
}

TEST_F(QuestDialogTest, CollectingTheCustomerFeedbackQuestAsksForItsPoll)
{
    using Vessa::Services::Polljoy::IPolljoyService;
    Add<DB::Quest>([](DB::Quest& quest) {
        quest.QuestId = QuestService::CustomerFeedbackQuestId, quest.Title = "Tell Us", quest.RewardCoin = 10;
        quest.MaxVipLevel = 99, quest.MaxDays = 9999, quest.UnlockType = "none";
    });
    Add<DB::Task>([](DB::Task& task) {
        task.TaskId = 40751, task.QuestId = QuestService::CustomerFeedbackQuestId, task.TaskType = "20";
        task.VariableN = 1, task.VariableS = "0";
    });
    Reopen();
    StartPlayer();
    StartQuests();
    const auto polls = New<IPolljoyService>();
    ServiceContainer::Register<IPolljoyService>(polls);
    int asked = 0;
    const auto answer = polls->PollNotAvailable.Subscribe([&](auto) { ++asked; });
    Quests->AddQuest(QuestService::CustomerFeedbackQuestId);
    RunFrames(3);

    ViewModelBase::ShowViewModel<QuestRewardViewModel>();
    Play("wait \"Quest complete!\"\nrun 0.5");
    EXPECT_EQ(asked, 0);
    Tap("BtnCollect");
    Settle();
    Play("run 0.5");
    EXPECT_EQ(asked, 1) << "a desktop has no polls, and says so";
}

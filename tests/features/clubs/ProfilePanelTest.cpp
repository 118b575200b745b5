#include "bundles/loaders/WWWTextureLoader.h"
#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "engine/RealTimeHold.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/SocialAnswers.h"
#include "features/clubs/profile/ProfilePanelView.h"
#include "features/clubs/profile/SelectedPorfolioContainer.h"
#include "features/contests/ContestPictures.h"
#include "features/contests/ContestService.h"
#include "foundation/io/StoragePath.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Widget.h"
#include "net/HttpRequest.h"
#include "net/NetworkManager.h"
#include "net/ScriptedServer.h"
#include "runtime/Collections.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Clock.h"
#include "services/platform/FacebookService.h"
#include "services/platform/SaveToGalleryService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "support/Folders.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/QueuePopupService.h"

#include <gmock/gmock.h>

#include <algorithm>

using Vessa::IO::StoragePath;
using Vessa::Services::SaveToGallery::SaveToGalleryService;

namespace {

/// The profile panel over the game's own data and a real save, with the own profile already fetched unless a test
/// says otherwise.
class ProfilePanelTest : public ScreenTest, public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->ContestService = New<Korrin::Services::ContestService>(Data);
        Game->IsSocialFeatureEnabled = true;
        ServiceContainer::Register<Korrin::Services::FacebookService>(New<Korrin::Services::FacebookService>());
        ServiceContainer::Register<SaveToGalleryService>(New<SaveToGalleryService>());
        RunFrames(1);
        Game->EnableGameTick(false);

        const auto own = New<UserProfile>();
        own->user_id = "own-1";
        own->user_display_name = "Mira";
        own->status_message = "Pastels, always.";
        own->challenges_score = "0";
        own->staff_owned = "2";
        DynamoDBService::MyUserProfile() = own;
        DynamoDBService::ProfileStatus = LoadingStatus::SUCCESS;
        ShowBackdrop();
    }

    void TearDown() override
    {
        DynamoDBService::ProfileStatus = LoadingStatus::IDLE;
        StarterDataTest::TearDown();
    }

    /// On the own profile when `profile` is empty.
    Ptr<ProfilePanelViewModel> Open(Ptr<UserProfile> profile = nullptr)
    {
        return Show<ProfilePanelViewModel>({.PreviousState = "Normal", .Profile = std::move(profile)});
    }

    /// Each line's title, then its entries or its information, indented.
    static std::vector<std::string> Titles(const std::vector<Ptr<BaseProfileStatus>>& lines)
    {
        std::vector<std::string> titles;
        for (const auto& status : lines) {
            titles.push_back(status->Title);
            if (const auto group = status.As<MutliRowProfileStatus>())
                for (const auto& [key, entry] : group->StatusDic)
                    titles.push_back("  " + entry->Title + " " + entry->Information);
            else
                titles.push_back("  " + status.As<SimpleProfileStatus>()->Information);
        }
        return titles;
    }
    static std::vector<std::string> StatusTitles(const ProfilePanelViewModel& panel)
    {
        return Titles(
            Mapped(panel.ProfileStatusList.Items(), [](const auto& row) { return row->ProfileStatus.Get(); }));
    }

    int StaffCount() const
    {
        int staff = 0;
        for (const auto& character : Data->CharacterList())
            staff += character->CharacterType == "staff";
        return staff;
    }

    Handle<GameController> Game;
};

TEST_F(ProfilePanelTest, TheOwnProfileShowsItsTextsFactsAndEditButtons)
{
    DynamoDBService::MyUserProfile()->user_id = "3f2a9c1b0d4e5f60718293a4b5c6d7e8";
    const auto panel = Open();
    ASSERT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_TRUE(panel->IsMe);
    EXPECT_EQ(TextOf("UserNameLabel"), "Mira");
    EXPECT_EQ(TextOf("UserDescriptionLabel"), "Pastels, always.");
    EXPECT_EQ(TextOf("IDLabel"), "3f2a9c1b0d4e5f60718293a4b5c6d7e8") << "the id whole";
    EXPECT_TRUE(IsVisible("UserNameEditButton"));
    EXPECT_TRUE(IsVisible("ProfileTab"));
    EXPECT_THAT(StatusTitles(*panel),
                testing::ElementsAre("Fashionista Since", testing::_, "Sales",
                                     testing::StartsWith("  Best Sales Record"), testing::StartsWith("  Today "),
                                     "Challenges", "  No Challenge results yet ", "Staff Owned",
                                     testing::EndsWith(fmt::format(" of {}", StaffCount() - 1))));
    Play("run 0.5");
    Shot("profile-own");

    // The own "no results" line is locked while contests are: a low level has them locked.
    const auto challenges = panel->ProfileStatusList.Items()[2]->ProfileStatus.Get().As<MutliRowProfileStatus>();
    EXPECT_EQ(challenges->StatusDic.at("No Challenge results yet")->OverrideInfoIcon,
              Data->IsContestUnlocked() ? "" : "lock_white");
}

// The card stands over the buttons of the five screens at the foot of the main screen, which stay up beside the figure:
// it covers the names under them whole, rather than leave their lower halves showing below its edge.
TEST_F(ProfilePanelTest, TheCardCoversTheNamesOfTheScreensButtonsWhole)
{
    const auto root = Scene::Find("UI Root (UI)");
    ASSERT_TRUE(root);
    const auto row =
        Spawn(R"(<Box anchor="fill"><Include template="Views/UI/TabButtons"/></Box>)", root->GetTransform());
    Open();
    Play("run 0.5");
    const auto placeOf = [](const Ui::RectTransform& area) {
        const auto corners = area.WorldCorners();
        return Rect{corners[0].X, corners[0].Y, corners[2].X - corners[0].X, corners[2].Y - corners[0].Y};
    };
    const auto frame = Scene::Find("ProfilePage")->GetTransform();
    const Rect card = placeOf(*Ui::RectTransform::Of(*frame->Parent()->GetObject()));
    int names = 0;
    for (const auto& label : Scene::FindAll<Ui::Label>()) {
        if (!label->GetObject()->IsActiveInHierarchy() ||
            !label->GetObject()->GetTransform()->IsInside(row->GetTransform()))
            continue;
        const Rect name = placeOf(label->Area());
        if (!card.Overlaps(name))
            continue;
        ++names;
        EXPECT_EQ(card.Intersection(name), name) << label->Text();
    }
    EXPECT_GE(names, 3) << "Order, Decorate and Dress up stand under the card";
}

// Seven entries of a kind make two pages of the grid; the page line stands below the cells, clear of their texts.
TEST_F(ProfilePanelTest, SevenEntriesMakeTwoPagesWhoseLineLeavesTheCellsInSight)
{
    for (const int id : {30001, 31001, 31007, 31013, 31019, 31025, 31031})
        Add<DB::UserContest>([&](DB::UserContest& entry) {
            entry.ContestId = id;
            entry.Ranking = 3;
            entry.TotalUser = 200;
            entry.SubmittedPath = "contest/none.jpg";
        });
    const auto panel = Open();
    Tap("PortfolioTab");
    Play("run 0.5");
    ASSERT_EQ(panel->PortfolioElementList.Count(), 6);
    EXPECT_EQ(TextOf("Details"), "1/2");
    const auto placeOf = [](const Ui::RectTransform& area) {
        const auto corners = area.WorldCorners();
        return Rect{corners[0].X, corners[0].Y, corners[2].X - corners[0].X, corners[2].Y - corners[0].Y};
    };
    const Rect pageLine = placeOf(Scene::Find("PageContainer")->GetComponent<Ui::Widget>()->Area());
    int texts = 0;
    for (const auto& label : Scene::FindAll<Ui::Label>())
        if (label->GetObject()->IsActiveInHierarchy() &&
            (label->GetObject()->Name() == "RankLabel" || label->GetObject()->Name() == "ScoreLabel")) {
            ++texts;
            EXPECT_FALSE(pageLine.Overlaps(placeOf(label->Area()))) << label->Text();
        }
    EXPECT_EQ(texts, 12) << "a rank and a score for each of six cells";
    Tap("NextBtn");
    Play("run 0.5");
    EXPECT_EQ(panel->PortfolioElementList.Count(), 1);
    EXPECT_EQ(TextOf("Details"), "2/2");
}

// The account's picture, when the sign-in brings one, shows on the own profile only.
TEST_F(ProfilePanelTest, TheAccountsPictureShowsOnTheOwnProfile)
{
    const auto facebook = ServiceContainer::Resolve<Korrin::Services::FacebookService>();
    const auto picture = NewThing<Texture2D>(64, 64);
    Open();
    const auto view = Scene::FindAll<ProfilePanelView>().at(0);
    facebook->OnProfilePicChanged.Raise(picture);
    EXPECT_EQ(view->ProfilePic->MainTexture(), Handle<Texture>(picture));
    Tap("CloseButton");
    Settle();

    const auto other = New<UserProfile>();
    other->user_id = "other-7";
    Open(other);
    const auto otherView = Scene::FindAll<ProfilePanelView>().at(0);
    facebook->OnProfilePicChanged.Raise(picture);
    EXPECT_FALSE(otherView->ProfilePic->MainTexture()) << "another player's profile keeps its own";
}

// The own name, description and contact text: a text over its limit is refused with the limit and its length, blanks
// go as "none" and show as nothing, and a text like the one stored sends nothing.
TEST_F(ProfilePanelTest, TheOwnTextsAreSentWithinTheirLimitsAndOnlyWhenTheyChange)
{
    ScriptedServer server(AnsweringEveryAction(R"({"success":"Saved"})"));
    SetBackend(server.Url());
    Vessa::Net::HttpRequest::Init();
    const auto panel = Open();
    ASSERT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    const auto alert = [&] {
        RunSeconds(0.5);
        const std::string text = TextOf("AlertView/Frame/Message");
        Tap("AlertView/Frame/Button");
        Settle();
        return text;
    };
    const auto sent = [&] {
        EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::LOADING);
        return AwaitInRealTime([&] { return panel->LoadStatus.Get() == LoadingStatus::SUCCESS; });
    };
    const auto& own = DynamoDBService::MyUserProfile();

    panel->EditNameFinishCommand.Execute(std::string(21, 'n'));
    EXPECT_EQ(alert(), "Max 20 characters (now 21)");
    EXPECT_EQ(own->user_display_name, "Mira");
    panel->EditNameFinishCommand.Execute(std::string(20, 'n'));
    ASSERT_TRUE(sent());
    EXPECT_EQ(own->user_display_name, std::string(20, 'n'));
    EXPECT_EQ(TextOf("UserNameLabel"), std::string(20, 'n'));

    panel->EditDescriptionFinishCommand.Execute(std::string("   "));
    ASSERT_TRUE(sent());
    EXPECT_EQ(own->status_message, "") << "blanks are sent as none and kept as nothing";
    EXPECT_TRUE(std::ranges::any_of(server.Requests(), [](const std::string& request) {
        return Strings::Contains(PercentEncoding::Decode(Strings::Replace(request, "+", " ")),
                                 R"("statusMessage":"none")");
    }));

    const size_t requests = server.Requests().size();
    panel->EditContactInfoFinishCommand.Execute(own->contact_info);
    panel->EditNameFinishCommand.Execute(own->user_display_name);
    RunSeconds(0.5);
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_EQ(server.Requests().size(), requests) << "nothing changed, nothing sent";
}

TEST_F(ProfilePanelTest, AnotherPlayersFactsShowTheirRanksOrThatThereAreNone)
{
    UserProfile other;
    other.first_install_date = "02/03/2029";
    other.best_sales_record = "900";
    other.best_fashion_ranking = "3";
    other.best_boutique_ranking = "0";
    other.staff_owned = "2";
    const auto lines = ProfilePanelViewModel::ProfileStatusLines(other, false, *Data, {});
    // A score that the answer lacks still shows its five entries.
    EXPECT_THAT(Titles(lines),
                testing::ElementsAre("Fashionista Since", "  02/03/2029", "Best Sales Record", "  900", "Challenges",
                                     "  Overall Score %", "  Best Fashion Result #3", "  No Boutique Result yet ",
                                     "  Best Makeup Result #", "  Best Daily Result #", "Staff Owned",
                                     fmt::format("  2 of {}", StaffCount() - 1)));
    other.challenges_score = "0";
    const auto none =
        ProfilePanelViewModel::ProfileStatusLines(other, false, *Data, {}).at(2).As<MutliRowProfileStatus>();
    ASSERT_EQ(none->StatusDic.size(), 1U);
    EXPECT_EQ(none->StatusDic.at("No Challenge results yet")->OverrideInfoIcon, "") << "another's is never locked";
}

TEST_F(ProfilePanelTest, WithoutTheSocialFeaturesThePanelSaysSoAndCloses)
{
    Game->IsSocialFeatureEnabled = false;
    DynamoDBService::ProfileStatus = LoadingStatus::IDLE;
    const auto panel = Show<ProfilePanelViewModel>({});
    Play("wait \"Connection Failed - 7001\" 3");
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::FAIL);
    Play("tap AlertView/Frame/Button");
    Settle();
    EXPECT_FALSE(BaseViewModel::GetVisibleViewModel().As<ProfilePanelViewModel>());
    EXPECT_FALSE(Game->IsProfilePanelShowing);
}

// A failure left from before the opening, such as one from while the servers were away, is asked again: the panel
// loads once they answer, and says to check the network only when its own fetch fails too.
TEST_F(ProfilePanelTest, AnOpeningAfterAFailedFetchAsksAgainAndWaitsForTheAnswer)
{
    Vessa::Net::HttpRequest::Init();
    ServiceContainer::Register<ChatService>(New<ChatService>());
    ServiceContainer::Register<ClubService>(New<ClubService>());
    {
        ScriptedServer server(AnsweringEveryAction(R"({"user_id":"9000300"})"));
        SetBackend(server.Url());
        DynamoDBService::ProfileStatus = LoadingStatus::FAIL;
        const auto panel = Open();
        ASSERT_TRUE(AwaitInRealTime([&] { return panel->LoadStatus.Get() == LoadingStatus::SUCCESS; }));
        Settle();
        EXPECT_TRUE(IsVisible("ProfileTab"));
        EXPECT_FALSE(IsVisible("\"Please check the network.\""));
        Tap("CloseButton");
        Settle();
    }
    SetBackend(ScriptedServer::RefusingUrl());
    DynamoDBService::ProfileStatus = LoadingStatus::FAIL;
    const auto panel = Open();
    Play("wait \"Please check the network.\" 10");
    EXPECT_FALSE(IsVisible("\"Connection Failed - 7001\""));
    Play("tap AlertView/Frame/Button");
    Settle();
    EXPECT_FALSE(BaseViewModel::GetVisibleViewModel().As<ProfilePanelViewModel>());
}

TEST_F(ProfilePanelTest, APanelClosedWhileTheProfileLoadsIgnoresTheLateAnswer)
{
    DynamoDBService::ProfileStatus = LoadingStatus::LOADING;
    const auto panel = Open();
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::LOADING);
    EXPECT_FALSE(IsVisible("ProfileTab")) << "no tabs before the profile";
    DynamoDBService::OnProfileChanged.Raise(LoadingStatus::SUCCESS);
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS) << "the answer fills the open panel";
    EXPECT_TRUE(IsVisible("ProfileTab"));
    Tap("PortfolioTab");
    EXPECT_FALSE(panel->NeedRemoveProfileChanged) << "the portfolio stops waiting for the own profile";

    DynamoDBService::ProfileStatus = LoadingStatus::LOADING;
    Settle();
    ASSERT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    Tap("CloseButton");
    Settle();
    const auto late = Open();
    late->DoClose();
    Settle();
    DynamoDBService::OnProfileChanged.Raise(LoadingStatus::FAIL);
    RunFrames(2);
    EXPECT_FALSE(IsVisible("\"Connection Failed - 7001\"")) << "a closed panel shows nothing";
    EXPECT_FALSE(late->UserProfile.Get());
}

// Each opening shows the player it was opened on, whoever the one before showed; a panel that sends the player to
// another screen and comes back queues its return on the same player.
TEST_F(ProfilePanelTest, TwoProfilesOpenedOneAfterTheOtherEachShowTheirOwn)
{
    Game->QueuePopupService = New<Korrin::Services::QueuePopupService>();
    std::vector<Ptr<UserProfile>> others;
    for (const auto& [id, name] : {std::pair{"9000301", "Ada"}, std::pair{"9000302", "Bea"}}) {
        const auto other = New<UserProfile>();
        other->user_id = id;
        other->user_display_name = name;
        other->device_unique_id = "";
        other->facebook_id = "none";
        others.push_back(other);
    }
    for (const auto& other : others) {
        const auto panel = Open(other);
        Play("wait \"User Profile\" 3");
        EXPECT_FALSE(panel->IsMe);
        EXPECT_EQ(panel->UserProfile.Get(), other);
        EXPECT_EQ(TextOf("UserNameLabel"), other->user_display_name);
        Play("tap AlertView/Frame/Button");
        Settle();
        panel->SetReturnToProfile();
        panel->DoClose();
        Settle();
        const auto back = Game->QueuePopupService->DequeuePopup();
        EXPECT_EQ(back.State, Korrin::Services::QueuePopupState::Profile);
        EXPECT_EQ(back.Subject, other) << "the return opens on the same player";
    }
    const auto own = Open();
    EXPECT_TRUE(own->IsMe) << "an opening on nobody shows the own profile";
    EXPECT_EQ(TextOf("UserNameLabel"), "Mira");
}

// Players who stored no look wear the first outfit of the player's own figure, whoever they are; a stored look is
// worn as it stands.
TEST_F(ProfilePanelTest, AnotherPlayerWithoutALookWearsTheFirstOutfit)
{
    std::vector<std::string> first;
    for (const auto& item : Data->GetItemListForCharacter(1))
        first.push_back(std::to_string(item->ItemId));
    ASSERT_FALSE(first.empty());
    for (const char* id : {"9000100", "9000101", "own-1"}) {
        UserProfile other;
        other.user_id = id;
        EXPECT_EQ(ProfilePanelViewModel::LookOf(other, *Data), first) << id;
    }
    // Dressing the own figure in other clothes leaves the look of players without one as it was.
    for (const auto& row : Data->UserCharacterList())
        if (row->CharacterId == 1)
            Data->SaveUserCharacterWornItems(row, {Data->GetItem(20101)});
    UserProfile other;
    other.user_id = "9000102";
    EXPECT_EQ(ProfilePanelViewModel::LookOf(other, *Data), first);

    UserProfile stored;
    stored.user_id = "9000100";
    stored.wearing_list = {"20101", "21602"};
    EXPECT_EQ(ProfilePanelViewModel::LookOf(stored, *Data), stored.wearing_list);
}

// The id names a file of ours below the secure documents: one that could leave "Pfs" is refused.
TEST_F(ProfilePanelTest, AnotherPlayersIdNeverLeavesTheProfileFolder)
{
    const std::pair<const char*, bool> ids[] = {{"9000123", true}, {"..", false},    {"../user", false},
                                                {"a/b", false},    {"a\\b", false},  {"", false},
                                                {"x..y", false},   {"dots.ok", true}};
    for (const auto& [id, safe] : ids)
        EXPECT_EQ(ProfilePanelViewModel::IsSafeProfileFileName(id), safe) << id;

    const auto other = New<UserProfile>();
    other->user_id = "../../user";
    other->user_display_name = "Intruder";
    const auto panel = Open(other);
    Play("wait \"User Profile\" 3");
    EXPECT_FALSE(panel->IsMe);
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_EQ(TextOf("UserNameLabel"), "Intruder");
    EXPECT_FALSE(IsVisible("UserNameEditButton"));
    EXPECT_FALSE(Directory::Exists(StoragePath::Instance()->GetSecureDocumentPath("Pfs")));
}

// A player known by neither a device nor a login has no backup: the look-up is not made, since it would find this
// device's own, and once the alert is read the panel shows the profile's texts, with no figure, facts or portfolio.
TEST_F(ProfilePanelTest, APlayerWithoutDeviceOrLoginShowsTheirTextsAlone)
{
    const auto other = New<UserProfile>();
    other->user_id = "9000205";
    other->user_display_name = "Chloe Z.";
    other->device_unique_id = "";
    other->facebook_id = "none";
    other->staff_owned = "1";
    other->last_login_time = Clock::UtcNow().AddDays(-2);
    const auto panel = Open(other);
    Play("wait \"User Profile\" 3");
    EXPECT_EQ(panel->LoadStatus.Get(), LoadingStatus::SUCCESS);
    EXPECT_FALSE(panel->Connection);
    Play("tap AlertView/Frame/Button");
    Settle();
    EXPECT_EQ(panel->ProfileStatusList.Count(), 0);
    EXPECT_FALSE(Game->IsProfilePanelShowing) << "no figure was stood up";
    EXPECT_FALSE(IsVisible("\"Fashionista Since\""));
    EXPECT_EQ(TextOf("StatusLabel"), "Active");
    EXPECT_EQ(TextOf("IDLabel"), "9000205");
    EXPECT_FALSE(IsVisible("ContactEditButton"));
    EXPECT_TRUE(IsVisible("ContactPanelButton")) << "another player's contact can always be opened";
}

// Another player who left no contact text is told so in the contact panel, in place of an empty box; a contact text
// is shown as it stands, and the own empty box stays where the own text is written.
TEST_F(ProfilePanelTest, AnotherPlayersMissingContactIsSaidInTheContactPanel)
{
    struct Case {
        bool other;
        const char* contact;
        bool saidMissing;
    };
    const Case cases[] = {
        {true, "", true}, {true, "  ", true}, {true, "Find me on Sundays.", false}, {false, "", false}};
    for (const auto& [other, contact, saidMissing] : cases) {
        SCOPED_TRACE(fmt::format("{} \"{}\"", other ? "another player" : "own", contact));
        Ptr<UserProfile> profile;
        if (other) {
            profile = New<UserProfile>();
            profile->user_id = "9000301";
            profile->user_display_name = "Chloe Z.";
            profile->device_unique_id = "";
            profile->facebook_id = "none";
            profile->contact_info = contact;
        } else
            DynamoDBService::MyUserProfile()->contact_info = contact;
        const auto panel = Open(profile);
        if (other) {
            Play("wait \"User Profile\" 3");
            Play("tap AlertView/Frame/Button");
        }
        Settle();
        Play("tap ContactPanelButton");
        Play("wait CloseContactPanelButton 3");
        Play("run 0.5");
        EXPECT_EQ(IsVisible("\"No contact info yet.\""), saidMissing);
        EXPECT_EQ(IsVisible("ContactInfoBox"), !saidMissing);
        if (!saidMissing)
            EXPECT_EQ(TextOf("ContactInfoLabel"), contact);
        if (other && saidMissing && !*contact)
            Shot("profile-contact-missing");
        Play("tap CloseContactPanelButton");
        panel->DoClose();
        Settle();
    }
}

// A backup holds the preferences' database beside the player's, and the one shown is always the player's.
TEST_F(ProfilePanelTest, OnlyThePlayersDatabaseOfABackupIsInstalled)
{
    const TemporaryFolder unpacked;
    for (const char* name : {"playerPrefs.db", "user.db"})
        File::WriteAllText(unpacked / name, name);
    ASSERT_TRUE(ProfilePanelViewModel::InstallFetchedDatabase(unpacked.Path(), "9000123"));
    const std::string installed = StoragePath::Instance()->GetSecureDocumentPath("Pfs/9000123.dk");
    EXPECT_EQ(File::ReadAllText(installed), "user.db");

    const TemporaryFolder prefsOnly;
    File::WriteAllText(prefsOnly / "playerPrefs.db", "prefs");
    EXPECT_FALSE(ProfilePanelViewModel::InstallFetchedDatabase(prefsOnly.Path(), "9000124"));
    EXPECT_FALSE(ProfilePanelViewModel::InstallFetchedDatabase(unpacked.Path(), "../9000125"));
}

TEST_F(ProfilePanelTest, ThePortfolioShowsTheEntriesOfEachKindAndOpensOneLarge)
{
    Add<DB::UserContest>([](DB::UserContest& entry) {
        entry.ContestId = 30001;
        entry.Ranking = 0;
        entry.TotalUser = 0;
        entry.SubmittedPath = "contest/none.jpg";
    });
    const auto panel = Open();
    Tap("PortfolioTab");
    Play("run 0.5");
    EXPECT_TRUE(IsLit("DressTab"));
    ASSERT_EQ(panel->PortfolioElementList.Count(), 1);
    EXPECT_EQ(panel->PortfolioElementList[0]->Title, "Garden Party");
    EXPECT_EQ(TextOf("Details"), "1/1");
    EXPECT_TRUE(IsVisible("\"Awaiting result\""));
    Shot("profile-portfolio");

    // A kind without entries says why, and the same kind twice does not load again.
    Tap("ShopTab");
    Play("run 0.3");
    EXPECT_TRUE(IsVisible("EmptyPortfolioLabel"));
    EXPECT_THAT(TextOf("EmptyPortfolioLabel"), testing::AnyOf("No Challenge results yet. Come join in!",
                                                              "Challenges will be available from level 5."));
    panel->PorfolioList.push_back(nullptr);
    Tap("ShopTab");
    EXPECT_EQ(panel->PorfolioList.size(), 1U) << "not loaded again";

    Tap("DressTab");
    Play("run 0.3");
    Tap("ShowURLBtn");
    Play("run 0.3");
    ASSERT_EQ(panel->SelectedPortfolio.Get(), panel->PortfolioElementList[0]);
    const auto large = Scene::Find("PorfolioPortrait")->GetComponent<SelectedPorfolioContainer>();
    EXPECT_TRUE(large->Container->IsActiveInHierarchy());
    EXPECT_EQ(large->RankLabel->Text(), "Awaiting result");
    EXPECT_EQ(large->ScoreLabel->Text(), "");
    // Its picture cannot be had: the large view says so, as the cell does, and offers nothing to save.
    EXPECT_EQ(large->Texture->MainTexture(), Handle<Texture>(ContestPictures::Unavailable()));
    EXPECT_FALSE(large->LoadingIcon->IsActiveSelf());
    EXPECT_FALSE(large->DownloadBtn->GetObject()->IsActiveSelf());
    Shot("profile-portfolio-large");
    Tap("PorfolioPortrait/Container/Row/Column/Row/CloseBtn");
    EXPECT_FALSE(panel->SelectedPortfolio.Get());
    EXPECT_FALSE(large->Container->IsActiveInHierarchy());

    // Back from the profile, the tab selects the kind it last showed, which keeps its list and page.
    panel->PorfolioList.push_back(nullptr);
    Tap("ProfileTab");
    Play("run 0.3");
    Tap("PortfolioTab");
    Play("run 0.3");
    EXPECT_TRUE(IsLit("DressTab"));
    EXPECT_EQ(panel->PorfolioList.size(), 2U) << "not loaded again";
    EXPECT_EQ(panel->PortfolioElementList.Count(), 1);
}

// An empty portfolio tells the own player below the contests' level the level at which they open.
TEST_F(ProfilePanelTest, AnEmptyPortfolioTellsWhenTheContestsOpen)
{
    const std::pair<int, const char*> cases[] = {
        {UserDataService::ContestUnlockLevel - 1, "Challenges will be available from level 5."},
        {UserDataService::ContestUnlockLevel, "No Challenge results yet. Come join in!"},
    };
    for (const auto& [level, text] : cases) {
        Player()->UserLevel = level;
        const auto panel = Open();
        Tap("PortfolioTab");
        Play("run 0.3");
        EXPECT_TRUE(IsVisible("EmptyPortfolioLabel")) << level;
        EXPECT_EQ(TextOf("EmptyPortfolioLabel"), text) << level;
        panel->CloseCommand.Execute();
        Play("run 0.5");
    }
}

namespace {

/// Online, with a server whose picture "/entry.png" is sent only once the test says so; it answers anything else with
/// "not found" at once.
class ProfilePanelPictureTest : public ProfilePanelTest {
protected:
    ProfilePanelPictureTest() { SetBackend(_server.Url()); }
    ~ProfilePanelPictureTest() override { Send(); }

    std::string PictureUrl() const { return _server.Url() + "/entry.png"; }
    bool IsAsked() const
    {
        return std::ranges::any_of(_server.Requests(),
                                   [](const std::string& request) { return request.starts_with("GET /entry.png "); });
    }
    void Send() { _send.Set(); }

private:
    ScriptedServer::Reply Answer(const std::string& request) const
    {
        if (!request.starts_with("GET /entry.png ") || !_send.Wait(std::chrono::seconds(30)))
            return {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"};
        return ScriptedServer::Ok(std::string(_png.begin(), _png.end()));
    }

    Bytes _png = File::ReadAllBytes(Path::Join(BuildFolder(), "content/qoxa_splash.png"));
    ManualResetEvent _send;
    ScriptedServer _server{[this](const std::string& request) { return Answer(request); }};
};

}

// A cell lets its picture go when it goes, also when the picture comes only after it has gone.
TEST_F(ProfilePanelPictureTest, APortfolioPictureThatArrivesAfterItsCellHasGoneIsLetGo)
{
    Add<DB::UserContest>([&](DB::UserContest& entry) {
        entry.ContestId = 30001;
        entry.SubmittedPath = PictureUrl();
    });
    Open();
    Tap("PortfolioTab");
    ASSERT_TRUE(RunUntil([&] { return IsAsked(); }, 10)) << "the cell asks for its picture";
    const Handle<SceneObject> cell = Scene::Find("ShowURLBtn");
    ASSERT_TRUE(cell);
    Tap("CloseButton");
    Settle();
    ASSERT_FALSE(cell) << "the panel's cells are gone";

    Send();
    ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 30));
    RunFrames(3);
    const auto loader = WWWTextureLoader::Instance();
    EXPECT_TRUE(loader->TextureList().empty()) << "nobody shows it";

    Handle<Texture2D> kept;
    loader->Load(PictureUrl(), [&](const Handle<Texture2D>& texture) { kept = texture; });
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(kept); }, 30)) << "what was served is a picture";
    EXPECT_EQ(loader->TextureList().size(), 1U);
}

// A panel opened again while the picture of its first opening is still on its way shows that picture: the cell that has
// gone lets go of it only when no cell waits for it.
TEST_F(ProfilePanelPictureTest, APictureOnItsWayIsShownByTheCellOfAPanelOpenedAgain)
{
    Add<DB::UserContest>([&](DB::UserContest& entry) {
        entry.ContestId = 30001;
        entry.SubmittedPath = PictureUrl();
    });
    Open();
    Tap("PortfolioTab");
    ASSERT_TRUE(RunUntil([&] { return IsAsked(); }, 10));
    Tap("CloseButton");
    Settle();
    Open();
    Tap("PortfolioTab");
    Settle();
    ASSERT_TRUE(Scene::Find("ShowURLBtn")) << "the panel's cell waits for the same picture";

    Send();
    ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 30));
    RunFrames(3);
    const auto loader = WWWTextureLoader::Instance();
    ASSERT_EQ(loader->TextureList().size(), 1U) << "the cell shows it";
    const auto pictures = Scene::FindAll<Ui::Picture>();
    EXPECT_TRUE(std::ranges::any_of(pictures, [&](const Handle<Ui::Picture>& picture) {
        return picture->MainTexture() && picture->MainTexture() == Handle<Texture>(loader->TextureList().front());
    }));

    Tap("CloseButton");
    Settle();
    EXPECT_TRUE(loader->TextureList().empty()) << "and lets it go with its panel";
}

// "Saved" is told when the gallery has the picture, and never for a save that failed.
TEST_F(ProfilePanelTest, ThePictureIsSavedToTheGalleryBeforeSavedIsShown)
{
    Open();
    const auto large = Scene::Find("PorfolioPortrait")->GetComponent<SelectedPorfolioContainer>();
    int told = 0;
    large->OnDownloadClicked = [&](const auto&) { ++told; };
    large->SaveToGallery(Bytes{'t', 'e', 'x', 't'});
    RunFrames(3);
    EXPECT_EQ(told, 0);
    large->SaveToGallery(Bytes{0xff, 0xd8, 0xff, 0xd9});
    RunFrames(3);
    EXPECT_EQ(told, 1);
}

// The own profile's facts come from the save: a kind's best place is its smallest place above 0 ("0" for a kind
// never ranked), the challenges score is the whole mean of the scores of every result, the one still awaiting its
// place too, and the player herself is no staff she owns. A first-install date already there stays.
TEST_F(ProfilePanelTest, TheOwnProfilesFactsAreWorkedOutFromTheSave)
{
    std::vector<Ptr<DB::Contest>> fashion;
    for (const auto& contest : Game->ContestService->ContestDictionary().Values())
        if (contest->IsFashionContest())
            fashion.push_back(contest);
    ASSERT_GE(fashion.size(), 3U) << "the game data holds fashion contests";
    const std::pair<int, int> results[] = {{7, 40}, {3, 40}, {0, 0}};
    int total = 0;
    for (std::size_t i = 0; i < std::size(results); ++i) {
        Add<DB::UserContest>([&](DB::UserContest& entry) {
            entry.ContestId = fashion[i]->ContestId;
            entry.Ranking = results[i].first;
            entry.TotalUser = results[i].second;
        });
        total +=
            Korrin::Services::ContestService::GetScore(results[i].first, results[i].second, fashion[i]->BasePercent);
    }
    const auto own = DynamoDBService::MyUserProfile();
    own->first_install_date = "";
    ASSERT_EQ(DynamoDBService::RefreshMyUserProfile(), own);
    EXPECT_EQ(own->best_fashion_ranking, "3");
    EXPECT_EQ(own->best_boutique_ranking, "0");
    EXPECT_EQ(own->best_makeup_ranking, "0");
    EXPECT_EQ(own->challenges_score, std::to_string(total / 3));
    EXPECT_EQ(own->staff_owned, std::to_string(std::ranges::count_if(Data->UserCharacterList(),
                                                                     [&](const auto& mine) {
                                                                         return std::ranges::any_of(
                                                                             Data->CharacterList(), [&](const auto& c) {
                                                                                 return c->CharacterId ==
                                                                                            mine->CharacterId &&
                                                                                        c->CharacterType == "staff";
                                                                             });
                                                                     }) -
                                               1));
    EXPECT_EQ(own->vip_level, std::to_string(Data->UserData()->UserVIP_Level));
    ASSERT_EQ(own->first_install_date.size(), 10U);
    EXPECT_EQ(own->first_install_date[2], '/');
    EXPECT_EQ(own->first_install_date[5], '/');
    own->first_install_date = "01/02/2020";
    DynamoDBService::RefreshMyUserProfile();
    EXPECT_EQ(own->first_install_date, "01/02/2020");
}

}

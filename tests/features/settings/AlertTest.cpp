/*
 * Shows alerts built by AlertFactory on a running game screen, and compares the titles and words
 * of others as plain objects. The screen tests raise alerts through one view model, run about half
 * a second of frames, tap or close the view and then read Game->IsAlertViewShowing. Callbacks
 * write to one shared string, which therefore holds the order in which they ran. The tests of
 * failures throw inside Boundary, look at the notice that follows and empty the fault list with
 * Faults::Take before the next case. The tests of titles and words need no view, only the factory
 * and, for furniture, the starter data.
 */
#include "controller/GameController.h"
#include "data/boutique/FurnitureType.h"
#include "device/Gallery.h"
#include "device/Store.h"
#include "engine/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/settings/AlertView.h"
#include "features/settings/BubbleAlertView.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/time/TimeManager.h"
#include "kits/tween/Tweens.h"
#include "net/NetworkManager.h"
#include "net/NetworkStatus.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "support/Folders.h"
#include "support/engine/Pixels.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/light/UIViewController.h"

// Gives each test a network manager, a game controller and a backdrop to show alerts over. The
// camera service is in place before the first frame runs, and the game tick is turned off only
// after that frame.
class AlertTest : public ScreenTest {
protected:
    void SetUp() override
    {
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->CloseUpCameraService = New<Korrin::Services::CloseUpCameraService>();
        RunFrames(1);
        Game->EnableGameTick(false);
        ShowBackdrop();
    }

    // Makes a callback that appends the text to Answers. The text is copied into the callback, so
    // it outlives this call, while the fixture is captured by pointer, so the callback must not
    // run after the test has ended.
    std::function<void()> Note(std::string text)
    {
        return [this, text] { Answers += text; };
    }

    Handle<GameController> Game;
    Ptr<BaseViewModel> Asker = New<BaseViewModel>();
    // Grows through a whole test and is not cleared between alerts, so both its content and its
    // length can be checked at the end.
    std::string Answers;
};

// ShowAlert takes the callback for a confirmed alert first and the one for a dismissed alert
// second. The gem alert is confirmed, the exit alert dismissed and the last one confirmed, which
// gives "123"; a wrong callback would put "never" into the string.
TEST_F(AlertTest, AlertsQueueAndEachRunsItsOwnCallback)
{
    Asker->ShowAlert(AlertFactory::CreateConfirmGemSpendAlert(), [&] {
        // By the time this runs the exit alert is already waiting, so the alert raised here goes
        // behind it: gems, exit, coming soon.
        Answers += "1";
        Asker->ShowAlert(AlertFactory::CreateComingSoonAlert(), Note("3"), Note("never"));
    });
    Asker->ShowAlert(AlertFactory::CreateExitGameAlert(), Note("never"), Note("2"));
    RunSeconds(0.5);
    Shot("alert");
    EXPECT_EQ(TextOf("AlertView/Frame/Message"), "This action will use gems.");
    EXPECT_TRUE(Game->IsAlertViewShowing);
    Tap("Frame/Button");
    Play("wait \"Exit Game?\"");
    EXPECT_TRUE(Game->IsAlertViewShowing) << "the queued alert holds off the back key and the popups";
    Play("tap 20,20\nwait \"Coming Soon\"");
    EXPECT_TRUE(Game->IsAlertViewShowing) << "so does one that a callback raised";
    // The tap in the corner that dismissed the exit alert does not dismiss this one. It stays up
    // with input off until its button is tapped, and only then is "3" added.
    Play("tap 20,20\nrun 0.2");
    EXPECT_FALSE(IsInputOn());
    Tap("Frame/Button");
    Settle();
    EXPECT_EQ(Answers, "123");
    EXPECT_FALSE(Game->IsAlertViewShowing);
}

TEST_F(AlertTest, TheAnswerIsActedOnWithTheAlertGone)
{
    // A contest entry's gems are queued from the answer to its alert, and open at once only if no alert holds them.
    bool held = true;
    // The flag starts as true, so the test fails if the callback finds the alert still showing and
    // also if the callback is not run at all.
    Asker->ShowAlert(AlertFactory::CreateComingSoonAlert(), [&] { held = Game->IsAlertViewShowing; });
    RunSeconds(0.5);
    Tap("Frame/Button");
    Settle();
    EXPECT_FALSE(held);
    EXPECT_FALSE(Game->IsAlertViewShowing);
}

TEST_F(AlertTest, AnAlertThatCanOnlyBeConfirmedDimsTheScreenAsMuchAsAnyOther)
{
    // Shows one alert, captures the screen once it has had time to open, and answers it before
    // returning. Without that answer the second alert would wait behind the first and the second
    // capture would show the wrong one.
    const auto dimmed = [&](const Ptr<AlertFactory::Alert>& alert) {
        Asker->ShowAlert(alert);
        RunSeconds(0.5);
        const Image screen = Graphics::CaptureScreen();
        Tap("Frame/Button");
        Settle();
        // Rows count from 0, so in an image 1000 high the last is 999 and this reads 979, twenty
        // short of it. The point is near a corner, where the dimmed backdrop is seen rather than
        // the alert.
        return screen.At(20, screen.Height - 21);
    };
    const Color32 dismissable = dimmed(AlertFactory::CreateExitGameAlert());
    const Color32 confirmOnly =
        dimmed(AlertFactory::Create("Network Problem", "Please check the network.", false, "Okay"));
    EXPECT_TRUE(Looks(confirmOnly, dismissable.ToColor()));
}

TEST_F(AlertTest, NothingIsLeftBehind)
{
    // Runs an alert and a bubble message through their whole life and returns how many scene
    // objects are alive afterwards.
    const auto showBoth = [&] {
        Asker->ShowAlert(AlertFactory::CreateComingSoonAlert());
        BubbleAlertView::Show("Get more gems to unlock and win the prize!");
        Play("tap Frame/Button\nwait Msg\nrun 0.5");
        Shot("bubble");
        // The count waits until the message is gone and a little longer, so that objects still on
        // their way out are not taken for leftovers.
        Play("gone Msg 3\nrun 0.2");
        return SceneThing::LiveCount();
    };
    // The first round may create objects that are kept for later use, so its result is the
    // baseline. One object left behind in each round would make the second count larger by one.
    const int first = showBoth();
    EXPECT_EQ(showBoth(), first);
}

TEST_F(AlertTest, BackupAges)
{
    // Ages are in minutes and are rounded down to whole units: 90 is an hour and a half and reads
    // 1h, 1800 is 30 hours and reads 1d, 3600 is 60 hours or two and a half days and reads 2d. An
    // age of zero gives no text.
    const std::pair<double, const char*> ages[] = {
        {0, ""}, {40, "(40m ago)"}, {90, "(1h ago)"}, {1800, "(1d ago)"}, {3600, "(2d ago)"}};
    // Backups are dated in universal time: a zone far from it changes nothing.
    for (const int zone : {0, 8, -5}) {
        Clock::SetZone(TimeSpan(zone, 0, 0));
        for (const auto& [minutes, text] : ages)
            EXPECT_EQ(AlertFactory::BackupAgeText(Clock::UtcNow() - TimeSpan::FromMinutes(minutes)), text) << zone;
    }
    // The zone is set on Clock and not on the fixture, so it is cleared once the loop is done. A
    // backup without a date then gives the same empty text as one made just now.
    Clock::SetZone(std::nullopt);
    EXPECT_EQ(AlertFactory::BackupAgeText(std::nullopt), "");
}

TEST_F(AlertTest, AThousandAlertsLeaveNoViewBindingOrSubscriptionBehind)
{
    // Opens one alert, confirms it and returns a weak pointer to its view model, which tells the
    // caller whether anything still holds it.
    const auto openAndAnswer = [&] {
        Asker->ShowAlert(AlertFactory::CreateComingSoonAlert(), Note("y"));
        // Moves the clock half a second and then runs a single frame, which lets an animation
        // cover its time in one step and keeps a thousand rounds short.
        const auto longFrame = [&] {
            Clock::Advance(TimeSpan::FromSeconds(0.5));
            RunFrames(1);
        };
        longFrame();
        const auto view = newframework::UIViewController::Instance()->GetView<AlertView>();
        // A strong pointer returned from here would keep the view model alive by itself and make
        // the check in the loop meaningless.
        const WeakPtr<AlertViewModel> alert = view->ViewModel();
        // Calls the view's handler directly instead of tapping; true confirms, which runs the
        // callback that adds "y".
        view->OnCloseBtnClicked(true);
        longFrame();
        longFrame();
        return alert;
    };
    // The counts are taken after one full round, so whatever is created once and then kept is in
    // them already.
    openAndAnswer();
    const int things = SceneThing::LiveCount();
    const auto ticks = TimeManager::Instance()->OnGameTimeTick.Count();

    // The weak pointer converts to false once the view model has been destroyed. ASSERT rather
    // than EXPECT ends the test at the first round that leaves one alive, instead of reporting the
    // same failure up to a thousand times.
    for (int i = 0; i < 1000; ++i)
        ASSERT_FALSE(openAndAnswer());

    EXPECT_EQ(SceneThing::LiveCount(), things);
    EXPECT_EQ(TimeManager::Instance()->OnGameTimeTick.Count(), ticks);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_TRUE(newframework::UIViewController::Instance()->GetViewList<AlertView>().empty());
    // One "y" comes from the round before the counts and 1000 from the loop.
    EXPECT_EQ(Answers.size(), 1001u);
    EXPECT_FALSE(Game->IsAlertViewShowing);
    EXPECT_TRUE(IsInputOn());
}

// An action whose write failed in play was taken back; the player hears so, in words that say why, once however
// many writes failed meanwhile. A failure of anything else is the log's alone.
TEST_F(AlertTest, AWriteThatFailsInPlaySaysThatTheActionWasNotDone)
{
    // The notice is for failures in play, so the game is marked as entered before anything is
    // thrown.
    Game->IsEnteredGame = true;
    // The parameter is auto so that each error is thrown with its own type. Taken as a base class
    // by value, it would lose the type and the result code by which its cause is known.
    const auto fail = [](auto error) { Boundary("an input event", [&] { throw error; }); };
    fail(StateError("not a write"));
    RunSeconds(0.5);
    EXPECT_FALSE(Game->IsAlertViewShowing);
    EXPECT_EQ(Faults::Take().size(), 1u);

    // All three are thrown before another frame runs, so one notice has to serve for them
    // together.
    for (int tap = 0; tap < 3; ++tap)
        fail(SQLite::SQLiteException(SQLite::Result::Full, "database or disk is full"));
    RunSeconds(0.5);
    Shot("cannot-save");
    EXPECT_EQ(TextOf("AlertView/Frame/Box/Title"), "Cannot Save");
    EXPECT_THAT(TextOf("AlertView/Frame/Message"), testing::HasSubstr("no room left to save your game"));
    Tap("Frame/Button");
    RunSeconds(0.5);
    EXPECT_FALSE(Game->IsAlertViewShowing) << "one notice for the three failures";
    // The player saw one notice, but each failure was recorded. Take also empties the list: the
    // fault taken earlier is not counted again here.
    EXPECT_EQ(Faults::Take().size(), 3u);

    fail(SQLite::SQLiteException(SQLite::Result::IOError, "disk I/O error"));
    RunSeconds(0.5);
    EXPECT_THAT(TextOf("AlertView/Frame/Message"), testing::HasSubstr("cannot be written to"));
    Tap("Frame/Button");
    RunSeconds(0.5);
    // Drops the fault of the disk error, so that the last count below is of the damaged file
    // alone.
    Faults::Take();

    // A file of the game's cut short while it runs (here the game's data) cannot be read: it is damaged, which the
    // next start mends, whatever the room on the disk or the folder's rights.
    const TemporaryFolder folder;
    const std::string data = folder / "app.db";
    {
        // The inner block closes the connection before the file is read back, so the bytes copied
        // are those of a finished database.
        SQLite::SQLiteConnection db(data);
        db.Execute("create table item (item_id integer primary key, name text)");
        // 400 names of 200 characters are 80,000 bytes of text, far more than the 12,288 that are
        // kept below, so the cut is sure to take away rows.
        for (int i = 0; i < 400; ++i)
            db.Execute("insert into item (name) values (?)", {std::string(200, 'x')});
    }
    const Bytes whole = File::ReadAllBytes(data);
    // Keeps 12,288 bytes, three pages at SQLite's default page size of 4096. The first page, with
    // the header and the table's definition, survives, so the query can be prepared; counting the
    // rows then has to visit pages that are gone.
    File::WriteAllBytes(data, ByteSpan(whole).first(4096 * 3));
    Boundary("an input event", [&] { SQLite::SQLiteConnection(data).Execute("select count(*) from item"); });
    RunSeconds(0.5);
    // The title is the same as for a failed write, so only the message tells the player which of
    // the two happened.
    EXPECT_EQ(TextOf("AlertView/Frame/Box/Title"), "Cannot Save");
    EXPECT_THAT(TextOf("AlertView/Frame/Message"), testing::HasSubstr("A file of your game is damaged"));
    EXPECT_THAT(TextOf("AlertView/Frame/Message"), testing::Not(testing::HasSubstr("cannot be written to")));
    EXPECT_EQ(Faults::Take().size(), 1u);
}

/// A start that fails says what happened and what to do, by the cause, and keeps the number for support.
TEST(StartFailedAlert, SaysWhatHappenedAndKeepsTheNumber)
{
    using SQLite::Result;
    using SQLite::SQLiteException;
    // An exception_ptr lets errors of different types share one array. The two FileErrors differ
    // in nothing but their text and still need different titles, so the system's words in that
    // text decide between a full disk and a read-only one. An error of neither kind gets the
    // general title with the number in it.
    const std::pair<std::exception_ptr, const char*> cases[] = {
        {std::make_exception_ptr(SQLiteException(Result::Full, "database or disk is full")), "Storage Full"},
        {std::make_exception_ptr(FileError("Could not write \"a\": No space left on device")), "Storage Full"},
        {std::make_exception_ptr(SQLiteException(Result::ReadOnly, "attempt to write a readonly database")),
         "Cannot Save"},
        {std::make_exception_ptr(FileError("Could not write \"a\": Read-only file system")), "Cannot Save"},
        {std::make_exception_ptr(SQLiteException(Result::Corrupt, "database disk image is malformed")), "Save Damaged"},
        {std::make_exception_ptr(StateError("The main menu did not open")), "Unexpected Error - 7004"},
    };
    for (const auto& [failure, title] : cases) {
        try {
            // An exception_ptr gives access to its error only by rethrowing it. Catching by
            // reference keeps the real type for the factory to examine.
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            SCOPED_TRACE(error.what());
            const auto alert = AlertFactory::CreateStartFailedAlert("7004", error);
            EXPECT_EQ(alert->Title, title);
            // The number ends the message for every cause, including those whose title does not
            // show it.
            EXPECT_THAT(alert->Content, testing::EndsWith(". (Error 7004)"));
            EXPECT_THAT(alert->Content, testing::Not(testing::HasSubstr("Unexpected Error 7004")));
        }
    }
}

/// A purchase that is paid for and waits for a later launch says so, whatever the connection; any other failure, the
/// store's server out of reach or offline among them, is the plain "Purchase Failed", which charges nothing.
TEST(PurchaseFailedAlert, OnlyAPaidPurchaseSaysThatItWaits)
{
    using Vessa::Net::AdapterConnectivity;
    // Reachability is a single value for the whole process. It is kept here and put back after the
    // loops, so later tests find it as it was.
    const auto reachability = Vessa::Net::NetworkStatus::NetworkReachability.load();
    for (const auto network : {AdapterConnectivity::ReachableViaLocalAreaNetwork, AdapterConnectivity::NotReachable}) {
        Vessa::Net::NetworkStatus::NetworkReachability = network;
        for (const auto reason : {PurchaseFailure::PurchasingUnavailable, PurchaseFailure::PaymentDeclined,
                                  PurchaseFailure::ProductUnavailable, PurchaseFailure::Unknown,
                                  PurchaseFailure::NotSaved, PurchaseFailure::Unchecked}) {
            // These two reasons mean that the player has paid; the other four mean that nothing
            // was charged.
            const bool isPaid = reason == PurchaseFailure::NotSaved || reason == PurchaseFailure::Unchecked;
            const auto alert = AlertFactory::CreatePurchaseFailedAlert(reason);
            EXPECT_EQ(alert->Title, isPaid ? "Purchase Waiting" : "Purchase Failed") << EnumName(reason);
            // Compares two truth values, so it fails when a paid purchase does not mention the
            // payment and equally when a failed one claims it.
            EXPECT_EQ(alert->Content.find("paid for") != std::string::npos, isPaid) << EnumName(reason);
            if (!isPaid)
                EXPECT_EQ(alert->Content, "There was an error completing this transaction. Please try again later.");
        }
    }
    Vessa::Net::NetworkStatus::NetworkReachability = reachability;
}

/// A saved picture's alert says where it is, the folder of the game's album, and names no phone's photo app.
TEST_F(AlertTest, ASavedPicturesAlertNamesTheAlbumsFolder)
{
    if (!Vessa::ApplicationDetails::Has(Vessa::ApplicationDetails::CurrentSkin))
        // The game's own kind of record, which the tests after this one in the process read as the game does.
        Vessa::ApplicationDetails::Add(Vessa::ApplicationDetails::CurrentSkin, Details);
    // The album's name is set before the alerts are made because their text is built from it, and
    // the expected folder comes from the same name.
    Vessa::ApplicationDetails::CurrentDetails()->AlbumName = "Qoxa";
    const std::string folder = Gallery::AlbumFolder("Qoxa");
    for (const auto& alert :
         {AlertFactory::CreateBoutiqueSnapshotSavedAlert(), AlertFactory::CreatePortfolioSavedAlert(),
          AlertFactory::CreateContestResultSavedAlert()}) {
        EXPECT_THAT(alert->Content, testing::EndsWith("was saved in the game's album, the folder " + folder));
        EXPECT_THAT(alert->Content, testing::Not(testing::HasSubstr("Photos")));
    }
}

namespace {

/// The factory's alerts whose words depend on what they are given, over the game's own furniture types.
class AlertTextTest : public StarterDataTest {};

}

TEST_F(AlertTextTest, TheWordsFollowWhatTheAlertIsGiven)
{
    // Several rows mark where a wording changes. The packs left are 8 less the number given: 4
    // leaves 4 and 5 leaves 3. Bytes are divided by a million and rounded to two decimals without
    // trailing zeros, so 12,345,678 reads 12.35MB and 5,000,000 reads 5MB. In the furniture rows
    // the numbers are type ids, with 1 for racks, 2 for tables and 3 for fitting rooms, and 0
    // leaves that place empty. An error code is left out only when it is empty; a single space
    // still gets its line.
    const std::pair<Ptr<AlertFactory::Alert>, std::string> texts[] = {
        {AlertFactory::CreateFreeGemsRewardedSuccessAlert(2), "2 Gems added!"},
        {AlertFactory::CreateFreeGemsRewardedSuccessAlert(1), "1 Gem added!"},
        {AlertFactory::CreateFreeGemsRewardedSuccessAlert(0), "0 Gem added!"},
        {AlertFactory::CreateRemoveAllFurnitureAlert(1), "1 item will be stored"},
        {AlertFactory::CreateRemoveAllFurnitureAlert(0), "0 items will be stored"},
        {AlertFactory::CreateAfterBoughtSpecialDealAlert(4, "Gold"), "Buy 4 more pack(s) to unlock Gold Reward Pack"},
        {AlertFactory::CreateAfterBoughtSpecialDealAlert(5, "Gold"), "Buy 3 more pack(s) to unlock Gold Reward Pack"},
        {AlertFactory::CreateQuestItemLockedPopup("Tea Dress", "Picnic", 199),
         "Tea Dress is unlocked by quest Picnic at level 199."},
        {AlertFactory::CreateQuestItemLockedPopup("Tea Dress", "Picnic", 200),
         "Tea Dress is unlocked by quest Picnic ."},
        {AlertFactory::CreateNetworkProblemAlert(""), "Please check the network."},
        {AlertFactory::CreateNetworkProblemAlert(" "), "Please check the network.\nError Code:  "},
        {AlertFactory::CreateNotEnoughDiskSpaceAlert("1", 12'345'678), "Please clear 12.35MB more of space to Play"},
        {AlertFactory::CreateNotEnoughDiskSpaceAlert("1", 5'000'000), "Please clear 5MB more of space to Play"},
        {AlertFactory::CreateVIPItemLockedAlert("", "", 0), "This item is included in the VIP bundle "},
        {AlertFactory::CreateVIPItemLockedAlert("", "", 3), "This item is included in the VIP level 3\n\" \" "},
        {AlertFactory::CreateBundleItemLockedAlert("Tea Dress", "Spring"),
         "This item is included in the bundle\n\"Spring \" "},
        {AlertFactory::CreateCloudBackupConfrimAlert(7, 5, std::nullopt),
         "Cloud save - level 7 \n\nYour device - level 5"},
        {AlertFactory::CreateNoFurnitureAlert(1, 2, 3),
         "Racks or Tables are needed to sell this item! Don't forget Fitting Rooms too!"},
        {AlertFactory::CreateNoFurnitureAlert(1, 2, 0), "Racks or Tables are needed to sell this item!"},
        {AlertFactory::CreateNoFurnitureAlert(1, 0, 3), "Racks and Fitting Rooms are needed to sell this item!"},
        {AlertFactory::CreateNoFurnitureAlert(0, 0, 3), "Fitting Rooms are needed to sell this item!"},
        {AlertFactory::CreateNoFreeFurnitureAlert(1, 0), "No free Racks available!"},
        {AlertFactory::CreateNoFreeFurnitureAlert(1, 2), "No free Racks or Tables available!"},
    };
    for (const auto& [alert, text] : texts)
        EXPECT_EQ(Value(alert->Content).ToString(), text);
}

TEST_F(AlertTextTest, AFurnitureAlertOffersMoreOnlyOfAKindThatCanBeHadForIt)
{
    // Reads the first icon without a check, so an alert passed here must have at least one.
    const auto offer = [](const Ptr<AlertFactory::Alert>& alert) {
        return std::pair(alert->AlertIcons.front().Title, alert->ShowCloseButton);
    };
    using Offer = std::pair<std::string, bool>;
    // A rack is stocked; a fitting room is where products are tried on; a register is neither.
    EXPECT_EQ(offer(AlertFactory::CreateNoFurnitureAlert(1, 0, 3)), Offer("Get More", true));
    EXPECT_EQ(offer(AlertFactory::CreateNoFurnitureAlert(0, 0, 3)), Offer("Get More", true));
    // The icon is the picture of the furniture type that was asked for, here type 3.
    EXPECT_EQ(AlertFactory::CreateNoFurnitureAlert(0, 0, 3)->AlertIcons.front().SpriteName,
              Data->GetFurnitureType(3)->FurnitureImagePath());
    // With nothing to offer for types 6 and 4, the button only acknowledges the alert, and no
    // separate close button is shown.
    EXPECT_EQ(offer(AlertFactory::CreateNoFurnitureAlert(0, 0, 6)), Offer("Okay", false));
    EXPECT_EQ(offer(AlertFactory::CreateNoFreeFurnitureAlert(4, 0)), Offer("Okay", false));
    EXPECT_EQ(AlertFactory::CreateNoFreeFurnitureAlert(4, 0)->Title, "Sorry...");
}

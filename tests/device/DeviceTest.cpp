/*
 * Drives the device layer through one engine fixture and records what its callbacks and events
 * deliver, mostly as strings in one list so that order and count can be compared. Restart begins a
 * new launch over the same data folder, and RunFrames lets waiting answers arrive. A request
 * therefore comes first, then the frames or the queue, then the comparison.
 */
#include "device/Device.h"
#include "device/Analytics.h"
#include "device/Desktop.h"
#include "device/Gallery.h"
#include "device/Notifications.h"
#include "device/Polls.h"
#include "device/RewardedVideo.h"
#include "device/SignIn.h"
#include "device/Store.h"
#include "device/StoredSettings.h"
#include "runtime/MainThread.h"
#include "runtime/io/File.h"
#include "runtime/text/Regex.h"
#include "runtime/time/Clock.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

using StandIns = EngineTest;

// Store answers of different kinds land in one list in the order they come. Answer is what the
// store is told about a purchase; while it is Pending the purchase is offered again at the next
// launch.
struct Customer : StoreListener {
    void OnInitialized() override { Heard.push_back("ready"); }
    void OnInitializeFailed(StoreStartFailure reason) override { Heard.push_back(EnumName(reason)); }
    void OnPurchaseFailed(const StoreProduct&, PurchaseFailure reason) override { Heard.push_back(EnumName(reason)); }
    Outcome ProcessPurchase(const StoreProduct& product) override
    {
        Heard.push_back(product.Id + ":" + product.Receipt);
        return Answer;
    }

    std::vector<std::string> Heard;
    Outcome Answer = Outcome::Pending;
};

// Answers within the call itself and describes only gems, whatever ids are asked for. The empty
// optional in Buy means that the purchase did not fail.
struct GemSeller : StoreProvider {
    void Describe(const std::vector<std::string>&, std::function<void(std::vector<StoreProduct>)> answer) override
    {
        answer({{"gems", "$1", "Gems"}});
    }
    void Buy(const StoreProduct& product,
             std::function<void(StoreProduct, std::optional<PurchaseFailure>)> answer) override
    {
        answer({product.Id, product.Price, product.Title, "t1", "paid"}, {});
    }
};

}

TEST_F(StandIns, TheIdAndTheSettingsLastAcrossLaunches)
{
    const std::string id = Device::Id();
    EXPECT_TRUE(Regex("^[0-9]{2}[0-9a-f]{30}$").IsMatch(id)) << id;
    StoredSettings::DeleteAll();
    StoredSettings::SetInt("volume", 3);
    Restart();
    EXPECT_THAT(File::ReadAllText(DataFolder() + "/settings.json"),
                testing::AllOf(testing::HasSubstr(id), testing::HasSubstr("volume")));
    EXPECT_EQ(StoredSettings::GetString("volume", "none"), "none");
    EXPECT_GT(Device::FreeDiskSpace(DataFolder() + "/not/made/yet"), 0);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::NotReachable);
}

// The back end knows the device by its id alone: its backups and the purchases paid for and not yet delivered.
TEST_F(StandIns, TheIdOutlivesLostOrDamagedSettings)
{
    const std::string id = Device::Id();
    const std::string settings = DataFolder() + "/settings.json";
    // An empty file, JSON cut off within the id, valid JSON that is not an object, and no file at
    // all.
    for (const std::string& damage :
         std::vector<std::string>{"", "{\"device_id\": \"" + id.substr(0, 9), "[1, 2]", "gone"}) {
        StoredSettings::SetInt("volume", 3);
        // The damage is done after the restart and before the first use, so Device::Id is the call
        // that meets it.
        Restart();
        if (damage == "gone")
            File::Delete(settings);
        else
            File::WriteAllText(settings, damage);
        EXPECT_EQ(Device::Id(), id) << damage;
        EXPECT_FALSE(StoredSettings::HasKey("volume")) << damage;
        // The recovered id must also be written back to the settings file, not just returned.
        Restart();
        EXPECT_THAT(File::ReadAllText(settings), testing::HasSubstr(id)) << damage;
    }
    EXPECT_EQ(File::ReadAllText(DataFolder() + "/settings_crash_3.json"), "[1, 2]");

    // And the other way round.
    File::Delete(DataFolder() + "/device-id");
    Restart();
    EXPECT_EQ(Device::Id(), id);
    // The device-id file was deleted above, so the id can now come only from a copy renewed by the
    // launch in between.
    File::Delete(settings);
    Restart();
    EXPECT_EQ(Device::Id(), id);
}

TEST_F(StandIns, OfflineEachRequestIsAnsweredOnceAndLater)
{
    const auto customer = New<Customer>();
    auto& heard = customer->Heard;
    const auto failing = RewardedVideo::ShowFailed.Subscribe([&](const std::string&) { heard.push_back("no video"); });
    const auto pausing =
        Application::PauseChanged.Subscribe([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
    Analytics::CheckDependencies([&](bool) { heard.push_back("checked"); });
    Store::Initialize({"gems"}, customer);
    Store::Purchase("gems");
    RewardedVideo::Initialize();
    RewardedVideo::Show("gems");
    SignIn::Request(SignIn::Service::GameService,
                    [&](const SignIn::Result& result) { heard.push_back(result.Succeeded ? "in" : "out"); });
    Polls::Request(
        {}, [&](std::vector<Polls::Poll>) { heard.push_back("a poll"); },
        [&](Polls::Status) { heard.push_back("no poll"); });
    GameService::ShowLeaderboards();
    EXPECT_TRUE(heard.empty());
    RunFrames(5);
    // The first PurchasingUnavailable is the failed start of the store and the second the failed
    // purchase. The exact list also proves that no answer comes twice.
    EXPECT_THAT(heard, ElementsAre("PurchasingUnavailable", "PurchasingUnavailable", "no video", "out", "no poll",
                                   "pause", "resume", "checked"));
}

TEST_F(StandIns, APendingPurchaseIsOfferedAgainUntilItIsComplete)
{
    const auto customer = New<Customer>();
    // The same customer listens in each launch, so Heard runs on across all three.
    const auto launch = [&] {
        Restart();
        Store::SetProvider(New<GemSeller>());
        Store::Initialize({"gems"}, customer);
        RunFrames(5);
    };
    launch();
    Store::Purchase("coins");
    Store::Purchase("gems");
    RunFrames(5);
    // The first launch left gems pending. The second offers it again and gets Complete, so the
    // third brings only ready.
    customer->Answer = StoreListener::Outcome::Complete;
    launch();
    launch();
    EXPECT_THAT(customer->Heard,
                ElementsAre("ready", "ProductUnavailable", "gems:paid", "ready", "gems:paid", "ready"));
}

TEST_F(StandIns, AVideoShowsOnlyOnceItIsAnnounced)
{
    std::string trail;
    const Subscription listening[] = {
        RewardedVideo::Rewarded.Subscribe([&](const std::string& placement) { trail += placement; }),
        RewardedVideo::Closed.Subscribe([&] { trail += "."; })};
    // The player finishes at once with success, yet the early Show leaves no trace because it came
    // before Initialize.
    RewardedVideo::SetPlayer([](auto done) { done(true); });
    RewardedVideo::Show("early");
    RewardedVideo::Initialize();
    RewardedVideo::Show("gems");
    RunFrames(3);
    EXPECT_EQ(trail, "gems.");
}

TEST_F(StandIns, PicturesStayInsideTheAlbumAndNeverOverwrite)
{
    std::vector<std::string> paths;
    for (const char* image : {"\x89PNG", "\x89PNG", "\xff\xd8\xff", "text"})
        Gallery::Save(AsBytes(image), "Qoxa", "../look.png", [&](const std::string& path) { paths.push_back(path); });
    RunFrames();
    // The first dot and the slash turn into underscores, so ../look becomes a single file name in
    // the album. The extension follows the leading bytes and not the given name: the JPEG bytes
    // give .jpg, and plain text gives an empty path.
    const std::string stem = DataFolder() + "/Gallery/Qoxa/_._look";
    EXPECT_THAT(paths, ElementsAre(stem + ".png", stem + " (2).png", stem + ".jpg", ""));
}

TEST_F(StandIns, AddressesAndNoticesAreHandedOverAsArguments)
{
    std::mutex mutex;
    std::vector<std::string> handed;
    const auto listening = Desktop::HandedOver().Subscribe([&](const std::vector<std::string>& command) {
        std::lock_guard lock(mutex);
        handed.push_back(command.back());
    });
    for (const char* url : {"https://a.example/$(rm x); y", "file:///etc/passwd", "--help"})
        Desktop::OpenUrl(url);
    // The question mark in the address is escaped to %3F, so attach=x stays part of the address
    // and adds no field to the mail.
    Desktop::ComposeEmail("a@b.example,c@d.example?attach=x", "Hi & bye", "1\n2");

    Notifications::RegisterChannel({"id", "name", ""});
    Notifications::Schedule({"Qoxa", "cancelled", Clock::Now().AddSeconds(5)});
    // CancelAll reaches only what is already scheduled: the notice set afterwards is due at 10
    // seconds and falls within the 20 seconds away.
    Notifications::CancelAll();
    Notifications::Schedule({"Qoxa", "ready", Clock::Now().AddSeconds(10)});
    StayAway(20);
    EXPECT_TRUE(AwaitInRealTime([&] {
        std::lock_guard lock(mutex);
        return handed.size() == 3;
    }));
    EXPECT_THAT(handed,
                ElementsAre("https://a.example/$(rm x); y",
                            "mailto:a@b.example,c@d.example%3Fattach%3Dx?subject=Hi%20%26%20bye&body=1%0A2", "ready"));
}

TEST_F(StandIns, AnAddressThatNothingOpensIsToldBackOnTheMainThread)
{
    // A headless run starts no program, so no page or mail reaches the player: each is told back, once, and only
    // through the main thread's queue.
    std::vector<std::string> told;
    const auto listening = Desktop::NotOpened().Subscribe([&](const std::string& address) {
        EXPECT_TRUE(MainThread::IsCurrent());
        told.push_back(address);
    });
    Desktop::OpenUrl("https://qoxa.game/help");
    // This address is not among those told back, so the three calls leave two entries.
    Desktop::OpenUrl("file:///etc/passwd");
    Desktop::ComposeEmail("help@qoxa.game", "Hi", "");
    EXPECT_TRUE(told.empty());
    MainThread::Drain();
    EXPECT_THAT(told, ElementsAre("https://qoxa.game/help", "mailto:help@qoxa.game?subject=Hi&body="));
}

/*
 * Exercises analytics, remote settings, storage, server time, crash reports and screen capture,
 * mostly against a back end that runs inside the test. A test is offline until it calls GoOnline,
 * or sets up a server of its own and passes its address to SetBackend, so the order of those steps
 * decides what the code under test meets. Answers come through callbacks while frames run, which
 * is why checks are preceded by RunUntil or AwaitInRealTime. What was sent is then read from the
 * back end's own event table, not from the sender.
 */
#include "backend/Server.h"
#include "device/Device.h"
#include "device/Gallery.h"
#include "engine/RealTimeHold.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/time/GameTime.h"
#include "net/Session.h"
#include "runtime/Log.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "services/analytics/StatisticsCollector.h"
#include "services/analytics/VessaCrashReporter.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "services/platform/FirebaseStorageService.h"
#include "services/platform/SaveToGalleryService.h"
#include "services/platform/ScreenCapturer.h"
#include "social/DynamoDBService.h"
#include "support/game/FoundationTest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Vessa::Diagnostics;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {
class OutsideServices : public FoundationTest {
protected:
    // Both folder arguments are the test's temporary folder, so the back end's database is found
    // there and settings or files that a test writes under it are what gets served. Until this is
    // called, requests of the test have no back end to reach.
    void GoOnline()
    {
        _backend.emplace(0, _server.Path(), _server.Path());
        SetBackend(_backend->Url());
    }

    /// What the capturer takes of the area of the screen, once it has.
    Handle<Texture2D> Capture(Vessa::ScreenCapturer& capturer, Rect area)
    {
        // The callback writes to this local by reference, so the wait below must not be left out.
        // The wait is checked with EXPECT because ASSERT returns without a value and cannot be
        // used in a function that returns one.
        Handle<Texture2D> picture;
        capturer.CaptureScreen(area, [&](const Handle<Texture2D>& taken) { picture = taken; }, nullptr);
        EXPECT_TRUE(RunUntil([&] { return picture != nullptr; }));
        return picture;
    }

    /// The argument lists of the calls of one action that reached the back end.
    std::vector<Json> Received(const char* action)
    {
        // Calls are sent in the background, so the table is complete only once no hold is left.
        // The two frames after it let answers that have already come in be handled. Reading the
        // table sooner could miss the last events.
        EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(2);
        std::vector<Json> calls;
        // Ordering by id gives the rows in the order they were stored, which is what lets tests
        // tie an index to the order of sending.
        for (const Json& row : LocalBackend::Store(_server / "backend.db")
                                   .Run("SELECT arguments FROM event WHERE action = ? ORDER BY id", {action}))
            calls.push_back(Json::Parse(row["arguments"].ToString()));
        return calls;
    }

    // Argument 6 is a JSON text inside the JSON argument list, so it needs a second parse. An
    // event sent without its parameters has an empty text there, and a test that expects this
    // reads At(6) itself instead of calling this.
    static Json ParametersOf(const Json& event) { return Json::Parse(event.At(6).ToString()); }

    // Declared before the back end, because members are destroyed in reverse order: the server has
    // to stop before the folder that holds its database goes.
    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};
using CollectorThreads = OutsideServices;
}

TEST_F(OutsideServices, EventsReachTheBackEndInOrderFromAnyThread)
{
    // The back end starts on an empty folder, so the launch below must be reported as that of a
    // new device.
    GoOnline();
    const auto collector = StatisticsCollector::Instantiate(Details);
    std::optional<bool> isNew;
    collector->LogApplicationLaunched({}, [&](const std::string&, bool isNewDevice) { isNew = isNewDevice; });
    ASSERT_TRUE(AwaitInRealTime([&] { return isNew.has_value(); }));
    EXPECT_TRUE(*isNew);
    EXPECT_EQ(StatisticsCollector::GetStartVersion(), Details->ApplicationVersion);

    // Joining at once means all 20 events are logged before the next line runs. The order is
    // therefore fixed although two threads log: steps 0 to 19 at indexes 0 to 19, and UI_Start at
    // index 20, which makes 21.
    std::jthread([&] {
        for (int step = 0; step < 20; ++step)
            collector->LogEvent("step", {{"n", step}, {"list", Value::From(std::vector<std::string>{"a"})}});
    }).join();
    collector->LogJsonEvent("Startup", R"({"Event":"UI_Start"})");

    const auto events = Received("actionAddEvent");
    ASSERT_EQ(events.size(), 21);
    for (int step = 0; step < 20; ++step)
        EXPECT_EQ(ParametersOf(events[step])["n"], Json(step));
    EXPECT_EQ(events[0].At(2), Json(Vessa::Net::Service::Session::SessionId()));
    // The fragment spans the border between the caller's parameters and those the collector adds:
    // "list" is the last that the caller gave, "gaid" the first that is added. No country was
    // looked up in this test, so it goes out as "Unknown".
    EXPECT_THAT(ParametersOf(events[0]).Serialize(),
                HasSubstr(R"("list":["a"],"gaid":"","client_country":"Unknown","bundle_id")"));
    EXPECT_EQ(ParametersOf(events[20])["Event"], Json("UI_Start"));
    // The launch and all the events share one session; a second row here would mean that it was
    // made anew along the way.
    EXPECT_EQ(Received("actionMakeSession").size(), 1);
}

TEST_F(OutsideServices, AFactOfTheDeviceNotKnownAtTheStartIsAskedAgain)
{
    const std::string version = Details->ApplicationVersion;
    // Emptied before the collector is made, so that its first reading finds no version. An empty
    // reading must not be kept as the answer: the same collector gives the real version once
    // Details has it again.
    Details->ApplicationVersion.clear();
    const auto collector = StatisticsCollector::Instantiate(Details);
    EXPECT_EQ(collector->DeviceSnapshot().at("version").ToString(), "");
    Details->ApplicationVersion = version;
    EXPECT_EQ(collector->DeviceSnapshot().at("version").ToString(), version);
    EXPECT_EQ(collector->DeviceSnapshot().at("screen_width").To<int>(), Screen::Width());
}

TEST_F(OutsideServices, ASetThatHoldsAnAddedKeyGoesOutWithoutItsParameters)
{
    GoOnline();
    const auto collector = StatisticsCollector::Instantiate(Details);
    std::vector<std::string> logged;
    // Only exceptions are gathered, so other lines of the log cannot upset the count further down.
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Exception)
            logged.push_back(entry.Text);
    });
    // "gaid" and "client_country" are keys that the collector adds itself. A set that already
    // holds one is not merged: the event still goes out under its name, but argument 6 is empty,
    // so here "n" is lost along with "gaid". The plain event after them shows that a refused set
    // does not disturb the next.
    collector->LogEvent("own_gaid", {{"gaid", "mine"}, {"n", 1}});
    collector->LogEvent("own_country", {{"client_country", "FR"}});
    collector->LogEvent("plain", {{"n", 2}});

    const auto events = Received("actionAddEvent");
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].At(3), Json("own_gaid"));
    EXPECT_EQ(events[0].At(6).ToString(), "");
    EXPECT_EQ(events[1].At(6).ToString(), "");
    EXPECT_EQ(ParametersOf(events[2])["n"], Json(2));
    ASSERT_EQ(logged.size(), 2);
    // One exception is logged for each refused set, and the end of its text tells which key
    // clashed: step 15 for "gaid", step 16 for "client_country".
    EXPECT_THAT(logged[0], testing::EndsWith(":Step:15"));
    EXPECT_THAT(logged[1], testing::EndsWith(":Step:16"));
}

TEST_F(OutsideServices, TheCountryLookUpEndsWhetherOrNotItIsAnswered)
{
    std::vector<std::string> logged;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Exception)
            logged.push_back(entry.Text);
    });
    const auto collector = StatisticsCollector::Instantiate(Details);
    collector->GetGeoLocation();
    // The release of the hold is what shows that the look-up ended. Had it hung without a back
    // end, this wait would run out and fail.
    EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
    RunFrames(2);
    EXPECT_EQ(collector->CountryCode(), "Unknown");
    EXPECT_EQ(logged.size(), 1) << "a failed look-up is an exception of the log, for the crash reporter";

    // The same collector is used again, so a failed look-up must not stop a later one. The answer
    // goes to two places: the collector, and the preferences, from which RecallCountry can take it
    // in a later run.
    GoOnline();
    collector->GetGeoLocation();
    ASSERT_TRUE(AwaitInRealTime([&] { return collector->CountryCode() != "Unknown"; }));
    EXPECT_EQ(collector->CountryCode(), "US");
    EXPECT_EQ(Prefs()->GetString("CountryCode"), "US");
}

TEST_F(OutsideServices, ALaterRunSendsTheCountryThatAnEarlierOneLookedUp)
{
    // Each call stands for a fresh start of the game: a new collector that knows only what the
    // preferences hold. The look-up itself is not repeated here.
    const auto nextRun = [&] {
        const auto collector = StatisticsCollector::Instantiate(Details);
        collector->RecallCountry();
        return collector->CountryCode();
    };
    EXPECT_EQ(nextRun(), "Unknown") << "nothing was looked up yet";
    // A stored text is not taken as it stands: "Unknowns" is passed over and the collector still
    // answers "Unknown".
    Prefs()->SetString("CountryCode", "Unknowns");
    EXPECT_EQ(nextRun(), "Unknown");

    GoOnline();
    const auto first = StatisticsCollector::Instantiate(Details);
    first->GetGeoLocation();
    ASSERT_TRUE(AwaitInRealTime([&] { return first->CountryCode() == "US"; }));
    EXPECT_EQ(nextRun(), "US");
}

TEST_F(OutsideServices, WhileTheBackEndIsSilentTheCallsWaitingAreBounded)
{
    // A back end that takes connections and never answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free one. The choice is known only after bind, so
    // getsockname reads it back into the same structure before the address is built from it.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections for a listening socket even though accept is never called.
    // A client therefore connects without an error and then waits for a reply that does not come.
    ASSERT_EQ(::listen(listener, 4), 0);
    // Read as well as written by getsockname: it must hold the size of the buffer before the call.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    SetBackend(fmt::format("http://127.0.0.1:{}", ntohs(address.sin_port)));

    const auto collector = StatisticsCollector::Instantiate(Details);
    // Logs 200 more events than may wait. The count stops exactly at MostCallsWaiting, so the
    // surplus is dropped instead of growing the queue, and the frames that follow free no places
    // while the back end stays silent.
    for (int step = 0; step < StatisticsCollector::MostCallsWaiting + 200; ++step)
        collector->LogEvent("step", {{"n", step}});
    EXPECT_EQ(collector->CallsWaiting(), StatisticsCollector::MostCallsWaiting);
    RunFrames(3);
    EXPECT_EQ(collector->CallsWaiting(), StatisticsCollector::MostCallsWaiting);

    ::close(listener);
    // Closing the listener resets the connections it never accepted and refuses new ones. The
    // waiting calls then fail instead of hanging, and the queue has to empty itself without any
    // success.
    EXPECT_TRUE(AwaitInRealTime([&] { return collector->CallsWaiting() == 0; }, 60));
}

// The fixture is the same class under another name, which puts this test in a suite of its own
// that can be run by itself.
TEST_F(CollectorThreads, EventsFromManyThreadsAllArriveWhileTheCountryAndTheLaunchAreAnswered)
{
    GoOnline();
    const auto collector = StatisticsCollector::Instantiate(Details);
    std::atomic<bool> stop = false;
    std::atomic<int> sent = 0;
    std::vector<std::jthread> senders;
    for (int sender = 0; sender < 3; ++sender)
        senders.emplace_back([&, sender] {
            // The count goes up in the loop's last clause, after LogEvent has returned, so an
            // event is counted only once it has been handed over. Each sender stops at 200, which
            // bounds the total at 600 if the answers are slow.
            for (int step = 0; !stop && step < 200; ++step, ++sent)
                collector->LogEvent("step", {{"sender", sender}, {"n", step}});
        });
    std::optional<bool> isNew;
    collector->LogApplicationLaunched({}, [&](const std::string&, bool isNewDevice) { isNew = isNewDevice; });
    collector->GetGeoLocation();
    EXPECT_TRUE(AwaitInRealTime([&] { return isNew && collector->CountryCode() == "US"; }));
    stop = true;
    // Destroying a jthread joins it. Only after this is "sent" final and fit to be compared with
    // what arrived.
    senders.clear();

    EXPECT_EQ(Received("actionAddEvent").size(), sent);
    EXPECT_FALSE(StatisticsCollector::GetAppInstallDate().empty());
}

TEST_F(OutsideServices, OfflineNothingWaitsAndEveryCallbackRuns)
{
    // Without a back end the event is dropped at once. If it were queued, a hold would stand and
    // the next check would fail.
    StatisticsCollector::Instantiate(Details)->LogEvent("dropped", {});
    EXPECT_FALSE(RealTimeHold::Any());

    // Each callback adds one only for the outcome expected of it, so reaching 3 shows that
    // settings, download and server time each answered, and answered with a failure. A success
    // would add nothing and the wait would run out.
    int answers = 0;
    const auto config = New<FirebaseRemoteConfigService>();
    config->Init([&](auto status) { answers += status == RemoteConfig::Status::Failure; });
    FirebaseStorageService().Download(CloudFile("a.json"), _server / "a", nullptr,
                                      [&](const std::string& failure) { answers += !failure.empty(); });
    DynamoDBService::GetServerTime([&](LoadingStatus status, DateTime) { answers += status == LoadingStatus::FAIL; });
    EXPECT_TRUE(AwaitInRealTime([&] { return answers == 3; }));
    // With no settings fetched the tag reads as false, and the failed download has left no file
    // behind.
    EXPECT_FALSE(config->GetConfigValueByTag(FirebaseRemoteConfigService::Tag::ENABLE_BOOSTER).AsBool());
    EXPECT_FALSE(File::Exists(_server / "a"));
}

TEST_F(OutsideServices, SettingsFilesAndTheTimeComeFromTheBackEnd)
{
    // The files are put in place before the back end starts, in the folders it serves from.
    Directory::Create(_server / "server/files/GemStash/3");
    File::WriteAllText(_server / "server/remote-config.json", R"({"enable_endless_treasure":"1"})");
    File::WriteAllText(_server / "server/files/GemStash/3/StylishStash.json", "[]");
    GoOnline();

    int answers = 0;
    const auto config = New<FirebaseRemoteConfigService>();
    // Two calls of Init must both be answered, the second on a service already set up. Together
    // with the download and the server time that makes the 4 awaited below.
    for (int cycle = 0; cycle < 2; ++cycle)
        config->Init([&](auto status) { answers += status == RemoteConfig::Status::Success; });
    FirebaseStorageService().Download(CloudFile("GemStash/3/StylishStash.json"), _server / "copy", nullptr,
                                      [&](const std::string& failure) { answers += failure.empty(); });
    DynamoDBService::GetServerTime([&](LoadingStatus status, DateTime time) {
        answers += status == LoadingStatus::SUCCESS && time.Year() > 2000;
    });
    ASSERT_TRUE(AwaitInRealTime([&] { return answers == 4; }));
    EXPECT_TRUE(config->GetConfigValueByTag(FirebaseRemoteConfigService::Tag::ENABLE_ENDLESS_TREASURE).AsBool());
    EXPECT_EQ(File::ReadAllText(_server / "copy"), "[]");
}

TEST_F(OutsideServices, AFailedServerTimeRequestIsAskedAgainByTheNextCaller)
{
    std::vector<std::string> heard;
    Vessa::GameTime::GetServerTime("offline", [&](DateTime) { heard.push_back("offline"); });
    ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
    RunFrames(2);
    // A failure does not call the caller back, since there is no date to give. The caller is not
    // forgotten either: it is still waiting when the next one asks.
    EXPECT_THAT(heard, testing::IsEmpty());

    GoOnline();
    Vessa::GameTime::GetServerTime("online",
                                   [&](DateTime date) { heard.push_back(date.Year() > 2000 ? "online" : "?"); });
    // One successful answer serves both callers, in the order they asked, so "offline" is heard
    // before "online" although its own request failed.
    ASSERT_TRUE(AwaitInRealTime([&] { return heard.size() == 2; }));
    EXPECT_THAT(heard, ElementsAre("offline", "online"));
}

TEST_F(OutsideServices, AServerTimeAnswerWithoutADateFailsAndIsAskedAgain)
{
    // A back end that answers every call, but without a date.
    httplib::Server server;
    // A single worker handles the requests one after another.
    server.new_task_queue = [] { return new httplib::ThreadPool(1); };
    std::atomic<int> asked = 0;
    server.Post("/[A-Za-z]+/request-vantor.php", [&](const httplib::Request& request, httplib::Response& response) {
        ++asked;
        // In a form body "+" means a space. It has to be replaced before the percent decoding:
        // afterwards a real plus sign, sent as %2B, could no longer be told from it.
        const std::string form = PercentEncoding::Decode(::Strings::Replace(request.body, "+", " "));
        Json reply = Json::Table({{"type", "header"}, {"build", 1}});
        Json& children = reply.Set("children", Json::List());
        // The JSON list of calls starts at the fourth character of the decoded form.
        const Json calls = Json::Parse(std::string_view(form).substr(3));
        // Every call gets a child that carries its own id and the request id from its parameters.
        // The innermost table is left empty, so the answer is well formed and lacks only its
        // content.
        for (const Json& call : calls.Items())
            children.Add(Json::Table({{"type", "protocol"},
                                      {"requestId", call["id"]},
                                      {"data", Json::Table({{"requestId", call["data"]["params"]["requestId"]},
                                                            {"data", Json::Table({})}})}}));
        response.set_header("VANTOR-PHPSESSIONID", "token");
        response.set_content(reply.Serialize(), "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server is stopped, so it needs its own thread. The port
    // is already bound by then, and the loop below waits until the server is running.
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();
    SetBackend("http://127.0.0.1:" + std::to_string(port));

    std::optional<LoadingStatus> status;
    DynamoDBService::GetServerTime([&](LoadingStatus answer, DateTime) { status = answer; });
    // From here to the join the checks are EXPECT, not ASSERT: an early return would destroy a
    // thread that was not joined, which ends the whole process.
    EXPECT_TRUE(AwaitInRealTime([&] { return status.has_value(); }));
    EXPECT_EQ(status, LoadingStatus::FAIL);

    int heard = 0;
    for (const char* id : {"first", "second"}) {
        // Each caller must cause exactly one more request. The first has to be over before the
        // second asks, hence the wait for the hold, so that the second count shows a fresh request
        // and not a share in the first.
        const int before = asked;
        Vessa::GameTime::GetServerTime(id, [&](DateTime) { ++heard; });
        EXPECT_TRUE(AwaitInRealTime([&] { return asked == before + 1; })) << id;
        EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60)) << id;
        RunFrames(2);
    }
    EXPECT_EQ(heard, 0);
    // Without the stop, listen_after_bind would not return and the join would wait for ever.
    server.stop();
    listener.join();
}

TEST_F(OutsideServices, AnErrorAtABoundaryIsReportedWithItsBreadcrumbsTenTimesAtMost)
{
    GoOnline();
    SceneObject::Create()->AddComponent<VessaCrashReporter>();
    VessaCrashReporter::SetStatisticLogger(StatisticsCollector::Instantiate(Details));
    // Eleven crumbs and twelve errors: one more crumb than the report is to show ahead of the
    // error's own, and two more errors than are to be reported.
    for (int crumb = 0; crumb < 11; ++crumb)
        VessaCrashReporter::StaticLogBreadCrumbs("step");
    for (int error = 0; error < 12; ++error)
        Boundary("a frame", [] { throw StateError("Broken"); });
    Faults::Take();

    const auto reports = Received("actionAddEvent");
    ASSERT_EQ(reports.size(), 10);
    // Reports travel as ordinary events through the collector, so they are read from the same
    // table, with their name at argument 3.
    EXPECT_EQ(reports[0].At(3), Json("ErrorLog"));
    // Crumbs are numbered from 0, so the eleventh "step" is number 10, and the error leaves its
    // own as number 11. The text starts at 10, which shows that crumbs 0 to 9 do not come before
    // it.
    EXPECT_THAT(ParametersOf(reports[0])["BreadCrumbs"].ToString(),
                testing::StartsWith("10::step\n11::StateError: Broken (in a frame)"));
}

TEST_F(OutsideServices, ACaptureHasTheSizeOfItsAreaAndLandsInTheGallery)
{
    // The skins' records are the process's, and an earlier test may have registered its own.
    if (!Vessa::ApplicationDetails::Has(Vessa::ApplicationDetails::CurrentSkin))
        Vessa::ApplicationDetails::Add(Vessa::ApplicationDetails::CurrentSkin, Details);
    Vessa::ApplicationDetails::CurrentDetails()->AlbumName = "Album";
    const auto camera = SceneObject::Create()->AddComponent<Camera>();
    camera->BackgroundColor = Color(1, 0, 0, 1);
    const auto capturer = camera->GetObject()->AddComponent<Vessa::ScreenCapturer>();
    // With this off, the texture has the size of the captured area; left on, it would have the
    // size of the screen.
    capturer->PreserveTextureMemory = false;

    Handle<Texture2D> picture;
    // A capture that nobody listens to must neither fail on its empty callbacks nor keep the next
    // one from being answered.
    capturer->CaptureWholeScreen(nullptr, nullptr);
    capturer->CaptureScreen({10, 10, 64, 32}, [&](const Handle<Texture2D>& taken) { picture = taken; }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return picture != nullptr; }));
    // Shown once, as a preview is, it is held by the driver alone, and what is saved is read back from there.
    const auto preview = RenderTexture::GetTemporary(64, 32);
    Graphics::Blit(picture, preview);
    RenderTexture::ReleaseTemporary(preview);
    EXPECT_FALSE(picture->HoldsPixels());

    // Only successes are counted, so 2 means that both pictures were saved.
    int saved = 0;
    const Vessa::Services::SaveToGallery::SaveToGalleryService gallery;
    gallery.SaveImageToPhotoAlbum(picture->EncodeToPng(), "a_", "png", [&](bool isSaved) { saved += isSaved; });
    gallery.SaveImageToPhotoAlbum(picture->EncodeToJpeg(), "b_", "jpeg", [&](bool isSaved) { saved += isSaved; });
    ASSERT_TRUE(RunUntil([&] { return saved == 2; }));

    // A set keeps its entries sorted, so the order in which the folder is listed does not matter.
    // The picture saved as "jpeg" ends in ".jpg".
    std::set<std::string> extensions;
    for (const auto& file : std::filesystem::directory_iterator(Gallery::AlbumFolder("Album"))) {
        const auto read = NewThing<Texture2D>(2, 2);
        ASSERT_TRUE(read->LoadImage(File::ReadAllBytes(file.path())));
        EXPECT_EQ(std::pair(read->Width(), read->Height()), std::pair(64, 32));
        // JPEG loses precision, so the colour is compared with a margin. Taking green from red
        // also rules out white, which would pass a check of red alone.
        EXPECT_GT(read->GetPixel(5, 5).R - read->GetPixel(5, 5).G, 0.9f);
        extensions.insert(file.path().extension());
    }
    EXPECT_THAT(extensions, ElementsAre(".jpg", ".png"));
}

// A capture draws with its own camera alone, on a clear backdrop; afterwards every camera is as it was, whether the
// capture was taken or failed: the ones that drew draw again, one switched off stays off.
TEST_F(OutsideServices, TheCamerasHiddenForACaptureComeBackAsTheyWere)
{
    // Three cameras cover the cases: the one that captures, one that was drawing, and one already
    // off that the restoring must not switch on.
    const auto capture = SceneObject::Create()->AddComponent<Camera>();
    capture->ClearFlags = CameraClearFlags::Gradient;
    capture->BackgroundColor = Color(1, 0, 0, 1);
    const auto drawing = SceneObject::Create()->AddComponent<Camera>();
    const auto off = SceneObject::Create()->AddComponent<Camera>();
    off->SetEnabled(false);

    // Hiding also changes the capturing camera's backdrop, and the returned function undoes all of
    // it. Nothing comes back until that function is called.
    const auto restore = Vessa::ScreenCapturer::HideAllOtherCameras(capture);
    EXPECT_TRUE(capture->IsEnabled());
    EXPECT_FALSE(drawing->IsEnabled());
    EXPECT_FALSE(off->IsEnabled());
    EXPECT_EQ(capture->ClearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(capture->BackgroundColor, Color::Clear);

    restore();
    EXPECT_TRUE(capture->IsEnabled());
    EXPECT_TRUE(drawing->IsEnabled());
    EXPECT_FALSE(off->IsEnabled());
    EXPECT_EQ(capture->ClearFlags, CameraClearFlags::Gradient);
    EXPECT_EQ(capture->BackgroundColor, Color(1, 0, 0, 1));
}

TEST_F(OutsideServices, APictureSavedWithoutACallbackKeepsItsNameAsItIs)
{
    if (!Vessa::ApplicationDetails::Has(Vessa::ApplicationDetails::CurrentSkin))
        Vessa::ApplicationDetails::Add(Vessa::ApplicationDetails::CurrentSkin, Details);
    // An album that the other gallery test does not use, so that exactly one file is expected in
    // it.
    Vessa::ApplicationDetails::CurrentDetails()->AlbumName = "Covers";
    const auto picture = NewThing<Texture2D>(2, 2);
    const Vessa::Services::SaveToGallery::SaveToGalleryService gallery;
    // The bytes are a PNG while "jpg" is asked for, and the file becomes cover.png: the ending
    // follows the picture, not the argument. With no callback given, the outcome is the return
    // value.
    EXPECT_TRUE(gallery.SaveImageToPhotoAlbum(picture->EncodeToPng(), "cover", "jpg"));
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(Gallery::AlbumFolder("Covers")))
        names.push_back(file.path().filename());
    EXPECT_THAT(names, ElementsAre("cover.png"));
}

TEST_F(OutsideServices, ACaptureAfterItsTextureWasDestroyedOrOfAnotherSizeIsWhole)
{
    const auto camera = SceneObject::Create()->AddComponent<Camera>();
    camera->BackgroundColor = Color(0, 0, 1, 1);
    const auto capturer = camera->GetObject()->AddComponent<Vessa::ScreenCapturer>();
    capturer->PreserveTextureMemory = false;
    const auto take = [&](Rect area) { return Capture(*capturer, area); };

    RunFrames();
    EXPECT_FALSE(capturer->HoldsPicture()) << "nothing is taken before the first capture";
    const auto whole = take({0, 0, 1280, 720});
    EXPECT_TRUE(capturer->HoldsPicture());
    // A capture of the same size gets the same texture back, so nothing new is made for it.
    EXPECT_EQ(take({0, 0, 1280, 720}), whole);
    // Destroys the very texture the capturer last used. The next capture must notice this and make
    // another instead of drawing into the old one.
    Vessa::ScreenCapturer::UnloadTexture(take({0, 0, 32, 32}));
    const auto larger = take({0, 0, 200, 100});
    EXPECT_EQ(std::pair(larger->Width(), larger->Height()), std::pair(200, 100));
    // The last pixel of a 200 by 100 picture. A capture that filled only the former 32 by 32
    // corner would fail here.
    EXPECT_GT(larger->GetPixel(199, 99).B, 0.9f);
    const auto smaller = take({5, 5, 20, 10});
    EXPECT_EQ(std::pair(smaller->Width(), smaller->Height()), std::pair(20, 10));
    EXPECT_GT(smaller->GetPixel(19, 9).B, 0.9f);
}

TEST_F(OutsideServices, APreservedTextureOfTheScreensSizeTakesEveryCapture)
{
    const auto camera = SceneObject::Create()->AddComponent<Camera>();
    camera->BackgroundColor = Color(0, 1, 0, 1);
    const auto capturer = camera->GetObject()->AddComponent<Vessa::ScreenCapturer>();
    const auto take = [&](Rect area) { return Capture(*capturer, area); };

    RunFrames();
    // PreserveTextureMemory is left as it is by default here, so the texture exists before any
    // capture.
    ASSERT_TRUE(capturer->HoldsPicture()) << "made at the start";
    const auto part = take({10, 10, 64, 32});
    EXPECT_EQ(std::pair(part->Width(), part->Height()), std::pair(Screen::Width(), Screen::Height()));
    // The area begins at 10, 10, yet its last pixel is found at 63, 31: the captured part is put
    // at the texture's origin, and a caller must remember its size, as the texture has that of the
    // screen.
    EXPECT_GT(part->GetPixel(63, 31).G, 0.9f);
    // Every capture returns the same texture, so a picture kept from an earlier one is overwritten
    // by the next.
    EXPECT_EQ(take({0, 0, 1280, 720}), part);

    // One that a caller destroyed is made again, of the capture's size.
    Vessa::ScreenCapturer::UnloadTexture(part);
    const auto again = take({0, 0, 40, 20});
    EXPECT_EQ(std::pair(again->Width(), again->Height()), std::pair(40, 20));
    EXPECT_GT(again->GetPixel(39, 19).G, 0.9f);
}

// A fast shot is written beside the save and then moved to its place; one whose place cannot be reached fails, with
// its shot left where it was written.
TEST_F(OutsideServices, AFastShotIsMovedToItsPlaceOrFails)
{
    const auto camera = SceneObject::Create()->AddComponent<Camera>();
    camera->BackgroundColor = Color(0, 1, 0, 1);
    const auto capturer = camera->GetObject()->AddComponent<Vessa::ScreenCapturer>();
    const std::string shot = Path::Join(Device::PersistentDataFolder(), capturer->TempFileName);
    const std::string place = Path::Join(Device::PersistentDataFolder(), "shot.png");
    // Something already lies at the place, so the move has to replace it.
    File::WriteAllText(place, "an older shot");

    std::vector<std::string> heard;
    const auto take = [&](const std::string& path) {
        heard.clear();
        capturer->FastCaptureWholeScreen(
            path, [&] { heard.emplace_back("captured"); }, [&] { heard.emplace_back("failed"); });
        EXPECT_TRUE(RunUntil([&] { return !heard.empty(); }));
        // Goes on for a few frames after the first answer, so that a second one would show up in
        // "heard" and break the ElementsAre checks.
        RunFrames(3);
    };
    take(place);
    EXPECT_THAT(heard, ElementsAre("captured"));
    EXPECT_FALSE(File::Exists(shot));
    const auto read = NewThing<Texture2D>(2, 2);
    ASSERT_TRUE(read->LoadImage(File::ReadAllBytes(place)));
    // The texture was made 2 by 2, so this pixel exists only because loading gave it the size of
    // the shot.
    EXPECT_GT(read->GetPixel(3, 3).G, 0.9f);

    take(Path::Join(Device::PersistentDataFolder(), "no such folder", "shot.png"));
    EXPECT_THAT(heard, ElementsAre("failed"));
    EXPECT_TRUE(File::Exists(shot));

    // A shot still being written is waited for; so is a missing one.
    EXPECT_FALSE(Vessa::ScreenCapturer::IsFileLocked(shot));
    // The lock of flock belongs to the opened file, not to the process, so this second opening can
    // play the writer against a check made in the same process. Closing it lets the lock go.
    const int writer = ::open(shot.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    EXPECT_TRUE(Vessa::ScreenCapturer::IsFileLocked(shot));
    ::close(writer);
    EXPECT_TRUE(Vessa::ScreenCapturer::IsFileLocked(place + ".missing"));
}

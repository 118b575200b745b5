#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/text/Strings.h"
#include "services/analytics/VessaCrashReporter.h"
#include "support/Folders.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>
#include <regex>
#include <thread>

using namespace Vessa::Diagnostics;
using testing::HasSubstr;

namespace {
/// Keeps the reports, from whichever thread they come.
class Reports : public Object, public IEventLoggable {
public:
    bool IsThreadable() const override { return true; }
    void LogEvent(const std::string& eventName, const EventParameters& parameters) override
    {
        std::lock_guard lock(_mutex);
        _events.emplace_back(eventName, parameters.at("BreadCrumbs").ToString());
        _messages.push_back(parameters.at("ErrorMessage").ToString());
    }
    std::vector<std::string> Messages() const
    {
        std::lock_guard lock(_mutex);
        return _messages;
    }
    std::vector<std::pair<std::string, std::string>> Taken() const
    {
        std::lock_guard lock(_mutex);
        return _events;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<std::string, std::string>> _events;
    std::vector<std::string> _messages;
};

class CrashReporter : public EngineTest {
protected:
    void StartReporter()
    {
        _object = SceneObject::Create();
        _object->AddComponent<VessaCrashReporter>();
        VessaCrashReporter::SetStatisticLogger(_reports);
    }

    Ptr<Reports> _reports = New<Reports>();
    Handle<SceneObject> _object;
};
using ReporterThreads = CrashReporter;

/// The numbers of the entries of a ring, in the order of time. An entry may run over several lines.
std::vector<int> NumbersIn(const std::string& ring)
{
    static const std::regex entry("^(\\d+)::", std::regex::multiline);
    std::vector<int> numbers;
    for (auto match = std::sregex_iterator(ring.begin(), ring.end(), entry); match != std::sregex_iterator(); ++match)
        numbers.push_back(std::stoi((*match)[1]));
    std::ranges::sort(numbers);
    return numbers;
}
}

TEST_F(CrashReporter, TheWatchdogReportsTheMessageOfItsLastResetOnce)
{
    VessaCrashReporter::StaticLogBreadCrumbs("before");
    StartReporter();
    Log::Warning("Only a warning");
    VessaCrashReporter::EnableTimer(1000, "loading", false);
    RunSeconds(0.6);
    VessaCrashReporter::ResetTimer("shop");
    RunSeconds(0.6);
    EXPECT_TRUE(_reports->Taken().empty());
    EXPECT_EQ(VessaCrashReporter::GetBreadCrumbsString(), "");

    ASSERT_TRUE(AwaitInRealTime([&] {
        RunFrames();
        return !_reports->Taken().empty();
    }));
    RunSeconds(3);
    EXPECT_EQ(VessaCrashReporter::TimedEventCounters(), 1);
    ASSERT_EQ(_reports->Taken().size(), 1);
    EXPECT_EQ(_reports->Taken()[0].first, "ErrorLog");
    EXPECT_EQ(_reports->Taken()[0].second, "0::Timeout(shop) at::0\n\n");

    DestroyNow(_object);
    VessaCrashReporter::StaticLogBreadCrumbs("after the quit");
    EXPECT_FALSE(VessaCrashReporter::HasInstance());
    EXPECT_THAT(VessaCrashReporter::GetBreadCrumbsString(), testing::Not(HasSubstr("after")));
}

TEST_F(CrashReporter, AWatchdogThatHasFiredFiresAgainAfterAReset)
{
    StartReporter();
    VessaCrashReporter::EnableTimer(100, "loading", false);
    ASSERT_TRUE(AwaitInRealTime([&] {
        RunFrames();
        return _reports->Taken().size() == 1;
    }));
    VessaCrashReporter::ResetTimer("shop");
    ASSERT_TRUE(AwaitInRealTime([&] {
        RunFrames();
        return _reports->Taken().size() == 2;
    }));
    EXPECT_EQ(VessaCrashReporter::TimedEventCounters(), 2);
    EXPECT_THAT(_reports->Taken()[1].second, HasSubstr("1::Timeout(shop) at::0\n"));

    VessaCrashReporter::DisableTimer();
    VessaCrashReporter::ResetTimer("after");
    RunSeconds(0.5);
    EXPECT_EQ(_reports->Taken().size(), 2u) << "a disabled watchdog stays quiet";
}

// Each run's reporter keeps a record of its own: the next launch in the process numbers its breadcrumbs from the start
// and may send its own ten reports, however many the last one sent.
TEST_F(CrashReporter, TheNextLaunchReportsAsManyTimesAsTheFirstAndFromItsOwnBreadcrumbs)
{
    StartReporter();
    VessaCrashReporter::StaticLogBreadCrumbs("first run");
    for (int error = 0; error < VessaCrashReporter::MaxExceptionLogs; ++error)
        VessaCrashReporter::SendStatisticsLog("broken", "");
    ASSERT_EQ(_reports->Taken().size(), VessaCrashReporter::MaxExceptionLogs);

    Restart();
    _reports = New<Reports>();
    StartReporter();
    VessaCrashReporter::StaticLogBreadCrumbs("second run");
    VessaCrashReporter::SendStatisticsLog("broken", "");
    ASSERT_EQ(_reports->Taken().size(), 1);
    EXPECT_EQ(_reports->Taken()[0].second, "0::second run\n");
}

// The developers' tests each reach a report: errors on the main thread, a thread of their own and the workers, an empty
// pointer, an empty report, and the exception among the log's levels.
TEST_F(CrashReporter, EachOfTheDevelopersTestsSendsAReport)
{
    StartReporter();
    VessaCrashReporter::TestExceptionOnMainThread();
    VessaCrashReporter::TestNullReference();
    VessaCrashReporter::TestExceptionOnNewThread();
    VessaCrashReporter::TestExceptionOnThreadPool();
    VessaCrashReporter::TestEmptyReport();
    VessaCrashReporter::TestLogLevels();
    ASSERT_TRUE(AwaitInRealTime([&] {
        RunFrames();
        return _reports->Messages().size() >= 6;
    })) << testing::PrintToString(_reports->Messages());
    const auto messages = _reports->Messages();
    for (const char* expected : {"on the main thread", "on a new thread", "on a pool thread", "test: an exception"})
        EXPECT_TRUE(std::ranges::any_of(messages, [&](const std::string& text) {
            return text.find(expected) != std::string::npos;
        })) << expected;
    EXPECT_TRUE(std::ranges::find(messages, "") != messages.end()) << "the empty report";
    EXPECT_EQ(messages.size(), 6u) << testing::PrintToString(messages);
    EXPECT_FALSE(Faults::Take().empty());
}

TEST_F(ReporterThreads, RingsAndReportsStayWholeWhileTheReporterComesAndGoes)
{
    StartReporter();
    std::atomic<bool> stop = false;
    std::vector<std::jthread> writers;
    for (int writer = 0; writer < 4; ++writer)
        writers.emplace_back([&, writer] {
            for (int line = 0; !stop; ++line) {
                VessaCrashReporter::StaticLogBreadCrumbs(fmt::format("w{}-{}", writer, line));
                if (line % 50 == 0)
                    Log::Exception(StateError("Broken {}", writer));
                VessaCrashReporter::ResetTimer("reset", 1);
            }
        });
    for (int round = 0; round < 20; ++round) {
        VessaCrashReporter::EnableTimer(1, fmt::format("round {}", round), round % 2 == 0);
        if (round % 5 == 4) {
            DestroyNow(_object);
            RunFrames();
            StartReporter();
        }
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    writers.clear();
    VessaCrashReporter::DisableTimer();

    // Reports sent while the reporter was away count too, so fewer than the most may have arrived.
    const auto reports = _reports->Taken();
    EXPECT_FALSE(reports.empty());
    EXPECT_LE(reports.size(), VessaCrashReporter::MaxExceptionLogs);
    for (const auto& [name, ring] : reports) {
        const auto numbers = NumbersIn(ring);
        ASSERT_FALSE(numbers.empty());
        EXPECT_LE(numbers.size(), VessaCrashReporter::MaxLines);
        // The ring holds the newest entries, so their numbers follow each other.
        EXPECT_EQ(numbers.back() - numbers.front() + 1, numbers.size()) << ring;
    }
    const auto now = NumbersIn(VessaCrashReporter::GetBreadCrumbsString());
    EXPECT_EQ(now.size(), VessaCrashReporter::MaxLines);
}

// An error logged on one thread while others write breadcrumbs is reported with its own breadcrumb as the newest.
TEST_F(ReporterThreads, EachReportEndsInTheBreadcrumbOfItsOwnError)
{
    StartReporter();
    std::atomic<bool> stop = false;
    std::vector<std::jthread> threads;
    for (int writer = 0; writer < 3; ++writer)
        threads.emplace_back([&, writer] {
            for (int line = 0; !stop; ++line)
                VessaCrashReporter::StaticLogBreadCrumbs(fmt::format("w{}-{}", writer, line));
        });
    for (int failing = 0; failing < 2; ++failing)
        threads.emplace_back([failing] {
            for (int error = 0; error < VessaCrashReporter::MaxExceptionLogs; ++error)
                Log::Exception(StateError("Broken {}-{}", failing, error));
        });
    ASSERT_TRUE(AwaitInRealTime([&] { return _reports->Taken().size() == VessaCrashReporter::MaxExceptionLogs; }));
    stop = true;
    threads.clear();
    (void)Faults::Take();

    const auto reports = _reports->Taken();
    const auto messages = _reports->Messages();
    for (size_t report = 0; report < reports.size(); ++report) {
        const std::string& ring = reports[report].second;
        const int newest = NumbersIn(ring).back();
        const std::string entry = fmt::format("{}::{}:\nStack Trace:\n", newest, messages[report]);
        EXPECT_THAT(ring, HasSubstr(entry)) << ring;
    }
}

TEST_F(CrashReporter, AnUnhandledErrorIsReportedWithItsBreadcrumbsBeforeTheProcessEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    /// Says on the error stream what it is given, since the process does not live on to be asked.
    class Telling : public Object, public IEventLoggable {
    public:
        bool IsThreadable() const override { return true; }
        void LogEvent(const std::string& eventName, const EventParameters& parameters) override
        {
            fmt::print(stderr, "{}|{}|{}\n", eventName, parameters.at("ErrorMessage").ToString(),
                       Strings::Replace(parameters.at("BreadCrumbs").ToString(), "\n", "/"));
        }
    };
    // The dying copy of this program sets its fixture up again, and its temporary folders outlive it: they go in one
    // of this test's, which is removed with it.
    const TemporaryFolder forTheChild;
    const char* temporary = std::getenv("TMPDIR");
    const std::optional<std::string> before = temporary ? std::optional<std::string>(temporary) : std::nullopt;
    setenv("TMPDIR", forTheChild.Path().c_str(), 1);
    const ScopeExit restore([&] { before ? setenv("TMPDIR", before->c_str(), 1) : unsetenv("TMPDIR"); });
    EXPECT_DEATH(
        {
            StartReporter();
            VessaCrashReporter::SetStatisticLogger(New<Telling>());
            VessaCrashReporter::StaticLogBreadCrumbs("opening the shop");
            std::thread([] { throw StateError("Out of stock"); }).join();
        },
        "UndandledErrorLog\\|StateError: Out of stock\\|0::opening the shop/1::StateError: Out of stock:/");
}

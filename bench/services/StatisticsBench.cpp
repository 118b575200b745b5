// What a statistics event costs the thread that sends it: with no back end, with the local one, and with one that
// takes connections and never answers, once the calls waiting for it have reached their limit. The aim is under 50
// microseconds, a small part of a frame's 16 ms, in all three; and the calls waiting never pass the limit.

#include "backend/Server.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/time/Stopwatch.h"
#include "services/analytics/StatisticsCollector.h"
#include "support/game/FoundationTest.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Vessa::Diagnostics::StatisticsCollector;

namespace {

/// The engine and the foundation, outside a test run.
class Started : public FoundationTest {
public:
    Started() = default;
    ~Started() override { TearDown(); }
    void TestBody() override {}
    using EngineTest::AwaitInRealTime;
    using EngineTest::RunFrames;
    using EngineTest::SetBackend;
    using FoundationTest::Details;
};

/// A port that takes connections and never answers.
class SilentPort {
public:
    SilentPort() : _socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_socket, 4);
        socklen_t length = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        Url = fmt::format("http://127.0.0.1:{}", ntohs(address.sin_port));
    }
    ~SilentPort() { ::close(_socket); }

    std::string Url;

private:
    int _socket;
};

enum class Backend { None, Local, Silent };

void SendAnEvent(benchmark::State& state)
{
    const auto backend = static_cast<Backend>(state.range(0));
    Started game;
    const TemporaryDirectory server;
    std::optional<LocalBackend::Server> local;
    std::optional<SilentPort> silent;
    if (backend == Backend::Local) {
        local.emplace(0, server.Path(), server.Path());
        game.SetBackend(local->Url());
    } else if (backend == Backend::Silent) {
        silent.emplace();
        game.SetBackend(silent->Url);
    }
    const auto collector = StatisticsCollector::Instantiate(game.Details);
    if (backend == Backend::Silent)
        for (int step = 0; step < StatisticsCollector::MostCallsWaiting; ++step)
            collector->LogEvent("fill", {});

    constexpr int Batch = 200;
    int mostWaiting = 0;
    double seconds = 0;
    int64_t events = 0;
    for (auto _ : state) {
        const auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
        for (int step = 0; step < Batch; ++step)
            collector->LogEvent("quest_completed", {{"current_level", 12}, {"quest_id", step}, {"name", "a name"}});
        seconds += watch.Elapsed().TotalSeconds();
        events += Batch;
        state.PauseTiming();
        mostWaiting = std::max(mostWaiting, collector->CallsWaiting());
        if (backend == Backend::Local && !game.AwaitInRealTime([&] { return collector->CallsWaiting() == 0; }, 60))
            state.SkipWithError("The local back end did not answer");
        state.ResumeTiming();
    }
    state.counters["us per event (aim < 50)"] = seconds * 1e6 / static_cast<double>(events);
    state.counters["most calls waiting"] = mostWaiting;
    state.SetLabel(
        fmt::format("target < 50 us an event, most calls waiting <= {}", StatisticsCollector::MostCallsWaiting));
}

}

BENCHMARK(SendAnEvent)
    ->ArgName("none/local/silent")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

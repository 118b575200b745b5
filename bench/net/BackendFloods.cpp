#include "backend/Server.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/time/Stopwatch.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// The local back end under two floods that once stalled it: bodies of 200 MB sent in chunks, which no length announces,
// and forms of a thousand sign-ins to new names, each a slow digest, beside clients that sign in one name after
// another. Beside them a probe asks whether the server is there and buys as the game does, and the worst wait of each
// is what counts.
namespace {
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

std::string SignInForm(int first, int count)
{
    Json calls = Json::List();
    for (int i = 0; i < count; ++i) {
        const Json args = Json::ListOf(std::vector<Json>{fmt::format("flood {}", first + i), "flooder", "rose garden"});
        calls.Add(Json::Table(
            {{"id", i + 1},
             {"data", Json::Table({{"module", "protocol_domain_model"},
                                   {"params", Json::Table({{"dataModel", "Vessa_UserService_AccountService"},
                                                           {"funcName", "actionSignIn"},
                                                           {"args", args},
                                                           {"requestId", i + 1}})}})}}));
    }
    return "%7B%7D=" + PercentEncoding::Encode(calls.Serialize());
}

constexpr auto FormType = "application/x-www-form-urlencoded";

/// Sends a post of that many bytes in chunks, as a plain socket does, until the server stops taking it.
void SendInChunks(const std::string& url, const std::string& path, std::size_t bytes, const std::atomic<bool>& goesOn)
{
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string block(64 << 10, 'x');
        const std::string chunk = fmt::format("{:x}\r\n{}\r\n", block.size(), block);
        std::string head = fmt::format("POST {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nContent-Type: {}\r\n"
                                       "Transfer-Encoding: chunked\r\n\r\n",
                                       path, port, path.starts_with("/store") ? "application/json" : FormType);
        bool isTaken = send(socket, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        for (std::size_t sent = 0; isTaken && goesOn && sent < bytes; sent += block.size()) {
            pollfd watched{.fd = socket, .events = POLLOUT};
            isTaken = poll(&watched, 1, 2000) == 1 && (watched.revents & (POLLERR | POLLHUP)) == 0 &&
                      send(socket, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0;
        }
    }
    close(socket);
}

/// The longest that one request of `ask` took while the floods ran, in milliseconds; -1 when one failed.
double WorstWait(const std::atomic<bool>& isFlooding, const std::function<bool()>& ask)
{
    double worst = 0;
    while (isFlooding) {
        const auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
        if (!ask())
            return -1;
        worst = std::max(worst, watch.Elapsed().TotalMilliseconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return worst;
}

void BackendUnderFloods(benchmark::State& state)
{
    const TemporaryDirectory folder;
    const LocalBackend::Server server(0, folder.Path(), folder.Path());
    const double memoryBefore = PeakMegabytes();
    for (auto _ : state) {
        std::atomic<bool> isFlooding = true;
        std::atomic<int> names = 0;
        std::vector<std::jthread> floods;
        // Bodies in chunks to the store and to the protocol's form.
        for (const char* path : {"/store/verify", "/ACP/request-vantor.php"})
            floods.emplace_back([&, path] {
                while (isFlooding)
                    SendInChunks(server.Url(), path, 200 << 20, isFlooding);
            });
        // Forms of a thousand sign-ins, and clients that sign in to new names one at a time.
        floods.emplace_back([&] {
            httplib::Client client(server.Url());
            while (isFlooding)
                client.Post("/ACP/request-vantor.php", SignInForm(1 << 20, 1000), FormType);
        });
        for (int i = 0; i < 4; ++i)
            floods.emplace_back([&] {
                httplib::Client client(server.Url());
                while (isFlooding)
                    client.Post("/ACP/request-vantor.php", SignInForm(names.fetch_add(1), 1), FormType);
            });

        httplib::Client probe(server.Url());
        probe.set_read_timeout(60);
        double purchaseWorst = 0;
        std::jthread buyer([&] {
            httplib::Client store(server.Url());
            store.set_read_timeout(60);
            int bought = 0;
            purchaseWorst = WorstWait(isFlooding, [&] {
                const Json item =
                    Json::Table({{"device", fmt::format("buyer {}", ++bought)}, {"id", "qoxa_gems_4.99"}});
                const auto reply = store.Post("/store/buy", item.Serialize(), "application/json");
                return reply && reply->status == 200;
            });
        });
        std::jthread timer([&] {
            std::this_thread::sleep_for(std::chrono::seconds(8));
            isFlooding = false;
        });
        const double probeWorst = WorstWait(isFlooding, [&] {
            const auto reply = probe.Get("/connection_testing.txt");
            return reply && reply->body == "1";
        });
        timer.join();
        buyer.join();
        floods.clear();
        if (probeWorst < 0 || purchaseWorst < 0)
            state.SkipWithError("A probe or a purchase failed");
        state.counters["probe worst ms (target <= 1000)"] = probeWorst;
        state.counters["purchase worst ms (target <= 1000)"] = purchaseWorst;
        state.counters["sign-ins one by one"] = names.load();
    }
    state.counters["peak memory growth MB, clients and server"] = PeakMegabytes() - memoryBefore;
}
BENCHMARK(BackendUnderFloods)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

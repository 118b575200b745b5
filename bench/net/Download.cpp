#include "backend/Server.h"
#include "engine/Application.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/time/Stopwatch.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/resource.h>

namespace {
double Seconds(const std::function<void()>& work)
{
    const auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    work();
    return watch.Elapsed().TotalSeconds();
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void DownloadWithCurl(const std::string& url, const std::string& path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, file.get());
    if (curl_easy_perform(curl.get()) != CURLE_OK)
        throw SocketError("The peer's download failed");
}

void Download100Megabytes(benchmark::State& state)
{
    const TemporaryDirectory folder;
    FileStream(folder.Path() + "/big", FileMode::Create).SetLength(100 << 20);
    const LocalBackend::Server server(0, folder.Path(), folder.Path());
    Application::Launch({.BackendUrl = server.Url()});
    const std::string url = server.Url() + "/content/big";
    const std::string copy = folder.Path() + "/copy";

    const double memoryBefore = PeakMegabytes();
    double ours = 0;
    double curls = 0;
    for (auto _ : state) {
        auto downloader = New<Vessa::Net::FileDownloader::HTTPRequestFileDownloader>(url, copy);
        ours += Seconds([&] { downloader->Download(); });
        if (downloader->State() != Vessa::Net::FileDownloader::States::Complete)
            state.SkipWithError("The download failed");
        std::filesystem::remove(copy);
        curls += Seconds([&] { DownloadWithCurl(url, copy); });
        std::filesystem::remove(copy);
    }
    state.counters["speed/libcurl (target >= 0.9)"] = curls / ours;
    state.counters["memory growth MB"] = PeakMegabytes() - memoryBefore;
    state.SetLabel("target speed/libcurl >= 0.9, memory growth near 0");
}
BENCHMARK(Download100Megabytes)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
}

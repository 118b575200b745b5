/*
 * Runs one GET of the update file on a worker thread and reports whether the whole body arrived.
 * The first frame starts the worker with its own copies of the address, the stop flag and the
 * findings, so it doesn't reach back into the component. Join raises the flag and waits, and both
 * OnDestroy and the destructor end there.
 */
#include "devtools/testers/TestHttPRequest.h"

#include "engine/Application.h"
#include "engine/RealTimeHold.h"
#include "net/http/Request.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace {
void DoTest(std::string url, std::shared_ptr<std::atomic<bool>> stop, std::shared_ptr<TesterFindings> findings)
{
    const RealTimeHold hold;
    auto request = New<Http::Request>("GET", url);
    request->MaxBodySize = 512LL * 1024 * 1024;
    Log::Error("Sending request!!!");
    request->Send();
    std::int64_t lastRead = -1;
    while (!request->IsDone()) {
        if (*stop) {
            request->Cancel();
            // Waiting after the cancel lets the request come to rest before its response and error
            // are read below.
            request->WaitUntilDone();
            break;
        }
        if (const auto response = request->GetResponse(); response && response->Downloaded != lastRead) {
            lastRead = response->Downloaded;
            Log::Error("Read:{}:{}", lastRead, response->ContentLength.load());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Log::Error("Done!!!");
    const auto response = request->Exception() ? Ptr<Http::Response>() : request->GetResponse();
    // A status of 200 with 900 of 1000 bytes still counts as a fault, unless the stop flag cut the
    // transfer short.
    const bool whole = response && response->Status == 200 && response->Downloaded == response->ContentLength;
    findings->Found(
        response ? fmt::format("{}: {} of {} bytes", url, response->Downloaded.load(), response->ContentLength.load())
                 : fmt::format("{}: {}", url, request->ErrorText()),
        !whole && !*stop);
    findings->Report();
}
}

TestHttPRequest::~TestHttPRequest()
{
    Join();
}

void TestHttPRequest::OnFrame()
{
    if (Started)
        return;
    // Set before the check, so a missing back end throws on the first frame and not on each later
    // one.
    Started = true;
    const std::string& backend = Application::Settings().BackendUrl;
    if (backend.empty())
        throw StateError("The request test needs a back end (--backend)");
    ClientSendReceiveThread = std::thread(DoTest, backend + Path, _stop, SharedFindings());
}

void TestHttPRequest::OnDestroy()
{
    if (ClientSendReceiveThread.joinable())
        Log::Error("Kill threads!!!");
    Join();
}

void TestHttPRequest::Join()
{
    *_stop = true;
    // Destroying a joinable thread would end the process; a second call finds nothing left to
    // join.
    if (ClientSendReceiveThread.joinable())
        ClientSendReceiveThread.join();
}

DESCRIBE(TestHttPRequest)
{
    Base<DevTester>();
    FIELDS(Path, Started);
}

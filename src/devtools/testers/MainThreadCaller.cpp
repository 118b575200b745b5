/*
 * Pairs pool work with callbacks and polls the pairs once a frame, so that the callbacks run where
 * OnFrame runs. The static EnqueueTask overloads go through the current instance, set on a
 * caller's first frame, and append to its TaskList; OnFrame empties that list and carries
 * unfinished pairs over to the next frame. The lists have no lock, so entries must be added on the
 * thread that runs the frames.
 */
#include "devtools/testers/MainThreadCaller.h"

#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/ThreadPool.h"

namespace {
MainThreadCaller* instance = nullptr;
}

MainThreadCaller* MainThreadCaller::Instance()
{
    return instance;
}

void MainThreadCaller::OnFirstFrame()
{
    instance = this;
    TaskList.clear();
    RequeueList.clear();
    DevTester::OnFirstFrame();
}

void MainThreadCaller::OnDestroy()
{
    // A newer caller may have taken the place since; only the current one clears it.
    if (instance == this)
        instance = nullptr;
    TaskList.clear();
    RequeueList.clear();
    ShutDownTesterPool(_MTCSTP);
}

ThreadPool& MainThreadCaller::MTCSTP()
{
    if (!_MTCSTP)
        _MTCSTP = std::make_shared<ThreadPool>(ThreadPoolSettings{.Name = "MainThreadCaller"});
    return *_MTCSTP;
}

void MainThreadCaller::EnqueueTask(Ptr<WorkItem> wait, std::function<void()> callback)
{
    if (!instance)
        throw StateError("No main-thread caller has started yet");
    instance->TaskList.push_back({std::move(wait), std::move(callback)});
}

void MainThreadCaller::EnqueueTask(std::function<void()> threadWork, std::function<void()> callback)
{
    if (!instance)
        throw StateError("No main-thread caller has started yet");
    EnqueueTask(instance->MTCSTP().Queue(std::move(threadWork)), std::move(callback));
}

void MainThreadCaller::OnFrame()
{
    while (!TaskList.empty()) {
        // Taken off the list before its callback runs, since a callback may enqueue more. Such an
        // entry joins TaskList and is looked at in this same loop.
        MixedThreadClass entry = std::move(TaskList.front());
        TaskList.pop_front();
        // Canceled work gets its callback too.
        if (entry.Result->IsCompleted() || entry.Result->IsCanceled()) {
            Log::Info("Wow taks done!!!");
            if (entry.Callback)
                Boundary("MainThreadCaller", entry.Callback);
        } else {
            RequeueList.push_back(std::move(entry));
        }
    }
    // TaskList is empty by now, so the swap hands the unfinished entries on in their order and
    // leaves RequeueList empty.
    std::swap(TaskList, RequeueList);
}

void MainThreadCaller::EnqueueSamples()
{
    // The work sleeps 30, 20 and 10 ms for indexes 0, 1 and 2, so a later piece can end before an
    // earlier one.
    for (int index = 0; index < 3; ++index)
        EnqueueTask([index] { CurrentThread::Sleep(std::chrono::milliseconds(10 * (3 - index))); },
                    Weak(this, [this, index] {
                        if (MainThread::IsCurrent())
                            _ranOnMain.push_back(index);
                        else
                            ++_ranElsewhere;
                    }));
}

void MainThreadCaller::CheckCallbacks()
{
    std::vector<std::string> order;
    for (const int index : _ranOnMain)
        order.push_back(std::to_string(index));
    // Passes for exactly one EnqueueSamples: the tallies are not reset, so a second run would
    // bring the count to 6.
    Found(fmt::format("{} callbacks ran on the main thread (of work {}), {} elsewhere", _ranOnMain.size(),
                      Strings::Join(", ", order), _ranElsewhere),
          _ranElsewhere > 0 || _ranOnMain.size() != 3);
}

DESCRIBE(MainThreadCaller)
{
    Base<DevTester>();
    METHODS(EnqueueSamples, CheckCallbacks);
}

/*
 * Passes actions from pool workers to consumer threads through one deque, guarded by QueueLock and
 * signalled by Pulse. An empty action is the stop marker, and one marker ends one consumer.
 * CheckHandoff then balances the books: what was appended must equal what was drained plus what is
 * still queued. OnDestroy wakes and joins the consumers before it shuts the pool down.
 */
#include "devtools/testers/ProducerConsumerTester.h"

#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/ThreadPool.h"

namespace {

using Shared = ProducerConsumerTester::Shared;

/// Rests for so long, or until the component ends.
void Rest(Shared& shared, std::unique_lock<std::mutex>& lock, int milliseconds)
{
    // The wait gives the lock up while it lasts, so producers can append during a rest. Closing is
    // read under that lock.
    shared.Wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return shared.Closing; });
}

void Consume(std::shared_ptr<Shared> shared, Random random, int longestRest)
{
    CurrentThread::TrySetName("Observer");
    while (!shared->Exit) {
        Log::Info("Acquiring the lock");
        std::unique_lock lock(shared->QueueLock);
        // The condition covers both spurious wake-ups and a pulse sent before this wait began.
        shared->Pulse.wait(lock, [&] { return !shared->Actions.empty(); });
        const auto queued = shared->Actions.size();
        bool stopped = false;
        // The drained actions are not run: the handoff is what is under test.
        while (!shared->Actions.empty() && !stopped) {
            // The marker is taken off the queue but not counted as drained. Actions behind it stay
            // queued, where CheckHandoff finds them.
            stopped = !shared->Actions.front();
            if (!stopped)
                ++shared->Drained;
            shared->Actions.pop_front();
        }
        if (stopped)
            break;
        lock.unlock();
        Log::Info("Doing work:{}", queued);
        std::unique_lock rest(shared->QueueLock);
        Rest(*shared, rest, random.Next(longestRest));
    }
    Log::Info("Observer thread exited!!");
    --shared->Running;
    ++shared->Ended;
}

}

ProducerConsumerTester::ProducerConsumerTester() : DevTester("ProducerConsumerTester") {}

ProducerConsumerTester::~ProducerConsumerTester()
{
    // Destroying a thread that is still joinable would end the program, so the joins must have
    // happened by now. After an earlier OnDestroy there are no consumers left to join.
    OnDestroy();
}

ThreadPool& ProducerConsumerTester::STP()
{
    if (!_stp)
        _stp = NewTesterPool("ProducerConsumerTester");
    return *_stp;
}

void ProducerConsumerTester::StartProducers()
{
    Random random;
    // Each pause is drawn here, on the calling thread, so the workers share no random generator.
    for (int index = 0; index < Producers; ++index)
        STP().Queue([shared = _shared, index, pause = random.Next(ProducerPause)] {
            CurrentThread::Sleep(std::chrono::milliseconds(pause));
            std::lock_guard lock(shared->QueueLock);
            shared->Actions.emplace_back([index] { Log::Info("Task action:{}", index); });
            // Counted under the same lock as the append, so the number and the queue change
            // together.
            ++shared->Appended;
            shared->Pulse.notify_one();
        });
}

void ProducerConsumerTester::StartConsumer()
{
    _shared->Exit = false;
    // Raised before the thread starts, so that CheckHandoff cannot miss a consumer that has yet to
    // run.
    ++_shared->Running;
    _consumers.emplace_back(Consume, _shared, Random(), ConsumerPause);
}

void ProducerConsumerTester::StopConsumer()
{
    // The flag is looked at only between rounds; a consumer waiting on Pulse needs the marker to
    // get out.
    _shared->Exit = true;
    std::lock_guard lock(_shared->QueueLock);
    _shared->Actions.emplace_back(nullptr);
    _shared->Pulse.notify_one();
}

void ProducerConsumerTester::CheckHandoff()
{
    // The producers are waited for first, so that the appending is over before anything is
    // counted.
    if (_stp && !_stp->WaitForIdle(std::chrono::seconds(30)))
        Log::Warning("The pool was still busy after 30 seconds");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Consumers end only once told to, so a check without a StopConsumer before it waits the full
    // 30 s and reports a fault.
    while (_shared->Running > 0 && std::chrono::steady_clock::now() < deadline)
        CurrentThread::Sleep(std::chrono::milliseconds(10));
    int waiting = 0;
    {
        std::lock_guard lock(_shared->QueueLock);
        for (const auto& action : _shared->Actions)
            waiting += action ? 1 : 0;
    }
    const int appended = _shared->Appended;
    const int drained = _shared->Drained;
    Found(fmt::format("{} of {} producers appended their action", appended, _stp ? Producers : 0),
          _stp && appended != Producers);
    Found(fmt::format("{} consumers ended, {} still running", _shared->Ended.load(), _shared->Running.load()),
          _shared->Running > 0);
    // For example, 150 drained and 50 left balance 200 appended; leftover stop markers are not
    // among the 50.
    Found(fmt::format("{} actions drained and {} left queued", drained, waiting), drained + waiting != appended);
}

void ProducerConsumerTester::OnDestroy()
{
    {
        std::lock_guard lock(_shared->QueueLock);
        _shared->Exit = true;
        // Set under the lock that Rest tests it under, so a consumer about to rest cannot miss the
        // wake-up.
        _shared->Closing = true;
        // Each consumer still waiting takes one marker.
        for (std::size_t index = 0; index < _consumers.size(); ++index)
            _shared->Actions.emplace_back(nullptr);
        _shared->Pulse.notify_all();
        _shared->Wake.notify_all();
    }
    // Joined only after the lock is released, as the consumers need it to finish.
    for (std::thread& consumer : _consumers)
        if (consumer.joinable())
            consumer.join();
    _consumers.clear();
    ShutDownTesterPool(_stp);
}

DESCRIBE(ProducerConsumerTester)
{
    Base<DevTester>();
    FIELDS(ProducerPause, ConsumerPause);
    METHODS(StartProducers, StartConsumer, StopConsumer, CheckHandoff);
}

#pragma once

#include "devtools/testers/DevTester.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ThreadPool;

/// Hands work from pool workers to one consumer thread through a lock and its pulse: 200 producers each append an
/// action after a random pause, and the "Observer" thread waits for the queue, drains it and rests, until the stop
/// marker (an empty action) comes through.
class ProducerConsumerTester : public DevTester {
public:
    ProducerConsumerTester();
    ~ProducerConsumerTester() override;

    static constexpr int Producers = 200;
    /// The longest pause of a producer before it appends, and of the consumer after a drain, in milliseconds.
    int ProducerPause = 1000;
    int ConsumerPause = 5000;

    void StartProducers();
    void StartConsumer();
    void StopConsumer();
    /// Waits up to 30 s of real time for the producers and the consumers, and says what they did.
    void CheckHandoff();

    /// What the work items and the consumers share with the component, which they may outlive.
    struct Shared {
        std::mutex QueueLock;
        std::condition_variable Pulse;
        std::deque<std::function<void()>> Actions;
        std::atomic<bool> Exit = false;
        /// Only for the component's end: rests are cut short.
        bool Closing = false;
        std::condition_variable Wake;
        std::atomic<int> Appended = 0;
        std::atomic<int> Drained = 0;
        std::atomic<int> Running = 0;
        std::atomic<int> Ended = 0;
    };

protected:
    void OnDestroy() override;

private:
    ThreadPool& STP();

    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    std::shared_ptr<ThreadPool> _stp;
    std::vector<std::thread> _consumers;
};

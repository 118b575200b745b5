#pragma once

#include "runtime/Ptr.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

enum class WorkItemPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

/// The handle of one piece of work given to a ThreadPool or a WorkGroup. Any thread may use it.
/// Cancelling is cooperative: a queued item never starts; a running one goes on until it asks IsCurrentCanceled().
class WorkItem {
public:
    explicit WorkItem(std::function<void()> work) : _work(std::move(work)) {}
    virtual ~WorkItem() = default;

    /// The work has returned or thrown, or was cancelled before it started.
    bool IsCompleted() const;
    bool IsCanceled() const;
    /// What the work threw, if anything.
    std::exception_ptr Failure() const;

    /// False when the work has already ended.
    bool Cancel();

    /// Waits for the end, then rethrows what the work threw; a cancelled item throws StateError.
    void Wait() const;
    /// Only waits. False when the time (real time) ran out.
    [[nodiscard]] bool WaitFor(std::chrono::milliseconds timeout) const;
    /// Only waits, however the items end.
    static void WaitAll(const std::vector<Ptr<WorkItem>>& items);

    /// Whether the item running on the calling thread was cancelled; false on a thread that runs none.
    static bool IsCurrentCanceled();

    /// Does the work on the calling thread, unless it was cancelled. For pools.
    void Run(const std::function<void(std::exception_ptr)>& onError);

private:
    enum class State { Queued, Running, Completed };

    void WaitForEnd() const;

    mutable std::mutex _mutex;
    mutable std::condition_variable _completed;
    std::function<void()> _work;
    std::exception_ptr _failure;
    State _state = State::Queued;
    bool _canceled = false;
};

/// A work item whose work returns a value.
template <class T> class WorkResult : public WorkItem {
public:
    explicit WorkResult(std::function<T()> work)
        : WorkItem([&result = _result, work = std::move(work)] { result.emplace(work()); })
    {
    }

    /// Waits and throws as Wait() does.
    T Result() const
    {
        Wait();
        return _result.value();
    }

private:
    std::optional<T> _result;
};

/// A Ptr<WorkItem> for work that returns nothing, else a Ptr<WorkResult<T>>.
template <class Work> auto MakeWorkItem(Work work)
{
    using Result = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Result>)
        return New<WorkItem>(std::move(work));
    else
        return New<WorkResult<Result>>(std::move(work));
}

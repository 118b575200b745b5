#include "runtime/threading/Tasks.h"

#include "runtime/Log.h"
#include "runtime/threading/TimerSchedule.h"

ThreadPool& Tasks::Pool()
{
    // Never destroyed: workers may still queue work while the process exits.
    // Nobody may await what the work throws, so each failure is logged and reported as a fault.
    static auto& pool =
        *new ThreadPool({.Name = "Task", .MaxThreads = 32, .OnError = [](const std::exception_ptr& failure) {
                             Faults::Report(LogKind::Exception, "A task failed: " + FullText(failure));
                         }});
    return pool;
}

void Tasks::Delay(std::chrono::milliseconds delay, std::function<void()> then)
{
    // Nobody awaits the outcome, so what the call throws is a fault of the timer's boundary.
    TimerSchedule::Instance().Add({.Interval = delay, .OnMainThread = true, .Callback = std::move(then)});
}

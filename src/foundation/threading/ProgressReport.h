#pragma once

#include "runtime/Property.h"

#include <mutex>
#include <vector>

namespace Vessa {

struct ProgressReportTask {
    /// The key that reporters use.
    std::string Process;
    /// Its share of the whole; the shares add up to 1.
    float Percentage = 0;
    std::string Message;
    float ProcessProgress = 0;
};

/// Turns the progress of a fixed row of tasks into one value and one message for a loading screen. Any thread may
/// report; the notices "Process", "Progress" and "TaskCompletedBits" always come later, through the dispatcher.
class ProgressReport : public Object, public Observable {
public:
    /// There must be at least one task. It starts at the first task's message, and notifies both.
    explicit ProgressReport(std::vector<ProgressReportTask> tasks);

    /// Raised on the reporting thread, when a task completes or is left behind.
    Signal<const ProgressReportTask&> TaskCompleted;

    std::vector<ProgressReportTask> Tasks() const;
    /// The present task's message.
    std::string Process() const;
    float Progress() const;
    int TaskCompletedBits() const;
    /// Each stores the value and notifies, even when it is the same.
    void SetProcess(std::string process);
    void SetProgress(float progress);
    void SetTaskCompletedBits(int bits);

    void Report(float overallProgress);
    /// The progress, 0 to 1, of one task. An unknown one is ignored.
    void Report(const std::string& process, float progress);

private:
    void Show(const std::string& message, float progress);
    void Notify(const char* property);

    mutable std::mutex _mutex;
    std::vector<ProgressReportTask> _tasks;
    std::string _process;
    float _progress = 0;
    int _taskCompletedBits = 0;
    size_t _announcedTasks = 0;
};

}

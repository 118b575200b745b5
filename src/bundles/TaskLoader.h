#pragma once

#include "runtime/Handle.h"
#include "runtime/OrderedMap.h"

class LoadObject;

namespace Ui {
class Sprite;
}

enum class TaskThread { Main, Side };

/// Runs one batch of named loading steps, each once those it depends on have finished, and calls back when all have.
/// Main thread only, but for FinishTask.
class TaskLoader : public Object {
public:
    explicit TaskLoader(TaskThread thread = TaskThread::Main) : RunThread(thread) {}
    /// The bar's fill follows the progress, and the callback waits for it.
    TaskLoader(Handle<Ui::Sprite> progressBar, TaskThread thread);

    const TaskThread RunThread;

    /// A key that is there already throws KeyError.
    void Add(const std::string& key, const Ptr<LoadObject>& step);
    void Start(std::function<void()> onFinishAllTasks);
    void FinishTask(const std::string& key);

    /// Each finished step adds its weight over the total weight at that moment.
    float FinishPercentage() const { return _finishPercentage; }
    /// Joined with "_".
    std::string GetUnfinishTaskKey() const;
    std::string GetUnfinishTaskIds() const;

private:
    void Finish(const std::string& key);
    void OnProgressUpdated();

    Handle<Ui::Sprite> _progressBar;
    OrderedMap<std::string, Ptr<LoadObject>> _steps;
    std::vector<std::string> _finished;
    std::function<void()> _onFinishAllTasks;
    float _finishPercentage = 0;
    float _totalProgress = 0;
    float _currentProgress = 0;
};

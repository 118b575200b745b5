/*
 * Runs a batch of loading steps in the order that their dependencies allow. Start executes the
 * steps that need nothing, and each FinishTask report is posted through MainThreadPost to Finish,
 * which adds the step's weight and executes the steps that were waiting for that key last.
 * OnProgressUpdated ends the batch once each step is done: it calls back, then clears the steps
 * and the totals.
 */
#include "bundles/TaskLoader.h"

#include "bundles/LoadObject.h"
#include "bundles/MainThreadPost.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Error.h"
#include "runtime/Log.h"

#include <algorithm>
#include <set>

TaskLoader::TaskLoader(Handle<Ui::Sprite> progressBar, TaskThread thread)
    : RunThread(thread), _progressBar(std::move(progressBar))
{
}

void TaskLoader::Add(const std::string& key, const Ptr<LoadObject>& step)
{
    if (_steps.contains(key))
        throw KeyError("The task {} is there already", key);
    step->Loader = Self(this);
    _steps.insert_or_assign(key, step);
    _totalProgress += step->Value;
}

void TaskLoader::Start(std::function<void()> onFinishAllTasks)
{
    _onFinishAllTasks = std::move(onFinishAllTasks);
    // No finish would ever come from an empty batch, so the callback is made here, inside Start.
    if (_steps.empty())
        return OnProgressUpdated();
    // Steps may finish inside Execute; the walk goes over a copy.
    std::vector<Ptr<LoadObject>> first;
    for (const auto& [key, step] : _steps)
        if (step->DependOnKey.empty())
            first.push_back(step);
    for (const auto& step : first)
        step->Execute();
}

void TaskLoader::FinishTask(const std::string& key)
{
    // A step that ends on a worker once the game has closed has nobody left to tell.
    MainThreadPost::Later(Weak(this, [this, key] { Finish(key); }));
}

void TaskLoader::Finish(const std::string& key)
{
    // A second report of the same key is dropped, or its weight would count twice.
    if (std::ranges::find(_finished, key) != _finished.end())
        return;
    _finished.push_back(key);
    const auto found = _steps.find(key);
    if (found == _steps.end())
        return;
    found->second->IsDone = true;
    // With weights 1 and 3 the total is 4, so finishing the first step moves the fraction from 0
    // to 0.25.
    _finishPercentage += found->second->Value / _totalProgress;
    _currentProgress += found->second->Value;

    if (_progressBar) {
        Tweens::Fill(_progressBar, _finishPercentage, 1)
            .SetId("StartLoaderSlider")
            .OnComplete(Weak(this, &TaskLoader::OnProgressUpdated));
    } else {
        OnProgressUpdated();
    }
    // Once the batch has ended its steps are gone, and nothing starts again.
    std::vector<Ptr<LoadObject>> ready;
    // Only steps that need this key are looked at. For needs A and B, the finish of A counts 1 of
    // 2 and the step waits; the finish of B counts 2 and starts it.
    for (const auto& [other, step] : _steps) {
        const auto& needs = step->DependOnKey;
        if (std::ranges::find(needs, key) == needs.end())
            continue;
        const std::set<std::string> distinct(needs.begin(), needs.end());
        const auto done = std::ranges::count_if(
            distinct, [&](const std::string& need) { return std::ranges::find(_finished, need) != _finished.end(); });
        if (static_cast<size_t>(done) == needs.size())
            ready.push_back(step);
    }
    for (const auto& step : ready)
        step->Execute();
}

void TaskLoader::OnProgressUpdated()
{
    // A finished key that names no task counts for nothing.
    if (!std::ranges::all_of(_steps, [](const auto& entry) { return entry.second->IsDone; }))
        return;
    // The callback is taken out before it runs, so reaching this point again cannot call it twice.
    if (const auto done = std::exchange(_onFinishAllTasks, {}))
        done();
    _steps = {};
    _finishPercentage = 0;
    _totalProgress = 0;
    _currentProgress = 0;
}

std::string TaskLoader::GetUnfinishTaskKey() const
{
    std::string keys;
    for (const auto& [key, step] : _steps)
        if (std::ranges::find(_finished, key) == _finished.end())
            keys += (keys.empty() ? "" : "_") + key;
    return keys;
}

std::string TaskLoader::GetUnfinishTaskIds() const
{
    std::string ids;
    for (const auto& [key, step] : _steps)
        if (std::ranges::find(_finished, key) == _finished.end())
            ids += (ids.empty() ? "" : "_") + std::to_string(step->Id);
    return ids;
}

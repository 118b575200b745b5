#pragma once

#include "runtime/Ptr.h"

#include <string>
#include <vector>

class TaskLoader;

/// One step of a TaskLoader. Its action must tell the loader when it has finished; one that fails never does.
class LoadObject {
public:
    using Action = std::function<void(const Ptr<TaskLoader>&)>;

    LoadObject(int id, Action toDo, float value, std::vector<std::string> dependOnKey = {})
        : Id(id), Todo(std::move(toDo)), Value(value), DependOnKey(std::move(dependOnKey))
    {
    }

    int Id;
    Action Todo;
    /// Its weight in the loader's progress.
    float Value;
    /// The keys of the steps that must finish first.
    std::vector<std::string> DependOnKey;
    /// Set when the step is added to the loader.
    WeakPtr<TaskLoader> Loader;
    bool IsDone = false;

    /// Runs the action later, through the dispatcher or in the background as the loader wants.
    void Execute() const;
};

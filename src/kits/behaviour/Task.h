#pragma once

#include "kits/behaviour/Mind.h"

namespace Ai {

enum class TaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };

/// A task's parameter. In XML "$name" ties it to that variable of the mind's memory; any other text is its own value.
template <class T> struct Shared {
    std::string Variable;
    T Own{};

    static Shared Parse(std::string_view text)
    {
        return text.starts_with('$') ? Shared{std::string(text.substr(1))} : Shared{"", Value(text).To<T>()};
    }
};

/// A node for the minds of feeders and pets, which speak of tasks, statuses and shared variables.
/// Describe a subclass with `Base<Ai::Task>()`.
class Task : public Node {
protected:
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() = 0;
    /// Also when the task is aborted or the behaviour disabled.
    virtual void OnEnd() {}
    /// When the mind is reset or disabled.
    virtual void OnReset() {}

    /// Inside the four calls above.
    Mind& GetMind() const { return *_mind; }

    template <class T> T Get(const Shared<T>& parameter) const
    {
        return parameter.Variable.empty() ? parameter.Own : _mind->Memory.Get<T>(parameter.Variable);
    }

    template <class T> void Set(Shared<T>& parameter, const std::type_identity_t<T>& value) const
    {
        if (parameter.Variable.empty())
            parameter.Own = value;
        else
            _mind->Memory.Set(parameter.Variable, value);
    }

private:
    void Start(Mind& mind) final;
    ActionResult Execute(Mind& mind) final;
    void Stop(Mind&) final { OnEnd(); }
    void Reset(Mind& mind) final;

    // Not a handle: a task that has destroyed its mind still finishes its call.
    Mind* _mind = nullptr;
};

}

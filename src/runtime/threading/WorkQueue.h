#pragma once

#include "runtime/threading/WorkItem.h"

#include <map>

/// Waiting work items: the highest priority first, equal ones in the order they came. Its owner locks it.
class WorkQueue {
public:
    bool IsEmpty() const { return _items.empty(); }
    int Count() const { return static_cast<int>(_items.size()); }

    void Push(Ptr<WorkItem> item, WorkItemPriority priority) { _items.emplace(priority, std::move(item)); }

    /// The queue must not be empty.
    std::pair<Ptr<WorkItem>, WorkItemPriority> Pop()
    {
        auto node = _items.extract(_items.begin());
        return {std::move(node.mapped()), node.key()};
    }

    std::vector<Ptr<WorkItem>> TakeAll()
    {
        std::vector<Ptr<WorkItem>> all;
        while (!IsEmpty())
            all.push_back(Pop().first);
        return all;
    }

private:
    std::multimap<WorkItemPriority, Ptr<WorkItem>, std::greater<>> _items;
};

#pragma once

#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

#include <functional>
#include <string>

/// One line of the facts under a player's name on the profile panel.
class BaseProfileStatus : public Object {
public:
    std::string Title;
    /// A sprite that replaces the line's info icon and greys its information.
    std::string OverrideInfoIcon;
    std::function<void()> OnClickAction;

    virtual void OnClick()
    {
        if (OnClickAction)
            OnClickAction();
    }
};

/// One fact beside its icon.
class SimpleProfileStatus : public BaseProfileStatus {
public:
    SimpleProfileStatus() = default;
    SimpleProfileStatus(std::string iconName, std::string title, std::string information,
                        std::function<void()> onClick = {})
        : IconName(std::move(iconName)), Information(std::move(information))
    {
        Title = std::move(title);
        OnClickAction = std::move(onClick);
    }

    std::string IconName;
    std::string Information;
};

/// A titled group of facts, drawn in the order they were added.
class MutliRowProfileStatus : public BaseProfileStatus {
public:
    MutliRowProfileStatus() = default;
    MutliRowProfileStatus(std::string title, OrderedMap<std::string, Ptr<SimpleProfileStatus>> statusDic,
                          std::function<void()> onClick = {})
        : StatusDic(std::move(statusDic))
    {
        Title = std::move(title);
        OnClickAction = std::move(onClick);
    }

    OrderedMap<std::string, Ptr<SimpleProfileStatus>> StatusDic;
};

/// A cell of the profile panel's status list.
class ProfileStatusElementViewModel : public BaseViewModel {
public:
    Property<Ptr<BaseProfileStatus>> ProfileStatus{this, "ProfileStatus"};
    Property<bool> Removed{this, "Removed"};
    /// Runs once, in the frame after the cell has drawn its line.
    std::function<void()> OnCreatedAction;
};

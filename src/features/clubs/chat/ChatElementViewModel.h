#pragma once

#include "runtime/time/DateTime.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class ChatInfo;
class IStatusBar;

/// One row of the club chat: a message, with what a tap on its like, delete and select buttons asks of the status
/// bar, which owns the rows.
class ChatElementViewModel : public BaseViewModel {
public:
    using RowEvent = Signal<const Ptr<::BaseViewModel>&>;

    ChatElementViewModel();

    RowEvent OnChatLikeClickEvent;
    RowEvent OnChatDeleteClickEvent;
    RowEvent OnChatClickEvent;
    /// The owner; the row watches whether its chat panel is open.
    WeakPtr<IStatusBar> StatusBarViewModel;
    /// Runs after the row has been drawn, on a later turn of the main thread.
    std::function<void()> OnCreateAction = [] {};

    Property<Ptr<::ChatInfo>> ChatInfo{this, "ChatInfo"};
    Property<bool> Removed{this, "Removed"};
    Property<bool> IsSending{this, "IsSending"};
    ComputedProperty<std::string> Time{this, "Time", &ChatElementViewModel::GetTime};

    void Init() {}
    ChatElementViewModel& SetCreateAction(std::function<void()> action);

    Command OnChatOpenCommand{this, [] {}};
    Command LikeCommand{this, [this] { OnChatLikeClickEvent.Raise(Self(this)); }};
    Command DeleteCommand{this, &ChatElementViewModel::Delete};
    Command SelectClickedCommand{this, &ChatElementViewModel::DoSelect};
    Command CreateActionCommand{this, &ChatElementViewModel::RunCreateAction};
    /// A new command each time; its value is the sending state.
    Command ShowSendingCommand()
    {
        return Command(this, [this](bool sending) { IsSending = sending; });
    }

    /// "{0} day{1} ago" and the like, from the span between the message and now; empty under a minute and for a
    /// message without a date.
    static std::string AgeText(TimeSpan span);

private:
    std::string GetTime() const;
    void Delete();
    void DoSelect();
    void RunCreateAction();
};

/*
 * Turns taps on a chat row into events for the row's owner and words a message's age. Delete and
 * select first consider an analytics entry, then raise a signal that carries the row itself, so
 * what happens next is up to the subscriber. The draw callback takes another way: it is queued for
 * the main thread and tied weakly to the row.
 */
#include "features/clubs/chat/ChatElementViewModel.h"

#include "features/clubs/ChatInfo.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"

namespace {

void LogSocial(const std::string& action)
{
    // Before the own profile is there, the entry is sent with level 0.
    const auto& own = DynamoDBService::MyUserProfile();
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogSocialWithLevelEvent(action,
                                                                                      own ? own->UserLevel() : 0);
}

std::string Ago(long long count, const char* unit, bool plural)
{
    return fmt::format("{} {}{} ago", count, unit, plural ? "s" : "");
}

}

ChatElementViewModel::ChatElementViewModel() = default;

ChatElementViewModel& ChatElementViewModel::SetCreateAction(std::function<void()> action)
{
    OnCreateAction = std::move(action);
    return *this;
}

std::string ChatElementViewModel::AgeText(TimeSpan span)
{
    const auto days = static_cast<long long>(span.TotalDays());
    if (days > 10000)
        return {};
    // Months are blocks of 30 days: 59 days give 59 / 30 = 1, "1 month ago", and 60 give "2 months
    // ago", so the plural starts above 59.
    if (days >= 30)
        return Ago(days / 30, "month", days > 59);
    if (days >= 1)
        return Ago(days, "day", days > 1);
    if (const auto hours = static_cast<long long>(span.TotalHours()); hours >= 1)
        return Ago(hours, "hour", hours > 1);
    if (const auto minutes = static_cast<long long>(span.TotalMinutes()); minutes >= 1)
        return Ago(minutes, "minute", minutes > 1);
    return {};
}

std::string ChatElementViewModel::GetTime() const
{
    const auto message = ChatInfo.Get();
    return message ? AgeText(Clock::UtcNow() - message->Date) : std::string();
}

void ChatElementViewModel::Delete()
{
    LogSocial("Delete_Message");
    OnChatDeleteClickEvent.Raise(Self(this));
}

void ChatElementViewModel::DoSelect()
{
    // Two message types are logged; the click goes out in any case, even from a row without a
    // message.
    if (const auto message = ChatInfo.Get()) {
        if (message->MessageType == ChatType::BOUTIQUE_MESSAGE)
            LogSocial("View_shared_boutique");
        else if (message->MessageType == ChatType::OUTFIT_MESSAGE)
            LogSocial("View_shared_outfit");
    }
    OnChatClickEvent.Raise(Self(this));
}

void ChatElementViewModel::RunCreateAction()
{
    // The action is looked up when the queued call runs, so one set in the meantime counts.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this] {
        if (OnCreateAction)
            OnCreateAction();
    }));
}

DESCRIBE(ChatElementViewModel)
{
    Base<BaseViewModel>();
    FIELDS(ChatInfo, Removed, IsSending, Time, OnChatOpenCommand, LikeCommand, DeleteCommand, SelectClickedCommand,
           CreateActionCommand);
}

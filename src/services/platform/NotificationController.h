#pragma once

#include "engine/scene/Component.h"

/// Plans the local notifications each time the game goes to the background, and cancels them when it comes back.
/// The switches are the player's settings; switching a kind on also allows notifications.
class NotificationController : public Component {
public:
    bool IsAskedNotification() const;
    void SetIsAskedNotification(bool isOn);
    bool IsAllowNotification() const;
    void SetIsAllowNotification(bool isOn);

    bool IsScheduleFirstStockNotification() const;
    void SetIsScheduleFirstStockNotification(bool isOn);
    bool IsScheduleAllStockNotification() const;
    void SetIsScheduleAllStockNotification(bool isOn);
    bool IsScheduleChallengeResultNotification() const;
    void SetIsScheduleChallengeResultNotification(bool isOn);
    bool IsScheduleChallengeStartNotification() const;
    void SetIsScheduleChallengeStartNotification(bool isOn);
    /// False while mystery boxes are locked or the server's time is unknown.
    bool IsScheduleMysteryBoxNotication() const;
    void SetIsScheduleMysteryBoxNotication(bool isOn);

    void ScheduleNotifications();
    /// Once the component has started.
    void CancelNotifications();

    /// One with less than a second to go is dropped.
    void ScheduleNotification(int secondsFromNow, const std::string& text);

    /// The game data's dated announcements, which are no part of the usual plan.
    void ScheduleEventNotication();

    /// The kinds of the plan.
    void ScheduleMysteryBoxNotication();
    /// Every order still being made.
    void ScheduleAllStockNotication();
    /// Only the order that was placed first of those still being made.
    void ScheduleFirstStockNotication();
    void ScheduleChallengeResultNotication();
    void ScheduleChallengeStartNotication();
    /// The come-back reminders, from two days to a year.
    void ScheduleGeneralComebackNotication();

private:
    void OnFirstFrame() override;
    void OnPause(bool paused) override;

    void ScheduleStockNotications(bool onlyFirst);

    /// Set once the channel is registered; until then nothing is planned or cancelled.
    bool _isInited = false;
};

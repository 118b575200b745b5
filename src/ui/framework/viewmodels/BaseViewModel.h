#pragma once

#include "runtime/time/TimeSpan.h"
#include "ui/framework/interaction/Alert.h"
#include "ui/framework/viewmodels/LibraryViewModel.h"

class ChatService;
class ClubService;
class NotificationController;
class UserDataService;
class VersionController;

namespace Korrin::Services {
class FacebookService;
class StatisticsService;
}

/// The base of the game's view models; see docs/views.md. Inside one, the classes that have an accessor of the same
/// name are written with their namespace: `Ptr<::UserDataService>`.
class BaseViewModel : public Vessa::Bindwell::ViewModels::BaseViewModel {
public:
    using Alert = Corvane::Bindwell::Plugins::UserInteraction::Alert;

    /// Whether a club panel that is being closed may queue what comes after it.
    bool CanEnqueueCallback = true;
    WeakPtr<::BaseViewModel> Parent;

    static Ptr<::UserDataService> UserDataService();
    static Ptr<Korrin::Services::StatisticsService> StatisticsService();
    static Ptr<Korrin::Services::FacebookService> FacebookService();
    /// These two give a new object at every call.
    static Ptr<::ClubService> ClubService();
    static Ptr<::ChatService> ChatService();
    /// Empty when the scene has none.
    static Handle<::VersionController> VersionController();
    static Handle<::NotificationController> NotificationController();

    /// "1d2h3m", "2h5s": the parts that are not zero, without seconds from a day on.
    static std::string GetTimeString(TimeSpan span);

    /// Shows the game's alert, after any that is open. One of the two callbacks runs when it closes, which may be
    /// after this view model has gone: pass them through `Weak` or `Keep`.
    virtual void ShowAlert(Ptr<Alert> alert, std::function<void()> confirmed = {},
                           std::function<void()> cancelled = {});

    /// Sends what the player's own character wears to their social profile.
    static void UpdateUserWearingProfile();

private:
    static void OnAlertClose(const Alert& alert, const std::function<void()>& callback);
};

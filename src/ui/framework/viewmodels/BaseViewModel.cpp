/*
 * Gives view models their way to shared services, scene controllers and short time texts. Services
 * come from the container or are created on the spot, while controllers are looked up by tag and
 * remembered.
 */
#include "ui/framework/viewmodels/BaseViewModel.h"

#include "engine/scene/Scene.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubService.h"
#include "services/platform/NotificationController.h"
#include "services/platform/VersionController.h"

namespace {

template <class T> Handle<T> FindTagged(std::string_view tag)
{
    // There is one remembered handle for each type, not for each tag, so a type must always be
    // asked for with the same tag. The scene is searched only while the handle is empty: before
    // the first find, or after the object was destroyed.
    static Handle<T> found;
    if (const auto object = found ? nullptr : Scene::FindWithTag(tag))
        found = object->template GetComponent<T>();
    return found;
}

}

Ptr<UserDataService> BaseViewModel::UserDataService()
{
    return ServiceContainer::Resolve<::UserDataService>();
}

Ptr<Korrin::Services::StatisticsService> BaseViewModel::StatisticsService()
{
    return ServiceContainer::Resolve<Korrin::Services::StatisticsService>();
}

Ptr<Korrin::Services::FacebookService> BaseViewModel::FacebookService()
{
    return ServiceContainer::Resolve<Korrin::Services::FacebookService>();
}

Ptr<ClubService> BaseViewModel::ClubService()
{
    return ::ClubService::Create();
}

Ptr<ChatService> BaseViewModel::ChatService()
{
    return ::ChatService::Create();
}

Handle<VersionController> BaseViewModel::VersionController()
{
    return FindTagged<::VersionController>("VersionController");
}

Handle<NotificationController> BaseViewModel::NotificationController()
{
    return FindTagged<::NotificationController>("NotificationController");
}

std::string BaseViewModel::GetTimeString(TimeSpan span)
{
    const auto part = [](int amount, char unit) {
        return amount >= 1 ? fmt::format("{}{}", amount, unit) : std::string();
    };
    // One day and 30 seconds gives "1d"; a span under one second gives an empty string.
    return part(span.Days(), 'd') + part(span.Hours(), 'h') + part(span.Minutes(), 'm') +
           part(span.Days() == 0 ? span.Seconds() : 0, 's');
}

#pragma once

#include "runtime/Ptr.h"
#include "runtime/formats/Json.h"

#include <functional>

namespace Vessa::Orbly::Announcement {

class AnnouncementButtonData : public Object {
public:
    AnnouncementButtonData(OptionalText title, OptionalText link) : _title(std::move(title)), _link(std::move(link)) {}
    const OptionalText& Title() const { return _title; }
    const OptionalText& Link() const { return _link; }

private:
    OptionalText _title;
    OptionalText _link;
};

/// One announcement. Making one raises the highest announcement id that the preferences keep.
class AnnouncementData : public Object {
public:
    static constexpr auto MaxAnnouncementIdKey = "max_announcement_id";

    AnnouncementData(int annId, std::string_view cJSON, std::string_view bJSON);

    static int MaxAnnouncementId();
    int AnnouncementId() const { return _announcementId; }
    /// Empty without the key, none when it is no text.
    OptionalText Title() const;
    OptionalText Content() const;
    const Json& ContentJSON() const { return _contentJSON; }
    bool HasCloseButton() const;
    std::vector<Ptr<AnnouncementButtonData>> GetButtonList() const;

private:
    Json _contentJSON;
    Json _buttonJSON;
    int _announcementId = 0;
};

/// Asks the server for the newest announcement of an app beyond those already seen. The callback gets (true, none)
/// for an answer without one, and (false, none) for a failure, also of the request.
class AnnouncementSystem {
public:
    AnnouncementSystem() = delete;

    static void GetAnnouncement(const std::string& appId, const std::string& version,
                                std::function<void(bool, Ptr<AnnouncementData>)> callback);
};

}

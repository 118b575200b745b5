/*
 * Asks the social web service for an announcement and turns its reply into one callback. The
 * highest announcement id in the preferences goes out with the request, and building an
 * AnnouncementData from the reply raises it, so the next request sends the new mark. The content
 * and button texts are parsed once at construction, and the getters read the parsed JSON.
 */
#include "social/orbly/AnnouncementSystem.h"

#include "foundation/config/PlatformInfo.h"
#include "foundation/preferences/Preferences.h"
#include "runtime/text/Parse.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/OrblyWebService.h"

using Vessa::IO::Preferences;
using Vessa::Net::Protocol::JsonResponse;

namespace Vessa::Orbly::Announcement {
namespace {

OptionalText TextOf(const Json& map, std::string_view key)
{
    const Json* value = map.Find(key);
    return value ? value->AsText() : OptionalText(std::string());
}

}

AnnouncementData::AnnouncementData(int annId, std::string_view cJSON, std::string_view bJSON)
    : _contentJSON(GlobalData::GetJsonData(cJSON)), _buttonJSON(GlobalData::GetJsonData(bJSON)), _announcementId(annId)
{
    // The mark moves only upwards here: with 7 stored, announcement 5 writes nothing and
    // announcement 9 stores 9.
    if (const auto preferences = Preferences::Instance(); preferences && MaxAnnouncementId() < annId) {
        preferences->SetInt(MaxAnnouncementIdKey, annId);
        preferences->Save();
    }
}

int AnnouncementData::MaxAnnouncementId()
{
    const auto preferences = Preferences::Instance();
    // Without preferences the mark reads as 0, and that is what the request then sends.
    return preferences ? preferences->GetInt(MaxAnnouncementIdKey) : 0;
}

OptionalText AnnouncementData::Title() const
{
    return TextOf(_contentJSON, "title");
}

OptionalText AnnouncementData::Content() const
{
    return TextOf(_contentJSON, "content");
}

bool AnnouncementData::HasCloseButton() const
{
    const Json& value = _buttonJSON["has_close_button"];
    // Only a text with a positive whole number counts: "1" gives true, while "0", "yes" or a JSON
    // number 1 gives false.
    return value.IsText() && TryParseInt(value.ToString()).value_or(0) > 0;
}

std::vector<Ptr<AnnouncementButtonData>> AnnouncementData::GetButtonList() const
{
    std::vector<Ptr<AnnouncementButtonData>> buttons;
    // An entry without a title or link still makes a button, with that text empty.
    if (_buttonJSON["button"].IsList())
        for (const Json& button : _buttonJSON["button"].Items())
            buttons.push_back(New<AnnouncementButtonData>(TextOf(button, "title"), TextOf(button, "link")));
    return buttons;
}

void AnnouncementSystem::GetAnnouncement(const std::string& appId, const std::string& version,
                                         std::function<void(bool, Ptr<AnnouncementData>)> callback)
{
    const Json conditions = Json::Table({{"appId", appId},
                                         {"platform", EnumName(VessaPlatform::GetCurrentPlatform())},
                                         {"version", version},
                                         {"maxAnnouncementId", AnnouncementData::MaxAnnouncementId()}});
    const auto request = WebService::Orbly::AnnouncementSystemWebService().ActionGetAnnouncement(
        {conditions}, [callback](const JsonResponse& reply, auto&) {
            const Json& answer = reply.GetJsonData();
            const Json& data = answer["data"];
            // A success value that cannot be parsed counts as 0, and so as a failure.
            if (TryParseInt(answer["success"].ToString()).value_or(0) <= 0 || !data.IsTable())
                return callback(false, nullptr);
            // One missing key is enough to mean no announcement, whereas an id that is present but
            // unreadable is a failure.
            if (!data.Contains("ann_id") || !data.Contains("content_json") || !data.Contains("button_json"))
                return callback(true, nullptr);
            const auto id = TryParseInt(data["ann_id"].ToString());
            if (!id)
                return callback(false, nullptr);
            // The id is stored while this argument is built, so the callback already finds the
            // raised mark.
            callback(true, New<AnnouncementData>(*id, data["content_json"].ToString(), data["button_json"].ToString()));
        });
    request->ErrorHandler = [callback](const std::vector<Error>&) { callback(false, nullptr); };
    request->Commit(Net::Datamodel::RequestPriority::Default);
}

}

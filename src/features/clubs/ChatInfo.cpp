/*
 * Turns a club chat message into the compressed JSON text that is sent, and reads it back from
 * compressed text, plain JSON or a parsed table. Both text and table end in InsertHashData, which
 * fills the fields; JsonData is its counterpart, so a field added to one needs the same key in the
 * other. Lists travel as comma-joined text, which means that an item must not contain a comma
 * itself.
 */
#include "features/clubs/ChatInfo.h"

#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/BuildPlatform.h"
#include "runtime/Log.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"

#include <algorithm>

namespace {

/// A list travels as one text joined with ","; "none" stands for nothing.
std::vector<std::string> ListOf(const Json& table, std::string_view key)
{
    std::string text = LambdaJsonConverter::GetHashData(table, key);
    // "none,17,,23" becomes ",17,,23" here; the loop below skips the empty pieces and leaves 17
    // and 23.
    for (std::size_t at; (at = text.find("none")) != std::string::npos;)
        text.erase(at, 4);
    std::vector<std::string> items;
    for (const std::string& item : Strings::Split(text, ","))
        if (!item.empty())
            items.push_back(item);
    return items;
}

// " TRUE " counts as true; "1", "yes" and an empty text count as false.
bool IsTrue(const std::string& text)
{
    return Strings::EqualsIgnoreCase(Strings::Trim(text), "true");
}

// Keeps an absent value apart from an empty one in the JSON: the first is written as null, the
// second as "".
Json OrNull(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json();
}

std::string Joined(const std::vector<std::string>& items)
{
    return fmt::format("{}", fmt::join(items, ","));
}

}

ChatInfo::ChatInfo(std::string_view json)
{
    // Plain JSON is tried first, and the compressed form that JsonData writes only when that
    // fails. The second result is not passed on, so the caller is not told when neither attempt
    // could read the text.
    if (!InsertJsonData(json))
        InsertJsonData(Decompress(json));
}

ChatInfo::ChatInfo(const Json& table)
{
    // Unlike the text constructor, this one lets the error for an unknown message type reach the
    // caller.
    InsertHashData(table);
}

bool ChatInfo::IsLiked() const
{
    const auto& own = DynamoDBService::MyUserProfile();
    // Before the own profile is there, no message counts as liked.
    return own && std::ranges::find(LikeList, own->user_id) != LikeList.end();
}

std::string ChatInfo::ClubId() const
{
    const auto at = Channel.find('_');
    // The part between the first and second underscore: "club_42" and "club_42_x" both give "42".
    // A channel without an underscore gives an empty id, and must be caught first because at(1)
    // throws when there is no second part.
    return at == std::string::npos ? std::string() : Strings::Split(Channel, "_").at(1);
}

std::string ChatInfo::JsonData() const
{
    // Platform and version are those of the running game, not the Platform and Version fields. A
    // message that was read and is written again therefore carries this device's values.
    const auto details = Vessa::ApplicationDetails::CurrentDetails();
    const Json table = Json::Table({
        {"MessageType", EnumName(MessageType)},
        {"Name", Name},
        {"Platform", EnumName(Vessa::BuildPlatform::GetCurrentPlatform())},
        {"Version", details ? details->ApplicationVersion : std::string()},
        {"UserId", UserId},
        {"UserLevel", UserLevel},
        {"Channel", Channel},
        {"Message", Message},
        {"ProfilePic", ProfilePic},
        {"IsLeader", IsLeader},
        {"CanLike", CanLike},
        {"MessageId", MessageId},
        {"LikeList", Joined(LikeList)},
        {"OutfitList", Joined(OutfitList)},
        {"CharacterId", CharacterId},
        {"FaceAnimationId", OrNull(FaceAnimationId)},
        {"BodyAnimationId", OrNull(BodyAnimationId)},
        {"ZoomLevel", ZoomLevel},
        {"OutfitBackgroundImage", OrNull(OutfitBackgroundImage)},
        {"BoutiqueImage", OrNull(BoutiqueImage)},
        {"BoutiqueThumbnailImage", OrNull(BoutiqueThumbnailImage)},
        {"IsRejectJoinClub", IsRejectJoinClub},
        // Kept in UTC already, from its publishing on: converted again, it would travel shifted by the local offset.
        {"Date", Date.ToString()},
    });
    return Compress(table.Serialize());
}

bool ChatInfo::InsertJsonData(std::string_view json)
{
    const auto table = Json::TryParse(json);
    if (!table || !table->IsTable())
        return false;
    // An empty table such as "{}" has no fields to read: its text becomes the message, and the
    // result is still false.
    if (table->Count() == 0) {
        Message = std::string(json);
        return false;
    }
    try {
        InsertHashData(*table);
        return true;
    } catch (const std::exception& error) {
        // A message from another player that this version cannot read is dropped, not a fault of the game.
        Log::Warning("Chat message not read: {}", error.what());
        return false;
    }
}

void ChatInfo::InsertHashData(const Json& table)
{
    const std::string type = table["MessageType"].ToString();
    std::optional<ChatType> kind = TryParseEnum<ChatType>(type);
    // The type may come as a name or as a number from 0 to UPDATE_CLUB; "-1" is refused. A type
    // placed after UPDATE_CLUB would be refused as a number until this bound moves with it.
    if (!kind)
        if (const auto number = TryParseInt(type);
            number && *number >= 0 && *number <= static_cast<int>(ChatType::UPDATE_CLUB))
            kind = static_cast<ChatType>(*number);
    // Thrown before the first field is written, so an unknown type leaves the object as it was.
    // InsertJsonData turns the error into false.
    if (!kind)
        throw FormatError("Unknown chat message type \"{}\"", type);
    MessageType = *kind;
    Platform = GetHashData(table, "Platform");
    Version = GetHashData(table, "Version");
    Name = GetHashData(table, "Name");
    UserId = GetHashData(table, "UserId");
    UserLevel = GetHashData(table, "UserLevel");
    Channel = GetHashData(table, "Channel");
    // Decoded once, as the sender encoded it once: a typed "%41" stays "%41".
    Message = GetHashData(table, "Message");
    ProfilePic = GetHashData(table, "ProfilePic");
    MessageId = GetHashData(table, "MessageId");
    LikeList = ListOf(table, "LikeList");
    OutfitList = ListOf(table, "OutfitList");
    CharacterId = GetHashData(table, "CharacterId");
    FaceAnimationId = GetHashData(table, "FaceAnimationId");
    BodyAnimationId = GetHashData(table, "BodyAnimationId");
    // An unreadable zoom level becomes 0, and an unreadable date below the default DateTime;
    // neither makes the whole message fail.
    ZoomLevel = TryParseInt(GetHashData(table, "ZoomLevel")).value_or(0);
    OutfitBackgroundImage = GetHashData(table, "OutfitBackgroundImage");
    BoutiqueImage = GetHashData(table, "BoutiqueImage");
    BoutiqueThumbnailImage = GetHashData(table, "BoutiqueThumbnailImage");
    Date = DateTime::TryParse(GetHashData(table, "Date")).value_or(DateTime());
    IsLeader = IsTrue(GetHashData(table, "IsLeader"));
    CanLike = IsTrue(GetHashData(table, "CanLike"));
    IsRejectJoinClub = IsTrue(GetHashData(table, "IsRejectJoinClub"));
}

ChatInfo& ChatInfo::UnescapeDataString()
{
    // Decodes in place, so each call takes off one more layer: "%2541" becomes "%41", and a second
    // call makes it "A". Reading a message does not call this.
    Message = PercentEncoding::Decode(Message);
    return *this;
}

void ChatInfo::Print() const
{
    // An absent value prints as empty text, so the log does not tell the two apart.
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
    std::string dump;
    const auto line = [&](std::string_view label, const std::string& value) {
        dump += fmt::format("{}: {}\n", label, value);
    };
    line("MessageType", EnumName(MessageType));
    line("Channel", Channel);
    line("Platform", Platform);
    line("Version", Version);
    line("MessageId", MessageId);
    line("Name", Name);
    line("UserId", UserId);
    line("UserLevel", UserLevel);
    line("ProfilePic", ProfilePic);
    line("Message", Message);
    line("CanLike", CanLike ? "True" : "False");
    line("IsLiked", IsLiked() ? "True" : "False");
    line("LikeCount", fmt::format("{}", LikeCount()));
    line("IsLeader", IsLeader ? "True" : "False");
    dump += fmt::format("LikeList: {}::{}\n", LikeList.size(), Joined(LikeList));
    line("Date", Date.ToString());
    line("CharacterId", CharacterId);
    dump += fmt::format("OutfitList: {}::{}\n", OutfitList.size(), Joined(OutfitList));
    // Both animation lines carry the same label; the face comes first, the body second.
    line("AnimationId", text(FaceAnimationId));
    line("AnimationId", text(BodyAnimationId));
    line("ZoomLevel", fmt::format("{}", ZoomLevel));
    line("OutfitBackgroundImage", text(OutfitBackgroundImage));
    line("BoutiqueImage", text(BoutiqueImage));
    line("BoutiqueThumbnailImage", text(BoutiqueThumbnailImage));
    line("IsRejectJoinClub", IsRejectJoinClub ? "True" : "False");
    Log::Info("{}", dump);
}

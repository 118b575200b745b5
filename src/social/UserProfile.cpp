/*
 * Fills a player's profile from a server table and answers simple questions about it.
 * InsertHashData does the filling: it copies the text fields by the pairs in TextFields, then
 * reads the lists and the login time, and last corrects a few values. The level, leader and online
 * answers are worked out from those fields on each call, so they follow later changes. The id of
 * this device's player lives apart from any profile, in the user configuration.
 */
#include "social/UserProfile.h"

#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/BuildPlatform.h"
#include "runtime/Log.h"
#include "runtime/Value.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/platform/VessaApplicationDetails.h"

namespace {
// The limit itself still counts as active: 14 days apart is active, 15 is idle.
constexpr int DaysUntilIdle = 14;

// Pairs each table key with the member that receives its text. A new text field needs a row here,
// or InsertHashData leaves it at its default; the lists and the login time have other types and
// are read separately.
constexpr std::pair<std::string_view, std::string UserProfile::*> TextFields[] = {
    {"user_id", &UserProfile::user_id},
    {"user_display_name", &UserProfile::user_display_name},
    {"old_device_unique_id", &UserProfile::old_device_unique_id},
    {"user_level", &UserProfile::user_level},
    {"status_message", &UserProfile::status_message},
    {"contact_info", &UserProfile::contact_info},
    {"profile_picture_url", &UserProfile::profile_picture_url},
    {"club_position", &UserProfile::club_position},
    {"club_title", &UserProfile::club_title},
    {"face_animation_asset_path", &UserProfile::face_animation_asset_path},
    {"body_animation_asset_path", &UserProfile::body_animation_asset_path},
    {"platform", &UserProfile::platform},
    {"gameVersion", &UserProfile::gameVersion},
    {"device_unique_id", &UserProfile::device_unique_id},
    {"first_install_date", &UserProfile::first_install_date},
    {"best_sales_record", &UserProfile::best_sales_record},
    {"challenges_score", &UserProfile::challenges_score},
    {"best_fashion_ranking", &UserProfile::best_fashion_ranking},
    {"best_boutique_ranking", &UserProfile::best_boutique_ranking},
    {"best_makeup_ranking", &UserProfile::best_makeup_ranking},
    {"best_daily_ranking", &UserProfile::best_daily_ranking},
    {"staff_owned", &UserProfile::staff_owned},
    {"vip_level", &UserProfile::vip_level},
    {"vip_point", &UserProfile::vip_point},
    {"facebook_id", &UserProfile::facebook_id},
};

// Reads a comma-separated text as a list. The word "none" is taken out before the split and empty
// pieces are dropped, so "none" gives an empty list and "12,none,15" gives "12" and "15".
std::vector<std::string> ListIn(const Json& table, std::string_view key)
{
    return Strings::Split(Strings::Replace(UserProfile::GetHashData(table, key), "none", ""), ',',
                          Strings::Empty::Remove);
}

// The size, then the items, for the log: two items "a" and "b" give "2::a,b", and an empty list
// gives "0::".
std::string Counted(const std::vector<std::string>& list)
{
    return fmt::format("{0}::{1}", list.size(), Strings::Join(",", list));
}
}

// Platform and version come from the running build; the other fields keep the defaults of their
// declarations.
UserProfile::UserProfile()
    : platform(EnumName(Vessa::BuildPlatform::GetCurrentPlatform())),
      gameVersion(VessaApplicationDetails::CurrentDetails()->ApplicationVersion)
{
}

UserProfile::UserProfile(const Json& table)
{
    // Platform and version need no start value here, since the table's values replace them. Naming
    // the class makes plain that no override of a derived class runs during construction.
    UserProfile::InsertHashData(table);
}

// The placeholder is built first, so a text that yields no table leaves its values in place.
UserProfile::UserProfile(std::string_view json) : UserProfile()
{
    (void)InsertJsonData(json);
}

void UserProfile::InsertHashData(const Json& table)
{
    // Every text field is overwritten, so none of the defaults survives this loop by itself.
    for (const auto& [key, field] : TextFields)
        this->*field = GetHashData(table, key);
    wearing_list = ListIn(table, "wearing_list");
    wearing_assetid_list = ListIn(table, "wearing_assetid_list");
    request_club_ids = ListIn(table, "request_club_ids");
    // A time that does not match the format exactly becomes the default DateTime rather than an
    // error.
    last_login_time = DateTime::TryParseExact(GetHashData(table, "last_login_time"), TimeFormat).value_or(DateTime());

    // These corrections must follow the copying above, which would otherwise overwrite them. An
    // empty VIP value becomes "0", the same as in a new profile.
    for (std::string* number : {&vip_level, &vip_point})
        if (number->empty())
            *number = "0";
    // Only the exact lower-case word is cleared; a longer message that contains it stays as it is.
    for (std::string* text : {&status_message, &contact_info, &club_title})
        if (*text == "none")
            text->clear();
}

std::string UserProfile::UserId()
{
    return UserConfigService::Instance()->GetString(UserConfigKey::userId);
}

void UserProfile::SetUserId(const std::string& id)
{
    // Changes the stored id only; the `user_id` of existing profiles stays as it was.
    UserConfigService::Instance()->SetString(UserConfigKey::userId, id);
}

int UserProfile::UserLevel() const
{
    return TryParseInt(user_level).value_or(0);
}

bool UserProfile::IsLeader() const
{
    // Case does not matter, so "Leader" counts too; the single space of a new profile does not.
    return Strings::EqualsIgnoreCase(club_position, "leader");
}

std::string UserProfile::OnlineStatus() const
{
    // The absolute value makes a login time ahead of the clock count like one equally far behind
    // it.
    return std::abs((last_login_time - Clock::SteadyUtcNow()).Days()) > DaysUntilIdle ? "Idle" : "[009245]Active[-]";
}

Ptr<UserProfile> UserProfile::Clone() const
{
    auto clone = New<UserProfile>(*this);
    // The copy above took the login time along, so it is reset here.
    clone->last_login_time = {};
    return clone;
}

std::string UserProfile::JsonData() const
{
    Log::Error("NOT USING USERPROFILE JSON");
    return "{}";
}

void UserProfile::Print() const
{
    // Value lets texts and the two yes-or-no answers share one table; ToString turns each into
    // text below.
    const std::pair<const char*, Value> lines[] = {
        {"UserId: ", user_id},
        {"UserName: ", user_display_name},
        {"oldDeviceId : ", old_device_unique_id},
        {"UserLevel: ", user_level},
        {"StatusMessage: ", status_message},
        {"OnlineStatus: ", OnlineStatus()},
        {"ContactInfo: ", contact_info},
        {"ProfilePictureUrl: ", profile_picture_url},
        {"WearingList: ", Counted(wearing_list)},
        {"ClubPosition: ", club_position},
        {"ClubTitle: ", club_title},
        {"RequestingClubIds: ", Counted(request_club_ids)},
        {"IsLeader: ", IsLeader()},
        {"HasClub: ", HasClub()},
        {"LastLogIn: ", last_login_time.ToString()},
        {"FaceAnimationId: ", face_animation_asset_path},
        {"BodyAnimationId: ", body_animation_asset_path},
        {"Platform:", platform},
        {"GameVersion:", gameVersion},
        {"device_unique_id:", device_unique_id},
        {"first_install_date:", first_install_date},
        {"best_sales_record:", best_sales_record},
        {"best_fashion_ranking:", best_fashion_ranking},
        {"best_boutique_ranking:", best_boutique_ranking},
        {"best_makeup_ranking:", best_makeup_ranking},
        {"best_daily_ranking:", best_daily_ranking},
        {"challenges_score:", challenges_score},
        {"staff_owned:", staff_owned},
        {"VIP_LEVEL:", vip_level},
        {"VIP_POINT:", vip_point},
    };
    std::string dump;
    for (const auto& [label, value] : lines)
        dump += label + value.ToString() + "\n";
    // The text goes in as an argument, not as the format, so braces in a player's message are not
    // read as placeholders.
    Log::Warning("{}", dump);
}

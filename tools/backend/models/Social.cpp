#include "backend/DataModel.h"
#include "backend/models/Account.h"
#include "backend/models/ContestWorld.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

namespace LocalBackend {
namespace {
/// The name of each field in an update, and in a profile.
constexpr std::pair<std::string_view, std::string_view> ProfileFields[] = {
    {"userName", "user_display_name"},
    {"userLevel", "user_level"},
    {"statusMessage", "status_message"},
    {"contactInfo", "contact_info"},
    {"profilePictureUrl", "profile_picture_url"},
    {"clubPosition", "club_position"},
    {"clubTitle", "club_title"},
    {"wearingList", "wearing_list"},
    {"wearingAssetIdList", "wearing_assetid_list"},
    {"faceAnimationAssetPath", "face_animation_asset_path"},
    {"bodyAnimationAssetPath", "body_animation_asset_path"},
    {"platform", "platform"},
    {"gameVersion", "gameVersion"},
    {"facebookId", "facebook_id"},
    {"firstInstallDate", "first_install_date"},
    {"bestSalesRecord", "best_sales_record"},
    {"bestFashionRanking", "best_fashion_ranking"},
    {"bestBoutiqueRanking", "best_boutique_ranking"},
    {"bestMakeupRanking", "best_makeup_ranking"},
    {"bestDailyRanking", "best_daily_ranking"},
    {"challengesScore", "challenges_score"},
    {"staffOwned", "staff_owned"},
    {"vipLevel", "vip_level"},
    {"vipPoint", "vip_point"},
};

std::string Now()
{
    return Clock::UtcNow().ToString("yyyy-MM-dd HH:mm:ss");
}

Json ProfileOf(Store& database, const Json& device)
{
    const auto rows = database.Run("SELECT fields FROM profile WHERE device = ?", {device});
    return rows.empty() ? Json() : Json::Parse(rows.front()["fields"].ToString());
}

void Save(Store& database, const Json& profile)
{
    database.Run("INSERT OR REPLACE INTO profile VALUES (?, ?)", {profile["device_unique_id"], profile.Serialize()});
}

bool IsLogin(const Json& facebookId)
{
    const std::string id = facebookId.ToString();
    return !id.empty() && id != "none";
}

/// What a profile keeps for its player alone: how the server knows the player, and how to reach them.
constexpr const char* PrivateFields[] = {"device_unique_id", "contact_info", "facebook_id"};

/// The profile that a login was linked to, from any device that signed in to the login.
Json ProfileOfLogin(Store& database, const Json& facebookId, const Json& device)
{
    if (!IsLogin(facebookId) || !IsDeviceOfAccount(database, facebookId.ToString(), device.ToString()))
        return Json();
    for (const Json& row : database.Run("SELECT fields FROM profile"))
        if (Json profile = Json::Parse(row["fields"].ToString()); profile["facebook_id"] == facebookId)
            return profile;
    return Json();
}

Json ProfileOfUser(Store& database, const Json& userId)
{
    for (const Json& row : database.Run("SELECT fields FROM profile"))
        if (Json profile = Json::Parse(row["fields"].ToString()); profile["user_id"] == userId)
            return profile;
    return Json();
}

/// A device gets its profile when it first asks for it; asked with a login, the profile linked to it answers, to a
/// device of the same player, but without the id of the device that it lives on: that id is the other device's
/// secret. A device that takes the profile over sends its own.
Json GetUserProfile(const Call& call)
{
    const Json device = call.Argument(0)["deviceUniqueId"];
    if (device.ToString().empty())
        return Json::Table({{"failure", "none"}});
    if (Json linked = ProfileOfLogin(call.Database, call.Argument(0)["facebookId"], device); !linked.IsNull()) {
        if (linked["device_unique_id"] != device)
            linked.Remove("device_unique_id");
        return linked;
    }
    Json profile = ProfileOf(call.Database, device);
    if (profile.IsNull())
        profile = Json::Table({{"user_id", NewToken()},
                               {"device_unique_id", device},
                               {"user_display_name", "Stylist"},
                               {"user_level", "1"},
                               {"facebook_id", "none"}});
    profile.Set("last_login_time", Now());
    Save(call.Database, profile);
    return profile;
}

/// Only its own device may change a profile, or a device that signed in to the login that the profile is linked to,
/// which takes the profile over. A field that is sent empty stays as it is.
Json UpdateUserProfile(const Call& call)
{
    const Json update = call.Argument(0);
    const Json device = update["currentUsingDevice"];
    Json profile = ProfileOf(call.Database, device);
    if (profile.IsNull() || profile["user_id"] != update["userId"]) {
        profile = ProfileOfUser(call.Database, update["userId"]);
        if (profile.IsNull() || !IsLogin(profile["facebook_id"]) || profile["facebook_id"] != update["facebookId"] ||
            !IsDeviceOfAccount(call.Database, profile["facebook_id"].ToString(), device.ToString()))
            return Json::Table({{"failure", "There is no such profile on this device."}});
        call.Database.Run("DELETE FROM profile WHERE device = ?", {profile["device_unique_id"]});
        profile.Set("device_unique_id", device);
    }
    for (const auto& [sent, stored] : ProfileFields)
        if (const std::string value = update[sent].ToString(); !value.empty())
            profile.Set(stored, value);
    Save(call.Database, profile);
    return Json::Table({{"success", ""}});
}

/// A profile of one of the population, as the contests show them: they play the asker's version, played a while ago,
/// and from no device that keeps backups here. Their best results and their overall score come from the places they
/// took in the finished contests.
Json PopulationProfile(const Call& call, const std::string& id, const Contests::PlayerFacts& player,
                       const std::string& version)
{
    const int seed = static_cast<int>(std::hash<std::string>{}(id) % 97);
    return Json::Table(
        {{"user_id", id},
         {"user_display_name", player.Name},
         {"user_level", fmt::format("{}", player.Level)},
         {"vip_level", fmt::format("{}", player.Vip)},
         {"status_message", "none"},
         {"contact_info", "none"},
         {"club_position", "none"},
         {"club_title", "none"},
         {"wearing_list", "none"},
         {"first_install_date", Clock::UtcNow().AddDays(-30 - seed).ToString("dd/MM/yyyy")},
         {"challenges_score", fmt::format("{}", Contests::ChallengesScore(call, id))},
         {"best_fashion_ranking", fmt::format("{}", Contests::BestFinishedRank(call, id, "sn_fashion"))},
         {"best_boutique_ranking", fmt::format("{}", Contests::BestFinishedRank(call, id, "sn_boutique"))},
         {"best_makeup_ranking", fmt::format("{}", Contests::BestFinishedRank(call, id, "sn_makeup"))},
         {"best_daily_ranking", fmt::format("{}", Contests::BestFinishedRank(call, id, "sn_daily"))},
         {"staff_owned", fmt::format("{}", 1 + seed % 3)},
         {"best_sales_record", fmt::format("{}", 500 + seed * 37)},
         {"facebook_id", "none"},
         {"gameVersion", version},
         {"last_login_time", Clock::UtcNow().AddHours(-(seed % 30) * 24).ToString("yyyy-MM-dd HH:mm:ss")}});
}

/// Other players by their ids: the population of the contests, and the players of this server without what their
/// profiles keep for them alone. The call does not say who asks, so nobody gets those fields here.
Json GetUserProfilesByUserId(const Call& call)
{
    Json profiles = Json::List();
    for (const std::string& id : Strings::Split(call.Argument(1).ToString().substr(0, 4096), ",")) {
        if (const auto player = Contests::Player(call, id)) {
            profiles.Add(PopulationProfile(call, id, *player, call.Argument(3).ToString().substr(0, 32)));
        } else if (Json profile = ProfileOfUser(call.Database, id); !profile.IsNull()) {
            if (profile["last_login_time"].IsNull())
                profile.Set("last_login_time", Now());
            for (const char* field : PrivateFields)
                profile.Remove(field);
            profiles.Add(profile);
        }
    }
    return Json::Table({{"success", "1"}, {"profiles", profiles}});
}

/// A change of leader. This server founds no clubs, so neither player holds a club position to hand over: it refuses
/// in the answer's words, as a server that heard the request does, and not as a call it does not know.
Json ChangeClubPosition(const Call&)
{
    return Json::Table({{"failure", "Neither player is in a club on this server."}});
}

const DataModel social("Social_Social", {"CREATE TABLE IF NOT EXISTS profile (device TEXT PRIMARY KEY, fields TEXT)"},
                       {{"actionGetServerTime", [](const Call&) { return Json::Table({{"time", Now()}}); }},
                        {"actionGetUserProfile_1", GetUserProfile},
                        {"actionGetUserProfilesByUserId", GetUserProfilesByUserId},
                        {"actionUpdateUserProfile_1", UpdateUserProfile},
                        {"actionChangeClubPosition_1", ChangeClubPosition},
                        {"actionTest", [](const Call& call) { return call.Argument(0); }}});
}
}

#pragma once

#include "runtime/Ptr.h"
#include "runtime/time/DateTime.h"
#include "social/LambdaJsonConverter.h"

#include <vector>

/// A player's profile as the social server keeps it; the fields are named as its keys, and numbers are texts.
/// A new one is a placeholder.
class UserProfile : public LambdaJsonConverter {
public:
    UserProfile();
    explicit UserProfile(const Json& table);
    /// A placeholder filled from JSON text, when that holds a table with anything in it.
    explicit UserProfile(std::string_view json);

    std::string user_id = "UserId";
    std::string user_display_name = "UserDisplayName";
    std::string old_device_unique_id;
    std::string user_level = "1";
    std::string status_message = "StatusMessage";
    std::string contact_info;
    std::string profile_picture_url;
    std::vector<std::string> wearing_list;
    std::vector<std::string> wearing_assetid_list;
    std::string club_position = " ";
    std::string club_title = " ";
    std::vector<std::string> request_club_ids;
    std::string face_animation_asset_path = "0";
    std::string body_animation_asset_path = "0";
    std::string platform;
    std::string gameVersion;
    std::string device_unique_id;
    /// "dd/MM/yyyy"
    std::string first_install_date;
    std::string best_sales_record;
    std::string challenges_score;
    std::string best_fashion_ranking;
    std::string best_boutique_ranking;
    std::string best_makeup_ranking;
    std::string best_daily_ranking;
    std::string staff_owned;
    std::string vip_level = "0";
    std::string vip_point = "0";
    /// UTC
    DateTime last_login_time;
    std::string facebook_id = " ";

    /// The id of this device's player, whoever the record is about.
    static std::string UserId();
    static void SetUserId(const std::string& id);

    /// `user_level` as a number; the server leaves it empty when it has none, and anything that is no number is 0.
    int UserLevel() const;
    bool IsLeader() const;
    /// The game's club server keeps no clubs, so no profile is in one; the developer console's "club member" makes
    /// every profile answer that it is, so that what a club member is offered (the share buttons) can be tried.
    bool HasClub() const { return DeveloperClubMember; }
    static inline bool DeveloperClubMember = false;
    /// With the widget kit's colour markup.
    std::string OnlineStatus() const;
    /// Everything but the time of the last login.
    Ptr<UserProfile> Clone() const;

    void InsertHashData(const Json& table) override;
    void Print() const override;
    /// A profile never travels as one text of its own, but field by field: reading it logs the mistake and gives an
    /// empty table, "{}", and writing it does nothing.
    std::string JsonData() const override;
    void JsonData(std::string_view) override {}
};

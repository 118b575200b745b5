#pragma once

#include "runtime/Enum.h"
#include "runtime/time/DateTime.h"
#include "social/LambdaJsonConverter.h"

#include <optional>
#include <vector>

/// The kinds of chat message; their names travel in the messages.
enum class ChatType {
    NONE,
    CHAT_MESSAGE,
    LEAVE_CLUB,
    JOIN_CLUB,
    DELETE_MESSAGE,
    EVENT_MESSAGE,
    OUTFIT_MESSAGE,
    BOUTIQUE_MESSAGE,
    LIKE_MESSAGE,
    UNLIKE_MESSAGE,
    CHANGE_LEADER,
    UPDATE_CLUB
};
DESCRIBE_ENUM(ChatType, NONE, CHAT_MESSAGE, LEAVE_CLUB, JOIN_CLUB, DELETE_MESSAGE, EVENT_MESSAGE, OUTFIT_MESSAGE,
              BOUTIQUE_MESSAGE, LIKE_MESSAGE, UNLIKE_MESSAGE, CHANGE_LEADER, UPDATE_CLUB)

/// One message of a club's chat, and its JSON form. `Message` is percent-encoded while it travels.
class ChatInfo : public LambdaJsonConverter {
public:
    static constexpr auto DefalutName = "Player000";
    static constexpr auto DefalutUserId = "0";
    static constexpr auto DefalutUserLevel = "0";

    ChatInfo() = default;
    /// When the text is no table, it is read once more as it stands.
    explicit ChatInfo(std::string_view json);
    explicit ChatInfo(const Json& table);

    ChatType MessageType = ChatType::NONE;
    /// The application code, "_" and the club's id.
    std::string Channel;
    std::string Platform;
    std::string Version;
    std::string MessageId = "0";
    std::string Name = DefalutName;
    std::string UserId = DefalutUserId;
    std::string UserLevel = DefalutUserLevel;
    std::string ProfilePic;
    std::string Message;
    std::vector<std::string> LikeList;
    bool CanLike = true;
    bool IsLeader = false;
    /// UTC; the minimum when none was read.
    DateTime Date;
    std::string CharacterId = "0";
    std::vector<std::string> OutfitList;
    std::optional<std::string> FaceAnimationId;
    std::optional<std::string> BodyAnimationId;
    int ZoomLevel = 0;
    std::optional<std::string> OutfitBackgroundImage;
    std::optional<std::string> BoutiqueImage;
    std::optional<std::string> BoutiqueThumbnailImage;
    /// On a club-update notice: it is about a withdrawn join request.
    bool IsRejectJoinClub = false;

    /// Whether the own profile is among those who like it.
    bool IsLiked() const;
    int LikeCount() const { return static_cast<int>(LikeList.size()); }
    /// The part of the channel after its first "_"; empty without one.
    std::string ClubId() const;

    std::string JsonData() const override;
    /// Does nothing: a message is read with `InsertJsonData`.
    void JsonData(std::string_view) override {}
    /// An empty table leaves the whole text in `Message`; a table that cannot be read is logged, and what was read
    /// before stays.
    bool InsertJsonData(std::string_view json);
    /// Throws for a missing or unknown kind, before any field is filled.
    void InsertHashData(const Json& table) override;
    /// Percent-decodes `Message`, for a message that was built here to be sent.
    ChatInfo& UnescapeDataString();
    void Print() const override;
};

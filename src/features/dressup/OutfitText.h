#pragma once

#include "characters/equipment/EquipmentController.h"

#include <optional>
#include <string>
#include <string_view>

class UserDataService;

/// The text in which an outfit is kept in an outfit slot and sent with a contest entry:
/// `{"json":[Tops_120],"vorn":[Shoes_330],"pose":45,"expression":7,"user_id":123,"gem":3,"coin":150}`.
/// Entries are unquoted and may hold a category name, so it is read by member names and runs of digits, not parsed.
class OutfitText {
public:
    struct Outfit {
        /// By the package items first, then the JSON ones; each as often as the text names it.
        Korrin::Services::ItemList Items;
        /// The pose id (or, when no pose has that animation, the number read); -1 when the text has none.
        int PoseId = -1;
        int ExpressionId = -1;
        std::string UserId;
    };

    /// Pose and expression may be absent; an empty user id, or the placeholder "UserId", writes none.
    static std::string Write(UserDataService& data, const Korrin::Services::ItemList& items, const Ptr<DB::Pose>& pose,
                             const Ptr<DB::Expression>& expression, std::string_view userId = {});
    /// An empty text is an empty outfit; a text that is not of this shape is refused.
    static std::optional<Outfit> Read(UserDataService& data, std::string_view text);
    static bool IsWellFormed(std::string_view text);
};

#pragma once

#include "runtime/Ptr.h"
#include "runtime/formats/Json.h"

namespace Vessa::Orbly::LoopEvent {

/// One line of an event's ranking, as the server gives it. Texts that are of another kind read as none; numbers come
/// as decimal texts, and a key that is missing leaves 0.
class RankingInfo : public Object {
public:
    /// Throws FormatError for a number that is not a decimal text, or OverflowError for one that does not fit: a
    /// line whose rank cannot be read is no line of the ranking.
    explicit RankingInfo(const Json& ranking);

    const OptionalText& UserId() const { return _userId; }
    const OptionalText& UserName() const { return _userName; }
    const OptionalText& UserProfilePicPath() const { return _userProfilePicPath; }
    const OptionalText& PicPath() const { return _picPath; }
    int Rank() const { return _rank; }
    float RankScore() const { return static_cast<float>(_rankScore); }
    int Win() const { return _win; }
    int Lost() const { return _lost; }

private:
    OptionalText _userId = std::string();
    OptionalText _userName = std::string();
    OptionalText _userProfilePicPath = std::string();
    OptionalText _picPath = std::string();
    int _rank = 0;
    int _rankScore = 0;
    int _win = 0;
    int _lost = 0;
};

}

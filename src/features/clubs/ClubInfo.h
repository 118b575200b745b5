#pragma once

#include "runtime/Ptr.h"
#include "runtime/time/DateTime.h"
#include "social/LambdaJsonConverter.h"

#include <memory>
#include <vector>

/// A club as the club panels show it. Counts and points are decimal texts, as the social server keeps them; a new
/// one is the placeholder that stands for "no club yet". Clubs never travel as JSON.
class ClubInfo : public LambdaJsonConverter {
public:
    std::string ClubId = "none";
    std::string ClubDisplayName = "0";
    std::string ClubDescription = "0";
    std::string ClubMember = "0";
    std::string ClubMaxMember = "20";
    std::string ClubPoint = "0";
    /// Shared by a clone.
    std::shared_ptr<std::vector<std::string>> ClubIcons = std::make_shared<std::vector<std::string>>(1, "0");
    DateTime CreateDate = DateTime::MinValue();
    DateTime UpdateTime = DateTime::MinValue();
    /// While a withdrawn join request to this club cools down.
    bool CancelJoinClub = false;

    bool IsMyClub() const { return false; }
    /// Everything but `CancelJoinClub`, which starts false.
    Ptr<ClubInfo> Clone() const;

    /// Both throw: a club is never read from or written to JSON.
    void InsertHashData(const Json& table) override;
    void Print() const override;
    /// A club is never read from or written to JSON: both fail.
    std::string JsonData() const override;
    void JsonData(std::string_view json) override;
};

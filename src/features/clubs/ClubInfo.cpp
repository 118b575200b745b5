/*
 * Copies a club field by field and refuses the JSON side of its base class by throwing.
 */
#include "features/clubs/ClubInfo.h"

#include "runtime/Error.h"

// A field added to ClubInfo has to be added here by hand, or the copy keeps its default. ClubIcons
// points to the same list in both, so a write through one shows in the other.
Ptr<ClubInfo> ClubInfo::Clone() const
{
    auto copy = New<ClubInfo>();
    copy->ClubId = ClubId;
    copy->ClubDisplayName = ClubDisplayName;
    copy->ClubDescription = ClubDescription;
    copy->ClubMember = ClubMember;
    copy->ClubMaxMember = ClubMaxMember;
    copy->ClubPoint = ClubPoint;
    copy->ClubIcons = ClubIcons;
    copy->CreateDate = CreateDate;
    copy->UpdateTime = UpdateTime;
    return copy;
}

void ClubInfo::InsertHashData(const Json&)
{
    throw NotSupportedError("A club is not read from JSON");
}

std::string ClubInfo::JsonData() const
{
    throw NotSupportedError("A club is not written as JSON");
}

void ClubInfo::JsonData(std::string_view)
{
    throw NotSupportedError("A club is not read from JSON");
}

void ClubInfo::Print() const
{
    throw NotSupportedError("A club is not written as JSON");
}

#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "data/economy/MysteryBoxRewardType.h"
#include "runtime/Property.h"

class IUserDataLookup;

namespace Korrin::Models::DB {

/// One of the mystery boxes on offer, with what it holds.
class UserMysteryBox : public Vessa::Data::ActiveRecord<UserMysteryBox>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserMysteryBoxId = 0;
    std::string ContentTypeName;
    int ContentId = 0;
    int Amount = 0;
    DistinctProperty<std::string> State{this, "State"};

    /// The values of State.
    struct BoxState {
        static constexpr const char* CLOSE = "closed";
        static constexpr const char* OPEN = "opened";
        static constexpr const char* SHOW = "showed";
    };

    /// None, with a warning, for a content that boxes cannot hold.
    MysteryBoxTypeEnum RewardType() const;
    std::string GetThumbnail(IUserDataLookup& userDataService) const;
    std::string DisplayName(IUserDataLookup& userDataService) const;
};

}

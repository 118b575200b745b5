#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

class IUserDataLookup;
namespace Korrin::Services {
class QuestService;
}

namespace Korrin::Models::DB {

/// A collection that mystery boxes fill, and the reward for completing it.
class MysterySet : public Vessa::Data::ActiveRecord<MysterySet> {
public:
    static const SQLite::TableMapping& Schema();

    int MysterySetId = 0;
    std::string DisplayName;
    DateTime StartTime;
    DateTime EndTime;
    /// Hours and tenths; 0 for none.
    float Duration = 0;
    int RequiredQuestId = 0;
    int UnlockLevel = 0;
    int Weight = 0;
    /// An unlock type name.
    std::string RewardContentTypeName;
    int RewardContentId = 0;
    int RewardGem = 0;
    /// Not stored: the collection's pictures are on the device. Set on the main thread only.
    bool IsMysterySetDownloaded = false;

    std::string ImagePath() const { return fmt::format("MysterySet/{}.jpg", MysterySetId); }
    std::string IconPath() const { return fmt::format("MysterySet/Icon/{}.jpg", MysterySetId); }
    std::string FullImagePath() const { return "Images/2x/" + ImagePath(); }
    std::string FullIconPath() const { return "Images/2x/" + IconPath(); }

    bool IsDurationSet() const { return Duration > 0; }
    bool IsTimeLimitSet() const { return EndTime != DateTime::MinValue(); }
    bool IsTimeTriggeredSet() const { return StartTime != DateTime::MinValue(); }
    TimeSpan DurationTimeSpan() const;
    bool IsLevelUnlocked(IUserDataLookup& userDataService) const;
    bool IsQuestUnlocked(Services::QuestService& questService) const;
};

}

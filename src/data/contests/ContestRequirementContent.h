#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// One condition of a contest requirement.
class ContestRequirementContent : public Vessa::Data::ActiveRecord<ContestRequirementContent> {
public:
    static const SQLite::TableMapping& Schema();

    int ContestRequirementContentId = 0;
    int ContestRequirementId = 0;
    std::string Label;
    int IntValue = 0;
    /// Another id that meets it; 0 for none.
    int IntValueOr = 0;
};

}

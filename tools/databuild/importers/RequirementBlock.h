#pragma once

#include "databuild/Record.h"
#include "databuild/importers/RequirementNames.h"

namespace Korrin::CSVImporters {

/// One of the four blocks of requirement columns on a line of a challenge sheet. A block has three groups of columns:
/// fashion; stock, staff and mannequins; and furniture. The first group that holds a value makes the requirement.
class RequirementBlock {
public:
    /// Resolves every name of the block, and throws for one that is not found.
    RequirementBlock(const Record& record, int number, const RequirementNames& names);

    /// Writes the requirement with its conditions; nothing for an empty block.
    void Write(BuildLog& log) const;

    /// The 58 columns of the block.
    static std::vector<std::string> Headers(int number);

private:
    struct Condition {
        std::string_view Label;
        int Id = 0;
        int IdOr = 0;
    };

    struct Group {
        Ptr<DB::ContestRequirement> Requirement;
        std::vector<Condition> Conditions;
        bool IsUsed = false;
        std::vector<std::string> Complaints;
    };

    Group ReadFashion() const;
    Group ReadStockStaffOrMannequin() const;
    Group ReadFurniture() const;

    Group NewGroup() const;
    /// "#" in a header stands for the number of the block.
    OptionalText Cell(std::string_view header) const;
    int Number(std::string_view header) const;
    bool NeedsUnique() const;
    void AddSources(Group& group, const std::string& header, bool brandsAllowed) const;
    void AddAward(Group& group, std::string_view header) const;
    bool Add(Group& group, std::string_view label, const std::string& header, const RequirementNames::Lookup& lookup,
             std::string_view alternativeSuffix = "OR") const;
    void ComplainOfQuantity(Group& group, std::string_view what) const;

    const Record& _record;
    int _number;
    const RequirementNames& _names;
    std::array<Group, 3> _groups;
};

}

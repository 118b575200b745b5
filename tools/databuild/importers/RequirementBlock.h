#pragma once

#include "databuild/Record.h"
#include "databuild/importers/RequirementNames.h"

namespace Korrin::CSVImporters {

/// One of the four blocks of requirement columns on a line of a challenge sheet. A block has three groups of columns:
/// fashion; stock, staff and mannequins; and furniture. The first group that holds a value makes the requirement.
///
/// A line resolves its names group by group across its four blocks, each group's columns in the sheet's order, so
/// that of two names that are not found the one told is the first met: the fashion groups of blocks 1 to 4, then
/// their stock, staff and mannequin groups, then their furniture groups. It then checks every block, and only then
/// writes them.
class RequirementBlock {
public:
    RequirementBlock(const Record& record, int number, const RequirementNames& names);

    /// Each resolves every name of its group, and throws for one that is not found.
    void ReadFashion();
    void ReadStockStaffOrMannequin();
    void ReadFurniture();

    /// Tells of a block that describes a requirement and names nothing to meet it.
    void Check(BuildLog& log) const;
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

    Group NewGroup() const;
    /// "#" in a header stands for the number of the block.
    OptionalText Cell(std::string_view header) const;
    int Number(std::string_view header) const;
    bool NeedsUnique() const;
    void AddSources(Group& group, const std::string& header, bool brandsAllowed) const;
    /// The ids that a column and its alternative name; a name that is not found throws.
    Condition Resolve(std::string_view label, const std::string& header, const RequirementNames::Lookup& lookup,
                      std::string_view alternativeSuffix = "OR") const;
    /// Adds the condition when it names anything, and answers whether it did.
    static bool Add(Group& group, const Condition& condition);
    static void AddAward(Group& group, bool isAward);
    void ComplainOfQuantity(Group& group, std::string_view what) const;

    const Record& _record;
    int _number;
    const RequirementNames& _names;
    std::array<Group, 3> _groups;
};

}

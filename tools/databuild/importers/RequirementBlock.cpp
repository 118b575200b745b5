/*
 * Turns one numbered block of requirement columns into at most one contest requirement with its
 * conditions. Each of the three Read methods fills its own slot of the group array with the
 * requirement, its conditions, its complaints and a flag that tells whether any of its columns
 * counted. Nothing is stored while reading, so a name that throws leaves no half-written block
 * behind. Write then takes the first used slot and drops the others with their complaints. Check
 * looks into the fashion slot when no slot is used, so ReadFashion has to run before it.
 */
#include "databuild/importers/RequirementBlock.h"

#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

using Kind = DB::ContestRequirement::ContestRequirementType;
using Label = DB::ContestRequirement::LabelType;

namespace {

// Any id other than 0 counts here, a negative one too, while Add wants an id above 0. A group can
// therefore be used through an id that becomes no condition.
bool NamesAny(int id, int idOr)
{
    return id != 0 || idOr != 0;
}

}

// The record and the names are kept by reference and must outlive the block. Until its Read method
// runs, a slot is unused and holds no requirement.
RequirementBlock::RequirementBlock(const Record& record, int number, const RequirementNames& names)
    : _record(record), _number(number), _names(names)
{
}

void RequirementBlock::Check(BuildLog& log) const
{
    if (std::ranges::any_of(_groups, &Group::IsUsed))
        return;
    // NewGroup gives all three groups the same description, so the first one can speak for the
    // whole block.
    if (const auto& blank = *_groups.front().Requirement; !blank.Message.empty())
        log.Error("{}  requirement has problem? and version is {}:{}", blank.ContestId, _record.Text("VersionAdded"),
                  blank.Message);
}

void RequirementBlock::Write(BuildLog& log) const
{
    // The slots stand in order of precedence: with slots 1 and 2 both used, only slot 1, stock,
    // staff and mannequins, is written and the furniture is ignored.
    const auto group = std::ranges::find_if(_groups, &Group::IsUsed);
    if (group == _groups.end())
        return;
    // The conditions below copy ContestRequirementId from this row, so it has to be created before
    // them.
    group->Requirement->Create();
    for (const Condition& condition : group->Conditions) {
        const auto content = New<DB::ContestRequirementContent>();
        content->ContestRequirementId = group->Requirement->ContestRequirementId;
        content->Label = condition.Label;
        content->IntValue = condition.Id;
        content->IntValueOr = condition.IdOr;
        content->Create();
    }
    // A complaint does not hold the requirement back; by now the rows have been created.
    for (const std::string& complaint : group->Complaints)
        log.Error("{}", complaint);
}

std::vector<std::string> RequirementBlock::Headers(int number)
{
    // The Read methods ask for these same spellings. For block 2, "F#Qty" becomes "F2Qty" and
    // "Req#NeedUnique" becomes "Req2NeedUnique". The alternatives of pose and expression end in
    // "Or", the others in "OR".
    static constexpr std::array columns{
        "Req#Description", "Req#NeedUnique",

        "F#Qty",           "F#AllowReuse",   "F#Brand",       "F#BrandOR",         "F#isaward",
        "F#Meta",          "F#MetaOR",       "F#CatSub",      "F#CatSubOR",        "F#Item",
        "F#ItemOR",        "F#Pose",         "F#PoseOr",      "F#Expression",      "F#ExpressionOr",
        "F#Color",         "F#ColorOR",      "F#Feature",     "F#FeatureOR",

        "B#SSMType",       "B#SSMStaffQty",  "B#SSMStockQty", "B#SSMMannequinQty", "B#SSMMannequinID",
        "B#SSMQty",        "B#SSMBrand",     "B#SSMBrandOR",  "B#SSMisaward",      "B#SSMMeta",
        "B#SSMMetaOR",     "B#SSMCatSub",    "B#SSMCatSubOR", "B#SSMItem",         "B#SSMItemOR",
        "B#SSMColor",      "B#SSMColorOR",   "B#SSMFeature",  "B#SSMFeatureOR",

        "B#Meta",          "B#Qty",          "B#Boutique",    "B#BoutiqueOR",      "B#Brand",
        "B#BrandOR",       "B#CatSub",       "B#CatSubOR",    "B#Furni",           "B#FurniOR",
        "B#Tile",          "B#TileOR",       "B#Wall",        "B#WallOR",          "B#Color",
        "B#ColorOR",       "B#Feature",      "B#FeatureOR"};
    return Mapped(columns,
                  [&](std::string_view header) { return Strings::Replace(header, "#", std::to_string(number)); });
}

void RequirementBlock::ReadFashion()
{
    Group& group = _groups.at(0) = NewGroup();
    auto& requirement = *group.Requirement;
    requirement.RequirementType = Kind::FashionDressStaff;
    requirement.Quantity = Number("F#Qty");
    requirement.AllowReuse = Cell("F#AllowReuse") != "No";
    // This may already mark the group as used, which is why the flag is extended further down and
    // not simply assigned. The conditions it adds come first in the list.
    AddSources(group, "F#Brand", true);
    const bool isAward = Cell("F#isaward") == "Yes";
    requirement.MetaCategoryId = _names.MetaCategories(Cell("F#Meta"));
    requirement.MetaCategoryIdOr = _names.MetaCategories(Cell("F#MetaOR"));
    // All names are resolved before the first of these conditions is added, because whether the
    // type is added depends on the pose, which is read later.
    const Condition type = Resolve(Label::Type, "F#CatSub", _names.Categories);
    const Condition item = Resolve(Label::SpecificItem, "F#Item", _names.Items);
    const Condition pose = Resolve(Label::SpecificPose, "F#Pose", _names.Poses, "Or");
    const Condition expression = Resolve(Label::SpecificExpression, "F#Expression", _names.Expressions, "Or");
    const Condition color = Resolve(Label::Color, "F#Color", _names.Colors);
    const Condition feature = Resolve(Label::Feature, "F#Feature", _names.Features);
    // The description and the AllowReuse cell do not count as use, so a block that has only these
    // stays unwritten.
    group.IsUsed =
        group.IsUsed || requirement.Quantity != 0 || isAward ||
        NamesAny(requirement.MetaCategoryId, requirement.MetaCategoryIdOr) ||
        std::ranges::any_of(std::array{type, item, pose, expression, color, feature},
                            [](const Condition& condition) { return NamesAny(condition.Id, condition.IdOr); });

    // A specific pose stands for its category.
    if (pose.Id == 0)
        Add(group, type);
    AddAward(group, isAward);
    // A quantity of -1 passes as a single piece as well as 1.
    const bool single = std::abs(requirement.Quantity) == 1;
    // Add has to stay on the left of the test, since it also stores the condition. With the
    // operands swapped, a quantity of 1 would skip the call and lose the item. With a quantity of
    // 3 the item is stored and a complaint is kept beside it. The pose and the expression below
    // work the same way.
    if (Add(group, item) && !single)
        ComplainOfQuantity(group, "item");
    if (Add(group, pose) && !single)
        ComplainOfQuantity(group, "pose");
    if (Add(group, expression) && !single)
        ComplainOfQuantity(group, "expression");
    Add(group, color);
    Add(group, feature);
}

void RequirementBlock::ReadStockStaffOrMannequin()
{
    Group& group = _groups.at(1) = NewGroup();
    auto& requirement = *group.Requirement;
    const int pieces = Number("B#SSMQty");
    const OptionalText type = Cell("B#SSMType");
    const int mannequins = Number("B#SSMMannequinQty");
    const int stock = Number("B#SSMStockQty");
    requirement.NeedUnique = NeedsUnique();
    const int staff = Number("B#SSMStaffQty");
    // Mannequins are looked up among the furniture names, and one that is not found there throws.
    requirement.MannequinId = _names.Furnitures(Cell("B#SSMMannequinID"));
    AddSources(group, "B#SSMBrand", true);
    const bool isAward = Cell("B#SSMisaward") == "Yes";
    requirement.MetaCategoryId = _names.MetaCategories(Cell("B#SSMMeta"));
    requirement.MetaCategoryIdOr = _names.MetaCategories(Cell("B#SSMMetaOR"));
    const Condition category = Resolve(Label::Type, "B#SSMCatSub", _names.Categories);
    const Condition item = Resolve(Label::SpecificItem, "B#SSMItem", _names.Items);
    const Condition color = Resolve(Label::Color, "B#SSMColor", _names.Colors);
    const Condition feature = Resolve(Label::Feature, "B#SSMFeature", _names.Features);
    // Each count is tested, also those that the type will not use, so a stray staff count on a
    // "Stock" line is enough to make the group used.
    group.IsUsed = group.IsUsed || type || isAward || pieces != 0 || stock != 0 || staff != 0 || mannequins != 0 ||
                   requirement.MannequinId != 0 || NamesAny(requirement.MetaCategoryId, requirement.MetaCategoryIdOr) ||
                   std::ranges::any_of(std::array{category, item, color, feature}, [](const Condition& condition) {
                       return NamesAny(condition.Id, condition.IdOr);
                   });

    // The type decides which counts matter. "Stock" takes only the stock count. "Staff" with 2
    // pieces and 3 staff gives Quantity 2 and DressupQuantity 3, and "Mannequin" does the same
    // with the mannequin count.
    if (type == "Stock") {
        requirement.RequirementType = Kind::BoutiqueStockItem;
        requirement.Quantity = stock;
    } else if (type == "Staff" || type == "Mannequin") {
        requirement.RequirementType = type == "Staff" ? Kind::BoutiqueDressStaff : Kind::BoutiqueMannequin;
        requirement.Quantity = pieces;
        requirement.DressupQuantity = type == "Staff" ? staff : mannequins;
        // Both numbers are needed to dress anyone, so a 0 in either is told, though the
        // requirement is still written.
        if (pieces == 0 || requirement.DressupQuantity == 0)
            group.Complaints.push_back(
                fmt::format("Contest id : {} {} Quantity/DressupQuantity is zero: Quantity: {}, DressupQuantity: {}",
                            requirement.ContestId, type, pieces, requirement.DressupQuantity));
    } else {
        // An empty block comes through here too. Its complaint is never logged, because Write
        // passes over a group that is not used.
        group.Complaints.push_back(fmt::format("Contest id{} : Invalid BSSM Requirement", requirement.ContestId));
    }

    Add(group, category);
    AddAward(group, isAward);
    // Stock may ask for several of one item, so only the other types are held to a single piece.
    // Here, unlike in the fashion group, -1 is not accepted as single.
    if (Add(group, item) && pieces != 1 && type != "Stock")
        ComplainOfQuantity(group, "item");
    Add(group, color);
    Add(group, feature);
}

void RequirementBlock::ReadFurniture()
{
    // Under these meta categories a name in the brand column is not sought among the brands and
    // can still be a collection, a deal or a manufacturer. An empty meta category allows brands.
    constexpr std::array furnitureMetaCategories{"Furniture", "Wall and Floor", "Display"};
    Group& group = _groups.at(2) = NewGroup();
    auto& requirement = *group.Requirement;
    requirement.RequirementType = Kind::BoutiqueFurniture;
    requirement.Quantity = Number("B#Qty");
    requirement.NeedUnique = NeedsUnique();
    requirement.BoutiqueId = _names.Boutiques(Cell("B#Boutique"));
    requirement.BoutiqueIdOr = _names.Boutiques(Cell("B#BoutiqueOR"));
    requirement.MetaCategoryId = _names.MetaCategories(Cell("B#Meta"));
    AddSources(group, "B#Brand", !Contains(furnitureMetaCategories, Cell("B#Meta").OrEmpty()));
    const Condition type = Resolve(Label::Type, "B#CatSub", _names.FurnitureTypes);
    const Condition furniture = Resolve(Label::Furniture, "B#Furni", _names.Furnitures);
    const Condition wallpaper = Resolve(Label::Wallpaper, "B#Wall", _names.Wallpapers);
    const Condition tile = Resolve(Label::FloorTile, "B#Tile", _names.FloorTiles);
    const Condition color = Resolve(Label::Color, "B#Color", _names.Colors);
    const Condition feature = Resolve(Label::Feature, "B#Feature", _names.Features);
    group.IsUsed =
        group.IsUsed || requirement.Quantity != 0 || NamesAny(requirement.BoutiqueId, requirement.BoutiqueIdOr) ||
        requirement.MetaCategoryId != 0 ||
        std::ranges::any_of(std::array{type, furniture, wallpaper, tile, color, feature},
                            [](const Condition& condition) { return NamesAny(condition.Id, condition.IdOr); });

    // The conditions are created in this order, with the tile ahead of the wallpaper although it
    // is resolved after it. A named piece sets no limit on the quantity here, so the answer of Add
    // is not needed.
    for (const Condition& condition : {type, furniture, tile, wallpaper, color, feature})
        Add(group, condition);
}

RequirementBlock::Group RequirementBlock::NewGroup() const
{
    const auto requirement = New<DB::ContestRequirement>();
    // This header has no "#", so each block of a line reads the same contest id.
    requirement->ContestId = Number("ContestId");
    requirement->Message = Cell("Req#Description").OrEmpty();
    // Only the fashion columns can switch reuse off; the other two groups keep this value.
    requirement->AllowReuse = true;
    return {requirement};
}

OptionalText RequirementBlock::Cell(std::string_view header) const
{
    return _record.Cell(Strings::Replace(header, "#", std::to_string(_number)));
}

int RequirementBlock::Number(std::string_view header) const
{
    // An absent cell and text that is no whole number both give 0, which the groups take as not
    // filled in.
    return TryParseInt(Cell(header).OrEmpty()).value_or(0);
}

bool RequirementBlock::NeedsUnique() const
{
    return Strings::EqualsIgnoreCase(Cell("Req#NeedUnique").OrEmpty(), "yes");
}

// A cell and its alternative are sorted by kind separately, and each kind with an id gets its own
// condition. If the first names collection 7 and the second deal 4, the result is a collection
// condition with 7 and 0 and a deal condition with 0 and 4. Two collections, 7 and 9, share one
// condition.
void RequirementBlock::AddSources(Group& group, const std::string& header, bool brandsAllowed) const
{
    const auto first = _names.FindSource(Cell(header), brandsAllowed);
    const auto second = _names.FindSource(Cell(header + "OR"), brandsAllowed);
    // Any id makes the group used; only one above 0 is a condition.
    for (const Condition& condition : {Condition{Label::Brand, first.BrandId, second.BrandId},
                                       Condition{Label::Collection, first.CollectionId, second.CollectionId},
                                       Condition{Label::Deal, first.DealId, second.DealId}}) {
        group.IsUsed = group.IsUsed || NamesAny(condition.Id, condition.IdOr);
        Add(group, condition);
    }
}

void RequirementBlock::AddAward(Group& group, bool isAward)
{
    // An award condition has no id, so Add would refuse it; it is pushed directly.
    if (isAward)
        group.Conditions.push_back({Label::AwardItem});
}

RequirementBlock::Condition RequirementBlock::Resolve(std::string_view label, const std::string& header,
                                                      const RequirementNames::Lookup& lookup,
                                                      std::string_view alternativeSuffix) const
{
    // The braces evaluate from left to right, so when both names are unknown the error tells of
    // the main column and not of its alternative.
    return {label, lookup(Cell(header)), lookup(Cell(header + std::string(alternativeSuffix)))};
}

bool RequirementBlock::Add(Group& group, const Condition& condition)
{
    // One id above 0 is enough: 0 and 12 are added, while -1 and 0 are not.
    if (condition.Id <= 0 && condition.IdOr <= 0)
        return false;
    group.Conditions.push_back(condition);
    return true;
}

void RequirementBlock::ComplainOfQuantity(Group& group, std::string_view what) const
{
    group.Complaints.push_back(fmt::format("{}|{}: Have specific {} but Quantity != 1", group.Requirement->ContestId,
                                           group.Requirement->Message, what));
}

}

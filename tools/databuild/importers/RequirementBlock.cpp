#include "databuild/importers/RequirementBlock.h"

#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::CSVImporters {

using Kind = DB::ContestRequirement::ContestRequirementType;
using Label = DB::ContestRequirement::LabelType;

RequirementBlock::RequirementBlock(const Record& record, int number, const RequirementNames& names)
    : _record(record), _number(number), _names(names),
      _groups{ReadFashion(), ReadStockStaffOrMannequin(), ReadFurniture()}
{
}

void RequirementBlock::Write(BuildLog& log) const
{
    const auto group = std::ranges::find_if(_groups, &Group::IsUsed);
    if (group == _groups.end()) {
        if (const auto& blank = *_groups.front().Requirement; !blank.Message.empty())
            log.Error("{}  requirement has problem? and version is {}:{}", blank.ContestId,
                      _record.Text("VersionAdded"), blank.Message);
        return;
    }
    group->Requirement->Create();
    for (const Condition& condition : group->Conditions) {
        const auto content = New<DB::ContestRequirementContent>();
        content->ContestRequirementId = group->Requirement->ContestRequirementId;
        content->Label = condition.Label;
        content->IntValue = condition.Id;
        content->IntValueOr = condition.IdOr;
        content->Create();
    }
    for (const std::string& complaint : group->Complaints)
        log.Error("{}", complaint);
}

std::vector<std::string> RequirementBlock::Headers(int number)
{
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

RequirementBlock::Group RequirementBlock::ReadFashion() const
{
    Group group = NewGroup();
    auto& requirement = *group.Requirement;
    requirement.RequirementType = Kind::FashionDressStaff;
    requirement.Quantity = Number("F#Qty");
    requirement.AllowReuse = Cell("F#AllowReuse") != "No";
    requirement.MetaCategoryId = _names.MetaCategories(Cell("F#Meta"));
    requirement.MetaCategoryIdOr = _names.MetaCategories(Cell("F#MetaOR"));
    group.IsUsed = requirement.Quantity || requirement.MetaCategoryId || requirement.MetaCategoryIdOr;

    const auto addSpecific = [&](const char* label, const char* header, const auto& lookup, const char* suffix,
                                 const char* what) {
        if (Add(group, label, header, lookup, suffix) && std::abs(requirement.Quantity) != 1)
            ComplainOfQuantity(group, what);
    };
    AddSources(group, "F#Brand", true);
    if (Add(group, Label::Type, "F#CatSub", _names.Categories) && _names.Poses(Cell("F#Pose")) != 0)
        group.Conditions.pop_back();
    AddAward(group, "F#isaward");
    addSpecific(Label::SpecificItem, "F#Item", _names.Items, "OR", "item");
    addSpecific(Label::SpecificPose, "F#Pose", _names.Poses, "Or", "pose");
    addSpecific(Label::SpecificExpression, "F#Expression", _names.Expressions, "Or", "expression");
    Add(group, Label::Color, "F#Color", _names.Colors);
    Add(group, Label::Feature, "F#Feature", _names.Features);
    return group;
}

RequirementBlock::Group RequirementBlock::ReadStockStaffOrMannequin() const
{
    Group group = NewGroup();
    auto& requirement = *group.Requirement;
    requirement.NeedUnique = NeedsUnique();
    requirement.MannequinId = _names.Furnitures(Cell("B#SSMMannequinID"));
    requirement.MetaCategoryId = _names.MetaCategories(Cell("B#SSMMeta"));
    requirement.MetaCategoryIdOr = _names.MetaCategories(Cell("B#SSMMetaOR"));
    const OptionalText type = Cell("B#SSMType");
    const int pieces = Number("B#SSMQty");
    const int stock = Number("B#SSMStockQty");
    const int staff = Number("B#SSMStaffQty");
    const int mannequins = Number("B#SSMMannequinQty");
    group.IsUsed = type || pieces || stock || staff || mannequins || requirement.MannequinId ||
                   requirement.MetaCategoryId || requirement.MetaCategoryIdOr;

    if (type == "Stock") {
        requirement.RequirementType = Kind::BoutiqueStockItem;
        requirement.Quantity = stock;
    } else if (type == "Staff" || type == "Mannequin") {
        requirement.RequirementType = type == "Staff" ? Kind::BoutiqueDressStaff : Kind::BoutiqueMannequin;
        requirement.Quantity = pieces;
        requirement.DressupQuantity = type == "Staff" ? staff : mannequins;
        if (pieces == 0 || requirement.DressupQuantity == 0)
            group.Complaints.push_back(
                fmt::format("Contest id : {} {} Quantity/DressupQuantity is zero: Quantity: {}, DressupQuantity: {}",
                            requirement.ContestId, type, pieces, requirement.DressupQuantity));
    } else {
        group.Complaints.push_back(fmt::format("Contest id{} : Invalid BSSM Requirement", requirement.ContestId));
    }

    AddSources(group, "B#SSMBrand", true);
    Add(group, Label::Type, "B#SSMCatSub", _names.Categories);
    AddAward(group, "B#SSMisaward");
    if (Add(group, Label::SpecificItem, "B#SSMItem", _names.Items) && pieces != 1 && type != "Stock")
        ComplainOfQuantity(group, "item");
    Add(group, Label::Color, "B#SSMColor", _names.Colors);
    Add(group, Label::Feature, "B#SSMFeature", _names.Features);
    return group;
}

RequirementBlock::Group RequirementBlock::ReadFurniture() const
{
    constexpr std::array furnitureMetaCategories{"Furniture", "Wall and Floor", "Display"};
    Group group = NewGroup();
    auto& requirement = *group.Requirement;
    requirement.RequirementType = Kind::BoutiqueFurniture;
    requirement.Quantity = Number("B#Qty");
    requirement.NeedUnique = NeedsUnique();
    requirement.BoutiqueId = _names.Boutiques(Cell("B#Boutique"));
    requirement.BoutiqueIdOr = _names.Boutiques(Cell("B#BoutiqueOR"));
    requirement.MetaCategoryId = _names.MetaCategories(Cell("B#Meta"));
    group.IsUsed =
        requirement.Quantity || requirement.BoutiqueId || requirement.BoutiqueIdOr || requirement.MetaCategoryId;

    AddSources(group, "B#Brand", !Contains(furnitureMetaCategories, Cell("B#Meta").OrEmpty()));
    Add(group, Label::Type, "B#CatSub", _names.FurnitureTypes);
    Add(group, Label::Furniture, "B#Furni", _names.Furnitures);
    Add(group, Label::FloorTile, "B#Tile", _names.FloorTiles);
    Add(group, Label::Wallpaper, "B#Wall", _names.Wallpapers);
    Add(group, Label::Color, "B#Color", _names.Colors);
    Add(group, Label::Feature, "B#Feature", _names.Features);
    return group;
}

RequirementBlock::Group RequirementBlock::NewGroup() const
{
    const auto requirement = New<DB::ContestRequirement>();
    requirement->ContestId = Number("ContestId");
    requirement->Message = Cell("Req#Description").OrEmpty();
    requirement->AllowReuse = true;
    return {requirement};
}

OptionalText RequirementBlock::Cell(std::string_view header) const
{
    return _record.Cell(Strings::Replace(header, "#", std::to_string(_number)));
}

int RequirementBlock::Number(std::string_view header) const
{
    return TryParseInt(Cell(header).OrEmpty()).value_or(0);
}

bool RequirementBlock::NeedsUnique() const
{
    return Strings::EqualsIgnoreCase(Cell("Req#NeedUnique").OrEmpty(), "yes");
}

void RequirementBlock::AddSources(Group& group, const std::string& header, bool brandsAllowed) const
{
    const auto first = _names.FindSource(Cell(header), brandsAllowed);
    const auto second = _names.FindSource(Cell(header + "OR"), brandsAllowed);
    for (const Condition& condition : {Condition{Label::Brand, first.BrandId, second.BrandId},
                                       Condition{Label::Collection, first.CollectionId, second.CollectionId},
                                       Condition{Label::Deal, first.DealId, second.DealId}}) {
        if (condition.Id > 0 || condition.IdOr > 0) {
            group.Conditions.push_back(condition);
            group.IsUsed = true;
        }
    }
}

void RequirementBlock::AddAward(Group& group, std::string_view header) const
{
    if (Cell(header) != "Yes")
        return;
    group.Conditions.push_back({Label::AwardItem});
    group.IsUsed = true;
}

bool RequirementBlock::Add(Group& group, std::string_view label, const std::string& header,
                           const RequirementNames::Lookup& lookup, std::string_view alternativeSuffix) const
{
    const Condition condition{label, lookup(Cell(header)), lookup(Cell(header + std::string(alternativeSuffix)))};
    if (condition.Id <= 0 && condition.IdOr <= 0)
        return false;
    group.Conditions.push_back(condition);
    group.IsUsed = true;
    return true;
}

void RequirementBlock::ComplainOfQuantity(Group& group, std::string_view what) const
{
    group.Complaints.push_back(fmt::format("{}|{}: Have specific {} but Quantity != 1", group.Requirement->ContestId,
                                           group.Requirement->Message, what));
}

}

/*
 * Turns stored requirements back into sentences by looking up the names behind their ids. A
 * sentence is built from a head that fits the requirement type, then the words of its conditions
 * with the noun last, then a meta category or a general noun. AllMessages groups the requirements
 * by contest and keeps a failure within its contest, while a direct call of
 * GenerateRequirementMessage lets the exception through.
 */
#include "databuild/exports/RequirementReport.h"

#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/MetaCategory.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/economy/MysterySet.h"
#include "data/economy/SpecialDeal.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/OrderedMap.h"

namespace Korrin::CSVImporters {

namespace {

using Kind = DB::ContestRequirement::ContestRequirementType;
using Label = DB::ContestRequirement::LabelType;

std::string Either(const std::string& first, const std::string& second)
{
    // At most one side has text in the first case, so joining them gives that side, or nothing
    // when both are empty. "Red" and "Blue" give "Red or Blue".
    return first.empty() || second.empty() ? first + second : first + " or " + second;
}

/// The noun comes last.
int PlaceInSentence(const Ptr<DB::ContestRequirementContent>& condition)
{
    // The number serves twice: as the sort key, and as the test for a noun, where anything but 0
    // counts as one. A new kind of noun therefore needs a value above 0.
    return condition->Label == Label::SpecificItem ? 2 : condition->Label == Label::Type ? 1 : 0;
}

}

std::string RequirementReport::GenerateRequirementMessage(const DB::ContestRequirement& requirement)
{
    using Condition = DB::ContestRequirementContent;
    const auto conditions = SortedBy(_connection.Table<Condition>()
                                         .Where(&Condition::ContestRequirementId, requirement.ContestRequirementId)
                                         .ToList(),
                                     PlaceInSentence);
    const bool ofFurniture = requirement.RequirementType == Kind::BoutiqueFurniture;
    const bool hasNoun = std::ranges::any_of(conditions, PlaceInSentence);

    std::string text = Head(requirement);
    for (const auto& condition : conditions) {
        // A requirement type that Head does not know gives no head. Its conditions are then not
        // looked up, and only the closing words below remain.
        if (text.empty())
            break;
        // A condition holds two ids under one label, and a second id of 0 adds nothing. Brands 3
        // and 7 give both names with "or" between them, 3 and 0 only the first.
        const std::string words = Either(Element(condition->Label, condition->IntValue, ofFurniture),
                                         Element(condition->Label, condition->IntValueOr, ofFurniture));
        text += words.empty() ? "" : words + " ";
    }

    // An id of 0 or less means no meta category and is not looked up.
    const auto metaName = [&](int id) { return id > 0 ? _connection.Get<DB::MetaCategory>(id)->DisplayName : ""; };
    const std::string meta = Either(metaName(requirement.MetaCategoryId), metaName(requirement.MetaCategoryIdOr));
    // For furniture the meta category only stands in for a missing noun.
    if (ofFurniture)
        return hasNoun ? text : text + meta;
    // Here the meta category is added even after a noun, and the general word is used only when
    // there is neither. With a quantity of 2 and the color Red alone, the result is "Dressup
    // yourself with 2 Red Fashions".
    return text + (hasNoun || !meta.empty() ? meta : requirement.Quantity >= 2 ? "Fashions" : "Fashion");
}

std::string RequirementReport::AllMessages()
{
    OrderedMap<int, std::vector<Ptr<DB::ContestRequirement>>> contests;
    // The requirement that the game explains is the game's own, not a sheet's. The rows of a contest id that did not
    // read stand under 0, and are told like any other.
    for (const auto& requirement : _connection.Table<DB::ContestRequirement>().ToList())
        if (requirement->ContestRequirementId != DB::ContestRequirement::ExplainedId)
            contests[requirement->ContestId].push_back(requirement);

    std::string text = "All Contests with Requirements: \n";
    for (const auto& [contestId, requirements] : contests) {
        // The try is inside the loop so that one broken contest does not keep the others from
        // being told.
        try {
            text += fmt::format("ContestId {}: {} requirements :", contestId, requirements.size());
            // What was written before a failure stays, the line break before the requirement too.
            for (const auto& requirement : requirements) {
                text += "\n";
                text += GenerateRequirementMessage(*requirement);
            }
            // Reached only when every requirement of the contest could be told, so after a failure
            // the next contest's heading follows without the blank line.
            text += "\n\n";
        } catch (const std::exception& error) {
            Log::Error("Contest id GenerateRequirementMessage: {}have Exception", contestId);
            Log::Exception(error);
        }
    }
    return text;
}

void RequirementReport::PrintAllMessages()
{
    // The text is passed as an argument and not as the format, so braces in a name are printed as
    // they are.
    Log::Info("{}", AllMessages());
}

std::string RequirementReport::Head(const DB::ContestRequirement& requirement)
{
    // The quantity that means none differs by type: -1 for most, 0 for mannequins. A quantity of
    // -1 gives "Stock no ", while a mannequin requirement with -1 would show the number.
    const auto count = [&](int none) {
        return requirement.Quantity == none ? "no" : std::to_string(requirement.Quantity);
    };
    const std::string& kind = requirement.RequirementType;
    if (kind == Kind::FashionDressStaff)
        return fmt::format("Dressup yourself with {} ", count(-1));
    if (kind == Kind::BoutiqueDressStaff)
        return fmt::format("Dressup {} staff with {} ", requirement.DressupQuantity, count(-1));
    if (kind == Kind::BoutiqueMannequin) {
        // A mannequin id of 0 means any mannequin; others are named from the furniture table.
        const std::string name =
            requirement.MannequinId == 0 ? "mannequin" : Element(Label::Furniture, requirement.MannequinId, true);
        return fmt::format("Dressup {} {} with {} ", requirement.DressupQuantity, name, count(0));
    }
    // The empty head for other types is what makes GenerateRequirementMessage skip the conditions.
    return kind == Kind::BoutiqueStockItem || kind == Kind::BoutiqueFurniture ? fmt::format("Stock {} ", count(-1))
                                                                              : "";
}

std::string RequirementReport::Element(const std::string& label, int id, bool ofFurniture)
{
    // 0 marks an unused id, so it must be caught before the lookups, which would search for a row
    // with that id.
    if (id == 0)
        return {};
    // Brand and type labels mean different tables for furniture and for fashion, so the same id
    // names different things depending on the flag. The other labels ignore it.
    if (label == Label::Brand)
        return ofFurniture ? _connection.Get<DB::Manufacturer>(id)->DisplayName
                           : _connection.Get<DB::Brand>(id)->DisplayName;
    if (label == Label::Type)
        return ofFurniture ? _connection.Get<DB::FurnitureType>(id)->DisplayName
                           : _connection.Get<DB::Category>(id)->DisplayName;
    if (label == Label::Collection)
        return _connection.Get<DB::MysterySet>(id)->DisplayName;
    if (label == Label::Deal)
        return _connection.Get<DB::SpecialDeal>(id)->DealName;
    if (label == Label::Color)
        return _connection.Get<DB::ColorTag>(id)->DisplayName;
    if (label == Label::Feature)
        return _connection.Get<DB::FeatureTag>(id)->DisplayName;
    if (label == Label::Furniture)
        return _connection.Get<DB::Furniture>(id)->DisplayName;
    if (label == Label::Wallpaper)
        return _connection.Get<DB::Wallpaper>(id)->DisplayName;
    if (label == Label::FloorTile)
        return _connection.Get<DB::FloorTile>(id)->DisplayName;
    return label == Label::SpecificItem ? ItemName(id) : "";
}

std::string RequirementReport::ItemName(int itemId)
{
    // A look's name is taken before a product's for the same item. An item found in neither gives
    // no words, so this label adds nothing instead of failing.
    if (const auto look =
            _connection.Table<DB::YouCustomization>().Where(&DB::YouCustomization::ItemId, itemId).FirstOrDefault())
        return look->Name;
    const auto product = _connection.Table<DB::Product>().Where(&DB::Product::ItemId, itemId).FirstOrDefault();
    return product ? product->Name : "";
}

}

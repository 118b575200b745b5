/*
 * Turns the rows of the tag, category and brand sheets into database records, one Create for each
 * row. Color tags, feature tags and meta categories also enter their display name and id in the
 * shared _data, and CategoryImporter looks up its meta category there by name. The meta categories
 * must therefore be imported before the categories. Nothing is caught here: an error in a row
 * leaves ImportRecord and goes to the caller.
 */
#include "databuild/importers/TagImporters.h"

#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/MetaCategory.h"
#include "runtime/formats/Encodings.h"

namespace Korrin::CSVImporters {

void ColorTagImporter::ImportRecord(const Record& record)
{
    const auto tag = New<DB::ColorTag>();
    // Read fills the fields in place, so the errors below can already name the tag by its
    // DisplayName.
    record.Read({{"ColorID", tag->ColorTagId}, {"DisplayName", tag->DisplayName}});
    const OptionalText code = record.Cell("RGBCode");
    if (!code)
        throw FormatError("RGB Code format error: null ->{}", tag->DisplayName);
    // Six hexadecimal digits make three bytes, two digits for each channel, so the three reads
    // below stay within the decoded bytes.
    if (code->size() != 6)
        throw FormatError("RGB Code format error: not 6 characters ->{}", tag->DisplayName);
    const Bytes channels = Hex::Decode(*code);
    // Channels are stored as fractions from 0 to 1: "FF8000" decodes to 255, 128 and 0, giving
    // 1.0, about 0.502 and 0.0. The float divisor matters, as a whole-number division would turn
    // everything below 255 into 0.
    tag->Red = channels.at(0) / 255.f;
    tag->Green = channels.at(1) / 255.f;
    tag->Blue = channels.at(2) / 255.f;
    tag->Create();
    // The name is entered only after Create has returned, so a tag whose creation throws cannot be
    // found by name.
    _data.ColorTags.Add(record.Required("DisplayName"), tag->ColorTagId);
}

void FeatureTagImporter::ImportRecord(const Record& record)
{
    const auto tag = New<DB::FeatureTag>();
    record.Read({{"FeatureID", tag->FeatureTagId}, {"DisplayName", tag->DisplayName}});
    tag->Create();
    _data.FeatureTags.Add(record.Required("DisplayName"), tag->FeatureTagId);
}

void MetaCategoryImporter::ImportRecord(const Record& record)
{
    const auto meta = New<DB::MetaCategory>();
    record.Read({{"MetaCategoryId", meta->MetaCategoryId},
                 {"DisplayName", meta->DisplayName},
                 {"SpriteName", meta->SpriteName}});
    CheckSprite(record, "SpriteName");
    meta->Create();
    _data.MetaCategories.Add(record.Required("DisplayName"), meta->MetaCategoryId);
}

void CategoryImporter::ImportRecord(const Record& record)
{
    const auto category = New<DB::Category>();
    record.Read({{"CategoryId", category->CategoryId},
                 {"DisplayName", category->DisplayName},
                 {"SpriteName", category->SpriteName},
                 {"Order", category->Order},
                 {"OnlyForYou", category->OnlyForYou},
                 {"CanDressup", category->CanDressup},
                 {"UnlockLevel", category->UnlockLevel},
                 {"ParentCategoryId", category->ParentCategoryId},
                 {"DressupUnlockLevel", category->DressupUnlockLevel},
                 {"UITabGroup", category->UITabGroup}});
    // An absent cell names no meta category, not one whose display name is written as an empty text.
    if (const OptionalText meta = record.Cell("MetaCategory"))
        category->MetaCategoryId = _data.MetaCategories.ValueOr(*meta);
    CheckSprite(record, "SpriteName");
    category->Create();
}

void BrandImporter::ImportRecord(const Record& record)
{
    const auto brand = New<DB::Brand>();
    record.Read({{"BrandId", brand->BrandId},
                 {"DisplayName", brand->DisplayName},
                 {"SpriteName", brand->SpriteName},
                 {"Order", brand->Order},
                 {"UnlockLevel", brand->UnlockLevel}});
    // Only the exact text "1" allows dressing up; "TRUE" or "0" leaves it off without an error.
    brand->CanDressup = record.Text("CanDressup") == "1";
    CheckSprite(record, "SpriteName");
    brand->Create();
}

std::vector<BrandImporter::ContestBrand> BrandImporter::GetList()
{
    std::vector<ContestBrand> brands;
    // The rows go to this lambda instead of ImportRecord, so no sprite is checked and no brand
    // created.
    ForEachRecord([&](const Record& record) {
        brands.push_back({record.Int("BrandId"), record.Text("DisplayName"), record.Text("Classification")});
    });
    return brands;
}

}

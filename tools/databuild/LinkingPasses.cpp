/*
 * Completes the imported rows once the sheets are in, by carrying facts from one table to another.
 * The constructor loads the categories, and Run then goes through layers, products, looks,
 * collections, deals, contests and the remaining tags in a fixed order. The passes change the
 * shared item objects in memory, mostly through TagItem and CopyCategory, and build up ItemType as
 * a list of tags. Products are stored as they are linked, but items and props only after the last
 * pass that can change them. The default furniture comes at the end and reads its pieces back from
 * the database.
 */
#include "databuild/LinkingPasses.h"

#include "data/boutique/BoutiqueDefaultFurniture.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/CharacterItem.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/SpecialDealContent.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Collections.h"
#include "runtime/Error.h"
#include "runtime/text/Format.h"

#include <map>

namespace Korrin::CSVImporters {

namespace {

/// An item whose first layer is this one is drawn without an offset.
constexpr int UnqueuedLayer = 55;

void SetConflictLayers(DB::Item& item, const std::vector<int>& layers)
{
    // Takes at most four layers and ignores the rest. A shorter list leaves the remaining fields
    // as they were: {12, 7} sets the first two and does not touch the third and fourth.
    const std::array fields{&item.ConflictLayerId1, &item.ConflictLayerId2, &item.ConflictLayerId3,
                            &item.ConflictLayerId4};
    for (size_t i = 0; i < std::min(fields.size(), layers.size()); ++i)
        *fields.at(i) = layers.at(i);
}

template <class Row> Row& Require(const RowsById<Row>& rows, int id)
{
    // Throws a KeyError that names the table and the id, so that callers can tell a broken link
    // from other failures; LinkDeal catches just this type.
    if (!rows.contains(id))
        throw KeyError("There is no {} {}", Row::Schema().TableName(), id);
    return *rows.at(id);
}

/// Changes and saves the row of a kind that can be part of a collection; nothing for another kind.
void ChangeCollectable(const ImportedData& data, std::string_view kind, int id, const auto& change)
{
    if (kind == "prop")
        change(Require(data.Props, id));
    else if (kind == "furniture")
        change(Require(data.Furnitures, id));
    else if (kind == "wallpaper")
        change(Require(data.Wallpapers, id));
    else if (kind == "floor_tile")
        change(Require(data.FloorTiles, id));
}

}

template <class Row> std::vector<Ptr<Row>> LinkingPasses::Table() const
{
    return _data.Connection->Table<Row>().ToList();
}

LinkingPasses::LinkingPasses(ImportedData& data, BuildLog& log) : _data(data), _log(log)
{
    // Read once, here: the categories must be stored before this object is made, or CopyCategory
    // will not find them.
    for (const auto& category : Table<DB::Category>())
        _categories.Add(category->CategoryId, category);
}

void LinkingPasses::Run()
{
    LinkLayers();
    std::vector<Ptr<DB::Product>> products = _data.Products.Values();
    products.insert(products.end(), _data.UnlistedProducts.begin(), _data.UnlistedProducts.end());
    // Sorted by id across both lists, so that the outcome does not depend on the order of the
    // sheets. It matters where several products write to the same item, as with BrandId.
    for (const auto& product : SortedBy(products, &DB::Product::ProductId)) {
        LinkProduct(*product);
        product->Create();
    }
    // A look whose item or category is not there keeps what was linked until then, as it stands, and the pass goes
    // on; the game finds nothing behind it.
    for (const auto& look : Table<DB::YouCustomization>()) {
        try {
            LinkLook(*look);
        } catch (const std::exception& error) {
            _log.Warning("item id:{}", look->ItemId);
            _log.Warning("{}", FullText(error));
        }
    }
    // Unlike a look, a collection or deal row that names a missing prop, furniture, wallpaper or
    // floor tile can throw out of Run, and then the items and props below are not stored.
    for (const auto& content : Table<DB::MysterySetContent>())
        LinkCollection(*content);
    for (const auto& content : Table<DB::SpecialDealContent>())
        LinkDeal(*content);
    for (const auto& contest : Table<DB::Contest>())
        LinkContest(*contest);
    for (const auto& set : Table<DB::MysterySet>())
        TagItem(set->RewardContentTypeName, set->RewardContentId, "MysterySetReward");
    for (const auto& content : Table<DB::RewardDealSetContent>())
        TagItem(content->ContentTypeName, content->ContentId, "RewardDealSetContent");
    for (const auto& worn : Table<DB::CharacterItem>())
        TagItem("item", worn->ItemId, "CharacterItem");

    // Last, because the passes above still add tags, categories and deals to these objects; a row
    // created earlier would lack them.
    for (const auto& [id, item] : _data.Items)
        item->Create();
    for (const auto& [id, props] : _data.Props)
        props->Create();
    _log.Guard([&] { CreateDefaultFurniture(); }, "Error: Create Initial furniture failed");
}

void LinkingPasses::LinkLayers()
{
    std::vector<int> categoriesWithoutQueue;
    for (const auto& item : SortedBy(_data.Items.Values(), &DB::Item::ItemId)) {
        const auto ofTexture = _data.TextureLayers.find(item->AppLibrary3DTextureId);
        const auto ofTemplate = _data.TemplateLayers.find(item->AppLibrary3DTemplateId);
        const bool hasTemplateLayers = ofTemplate != _data.TemplateLayers.end() && !ofTemplate->second.empty();
        // The texture's layers win over the template's as conflict layers. The render queue
        // further down ignores the texture and goes by the template alone.
        if (ofTexture != _data.TextureLayers.end())
            SetConflictLayers(*item, ofTexture->second);
        else if (hasTemplateLayers)
            SetConflictLayers(*item, ofTemplate->second);

        // Only the template's first layer decides the queue; without template layers, layer 0 is
        // looked up instead. An item whose layer has no queue keeps the RenderQueue it had, and
        // its category goes into the warning.
        const auto queue = _data.RenderQueueOfLayer.find(hasTemplateLayers ? ofTemplate->second.front() : 0);
        if (queue == _data.RenderQueueOfLayer.end())
            categoriesWithoutQueue.push_back(item->CategoryId);
        else
            item->RenderQueue = queue->second;
        // Must follow the lookup, since it overrides the result. With texture layers {55, 3} and
        // template layers {12}, the item first gets the queue of layer 12, and then 0 because its
        // first conflict layer is 55.
        if (item->ConflictLayerId1 == UnqueuedLayer)
            item->RenderQueue = 0;
    }
    // Said even when every category has its queue, so that the build's log always tells how the check went.
    _log.Warning("Cat: {} have no render queue. Please check", JoinAsText(",", Distinct(categoriesWithoutQueue)));
}

void LinkingPasses::LinkProduct(DB::Product& product)
{
    // A product without an item can only take its category from its props. With neither, it stays
    // as it is; with a props id that does not exist, Require throws and ends the run.
    if (product.ItemId == 0) {
        if (product.PropsId != 0)
            product.CategoryId = Require(_data.Props, product.PropsId).CategoryId;
        return;
    }
    // One call can add two tags, because the comma inside the text separates them like the one
    // TagItem appends: an empty ItemType becomes "Product,QuestReward,".
    const auto own = TagItem("item", product.ItemId, product.UnlockQuestId > 0 ? "Product,QuestReward" : "Product");
    // A product whose item is not there is stored as it stands, and the game finds no item behind it.
    if (!own)
        return _log.Harmless("product: {} itemId:{} PropsId:{} have problem", product.ProductId, product.ItemId,
                             product.PropsId);
    product.CategoryId = own->CategoryId;
    // For a JSON asset the work ends here, with the tag set and the product's category filled in;
    // no brand or parent category is passed on.
    if (own->IsJsonAsset())
        return;
    for (const auto& item : _data.ItemsSharing(own->AppLibrary3DAssetId)) {
        if (!CopyCategory(*item))
            _log.Warning("Category not ready:{}:: item id : {}", item->CategoryId, item->ItemId);
        // Set even when the category was missing. Where several products reach the same item, the
        // last one linked, with the highest id, decides the brand.
        item->BrandId = product.BrandId;
    }
}

void LinkingPasses::LinkLook(const DB::YouCustomization& look)
{
    // Throws before anything has changed when the item is missing. A missing category is noticed
    // only in the loop, after the tag has been added and earlier items have got their categories.
    const int assetId = Require(_data.Items, look.ItemId).AppLibrary3DAssetId;
    const auto own = TagItem("item", look.ItemId, look.UnlockQuestId > 0 ? "Look,QuestReward" : "Look");
    // Items without an asset are all listed under 0 and have nothing else in common, so such a
    // look changes its own item only.
    for (const auto& item : assetId > 0 ? _data.ItemsSharing(assetId) : std::vector{own}) {
        if (!CopyCategory(*item))
            throw KeyError("There is no category {}", item->CategoryId);
    }
}

void LinkingPasses::LinkCollection(const DB::MysterySetContent& content)
{
    // An item is only changed in memory here, as Run stores it later. ChangeCollectable knows no
    // "item" kind, so a row takes just one of the two branches.
    if (const auto item = TagItem(content.ContentTypeName, content.ContentId, "MysterySet"))
        item->CollectionId = content.MysterySetId;
    ChangeCollectable(_data, content.ContentTypeName, content.ContentId, [&](auto& row) {
        row.CollectionId = content.MysterySetId;
        row.Save();
    });
}

void LinkingPasses::LinkDeal(const DB::SpecialDealContent& content)
{
    // The tag is the content's own type name. An item that is unlocked by several rows keeps the
    // chic choice of the last one, even if that is 0.
    if (const auto item = TagItem(content.UnlockType, content.UnlockId, content.ContentTypeName)) {
        item->ChicChoiceId = _data.ChicChoiceOfDeal(content.ContentDealId);
        if (item->ChicChoiceId > 0)
            item->ItemType += "ChicChoice,";
    }
    // The tag above applies to any content type, but a DealId is written for special deals only.
    if (content.ContentTypeName != "specialdeal")
        return;

    const auto setDeal = [&](auto& row) {
        row.DealId = content.ContentDealId;
        row.Save();
    };
    try {
        if (content.UnlockType == "item")
            setDeal(Require(_data.Items, content.UnlockId));
        else if (content.UnlockType == "pose")
            setDeal(Require(_data.Poses, content.UnlockId));
        else if (content.UnlockType == "expression")
            setDeal(Require(_data.Expressions, content.UnlockId));
        else
            ChangeCollectable(_data, content.UnlockType, content.UnlockId, setDeal);
    } catch (const KeyError&) {
        // Logged here because the KeyError names the missing row but not the deal that asked for
        // it; the rethrow still stops the run.
        _log.Error("ContentDealId: {}unlock id: {}", content.ContentDealId, content.UnlockId);
        throw;
    }
}

void LinkingPasses::LinkContest(const DB::Contest& contest)
{
    const auto reward = _data.Items.ValueOr(contest.RewardGreatValue);
    if (!reward)
        return _log.Harmless("contest : {} {} Item ID not FOUND: {}", contest.ContestId, contest.Title,
                             contest.RewardGreatValue);
    // The prize covers the whole asset: the items that share the reward's 3D asset are marked as
    // awards too, and stay so when their category is missing.
    for (const auto& item : _data.ItemsSharing(reward->AppLibrary3DAssetId)) {
        item->ItemType += "ContestReward,";
        item->IsAwardItem = true;
        if (!CopyCategory(*item)) {
            _log.Harmless("category id not in list -> item id : {} , category id : {} ", item->ItemId,
                          item->CategoryId);
            _log.Warning("Category not ready:{}", item->CategoryId);
        }
    }
}

void LinkingPasses::CreateDefaultFurniture()
{
    struct Placement {
        const char* Name;
        float X;
        float Z;
        int Rotation;
    };
    constexpr Placement placements[] = {{"Rack16", 1.5f, 3.5f, 90},
                                        {"Register4", 5.5f, 3.5f, 450},
                                        {"Deco1Plant", 1.5f, 1.5f, 0},
                                        {"Fitting1", 1.5f, 7.5f, 450},
                                        {"Deco1Plant", 6.5f, 2.5f, 0}};

    auto& connection = *_data.Connection;
    // Every piece is found first; a piece without a colour then stops the rows that follow it.
    std::map<std::string, int> ids;
    // Four names serve five placements, as the plant stands in two spots. A new name among the
    // placements must be added here as well, or ids.at throws below.
    for (const char* name : {"Rack16", "Register4", "Deco1Plant", "Fitting1"})
        ids[name] = connection.Table<DB::Furniture>().Where(&DB::Furniture::FurnitureName, name).First()->FurnitureId;
    for (const Placement& placement : placements) {
        const int id = ids.at(placement.Name);
        const auto row = New<DB::BoutiqueDefaultFurniture>();
        row->BoutiqueId = 1;
        row->FurnitureId = id;
        row->FurnitureColorId = connection.Table<DB::FurnitureColor>()
                                    .Where(&DB::FurnitureColor::FurnitureId, id)
                                    .First()
                                    ->FurnitureColorId;
        row->PositionX = placement.X;
        row->PositionZ = placement.Z;
        row->RotationY = placement.Rotation;
        row->Create();
    }
}

// Appends without looking for the tag first, so an item used by three rows carries it three times.
// Each tag ends with a comma, which lets the next one follow directly.
Ptr<DB::Item> LinkingPasses::TagItem(std::string_view contentType, int itemId, std::string_view tag)
{
    const auto item = contentType == "item" ? _data.Items.ValueOr(itemId) : nullptr;
    if (item)
        item->ItemType.append(tag).append(",");
    return item;
}

bool LinkingPasses::CopyCategory(DB::Item& item) const
{
    const auto category = _categories.ValueOr(item.CategoryId);
    if (!category)
        return false;
    item.MetaCategoryId = category->MetaCategoryId;
    // A category without a parent does not clear the item's ParentCategoryId; the earlier value
    // stays.
    if (category->ParentCategoryId > 0)
        item.ParentCategoryId = category->ParentCategoryId;
    return true;
}

}

/*
 * Resolves the kind and id of a reward into its texts, its thumbnail and the files it needs, and
 * works out where those files are fetched from. The getters for thumbnail, names and assets all go
 * through Describe, which looks the reward up again at each call and keeps nothing. Describe lists
 * only file names; DownloadBaseOf later gives the base address for each. For props it carries a
 * folder from one name to the next, so the names must be passed in the order in which Describe
 * listed them.
 */
#include "data/economy/ChicChoiceContent.h"

#include "data/IUserDataLookup.h"
#include "data/RowServices.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/Booster.h"
#include "net/HttpRequest.h"
#include "net/ServerSettings.h"

namespace Korrin::Models::DB {

namespace {

using Description = ChicChoiceContent::Description;
using Reward = SeasonPass::RewardType;

// Shared by products and looks, which both offer IDressupObject. A missing category leaves only
// its text empty; a missing item leaves the asset list empty, while thumbnail and name are still
// filled.
Description DescribeWearable(IUserDataLookup& service, const IDressupObject& object, int categoryId)
{
    const auto category = service.GetCategory(categoryId);
    Description description{object.GetThumbnail(), category ? category->DisplayName : "", object.GetName()};
    if (const auto item = service.GetItem(object.GetItemId()))
        description.AssetNames = {item->VornFileName()};
    return description;
}

// The bundle path is listed whether or not the furniture type is found; the type supplies only the
// category text.
Description DescribeFurniture(IUserDataLookup& service, const Furniture& furniture)
{
    const auto type = service.GetFurnitureType(furniture.FurnitureTypeId);
    return {furniture.GetThumbnail(),
            type ? type->DisplayName : "",
            furniture.DisplayName,
            {furniture.StreamingBundlePath()}};
}

// The name serves as category text as well. Empty bundle names are skipped, since the ending alone
// would otherwise be listed as a file. The order of the others is kept, because PropsFolderOf
// depends on it.
Description DescribeProps(const Props& props)
{
    Description description{props.Thumbnail(), props.PropsName, props.PropsName};
    for (const std::string& name : props.BundleNames()) {
        if (!name.empty())
            description.AssetNames.push_back(name + ".ggl.assetbundle");
    }
    return description;
}

/// The live server keeps all bundles in one folder, and the test server in one for each kind.
std::string AssetBundleBase(const std::string& kindFolder)
{
    using namespace Vessa::Net;
    // The hook may be unset, in which case the download path is empty.
    const auto& furniturePath = RowServices::Get().FurnitureDownloadPath;
    const std::string downloadPath = furniturePath ? furniturePath() : "";
    if (HttpRequest::CurrentLoadLocation == LoadLocation::Vessa)
        return fmt::format("http://{}/qoxa/AssetBundles/{}/", ServerSettings::Current().BundleUpdateHost, downloadPath);
    // Only this branch uses kindFolder: with a download path "p" and the kind "Furniture" the
    // address ends in "p/Furniture/". An empty kindFolder drops the download path too.
    return fmt::format("http://{}/Projects/Korrin/Korrin/{}/", ServerSettings::Current().TestHost,
                       kindFolder.empty() ? "" : downloadPath + "/" + kindFolder);
}

// Gives an empty icon name when the hook is not set.
std::string BoosterIcon(int boosterId)
{
    const auto& iconName = RowServices::Get().BoosterIconName;
    return iconName ? iconName(boosterId) : "";
}

/// A name that tells no folder keeps the folder of the asset before it.
std::string PropsFolderOf(const std::string& assetName, std::string folder)
{
    // For the names "Accessories1", "Lamp", "DisplayGraphic2" in turn the folders are Props,
    // Props, DisplayGraphic. Had "Lamp" come first, its folder would be the empty one passed in.
    if (assetName.starts_with("Accessories") || assetName.starts_with("Cosmetic") || assetName.starts_with("Magazine"))
        folder = "Props";
    if (assetName.starts_with("DisplayGraphic"))
        folder = "DisplayGraphic";
    return folder;
}

}

const SQLite::TableMapping& ChicChoiceContent::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"chic_choice_content_id", &ChicChoiceContent::ChicChoiceContentId, PrimaryKey},
        {"chic_choice_id", &ChicChoiceContent::ChicChoiceId},
        {"content_type", &ChicChoiceContent::ContentType},
        {"content_id", &ChicChoiceContent::ContentId},
        {"amount", &ChicChoiceContent::Amount},
    };
    static const SQLite::TableMapping Table("chic_choice_content", Columns);
    return Table;
}

bool ChicChoiceContent::IsItemType() const
{
    // Relies on the order of the enum: each kind from Product to Prop counts as an item, so a kind
    // inserted between them becomes one, and moving either end changes the answer.
    return RewardType() >= Reward::Product && RewardType() <= Reward::Prop;
}

std::string ChicChoiceContent::ExtraText() const
{
    // Empty for kinds other than a booster, and for a booster when the hook is not set.
    const auto& bonusText = RowServices::Get().BoosterBonusText;
    return RewardType() == Reward::Booster && bonusText ? bonusText(ContentId) : "";
}

std::string ChicChoiceContent::DownloadBaseOf(SeasonPass::RewardType type, const std::string& assetName,
                                              std::string& propsFolder)
{
    switch (type) {
    case Reward::Furniture: return AssetBundleBase("Furniture");
    case Reward::Wallpaper: return AssetBundleBase("Wallpaper");
    // The folder is stored before the address is built, so that this name uses its own folder and
    // the next one can inherit it. The other kinds leave propsFolder untouched.
    case Reward::Prop: propsFolder = PropsFolderOf(assetName, propsFolder); return AssetBundleBase(propsFolder);
    default: return "";
    }
}

// One call does all the lookups for a reward, so reading thumbnail, category and name through the
// getters repeats them three times. Each case tests its row before using it.
Description ChicChoiceContent::Describe() const
{
    IUserDataLookup& service = *IUserDataLookup::Instance();
    switch (RewardType()) {
    // Currencies and boosters list no assets.
    case Reward::Cash: return {"coin", "Cash", ""};
    case Reward::Gem: return {"gem", "Gems", ""};
    case Reward::Ticket: return {"ticket", "Tickets", "ticket"};
    case Reward::Booster:
        if (const auto booster = service.GetBooster(ContentId))
            return {BoosterIcon(ContentId), booster->Description, booster->Description};
        break;
    case Reward::Product:
        if (const auto product = service.GetProduct(ContentId))
            return DescribeWearable(service, *product, product->CategoryId);
        break;
    // A look takes its category from its item; without an item the lookup is made with
    // Category::None.
    case Reward::Look:
        if (const auto look = service.GetYouCustomization(ContentId))
            return DescribeWearable(service, *look, look->Item() ? look->Item()->CategoryId : Category::None);
        break;
    case Reward::Furniture:
        if (const auto furniture = service.GetFurniture(ContentId))
            return DescribeFurniture(service, *furniture);
        break;
    case Reward::Wallpaper:
        if (const auto wallpaper = service.GetWallpaper(ContentId))
            return {service.GetWallpaperThumbnail(ContentId, false),
                    "Wallpaper",
                    wallpaper->DisplayName,
                    {wallpaper->StreamingBundlePath()}};
        break;
    // No assets are listed for a floor tile, so a choice that contains one fetches just its
    // thumbnail.
    case Reward::FloorTile:
        if (const auto tile = service.GetFloorTile(ContentId))
            return {tile->FloorTileThumbnail(), "FloorTile", tile->DisplayName};
        break;
    case Reward::Pose:
        if (const auto pose = service.GetPose(ContentId))
            return {pose->GetThumbnail(), "Pose", pose->Name, {pose->StreamingAssetPath()}};
        break;
    case Reward::Expression:
        if (const auto expression = service.GetExpression(ContentId))
            return {expression->GetThumbnail(), "Expression", expression->Name, {expression->StreamingAssetPath()}};
        break;
    case Reward::Prop:
        if (const auto props = service.GetProps(ContentId))
            return DescribeProps(*props);
        break;
    default: break;
    }
    // Reached when the id has no row, and for kinds without a case, such as Occasion.
    return {};
}

}

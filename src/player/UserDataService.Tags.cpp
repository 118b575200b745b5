/*
 * Turns ids from the game data into what can be shown for them: tags and their names, thumbnails
 * and display names. Tag lookups go through two maps in State, which are built from their tables
 * at the first request and then kept. For a thumbnail or a name, the id is first resolved to its
 * row, and an unknown id gives an empty text, a null or 0 instead of an error. Items, poses and
 * expressions share one path through IDressupObject, while furniture, wallpapers and floor tiles
 * each have a lookup of their own.
 */
#include "player/UserDataService.State.h"

#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Occasions.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/StyleTag.h"
#include "data/catalogue/YouCustomization.h"
#include "player/AssetTagListGenerator.h"
#include "runtime/text/Strings.h"

namespace {

// Keeps the order of the ids and their duplicates. An id without a tag comes back from ValueOr as
// null and is erased, so the result can be shorter than `ids`, and callers may dereference each
// entry.
template <class Tag> RowList<Tag> KnownTags(const RowMap<Tag>& tags, const auto& ids)
{
    auto known = Mapped(ids, [&](int id) { return tags.ValueOr(id); });
    std::erase(known, nullptr);
    return known;
}

// Each tag ends with a space, the last one too, so two results can be joined as they are. With "_"
// for `space`, the names Deep Red and Blue give "#Deep_Red #Blue "; no tags give an empty text.
std::string HashTags(const auto& tags, std::string_view space = " ")
{
    std::string text;
    for (const auto& tag : tags)
        text += "#" + Strings::Replace(tag->DisplayName, " ", space) + " ";
    return text;
}

// Takes the name of the last tag alone, not a joined list: tags named Red and Blue give "Blue".
std::string LastName(const auto& tags)
{
    return tags.empty() ? "" : tags.back()->DisplayName;
}

std::string DisplayNameOf(const auto& row)
{
    return row ? row->DisplayName : "";
}

/// Empty for a kind that dress-up does not list.
Ptr<IDressupObject> FindDressupObject(UserDataService& service, UnlockTypeEnum type, int unlockId)
{
    switch (type) {
    case UnlockTypeEnum::Item:
        // An item id can lead to a look or to a product. The look is tried first, so it wins when
        // both exist.
        if (auto look = service.GetYouCustomizationByItemId(unlockId))
            return look;
        return service.GetProductByItemId(unlockId);
    case UnlockTypeEnum::Pose: return service.GetPose(unlockId);
    case UnlockTypeEnum::Expression: return service.GetExpression(unlockId);
    default: return nullptr;
    }
}

}

Ptr<DB::ColorTag> UserDataService::GetColorTag(int id)
{
    return _state->ColorTagMap().ValueOr(id);
}

RowList<DB::ColorTag> UserDataService::GetColorTag(const std::vector<int>& ids)
{
    return KnownTags(_state->ColorTagMap(), ids);
}

// Goes through the names one by one, as the map is keyed by id; null when none is equal.
Ptr<DB::ColorTag> UserDataService::GetColorTagByName(std::string_view name)
{
    return FindRow(_state->ColorTagMap().Values(), &DB::ColorTag::DisplayName, name);
}

std::string UserDataService::GetColorTagNames(const std::vector<int>& ids)
{
    return HashTags(GetColorTag(ids));
}

std::string UserDataService::GetColorTagNamesWithoutSymbol(const std::vector<int>& ids)
{
    return LastName(GetColorTag(ids));
}

Ptr<DB::FeatureTag> UserDataService::GetFeatureTag(int id)
{
    return _state->FeatureTagMap().ValueOr(id);
}

RowList<DB::FeatureTag> UserDataService::GetFeatureTag(const std::vector<int>& ids)
{
    return KnownTags(_state->FeatureTagMap(), ids);
}

Ptr<DB::FeatureTag> UserDataService::GetFeatureByName(std::string_view name)
{
    return FindRow(_state->FeatureTagMap().Values(), &DB::FeatureTag::DisplayName, name);
}

std::string UserDataService::GetFeatureTagNames(const std::vector<int>& ids)
{
    return HashTags(GetFeatureTag(ids));
}

std::string UserDataService::GetFeatureTagNamesWithoutSymbol(const std::vector<int>& ids)
{
    return LastName(GetFeatureTag(ids));
}

// The first call reads the whole table under the connection's lock; once the map is built, calls
// take neither the lock nor the table.
const RowMap<DB::ColorTag>& UserDataService::State::ColorTagMap()
{
    return All(ColorTags, &DB::ColorTag::ColorTagId);
}

const RowMap<DB::FeatureTag>& UserDataService::State::FeatureTagMap()
{
    return All(FeatureTags, &DB::FeatureTag::FeatureTagId);
}

// Underscores keep a name of several words in one hashtag. The space that ends the colours
// separates them from the features: a colour Deep Red and a feature Lace give "#Deep_Red #Lace ".
std::string UserDataService::GenerateFullTagMessage(const IAssetTag& asset)
{
    return HashTags(KnownTags(_state->ColorTagMap(), asset.GetColorTagIds()), "_") +
           HashTags(KnownTags(_state->FeatureTagMap(), asset.GetFeatureTagIds()), "_");
}

// 0 means that there is no tag to show. That covers a null object, one that is not downloaded when
// `checkDownloaded` is set, and one whose item is missing, so a lookup's result can be passed in
// unchecked.
int UserDataService::GetItemUiDisplayTag(const Ptr<IDressupObject>& object, bool checkDownloaded)
{
    if (!object || (checkDownloaded && !object->IsObjectDownloaded()))
        return 0;
    const auto item = GetItem(object->GetItemId());
    return item ? GetItemUiDisplayTag(*item) : 0;
}

// A negative id is raised to 0, so that callers have a single value for no tag.
int UserDataService::GetItemUiDisplayTag(const DB::Item& item)
{
    return std::max(item.FeatureTagId6, 0);
}

int UserDataService::GetProductUiDisplayTag(int productId)
{
    return GetItemUiDisplayTag(GetProduct(productId), true);
}

int UserDataService::GetYouCustomizationUiDisplayTag(int youCustomizationId)
{
    return GetItemUiDisplayTag(GetYouCustomization(youCustomizationId), true);
}

// Queries the table at each call instead of a cached list. The type is matched by its name, and
// both conditions are needed to tell apart objects of different types that have the same id.
RowList<DB::StyleTag> UserDataService::GetAssetTagList(DB::StyleObjectType type, int objectId)
{
    return Table<DB::StyleTag>()
        .Where(&DB::StyleTag::ObjectId, objectId)
        .Where(&DB::StyleTag::ObjectType, DB::StyleTag::ObjectTypeName(type))
        .ToList();
}

RowList<DB::StyleTag> UserDataService::GetRandomAssetTags()
{
    return AssetTagListGenerator::GenerateAssetTagList(*this);
}

std::string UserDataService::GetThumbnail(UnlockTypeEnum type, int unlockId)
{
    switch (type) {
    case UnlockTypeEnum::Prop: return GetProps(unlockId) ? GetProps(unlockId)->Thumbnail() : "";
    case UnlockTypeEnum::Furniture: return GetFurnitureThumbnail(unlockId);
    case UnlockTypeEnum::Wallpaper: return GetWallpaperThumbnail(unlockId);
    case UnlockTypeEnum::FloorTile: return GetFloorTileThumbnail(unlockId);
    default: return GetDressupObjectThumbnail(FindDressupObject(*this, type, unlockId));
    }
}

std::string UserDataService::DisplayName(UnlockTypeEnum type, int unlockId)
{
    switch (type) {
    case UnlockTypeEnum::Furniture: return DisplayNameOf(GetFurniture(unlockId));
    case UnlockTypeEnum::Wallpaper: return DisplayNameOf(GetWallpaper(unlockId));
    case UnlockTypeEnum::FloorTile: return DisplayNameOf(GetFloorTile(unlockId));
    default: const auto object = FindDressupObject(*this, type, unlockId); return object ? object->GetName() : "";
    }
}

// Without `checkDownloaded`, an object that is not downloaded still gives its thumbnail; with it,
// that object is treated like a null one.
std::string UserDataService::GetDressupObjectThumbnail(const Ptr<IDressupObject>& object, bool checkDownloaded)
{
    return object && (!checkDownloaded || object->IsObjectDownloaded()) ? object->GetThumbnail() : "";
}

std::string UserDataService::GetProductThumbnail(int productId, bool checkDownload)
{
    return GetDressupObjectThumbnail(GetProduct(productId), checkDownload);
}

std::string UserDataService::GetYouCustomizationThumbnail(int youCustomizationId, bool checkDownload)
{
    return GetDressupObjectThumbnail(GetYouCustomization(youCustomizationId), checkDownload);
}

std::string UserDataService::GetFurnitureThumbnail(int furnitureId, bool checkDownload)
{
    const Ptr<DB::Furniture> furniture = GetFurniture(furnitureId);
    return furniture && (!checkDownload || furniture->IsObjectDownloaded()) ? furniture->GetThumbnail() : "";
}

std::string UserDataService::GetWallpaperThumbnail(int wallpaperId, bool checkDownload)
{
    const Ptr<DB::Wallpaper> wallpaper = GetWallpaper(wallpaperId);
    return wallpaper && (!checkDownload || wallpaper->IsObjectDownloaded()) ? wallpaper->WallpaperThumbnail() : "";
}

// Furniture and wallpapers let the caller choose the download check; for a floor tile it always
// applies.
std::string UserDataService::GetFloorTileThumbnail(int floorTileId)
{
    const Ptr<DB::FloorTile> tile = GetFloorTile(floorTileId);
    return tile && tile->IsObjectDownloaded() ? tile->FloorTileThumbnail() : "";
}

std::string UserDataService::GetItemThumbnail(int itemId)
{
    return GetDressupObjectThumbnail(GetProductByItemId(itemId), false);
}

std::string UserDataService::GetItemThumbnail(const DB::Item& item)
{
    return item.Thumbnail();
}

std::string UserDataService::GetCharacterThumbnail(int characterId)
{
    const Ptr<DB::Character> character = GetCharacter(characterId);
    return character ? character->CharacterThumbnail() : "";
}

std::string UserDataService::GetOccasionThumbnail(int occasionId)
{
    const Ptr<DB::Occasions> occasion = GetOccasion(occasionId);
    return occasion ? occasion->OccasionThumbnail() : "";
}

std::string UserDataService::ConvertToBoldText(std::string text, std::string_view colorCode)
{
    struct Markup {
        std::string_view Open;
        std::string_view Close;
        std::string_view Tag;
    };
    // The order matters, because the closing tags that are put in contain a slash themselves. The
    // slash pair therefore goes first, and its opening mark is replaced before its closing one;
    // otherwise the slash of a fresh "[/b]" would be taken for an opening mark. Closing marks are
    // replaced only when the text has the opening mark of their pair.
    for (const auto& [open, close, tag] : {Markup{"/", "\\", "b"}, Markup{"<<", ">>", "b"}, Markup{"{{", "}}", "i"}}) {
        if (Strings::Contains(text, open))
            text = Strings::Replace(Strings::Replace(text, open, fmt::format("[{}]", tag)), close,
                                    fmt::format("[/{}]", tag));
    }
    return colorCode.empty() || text.empty() ? text : fmt::format("[{0}]{1}[-]", colorCode, text);
}

/*
 * Fills one cell of the review list with a thumbnail, a name and a line of tags for a thing that a
 * deal or a reward set contains. The constructor takes the type and id from whichever content it
 * was given, looks the object up in the player's data and copies out what the cell shows. GetTag
 * joins the feature and colour names for the types that carry tags.
 */
#include "features/store/DealElementViewModel.h"

#include "data/IAssetTag.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Occasions.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Props.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/SpecialDealContent.h"
#include "player/UserDataService.h"
#include "runtime/text/Strings.h"

namespace {
/// An empty thumbnail is one that is not there yet.
OptionalText Present(std::string path)
{
    return path.empty() ? OptionalText() : OptionalText(std::move(path));
}
}

// At most one content is expected; if both are given, the deal's wins, and with neither the cell
// stays blank. userDataService is dereferenced without a check, so it must not be null when a
// content is given.
DealElementViewModel::DealElementViewModel(const Ptr<::UserDataService>& userDataService,
                                           const Ptr<DB::SpecialDealContent>& dealContent,
                                           const Ptr<DB::RewardDealSetContent>& rewardContent)
{
    if (!dealContent && !rewardContent)
        return;
    // The type is compared as exact text. An unknown type, or an id whose object is not found,
    // leaves the three fields untouched, so the cell is blank and no error is raised.
    const std::string type = dealContent ? dealContent->UnlockType : rewardContent->ContentTypeName;
    const int id = dealContent ? dealContent->UnlockId : rewardContent->ContentId;
    auto& player = *userDataService;
    // Sets the three fields together, so a branch cannot leave a cell half filled.
    const auto show = [this](OptionalText thumbnail, std::string name, OptionalText info) {
        ItemThumbnail = std::move(thumbnail);
        Name = std::move(name);
        Info = std::move(info);
    };
    if (type == "item") {
        if (const auto item = player.GetItem(id))
            show(Present(player.GetItemThumbnail(id)), player.DisplayName(UnlockTypeEnum::Item, id),
                 GetTag(player, *item));
    } else if (type == "prop") {
        if (const auto props = player.GetProps(id))
            show(props->Thumbnail(), props->PropsName, GetTag(player, *props));
    } else if (type == "furniture") {
        if (const auto furniture = player.GetFurniture(id))
            show(Present(player.GetFurnitureThumbnail(id, true)), furniture->DisplayName, GetTag(player, *furniture));
    } else if (type == "wallpaper") {
        if (const auto wallpaper = player.GetWallpaper(id))
            show(Present(player.GetWallpaperThumbnail(id, true)), wallpaper->DisplayName, GetTag(player, *wallpaper));
    } else if (type == "floor_tile") {
        if (const auto tile = player.GetFloorTile(id))
            show(Present(player.GetFloorTileThumbnail(id)), tile->DisplayName, GetTag(player, *tile));
    } else if (type == "occasion") {
        // Occasions, poses and expressions show no tags here. Their info is an empty text and not
        // an absent one, unlike a missing thumbnail, which Present turns into no value.
        if (const auto occasion = player.GetOccasion(id))
            show(occasion->OccasionThumbnail(), occasion->GetName(), std::string());
    } else if (type == "pose") {
        if (const auto pose = player.GetPose(id))
            show(pose->GetThumbnail(), pose->GetName(), std::string());
    } else if (type == "expression") {
        if (const auto expression = player.GetExpression(id))
            show(expression->GetThumbnail(), expression->GetName(), std::string());
    }
}

// The space between the two parts is added even if one is empty, and the trim removes it again: no
// features and the colour "Red" give " Red", then "Red". With neither, the result is an empty
// string.
std::string DealElementViewModel::GetTag(::UserDataService& userDataService, const IAssetTag& object)
{
    const auto features = object.GetFeatureTagIds();
    const auto colors = object.GetColorTagIds();
    const std::string text = userDataService.GetFeatureTagNames({features.begin(), features.end()}) + " " +
                             userDataService.GetColorTagNames({colors.begin(), colors.end()});
    return std::string(Strings::Trim(text));
}

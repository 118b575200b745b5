/*
 * Picks the icon of a task from its type and its Variable columns. GetTaskTextureString runs an
 * ordered list of look-ups, from the particular thing to its general kind, and raises noTexture
 * when none of them settles the matter. GetTaskImageString answers for the same task with a sprite
 * name or a picture path, together with a tint and a number that tells the two apart. Neither
 * calls the other, but they share the tag parsing and the contest sprites, and some cases of the
 * second return none where the first has already given the final answer.
 */
#include "features/quests/QuestService.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/MysterySet.h"
#include "data/economy/SpecialDeal.h"
#include "data/quests/Task.h"
#include "features/events/MysteryService.h"
#include "features/quests/QoxaTask.h"
#include "player/UserDataService.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <functional>
#include <initializer_list>

// The icon of a task, in two steps: a picture of what it is about, and only when no rule gives one, a sprite.

namespace Korrin::Services {

namespace {

/// Empty: the rule found nothing, and the next one is tried. Set: the answer, which may be none.
using Rule = std::optional<OptionalText>;
using Lookup = std::function<Rule()>;

/// A path found, or nothing for the next rule.
Rule Found(std::string path)
{
    // Found("") is an unset Rule and lets FirstOf go on; a path that is not empty ends the search.
    return path.empty() ? Rule() : Rule(OptionalText(std::move(path)));
}

/// The answer whatever the look-up found: none stops the rules as a found path does.
Rule AsIs(std::string path)
{
    // AsIs("") is a set Rule that holds no text. FirstOf stops there, noTexture stays false, and
    // the task gets no picture from the rules after it.
    return path.empty() ? Rule(OptionalText()) : Rule(OptionalText(std::move(path)));
}

// The look-ups run one at a time, in the order listed, and those after the first set answer are
// not run at all. The order in each list is therefore its priority.
Rule FirstOf(std::initializer_list<Lookup> rules)
{
    for (const auto& rule : rules)
        if (Rule found = rule())
            return found;
    return std::nullopt;
}

/// The one piece of a tag expression split at its "a" and "o" separators, when it has just one.
std::optional<std::string> SinglePiece(const std::string& expression)
{
    // "0" counts as no expression, and is caught here because the split would return it as a
    // piece.
    if (expression == "0")
        return std::nullopt;
    // "f12" has no separator and comes back whole. "f1af2" splits into "f1" and "f2", and two
    // pieces give nothing, as one icon cannot stand for both.
    auto pieces = Strings::SplitAny(expression, "ao", Strings::Empty::Remove);
    return pieces.size() == 1 ? std::optional(std::move(pieces.front())) : std::nullopt;
}

/// The number after the letter in a piece, when the piece has the letter; zero when no number follows it.
std::optional<int> TagNumber(const std::string& piece, char letter)
{
    // "f12" with the letter 'f' gives 12, and "c12" with 'f' gives nothing. The difference between
    // nothing and zero matters to the colour tag in GetTaskImageString, which answers them
    // differently.
    const auto at = piece.find(letter);
    if (at == std::string::npos)
        return std::nullopt;
    return TryParseInt(std::string_view(piece).substr(at + 1)).value_or(0);
}

/// The look-ups that the rules are made of, for one task.
class Lookups {
public:
    Lookups(UserDataService& player, const DB::Task& row) : _player(player), _row(row) {}

    Lookup Mystery() const
    {
        // VariableC holds the set's id. Zero, an absent service, an unknown set and an empty path
        // are alike: the next rule is tried.
        return [this] {
            const auto game = GameController::Instance();
            const auto set = _row.VariableC > 0 && game && game->MysteryService
                                 ? game->MysteryService->GetMysterySetById(_row.VariableC)
                                 : nullptr;
            return set ? Found(set->FullIconPath()) : Rule();
        };
    }
    Lookup Deal() const
    {
        // VariableD holds the deal's id, and a deal without a thumbnail also passes to the next
        // rule.
        return [this] {
            const auto deal = _row.VariableD > 0 ? _player.GetSpecialDeal(_row.VariableD) : nullptr;
            return deal ? Found(deal->GetThumbnail()) : Rule();
        };
    }
    Lookup Product(int id) const
    {
        // A positive id is final. With x = 5 and no thumbnail for product 5, the rules end with no
        // picture and the brand or category after it is not tried; only x = 0 leads on to them.
        return [this, id] { return id > 0 ? AsIs(_player.GetProductThumbnail(id, true)) : Rule(); };
    }
    Lookup Look(int id) const
    {
        // Final for a positive id, as Product is.
        return [this, id] { return id > 0 ? AsIs(_player.GetYouCustomizationThumbnail(id, true)) : Rule(); };
    }
    Lookup Furniture(int id) const
    {
        // Also final for a positive id, so a furniture type listed after it is reached only when
        // the id is zero.
        return [this, id] { return id > 0 ? AsIs(_player.GetFurnitureThumbnail(id, true)) : Rule(); };
    }
    Lookup Brand(int id) const
    {
        // Unlike a product, a brand that is unknown or has no image path passes on to the next
        // rule. Category, Manufacturer, FurnitureType and Character work the same way.
        return [this, id] {
            const auto brand = id > 0 ? _player.GetBrand(id) : nullptr;
            return brand ? Found(brand->BrandSmallImagePath()) : Rule();
        };
    }
    Lookup Category(int id) const
    {
        return [this, id] {
            const auto category = id > 0 ? _player.GetCategory(id) : nullptr;
            return category ? Found(category->CategoryImagePath()) : Rule();
        };
    }
    Lookup Manufacturer(int id) const
    {
        return [this, id] {
            const auto maker = id > 0 ? _player.GetManufacturer(id) : nullptr;
            return maker ? Found(maker->ManufacturerSmallImagePath()) : Rule();
        };
    }
    Lookup FurnitureType(int id) const
    {
        return [this, id] {
            const auto type = id > 0 ? _player.GetFurnitureType(id) : nullptr;
            return type ? Found(type->FurnitureImagePath()) : Rule();
        };
    }
    Lookup Character(int id) const
    {
        return [this, id] {
            const auto character = id > 0 ? _player.GetCharacter(id) : nullptr;
            return character ? Found(character->CharacterThumbnail()) : Rule();
        };
    }
    Lookup FeatureTag() const
    {
        // Needs a single piece with an 'f' and a positive number: "f7" looks up feature 7, while
        // "c7", "f0" and "f1of2" pass to the next rule.
        return [this] {
            const auto piece = SinglePiece(_row.VariableS);
            const auto id = piece ? TagNumber(*piece, 'f') : std::nullopt;
            const auto feature = id && *id > 0 ? _player.GetFeatureTag(*id) : nullptr;
            return feature ? Found(feature->FeatureTagThumbnail()) : Rule();
        };
    }

    /// A furniture type's picture, as is.
    OptionalText FurnitureTypePath(int id) const
    {
        // Callers wrap the result in a Rule, which makes it final even when the type is unknown.
        // The id is not checked here, so callers pass a positive one.
        const auto type = _player.GetFurnitureType(id);
        return type ? OptionalText(type->FurnitureImagePath()) : OptionalText();
    }

private:
    // References, not copies, and the look-ups capture this object. It has to outlive the rules
    // made from it, as the local in GetTaskTextureString does.
    UserDataService& _player;
    const DB::Task& _row;
};

/// The sprite of a kind of contest; empty for any other number.
std::string ContestSprite(int kind)
{
    switch (kind) {
    case 1: return "icon_fashion_contest";
    case 2: return "icon_boutique_contest";
    case 3: return "icon_makeup_contest";
    case 4: return "show";
    default: return "";
    }
}

}

OptionalText QuestService::GetTaskTextureString(const QoxaTask& task, bool& noTexture) const
{
    using enum DB::TaskCode;
    noTexture = false;
    const DB::Task& row = *task.TaskInfo;
    const int x = row.VariableX, y = row.VariableY, z = row.VariableZ;
    UserDataService& player = *_player;
    const Lookups find(player, row);
    // Two furniture types whose x is the id of a floor tile or a wallpaper, not of a furniture
    // row.
    constexpr int FloorTiles = 9, Wallpapers = 10;

    Rule found;
    switch (task.TaskType()) {
    // The set or deal that a task points at comes before its product, and the product before its
    // brand, so the most particular picture wins.
    case StockProductBrand: found = FirstOf({find.Mystery(), find.Deal(), find.Product(x), find.Brand(y)}); break;
    case StockProductCategory: found = FirstOf({find.Product(x), find.Category(y)}); break;
    case OrderProduct: found = FirstOf({find.Product(x), find.Brand(y)}); break;
    case StockProductTag:
        found = FirstOf({find.FeatureTag(), find.Mystery(), find.Deal(), find.Category(y), find.Brand(z)});
        break;
    case DressupBrand: found = FirstOf({find.Mystery(), find.Deal(), find.Product(x), find.Brand(y)}); break;
    case DressupCategory: found = FirstOf({find.Mystery(), find.Deal(), find.Product(x), find.Category(y)}); break;
    case DressupTag:
        found = FirstOf({find.FeatureTag(), find.Mystery(), find.Deal(), find.Brand(y), find.Character(z)});
        break;
    case WearLookItem:
    case WearLookItemCategory: found = FirstOf({find.Look(x)}); break;
    case PlaceFurnitureManufacturer: found = FirstOf({find.Deal(), find.Furniture(x), find.Manufacturer(y)}); break;
    case PlaceFurnitureType:
    case CleanUp:
        // With y = 9 and x = 4 the answer is the thumbnail of tile 4; with x = 0 it is the picture
        // of type 9. Both are final, so neither a tile nor a wallpaper reaches the look-ups for
        // furniture.
        if (y == FloorTiles)
            found = x > 0 ? AsIs(player.GetFloorTileThumbnail(x)) : Rule(find.FurnitureTypePath(FloorTiles));
        else if (y == Wallpapers)
            found = x > 0 ? AsIs(player.GetWallpaperThumbnail(x, true)) : Rule(find.FurnitureTypePath(Wallpapers));
        else
            found = FirstOf({find.Furniture(x), find.FurnitureType(y)});
        break;
    case PlaceFurnitureTag:
        found = FirstOf({find.FeatureTag(), find.Deal(),
                         [&] {
                             // A positive z is final even when its maker is unknown, and y is then
                             // not consulted.
                             if (z <= 0)
                                 return Rule();
                             const auto maker = player.GetManufacturer(z);
                             return Rule(maker ? OptionalText(maker->ManufacturerImagePath()) : OptionalText());
                         },
                         [&] { return y > 0 ? Rule(find.FurnitureTypePath(y)) : Rule(); }});
        break;
    // A text task shows the character z who speaks it; without one it raises noTexture.
    case Text: found = z > 0 ? AsIs(player.GetCharacterThumbnail(z)) : Rule(); break;
    case DressMannequin:
        found = FirstOf({find.Mystery(), find.Deal(), find.Product(x), [&] {
                             if (y > 0) {
                                 const auto brand = player.GetBrand(y);
                                 // A brand that is not there leaves the task without a picture.
                                 return brand ? Found(brand->BrandSmallImagePath()) : Rule();
                             }
                             // Reached only when y names no brand. Any positive z gives the
                             // picture of category 1; z itself is not looked up.
                             if (z <= 0)
                                 return Rule();
                             const auto first = player.GetCategory(1);
                             return first ? Found(first->CategoryImagePath()) : Rule();
                         }});
        break;
    case DesignProductBrand:
    case DesignProductCategory: found = FirstOf({find.Product(x)}); break;
    case AssistShopper:
        // The first positive of z, x and y decides, and occasion 1 is the fallback. Each branch
        // uses AsIs, so this type never raises noTexture.
        found = z > 0    ? AsIs(player.GetOccasionThumbnail(z))
                : x >= 1 ? AsIs(player.GetCharacterThumbnail(x))
                : y >= 1 ? AsIs(player.GetCharacterThumbnail(y))
                         : AsIs(player.GetOccasionThumbnail(1));
        break;
    case EnterContest:
        found = FirstOf({[&] {
                             const auto look = row.VariableC > 0 ? player.GetYouCustomization(row.VariableC) : nullptr;
                             return look ? Found(look->GetThumbnail()) : Rule();
                         },
                         [&] {
                             const auto product = row.VariableD > 0 ? player.GetProduct(row.VariableD) : nullptr;
                             return product ? Found(product->GetThumbnail()) : Rule();
                         }});
        break;
    case Snapshot:
        // Boutiques 10 and 11 and those past 13 have a picture of their own; the others a sprite.
        if (x > 0 && (x > 13 || x == 10 || x == 11))
            found = Found(fmt::format("Shop/thumbnail/{}.png", x));
        break;
    case TakePose:
        // Without a pose thumbnail, x names a kind of contest whose sprite is returned as the
        // texture; an x outside 1 to 4 gives an empty name, and so no answer.
        found = FirstOf({[&] {
                             const auto pose = y > 0 ? player.GetPose(y) : nullptr;
                             return pose ? Found(pose->GetThumbnail()) : Rule();
                         },
                         [&] { return Found(ContestSprite(x)); }});
        break;
    default: break;
    }
    // A set answer may itself be none, which is returned with noTexture still false.
    if (found)
        return *found;
    noTexture = true;
    return {};
}

OptionalText QuestService::GetTaskImageString(const QoxaTask& task, Color& color, int& imageType) const
{
    using enum DB::TaskCode;
    // The defaults are an untinted sprite. An imageType of 1 means a sprite and 0 a picture to
    // load, and only the picture helper below changes it.
    color = Color::White;
    imageType = 1;
    const DB::Task& row = *task.TaskInfo;
    const int x = row.VariableX, y = row.VariableY, z = row.VariableZ;
    UserDataService& player = *_player;
    // Brands, categories, makers, furniture types and a snapshot's character are pictures to load; the
    // thumbnails of deals, furniture, looks, products and poses keep the sprite kind that every other answer has.
    const auto picture = [&](const std::string& path) -> OptionalText {
        imageType = 0;
        return path;
    };
    // An unknown id returns none and leaves imageType at 1; the three helpers after this one do
    // the same.
    const auto brand = [&](int id) -> OptionalText {
        const auto found = player.GetBrand(id);
        return found ? picture(found->BrandSmallImagePath()) : OptionalText();
    };
    const auto category = [&](int id) -> OptionalText {
        const auto found = player.GetCategory(id);
        return found ? picture(found->CategoryImagePath()) : OptionalText();
    };
    const auto manufacturer = [&](int id) -> OptionalText {
        const auto found = player.GetManufacturer(id);
        return found ? picture(found->ManufacturerImagePath()) : OptionalText();
    };
    const auto furnitureType = [&](int id) -> OptionalText {
        const auto found = player.GetFurnitureType(id);
        return found ? picture(found->FurnitureImagePath()) : OptionalText();
    };
    // Unset means that the expression is not a single piece, and the caller goes on to y and z.
    // Otherwise the answer is final: "c13" gives "multi_color", "c5" gives "color_tag" tinted with
    // colour 5, and "f5", which has no 'c', gives an empty name.
    const auto colourTag = [&]() -> std::optional<OptionalText> {
        const auto piece = SinglePiece(row.VariableS);
        if (!piece)
            return std::nullopt;
        const auto id = TagNumber(*piece, 'c');
        if (!id)
            return OptionalText("");
        constexpr int MultiColour = 13;
        if (*id == MultiColour)
            return OptionalText("multi_color");
        // A piece whose colour does not read, or names no colour, still shows the colour sprite, untinted.
        if (const auto colour = *id > 0 ? player.GetColorTag(*id) : nullptr)
            color = Color{colour->Red, colour->Green, colour->Blue, 1};
        return OptionalText("color_tag");
    };
    // A look comes before a product, and the contest's sprite is the last resort. A thumbnail is
    // returned as it is, even when empty.
    const auto lookOrProduct = [&]() -> OptionalText {
        if (const auto look = row.VariableC > 0 ? player.GetYouCustomization(row.VariableC) : nullptr)
            return look->GetThumbnail();
        if (const auto product = row.VariableD > 0 ? player.GetProduct(row.VariableD) : nullptr)
            return product->GetThumbnail();
        return ContestSprite(x);
    };

    switch (task.TaskType()) {
    case Give: return y == DB::Task::GiveCoins ? "coin" : y == DB::Task::GiveGems ? "gem" : "";
    case CleanUp: return "";
    case StockProductBrand:
    case DressupBrand:
    case DressMannequin:
    case DesignProductBrand: return brand(y);
    case DressupTag:
        if (auto tag = colourTag())
            return *tag;
        return y >= 1 ? brand(y) : OptionalText("fashion_group");
    case StockProductCategory:
    case DressupCategory:
    case WearLookItemCategory:
    case DesignProductCategory: return category(y);
    // Brand z is asked before category y here, the reverse of the order in GetTaskTextureString.
    case StockProductTag:
        if (auto tag = colourTag())
            return *tag;
        return z >= 1 ? brand(z) : y >= 1 ? category(y) : OptionalText("fashion_group");
    case PlaceFurnitureType:
        // For a given tile or wallpaper GetTaskTextureString has the final answer, so no sprite is
        // offered.
        if ((y == 9 || y == 10) && x > 0)
            return {};
        return furnitureType(y);
    case PlaceFurnitureTag:
        if (auto tag = colourTag())
            return *tag;
        if (z >= 1)
            return manufacturer(z);
        if (y < 1)
            return "decor";
        // A tile or wallpaper whose tag expression did not settle on a colour gets no sprite;
        // without an expression it shows its type's picture.
        if ((y == 9 || y == 10) && row.VariableS != "0")
            return {};
        return furnitureType(y);
    case PlaceFurnitureManufacturer:
        if (const auto deal = row.VariableD > 0 ? player.GetSpecialDeal(row.VariableD) : nullptr)
            return deal->GetThumbnail();
        if (const auto furniture = x > 0 ? player.GetFurniture(x) : nullptr)
            return furniture->GetThumbnail();
        return manufacturer(y);
    case EnterContest:
    case GetContestReward:
    case GetContestTopResult: return lookOrProduct();
    case BeatDailySalesRecord: return "icon_sales_task";
    case UnlockBoutique: return "icon_map";
    case VoteContest: return "btn_voting_white";
    case AssistShopper: return {};
    case ReachLevel: return "icon_star";
    case ExpandBoutique: return "furniture_type_expand";
    case Snapshot:
        if (x >= 1)
            return fmt::format("boutique_icon_{}", x);
        // The character's thumbnail is a picture to load, so it goes through the helper that sets
        // imageType to 0.
        if (z >= 1)
            return picture(player.GetCharacterThumbnail(z));
        return "snap_icon";
    case OrderProduct:
        // An unknown product falls back to the order sprite, not to brand y, which is used only
        // when x names no product.
        if (x >= 1) {
            const auto product = player.GetProduct(x);
            return product ? OptionalText(product->GetThumbnail()) : OptionalText("order");
        }
        return y >= 1 ? brand(y) : OptionalText("order");
    case TakePose:
        // An unknown pose falls through to the contest in x, as a task without a pose does.
        if (const auto pose = y >= 1 ? player.GetPose(y) : nullptr)
            return pose->GetThumbnail();
        return x < 1 ? "" : ContestSprite(x);
    default: return "";
    }
}

}

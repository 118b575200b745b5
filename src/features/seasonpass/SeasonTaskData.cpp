/*
 * Turns a season task's raw row into what a player sees: its title, its picture and the picture's
 * tint. `Usable` first drops rows whose type is no number; after that the type, parsed anew from
 * its text on each call, decides which variables mean what. Tasks with a random target get it on
 * first demand, and it is kept in the player's season record, so asking for a name or picture can
 * change that record. `Thumbnail` should run before `ThumbnailColor`, because a colour tag's tint
 * is found during the picture search.
 */
#include "features/seasonpass/SeasonTaskData.h"

#include "controller/GameController.h"
#include "data/TagExpression.h"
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
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassService.h"
#include "features/seasonpass/SeasonTasksController.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"

#include <fmt/format.h>

namespace SeasonPass {

namespace {

using enum DB::TaskCode;

// Signs, blanks and empty text are refused, and so are digits that do not parse as an int, which
// lets `TaskTypeEnum` call `ParseInt` without a check of its own. "007" passes and parses to 7;
// "-7" does not pass.
bool IsDecimal(const std::string& text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }) &&
           TryParseInt(text).has_value();
}

}

// Finds the player's entry for this task or creates it. A new entry goes into the record's
// dictionary before it is returned, so what callers write to it is part of the record. Throws when
// no season record exists, and so does whatever calls this, such as `ProductId`.
Ptr<SeasonPass::UserTaskData> SeasonTaskData::UserTaskData()
{
    const auto record = SeasonPassController::Instance()->SeasonPassService->UserData;
    if (!record)
        throw StateError("No season is running");
    auto entry = record->UserTaskDataDic.ValueOr(SeasonPassTaskId);
    if (!entry) {
        entry = New<SeasonPass::UserTaskData>();
        entry->TaskId = SeasonPassTaskId;
        // An id stored with a null entry also ends up here; a plain insert would keep that null,
        // so the entry is assigned.
        record->UserTaskDataDic.insert_or_assign(SeasonPassTaskId, entry);
    }
    return entry;
}

// Text that is no number gives 0. The number is not checked against the named codes: one without a
// name simply reaches the default cases further on.
DB::TaskCode SeasonTaskData::TaskTypeEnum() const
{
    return static_cast<DB::TaskCode>(IsDecimal(TaskType) ? ParseInt(TaskType) : 0);
}

// Stricter than `TaskTypeEnum`: the number must be one of the listed codes and be written in its
// plain form. "12" gives 12, while "012" fails the text comparison and "36" lies in a gap, so both
// give 0.
int SeasonTaskData::GetTaskTypeIntValue() const
{
    const int type = static_cast<int>(TaskTypeEnum());
    const bool known = (type >= 1 && type <= 21) || (type >= 30 && type <= 35) || type == 37 || type == 38;
    return known && TaskType == std::to_string(type) ? type : 0;
}

// Belongs to the season, not to the task: every task gives the same id, and 0 means that no season
// data is loaded or the season names no boutique.
int SeasonTaskData::BoutiqueId() const
{
    const auto data = SeasonPassController::Instance()->seasonPassData;
    return data && data->seasonData ? data->seasonData->BoutiqueId : 0;
}

// Both conditions count: in a season without a boutique, no task requires one, whatever its type.
bool SeasonTaskData::IsRequireBoutique() const
{
    static constexpr std::array BoutiqueTypes{
        StockProductBrand,  StockProductCategory, PlaceFurnitureManufacturer, PlaceFurnitureType, CleanUp,
        DressMannequin,     StockProductTag,      PlaceFurnitureTag,          AssistShopper,      OrderProduct,
        StockRandomProduct, PlaceRandomFurniture};
    return BoutiqueId() > 0 && std::ranges::find(BoutiqueTypes, TaskTypeEnum()) != BoutiqueTypes.end();
}

// The target of a random task, chosen on first demand and then read from the record, so it stays
// the same between calls. An id already stored wins for any type; without one, other types give 0.
// If no choice can be made the result is 0 as well, and the next call tries again.
int SeasonTaskData::ProductId()
{
    const auto record = UserTaskData();
    if (record->ProductId != 0)
        return record->ProductId;
    const DB::TaskCode type = TaskTypeEnum();
    if (type != StockRandomProduct && type != PlaceRandomFurniture)
        return 0;
    // The choice comes back through `record`, so the controller has to write into this same entry
    // rather than put another in its place.
    if (const auto tasks = SeasonPassController::Instance()->TaskController) {
        if (type == StockRandomProduct)
            tasks->SetRandomUnlockedProductId(*this);
        else
            tasks->SetRandomUnlockedFurnitureId(*this);
    }
    if (record->ProductId == 0)
        Log::Warning("taskNeedPID for {}", SeasonPassTaskId);
    return record->ProductId;
}

// Only random tasks look their name up, from the product or furniture chosen for them. A name once
// found is kept in `_Name`; a failed lookup leaves it empty, and the next call searches again.
const std::string& SeasonTaskData::Name()
{
    if (!_Name.empty())
        return _Name;
    const DB::TaskCode type = TaskTypeEnum();
    const auto player = UserDataService::Instance();
    if (!player || (type != StockRandomProduct && type != PlaceRandomFurniture))
        return _Name;
    const int target = ProductId();
    if (type == StockRandomProduct) {
        if (const auto product = player->GetProductByItemId(target))
            _Name = product->Name;
    } else if (const auto furniture = target > 0 ? player->GetFurniture(target) : nullptr) {
        _Name = furniture->DisplayName;
    }
    return _Name;
}

// Gives either a picture's path or the bare name of a sprite, and an empty string when there is
// nothing to show. Two side effects matter: a random task may choose its target here, and a colour
// tag stores its tint for `ThumbnailColor`.
std::string SeasonTaskData::Thumbnail()
{
    const auto player = UserDataService::Instance();
    if (!player)
        return "";
    const int c = VariableC, d = VariableD, x = VariableX, y = VariableY, z = VariableZ;
    // A source that decides nothing is empty, and the walk goes on to the next. The element's own picture (product,
    // furniture, look, tile, wallpaper, occasion, the character of a character task) decides as soon as its id is
    // above 0, even when it is not found or not downloaded yet; the other sources decide only when they exist.
    using Source = std::optional<std::string>;
    // An id above 0 ends the walk even with an empty picture. For `StockProductBrand` with c and d
    // at 0, x at 40 and y at 7, product 40 decides and brand 7 is not tried; with x at 0, brand 7
    // gets its turn.
    const auto own = [](int id, auto picture) { return id > 0 ? Source(picture(id)) : std::nullopt; };
    const auto found = [](const auto& row, auto picture) { return row ? Source(picture(*row)) : std::nullopt; };
    const auto product = [&](int id) { return own(id, [&](int i) { return player->GetProductThumbnail(i); }); };
    const auto furniture = [&](int id) { return own(id, [&](int i) { return player->GetFurnitureThumbnail(i); }); };
    const auto look = [&](int id) { return own(id, [&](int i) { return player->GetYouCustomizationThumbnail(i); }); };
    const auto ownCharacter = [&](int id) { return own(id, [&](int i) { return player->GetCharacterThumbnail(i); }); };
    const auto mystery = [&] {
        const auto game = GameController::Instance();
        const auto mysteries = game ? game->MysteryService : nullptr;
        return found(c > 0 && mysteries ? mysteries->GetMysterySetById(c) : nullptr,
                     [](const DB::MysterySet& set) { return set.FullIconPath(); });
    };
    const auto deal = [&] {
        return found(d > 0 ? player->GetSpecialDeal(d) : nullptr,
                     [](const DB::SpecialDeal& row) { return row.GetThumbnail(); });
    };
    const auto brand = [&](int id) {
        return found(id > 0 ? player->GetBrand(id) : nullptr,
                     [](const DB::Brand& row) { return row.BrandSmallImagePath(); });
    };
    const auto category = [&](int id) {
        return found(id > 0 ? player->GetCategory(id) : nullptr,
                     [](const DB::Category& row) { return row.CategoryImagePath(); });
    };
    const auto manufacturer = [&](int id, bool small) {
        return found(id > 0 ? player->GetManufacturer(id) : nullptr, [small](const DB::Manufacturer& row) {
            return small ? row.ManufacturerSmallImagePath() : row.ManufacturerImagePath();
        });
    };
    const auto furnitureType = [&](int id) {
        return found(id > 0 ? player->GetFurnitureType(id) : nullptr,
                     [](const DB::FurnitureType& row) { return row.FurnitureImagePath(); });
    };
    const auto character = [&](int id) {
        return found(id > 0 ? player->GetCharacter(id) : nullptr,
                     [](const DB::Character& row) { return row.CharacterThumbnail(); });
    };
    const auto pose = [&](int id) {
        return found(id > 0 ? player->GetPose(id) : nullptr, [](const DB::Pose& row) { return row.GetThumbnail(); });
    };
    const auto featureTag = [&] { return TagThumbnail(false); };
    // The list is built before the walk starts, so every source in it is evaluated, even those
    // after the one that decides. A source with a side effect or a high cost would therefore run
    // each time.
    const auto firstOf = [](std::initializer_list<Source> sources) {
        for (const auto& source : sources) {
            if (source)
                return source;
        }
        return Source();
    };
    // Stage 1 walks the type's sources; when none decides, stage 2 is the type's fallback, in which a source that
    // is not found gives nothing.
    switch (TaskTypeEnum()) {
    case StockRandomProduct: {
        const int item = ProductId();
        return item > 0 ? player->GetItemThumbnail(item) : "";
    }
    case StockProductBrand: return firstOf({mystery(), deal(), product(x), brand(y)}).value_or("");
    case StockProductCategory: return firstOf({product(x), category(y)}).value_or("");
    // The general sprite stands only for a task that names no brand: x and y at 0 give "order",
    // while a y of 7 whose brand is not found gives nothing.
    case OrderProduct: return firstOf({product(x), brand(y)}).value_or(y > 0 ? "" : "order");
    case StockProductTag: {
        if (const Source first = firstOf({featureTag(), mystery(), deal(), category(y), brand(z)}))
            return *first;
        // Any single tag ends the search here, as a tag that is no colour comes back as an empty
        // string, not as undecided. The group sprite below is thus reached only without a single
        // tag.
        if (const Source colour = TagThumbnail(true))
            return *colour;
        return z > 0 || y > 0 ? "" : "fashion_group";
    }
    case DressupBrand:
    case DressupCategory:
        return firstOf({mystery(), deal(), product(x), TaskTypeEnum() == DressupBrand ? brand(y) : category(y)})
            .value_or("");
    case DressupTag: {
        if (const Source first = firstOf({featureTag(), mystery(), deal(), brand(y), character(z)}))
            return *first;
        if (const Source colour = TagThumbnail(true))
            return *colour;
        return y < 1 ? "fashion_group" : "";
    }
    case WearLookItem: return look(x).value_or("");
    case WearLookItemCategory: return firstOf({look(x), category(y)}).value_or("");
    case PlaceFurnitureManufacturer:
        return firstOf({deal(), furniture(x), manufacturer(y, true), manufacturer(y, false)}).value_or("");
    case PlaceRandomFurniture:
        return firstOf({furniture(ProductId()), deal(), furniture(x), manufacturer(y, false)}).value_or("");
    case PlaceFurnitureType:
    case CleanUp: {
        // The type in y tells which table x points into. With x at 5, a y of 9 means floor tile 5,
        // a y of 10 wallpaper 5, and any other y furniture 5.
        constexpr int FloorTiles = 9, Wallpapers = 10;
        Source first;
        if (y == FloorTiles)
            first = firstOf({own(x, [&](int i) { return player->GetFloorTileThumbnail(i); }), furnitureType(y)});
        else if (y == Wallpapers)
            first = firstOf({own(x, [&](int i) { return player->GetWallpaperThumbnail(i); }), furnitureType(y)});
        else
            first = firstOf({furniture(x), furnitureType(y)});
        return first.value_or(TaskTypeEnum() == CleanUp ? "clean" : "");
    }
    case PlaceFurnitureTag: {
        // Unlike in the other cases, z and y decide here as soon as they are above 0: a z of 4
        // without a manufacturer gives an empty picture, and the furniture type is not tried.
        const Source first =
            firstOf({featureTag(), deal(), z > 0 ? Source(manufacturer(z, false).value_or("")) : std::nullopt,
                     y > 0 ? Source(furnitureType(y).value_or("")) : std::nullopt});
        if (first)
            return *first;
        if (const Source colour = TagThumbnail(true))
            return *colour;
        return "decor";
    }
    case Text: return ownCharacter(z).value_or("");
    case DressMannequin:
        // Category 1 stands in when the task names no brand but has a z above 0.
        return firstOf({mystery(), deal(), product(x), brand(y), y <= 0 && z > 0 ? category(1) : std::nullopt})
            .value_or("");
    case DesignProductBrand: return firstOf({product(x), brand(y)}).value_or("");
    case DesignProductCategory: return firstOf({product(x), category(y)}).value_or("");
    case AssistShopper:
        // The last entry is no conditional lookup, so with z, x and y all at 0 the walk ends on
        // the picture of occasion 1.
        return firstOf({own(z, [&](int i) { return player->GetOccasionThumbnail(i); }), ownCharacter(x),
                        ownCharacter(y), player->GetOccasionThumbnail(1)})
            .value_or("");
    case EnterContest:
    case GetContestReward:
    case GetContestTopResult: {
        // The look and the product that a contest asks to wear decide only when they exist.
        const Source contestLook =
            found(c > 0 ? player->GetYouCustomization(c) : nullptr,
                  [&](const DB::YouCustomization&) { return player->GetYouCustomizationThumbnail(c); });
        const Source contestProduct = found(d > 0 ? player->GetProduct(d) : nullptr,
                                            [&](const DB::Product&) { return player->GetProductThumbnail(d); });
        if (TaskTypeEnum() == EnterContest) {
            if (const Source first = firstOf({contestLook, contestProduct}))
                return *first;
        }
        // "show" is for a contest that names no product. With c and d at 0 it is the result; with
        // d at 5 and no such product the result is empty.
        return firstOf({contestLook, d < 1 ? Source("show") : std::nullopt, contestProduct}).value_or("");
    }
    case Snapshot: {
        // Boutiques 10, 11 and those above 13 have picture files, the rest sprites: x at 14 gives
        // "Shop/thumbnail/14.png", x at 12 gives "boutique_icon_12". Without a boutique, z may
        // name a character.
        constexpr int LastSpriteBoutique = 13;
        if (x == 10 || x == 11 || x > LastSpriteBoutique)
            return fmt::format("Shop/thumbnail/{}.png", x);
        if (x > 0)
            return fmt::format("boutique_icon_{}", x);
        return z < 1 ? "snap_icon" : character(z).value_or("");
    }
    case TakePose: return firstOf({pose(y), x > 0 ? Source("show") : std::nullopt}).value_or("");
    case Give: return y == DB::Task::GiveGems ? "gem" : y == DB::Task::GiveCoins ? "coin" : "";
    case BeatDailySalesRecord: return "icon_sales_task";
    case UnlockBoutique: return "icon_map";
    case VoteContest: return "btn_voting_white";
    case ReachLevel: return "icon_star";
    case ExpandBoutique: return "furniture_type_expand";
    default: return "";
    }
}

// Callers must tell the two empty results apart: no value means undecided, so the search goes on,
// while an empty string ends it without a picture. The first stage answers for feature tags alone,
// the second for whatever single tag there is.
std::optional<std::string> SeasonTaskData::TagThumbnail(bool stageTwo)
{
    const auto tag = TagExpression(VariableS).Single();
    if (!tag)
        return std::nullopt;
    const auto player = UserDataService::Instance();
    using Kind = TagExpression::Tag::Kind;
    if (!stageTwo) {
        // A feature tag shows its own picture when it exists.
        const auto feature = tag->Of == Kind::Feature && player ? player->GetFeatureTag(tag->Id) : nullptr;
        return feature ? std::optional(feature->FeatureTagThumbnail()) : std::nullopt;
    }
    if (tag->Of != Kind::Colour)
        return std::string();
    constexpr int MultiColour = 13;
    // The multicolour sprite returns before a tint is stored, so its tint follows from the task's
    // type.
    if (tag->Id == MultiColour)
        return std::string("multi_color");
    // The alpha of 1 is what marks the tint as found. When the colour is not known the sprite is
    // still returned, and the tint is left as it was.
    if (const auto colour = player ? player->GetColorTag(tag->Id) : nullptr)
        _ThumbnailColor = Color{colour->Red, colour->Green, colour->Blue, 1};
    return std::string("color_tag");
}

Color SeasonTaskData::ThumbnailColor()
{
    // A tint stored by an earlier `Thumbnail` call overrules the type's rules below.
    if (_ThumbnailColor.A > 0)
        return _ThumbnailColor;
    const auto data = SeasonPassController::Instance()->seasonPassData;
    // Without season data the dark colour is white too, so the choice below makes no difference.
    const Color dark = data && data->seasonData ? data->seasonData->ThemeColorDark() : Color::White;
    const DB::TaskCode type = TaskTypeEnum();
    static constexpr std::array DarkTypes{StockProductCategory,
                                          DressupCategory,
                                          DesignProductCategory,
                                          EnterContest,
                                          GetContestReward,
                                          GetContestTopResult,
                                          DressMannequin,
                                          UnlockBoutique,
                                          WearLookItemCategory,
                                          BeatDailySalesRecord,
                                          DressupTag,
                                          PlaceFurnitureTag,
                                          VoteContest,
                                          AssistShopper,
                                          Snapshot,
                                          TakePose};
    bool isDark = std::ranges::find(DarkTypes, type) != DarkTypes.end();
    // These three types depend on their variables. A furniture type is dark only while x names no
    // piece: x at 0 is dark, x at 12 white. A `StockProductTag` whose tag text starts with f is
    // dark if its picture turns out to be a category's, which takes a full `Thumbnail` search;
    // otherwise a y of 1 or more makes it dark.
    if (type == PlaceFurnitureType)
        isDark = VariableX == 0;
    else if (type == Give)
        isDark = VariableY != 1 && VariableY != 2;
    else if (type == StockProductTag)
        isDark = VariableS.starts_with('f') ? Thumbnail().find("/Category/") != std::string::npos : VariableY >= 1;
    return isDark ? dark : Color::White;
}

// The name fills the description's placeholder: "Stock {0}" with the name "Red Scarf" reads "Stock
// Red Scarf". Only format errors are caught; one thrown while the name is looked up goes on to the
// caller.
std::string SeasonTaskData::Title()
{
    try {
        return Format(TaskDescription, Name());
    } catch (const FormatError& error) {
        // A description whose braces are no format is shown as it stands.
        Log::Info("A task's description is no format text and shows as it stands: {}", FullText(error));
        return TaskDescription;
    }
}

// A partial copy with its count set back to 0. The type, the description and the variables other
// than `VariableN` are not carried over, so the result lacks what `Title` and `Thumbnail` work
// from.
Ptr<SeasonTaskData> SeasonTaskData::Clone(const SeasonTaskData& data)
{
    auto copy = New<SeasonTaskData>();
    copy->SeasonPassTaskId = data.SeasonPassTaskId;
    copy->taskDifficulty = data.taskDifficulty;
    copy->isDailyTask = data.isDailyTask;
    copy->VariableN = data.VariableN;
    copy->XP = data.XP;
    copy->SetCurrentCount(0);
    return copy;
}

// Tests the form of the type, not its meaning: "99" stays although no case handles it, while "abc"
// or an empty type goes. The remaining tasks keep their order. Entries must not be null.
std::vector<Ptr<SeasonTaskData>> SeasonTaskData::Usable(std::vector<Ptr<SeasonTaskData>> tasks)
{
    std::erase_if(tasks, [](const Ptr<SeasonTaskData>& task) {
        if (IsDecimal(task->TaskType))
            return false;
        Log::Info("Season task {} is left out: its type \"{}\" is no number", task->SeasonPassTaskId, task->TaskType);
        return true;
    });
    return tasks;
}

}

// `_Name` and `_ThumbnailColor` are not listed, as they are worked out on demand. The methods
// above take the type from `TaskType`, not from `TaskCode`.
DESCRIBE(SeasonPass::SeasonTaskData)
{
    FIELDS(SeasonPassTaskId, taskDifficulty, isDailyTask, XP, TaskType, TaskCode, TaskDescription, Req1, Req2,
           VariableC, VariableD, VariableX, VariableY, VariableYString, VariableS, VariableN, VariableZ);
}

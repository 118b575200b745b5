/*
 * Walks the finished database one group of tables at a time and inserts a bundle_download_info row
 * for each file or content id it finds, with the level from which it is needed. The constructor
 * indexes the items, the animations and the items that characters wear, and the setup methods look
 * rows up there. Fill fixes their order, which matters: SetupBoutique records the boutique tags
 * that SetupSurfaces reads. Rows enter the table through Add alone; AddItem, AddAnimation and
 * AddFurniture shape their kinds of row for it.
 */
#include "databuild/exports/BundlingTable.h"

#include "data/boutique/Boutique.h"
#include "data/boutique/BoutiqueDefaultFurniture.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Occasions.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Animation.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/CharacterItem.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/MetaCategory.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/TestAsset.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/downloads/BundleDownloadInfo.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/quests/Quest.h"
#include "data/quests/Slide.h"
#include "data/quests/SlideBG.h"
#include "data/quests/Slideshow.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"

namespace Korrin::CSVImporters {

namespace {

// Stands for "never" in SetupDialogAnimations. The minima start from it, and an animation still at
// it in the end is not listed. A quest level of 1200 is cut to 1000 there and so counts as never,
// too.
constexpr int NoUnlockLevel = 1000;
constexpr int TestAssetLevel = 2000;
/// What opens earlier is part of the first download.
constexpr int FirstLevelOfOwnContents = 4;

}

template <class Row> std::vector<Ptr<Row>> BundlingTable::Table()
{
    return _connection.Table<Row>().ToList();
}

// The three indexes are read here and not again, so their tables must be filled before this object
// is made.
BundlingTable::BundlingTable(SQLite::ISQLiteConnection& connection) : _connection(connection)
{
    for (const auto& item : Table<DB::Item>())
        _items.Add(item->ItemId, item);
    for (const auto& animation : Table<DB::Animation>())
        _animations.Add(animation->AssetLibraryAnimationId, animation);
    for (const auto& worn : Table<DB::CharacterItem>())
        _characterItems.insert(worn->ItemId);
}

// The table is neither created nor cleared here: it must exist already, and rows that it holds
// stay.
void BundlingTable::Fill()
{
    SetupProducts();
    SetupYouCustomization();
    SetupPosesAndExpressions();
    SetupBoutique();
    SetupFurniture();
    SetupSurfaces();
    SetupContest();
    SetupCharacters();
    SetupDialogAnimations();
    SetupDeals();
    SetupMysterySets();
    SetupPictures();
}

void BundlingTable::Add(std::string assetType, std::string fileName, int level, int ownerId, std::string tag)
{
    const auto row = New<DB::BundleDownloadInfo>();
    row->AssetType = std::move(assetType);
    row->FileName = std::move(fileName);
    row->UnlockLevel = level;
    row->BundleId = ownerId;
    row->Brand = std::move(tag);
    _connection.Insert(*row);
}

void BundlingTable::AddItem(const DB::Item& item, int level, DateTime dailyLimitedDate)
{
    // A default date means that the item is not bound to a day. Otherwise both the type and the
    // tag change: the fifth of March gives a "daily_item" whose tag is the year followed by
    // "0305".
    if (dailyLimitedDate == DateTime())
        Add("item", item.AssetType, level, item.ItemId);
    else
        Add("daily_item", item.AssetType, level, item.ItemId, dailyLimitedDate.ToString("yyyyMMdd"));
}

void BundlingTable::AddAnimation(int animationId, int level)
{
    // The id must be in _animations. Callers that take ids from tables test for it first; the
    // fixed ids of SetupDialogAnimations come here untested.
    Add("animation", _animations.at(animationId)->FileName(), level, animationId);
}

bool BundlingTable::AddFurniture(const DB::Furniture& furniture, int level)
{
    // The bundle's file name is the key, not the furniture's id. The first call for a bundle fixes
    // its level; a later one adds nothing and returns false.
    if (!_listedFurniture.insert(furniture.StreamingBundleFilename).second)
        return false;
    Add("furniture_thumbnail", furniture.Thumbnail(), level);
    Add("furniture_asset_bundle", furniture.StreamingBundleFilename, level);
    return true;
}

void BundlingTable::SetupProducts()
{
    for (const auto& product : Table<DB::Product>()) {
        const int level = product->UnlockLevel;
        // A product can bring props, an item, both or neither, and an id counts only above 0.
        // Props that are not found are passed over without a message, while a missing item is
        // logged below.
        if (const auto props = product->PropsId > 0 ? _connection.Find<DB::Props>(product->PropsId) : nullptr) {
            for (const std::string& bundle : props->BundleNames()) {
                if (!bundle.empty())
                    Add("props_asset_bundle", bundle, level);
            }
            if (!props->DisplayGraphicsBundleName.empty())
                Add("displaygraphic_asset_bundle", props->DisplayGraphicsBundleName, level);
            Add("props_thumbnail", fmt::format("Props/icon/{}.png", props->PropsId), level);
        }
        if (product->ItemId <= 0)
            continue;
        // An item that a character wears loses its daily date here, so it becomes a plain "item"
        // row instead of one bound to a day.
        if (const auto item = _items.ValueOr(product->ItemId))
            AddItem(*item, level, _characterItems.contains(item->ItemId) ? DateTime() : product->DailyLimitedDate);
        else
            Log::Info(" Item Not Found : ID: {} Product: {}", product->ItemId, product->ProductId);
    }
    // Nothing removes doubles between the two loops: an item that is both a product and a test
    // asset gets a row from each, the second at level 2000.
    for (const auto& asset : Table<DB::TestAsset>()) {
        if (const auto item = _items.ValueOr(asset->ItemId))
            AddItem(*item, TestAssetLevel);
        else
            Log::Warning("ItemId not found in test asset, ItemId: {}", asset->ItemId);
    }
}

void BundlingTable::SetupYouCustomization()
{
    for (const auto& look : Table<DB::YouCustomization>()) {
        // Unlike in SetupProducts, the daily date is kept even when a character wears the item.
        if (const auto item = _items.ValueOr(look->ItemId))
            AddItem(*item, look->UnlockLevel, look->DailyLimitedDate);
        else
            Log::Error("Item Not Found : ID: {} YouCustomization: {}", look->ItemId, look->YouCustomizationId);
    }
}

void BundlingTable::SetupPosesAndExpressions()
{
    // Each kind in two passes, the animations first and then the thumbnails, and a missing animation told in each.
    const auto addAll = [&](const auto& rows, auto animationOf, const auto& complain, const auto& complainAgain) {
        for (const auto& row : rows) {
            if (_animations.contains(animationOf(*row)))
                AddAnimation(animationOf(*row), row->UnlockLevel);
            else
                complain(*row);
        }
        for (const auto& row : rows) {
            // The thumbnail hangs on the animation as well, so a row whose animation is missing
            // gets neither entry. Thumbnails of expressions are also listed as "pose_thumbnail".
            if (_animations.contains(animationOf(*row)))
                Add("pose_thumbnail", row->Thumbnail(), row->UnlockLevel);
            else
                complainAgain(*row);
        }
    };
    const auto bodyOf = [](const DB::Pose& pose) { return pose.BodyAnimationAssetId; };
    // A pose without its animation is an error in the first pass and mere information in the
    // second, so it is not reported as two errors. Expressions log information in both.
    addAll(
        Table<DB::Pose>(), bodyOf,
        [](const DB::Pose& pose) {
            Log::Error("Body Animation Not Found : ID: {} Pose: {}", pose.BodyAnimationAssetId, pose.PoseId);
        },
        [](const DB::Pose& pose) {
            Log::Info("Body Animation Not Found : ID: {} Pose: {}", pose.BodyAnimationAssetId, pose.PoseId);
        });
    const auto faceOf = [](const DB::Expression& expression) { return expression.FaceAnimationAssetId; };
    const auto missingFace = [](const DB::Expression& expression) {
        Log::Info("Face Animation Not Found : ID: {} Expression: {}", expression.FaceAnimationAssetId,
                  expression.ExpressionId);
    };
    addAll(Table<DB::Expression>(), faceOf, missingFace, missingFace);
}

void BundlingTable::SetupBoutique()
{
    for (const auto& boutique : Table<DB::Boutique>()) {
        const int id = boutique->BoutiqueId;
        // The tag must be set before the calls of add below, which read it. It depends on when the
        // build runs: an end still ahead gives "seasonal", one reached or past gives "expired",
        // and a boutique without an end gets no entry.
        if (boutique->EndTime != DateTime())
            _boutiqueTags.Add(id, boutique->EndTime > Clock::Now() ? "seasonal" : "expired");
        const auto add = [&](const char* type, const std::string& file) {
            Add(type, file, boutique->UnlockLevel, id, _boutiqueTags.ValueOr(id));
        };
        add("boutique_asset_bundle", boutique->ShopPrefab);
        add("boutique_floor_tile_asset_bundle", boutique->StreamingBundleFilename);
        add("boutique_shop_loading_screen", boutique->LoadingScreenFileName());
        add("boutique_shop_dressup_screen", boutique->DressupScreenFileName());
    }
}

void BundlingTable::SetupFurniture()
{
    for (const auto& piece : Table<DB::Furniture>()) {
        // When two pieces at levels 5 and 9 share a bundle, the one that the table yields first
        // sets the level of both rows, and the other is only logged.
        if (!AddFurniture(*piece, piece->UnlockLevel))
            Log::Error(" duplicated furniture id : {} , boutique id:{} ,unlock level:{} ,StreamingBundleFilename:{}",
                       piece->FurnitureId, piece->BoutiqueId, piece->UnlockLevel, piece->StreamingBundleFilename);
    }
    for (const auto& placed : Table<DB::BoutiqueDefaultFurniture>()) {
        const auto piece = _connection.Get<DB::Furniture>(placed->FurnitureId.Get());
        AddFurniture(
            *piece, std::min(piece->UnlockLevel, _connection.Get<DB::Boutique>(placed->BoutiqueId.Get())->UnlockLevel));
    }
}

void BundlingTable::SetupSurfaces()
{
    const auto boutiques = Table<DB::Boutique>();
    std::set<std::string> listed;
    for (const auto& paper : Table<DB::Wallpaper>()) {
        // Wallpapers count as the same when their ResourcePath is the same. The first one is
        // listed and the later ones are only logged.
        if (!listed.insert(paper->ResourcePath).second) {
            Log::Error(" duplicated wallpaper id ! {}", paper->WallpaperId);
            continue;
        }
        int level = paper->UnlockLevel;
        std::string tag;
        for (const auto& boutique : boutiques) {
            // A default wallpaper is needed as soon as the earliest of its boutiques opens: at
            // level 12 itself, with boutiques at 8 and 5, it is listed at 5. The tag comes from
            // the last of these boutiques that has one, which need not be the boutique that set
            // the level. One without a tag leaves the tag found so far.
            if (boutique->DefaultWallpaperId == paper->WallpaperId) {
                level = std::min(level, boutique->UnlockLevel);
                tag = _boutiqueTags.ValueOr(boutique->BoutiqueId, tag);
            }
        }
        Add("wallpaper_thumbnail", paper->Thumbnail(), level, 0, tag);
        Add("wallpaper_asset_bundle", paper->StreamingBundleFilename, level, 0, tag);
    }
    // Only the thumbnail is listed for a tile, at the tile's own level but with its boutique's
    // tag. The floor bundle of a boutique is listed by SetupBoutique.
    for (const auto& tile : Table<DB::FloorTile>())
        Add("floor_tile_thumbnail", tile->Thumbnail(), tile->UnlockLevel, 0, _boutiqueTags.ValueOr(tile->BoutiqueId));
}

void BundlingTable::SetupContest()
{
    const auto contests = Table<DB::Contest>();
    const auto add = [&](const DB::Contest& contest, const char* type, const std::string& file) {
        Add(type, file, contest.UnlockLevel, contest.BundleId, contest.Brand);
    };
    // RewardGreatValue is read as an item id. A contest without such an item is logged in both
    // passes that ask for it and loses only its item files; its pictures are still listed.
    const auto rewardOf = [&](const DB::Contest& contest) {
        const auto item = _items.ValueOr(contest.RewardGreatValue);
        if (!item)
            Log::Info("Item Not Found : ID: {} Contest: {}", contest.RewardGreatValue, contest.ContestId);
        return item;
    };
    // Five passes, one for each kind of file, as the files of a kind are fetched together.
    for (const auto& contest : contests) {
        if (const auto item = rewardOf(*contest))
            add(*contest, "contest_item_thumbnail",
                item->IsVornAsset() ? item->VornThumbnailFileName() : item->JsonThumbnailFileName());
    }
    for (const auto& contest : contests) {
        if (const auto item = rewardOf(*contest); item && item->IsVornAsset())
            add(*contest, "contest_item_vorn", item->VornFileName());
    }
    for (const auto& contest : contests)
        add(*contest, "contest_image_moodboard", contest->MoodboardBg());
    for (const auto& contest : contests) {
        if (contest->IsFashionContest())
            add(*contest, "contest_image_fashion_bg", contest->FashionBg());
    }
    for (const auto& contest : contests)
        add(*contest, "contest_image_tip", contest->TipImage());
}

void BundlingTable::SetupCharacters()
{
    const auto characters = Table<DB::Character>();
    // A character at level 0 is listed at 1. Occasions follow the same rule below.
    const auto levelOf = [](const DB::Character& character) {
        return character.UnlockLevel == 0 ? 1 : character.UnlockLevel;
    };
    for (const auto& character : characters)
        Add("character_thumbnail", character->Thumbnail(), levelOf(*character));
    for (const auto& character : characters) {
        for (const auto& worn : _connection.Table<DB::CharacterItem>()
                                    .Where(&DB::CharacterItem::CharacterId, character->CharacterId)
                                    .ToList()) {
            // Each wearer adds a row of its own, so an item worn by characters of levels 0 and 6
            // is listed twice, at 1 and at 6. No date is passed, which keeps these rows plain
            // items.
            if (const auto item = _items.ValueOr(worn->ItemId))
                AddItem(*item, levelOf(*character));
            else
                Log::Info("Item Not Found : ID: {} CharacterItem: {} Character: {}", worn->ItemId,
                          worn->CharacterItemId, character->CharacterId);
        }
    }
    for (const auto& occasion : Table<DB::Occasions>())
        Add("occasions_thumbnail", occasion->Thumbnail(), occasion->Level == 0 ? 1 : occasion->Level);
}

void BundlingTable::SetupDialogAnimations()
{
    // These are listed at level 1 whatever the slides say, and each must exist in the animation
    // table. They do not enter the levels below, so a slide that uses one of them can add another
    // row for it.
    for (const int id : {337, 633, 611, 610, 639, 640, 689, 7, 8, 9, 10})
        AddAnimation(id, 1);

    const auto setting = [&](const char* key) {
        return _connection.ExecuteScalar<std::string>("select value from general_config where key = ?", {key});
    };
    // A setting that is not a number counts as level 0.
    const int videoLevel = TryParseInt(setting("VideoRequestLevel")).value_or(0);
    const std::string open = setting("VideoRequestOpenDialogCode");
    const std::string close = setting("VideoRequestCloseDialogCode");
    std::vector<int> videoDialogs;
    // Both codes must be set. With only one of them no slideshow counts as a video dialog, and its
    // slides get their level from quests alone.
    if (!open.empty() && !close.empty())
        videoDialogs = Mapped(
            _connection.Query<DB::Slideshow>("select * from slideshow where code = ? or code = ?", {open, close}),
            &DB::Slideshow::SlideshowId);

    // Holds the lowest level found for each animation. Nothing is inserted until all slides are
    // read, so an animation used by many slides gives one row here. With quests at levels 9 and 4
    // its entry goes from min(1000, 9) = 9 to min(9, 4) = 4.
    OrderedMap<int, int> levels;
    for (const auto& slide : Table<DB::Slide>()) {
        const auto needFrom = [&](int level) {
            for (const int id : {slide->FaceAnimationAssetId, slide->BodyAnimationAssetId})
                levels.insert_or_assign(id, std::min(levels.ValueOr(id, NoUnlockLevel), level));
        };
        if (Contains(videoDialogs, slide->SlideshowId)) {
            // The face of a video request's dialog is needed from the video's level even past the never-level.
            const int face = slide->FaceAnimationAssetId;
            levels.insert_or_assign(face, levels.contains(face) ? std::min(levels.at(face), videoLevel) : videoLevel);
            // The body starts from the never-level instead. If the video level is 1500 and no
            // slide has named either animation yet, the face gets 1500 and the body min(1000,
            // 1500) = 1000, which is left out at the end unless a quest lowers it.
            const int body = slide->BodyAnimationAssetId;
            levels.insert_or_assign(body, std::min(levels.ValueOr(body, NoUnlockLevel), videoLevel));
        }
        // The one bound id serves both columns through ?1. Only the first quest that comes back
        // gives the level. A slide without a quest adds nothing more, but levels set for a video
        // dialog above remain.
        const auto quest = FirstOrDefault(_connection.Query<DB::Quest>(
            "select * from quest where open_dialog_id = ?1 or close_dialog_id = ?1", {slide->SlideshowId}));
        if (!quest)
            continue;
        // A 0 is reported here because the slide's text is still at hand; the loop at the end
        // knows only the id. The 0 still enters the levels.
        if (slide->FaceAnimationAssetId == 0)
            Log::Error("face animation is 0 !? , content {}", slide->Content);
        if (slide->BodyAnimationAssetId == 0)
            Log::Error("body animation is 0 !? , content {}", slide->Content);
        needFrom(quest->RequiredLevel);
    }
    for (const auto& [id, level] : levels) {
        if (level == NoUnlockLevel)
            continue;
        if (_animations.contains(id))
            AddAnimation(id, level);
        else
            Log::Error("Animation not found, ID: {} {}", id, id == 0 ? " - must not be 0" : "");
    }
}

void BundlingTable::SetupDeals()
{
    // Contents that a character wears are left out for both loops below, as SetupCharacters
    // already lists worn items. The test compares UnlockId with item ids whatever the type of the
    // content.
    const auto contents = Filter(Table<DB::SpecialDealContent>(),
                                 [&](const auto& content) { return !_characterItems.contains(content->UnlockId); });
    for (const auto& content : contents) {
        // A VIP content is listed at level 0 and needs no special deal. Its file name is the
        // content's id as text, and ContentDealId becomes the owner.
        if (content->ContentTypeName == "vip")
            Add("vip_item", std::to_string(content->UnlockId), 0, content->ContentDealId, content->UnlockType);
    }
    for (const auto& deal : Table<DB::SpecialDeal>()) {
        const int level = deal->MinBundleLevel;
        Add("special_deal_image", deal->DealImage(), level, deal->SpecialDealId);
        Add("special_deal_icon", deal->Thumbnail(), level, deal->SpecialDealId);
        for (const auto& content : contents) {
            // A deal at level 3 gets only its image and icon; from level 4 on its contents follow.
            // The type must be tested along with the id, because a VIP content can carry the same
            // ContentDealId as a deal.
            if (level >= FirstLevelOfOwnContents && content->ContentDealId == deal->SpecialDealId &&
                content->DealContentType() == DB::SpecialDealContent::ContentType::SPECIAL_DEAL)
                Add("special_deal_content", std::to_string(content->UnlockId), level, deal->SpecialDealId,
                    content->UnlockType);
        }
    }
    for (const auto& set : Table<DB::RewardDealSet>()) {
        for (const std::string& picture : {set->ImagePath(), set->IconPath(), set->ColorlessIconPath()})
            Add("reward_deal_set", picture, set->UnlockLevel);
    }
}

void BundlingTable::SetupMysterySets()
{
    using Content = DB::MysterySetContent;
    for (const auto& set : Table<DB::MysterySet>()) {
        const int level = set->UnlockLevel;
        Add("mystery_set", set->ImagePath(), level);
        Add("mystery_set", set->IconPath(), level);
        // Either condition ends the set after its two pictures: the contents in the loop below are
        // then skipped together with the main reward.
        if (level < FirstLevelOfOwnContents || _characterItems.contains(set->RewardContentId))
            continue;
        Add("mystery_set_content", std::to_string(set->RewardContentId), level, set->MysterySetId,
            set->RewardContentTypeName);
        for (const auto& content :
             _connection.Table<Content>().Where(&Content::MysterySetId, set->MysterySetId).ToList()) {
            // Here the test concerns one content at a time, so a worn one is skipped and the
            // others of the set are still listed.
            if (!_characterItems.contains(content->ContentId))
                Add("mystery_set_content", std::to_string(content->ContentId), level, set->MysterySetId,
                    content->ContentTypeName);
        }
    }
}

void BundlingTable::SetupPictures()
{
    // The row type is deduced from the member pointer, so a call needs only the asset type and the
    // picture's method. That method must be const, take nothing and return a std::string. Each row
    // goes in at level 1, without owner or tag.
    const auto addAll = [&]<class Row>(const char* type, std::string (Row::*picture)() const) {
        for (const auto& row : Table<Row>())
            Add(type, ((*row).*picture)(), 1);
    };
    addAll("feature_tag_thumbnail", &DB::FeatureTag::Thumbnail);
    addAll("vip_level", &DB::VIPLevelConfig::ImagePath);
    addAll("category", &DB::Category::ImagePath);
    addAll("meta_category", &DB::MetaCategory::ImagePath);
    addAll("furnitureType", &DB::FurnitureType::ImagePath);
    // A fixed path, listed whatever the furniture types hold.
    Add("furnitureType", "Category/furniture_type_expand.png", 1);
    for (const auto& brand : Table<DB::Brand>()) {
        Add("brand", brand->ImagePath(), 1);
        Add("brand", brand->SmallImagePath(), 1);
    }
    // Only these two manufacturers are looked up, and their pictures are listed as those of
    // brands. One that is not in the table is passed over without a message.
    for (const int id : {DB::Manufacturer::FloorTileId, DB::Manufacturer::WallpaperId}) {
        if (const auto maker = _connection.Find<DB::Manufacturer>(id)) {
            Add("brand", maker->ImagePath(), 1);
            Add("brand", maker->SmallImagePath(), 1);
        }
    }
    // Backdrops have levels of their own, so they cannot go through addAll, which lists everything
    // at 1.
    for (const auto& backdrop : Table<DB::SlideBG>())
        Add("slide_bg", backdrop->ImagePathName(), backdrop->Level);
    // The first name gives "DailySpecial/daily_special_bg.png". These files come from no table, so
    // a new one must be added to this list by hand.
    for (const char* name : {"daily_special_bg", "on_sale_bg", "daily_special_dressup_bg", "on_sale_dressup_bg"})
        Add("daily_special", fmt::format("DailySpecial/{}.png", name), 1);
}

}

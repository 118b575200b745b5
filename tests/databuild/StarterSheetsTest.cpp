/*
 * Checks the shipped content rather than the code of the build: it builds the starter sheets
 * unchanged and questions the finished database in SQL. Dangling and Missing compose the two
 * common kinds of query, a reference without a target and a gap in a run of numbers, and the other
 * rules are written out by hand. All of them are texts without the leading "select", which Select
 * puts in front. ExpectNone comes first in each test because it runs the build, and the direct
 * calls of Select after it read the same database.
 */
#include "databuild/SheetsTest.h"

/// Each query lists the rows that break a rule.
class StarterSheets : public SheetsTest {
protected:
    // Builds once for the whole list. A failed build ends this helper before a query is tried,
    // since an ASSERT returns from the function that it stands in.
    void ExpectNone(std::initializer_list<std::string> queries)
    {
        ASSERT_TRUE(Run());
        // EXPECT rather than ASSERT, so that one run tells all the broken rules, each with its
        // query and the rows found.
        for (const std::string& query : queries)
            EXPECT_EQ(Select(query), "") << query;
    }

    // Lists the values of `column` that `to` does not select. `to` is a column with its from
    // clause and may carry a where of its own: ("task", "quest_id", "quest_id from quest") asks
    // for quest_id from task where (1) and quest_id not in (select quest_id from quest). `from`
    // may bring an alias for `to` to refer to, as "boutique b" does. `to` must select no null,
    // because SQL's "not in" is then true for no row.
    static std::string Dangling(std::string_view from, std::string_view column, std::string_view to,
                                std::string_view when = "1")
    {
        // The brackets around `when` keep a condition with "or" in one piece, as "and" binds
        // tighter. The default 1 is true for each row.
        return fmt::format("{1} from {0} where ({3}) and {1} not in (select {2})", from, column, to, when);
    }

    // Lists the numbers from `first` to `last`, both included, that `among` does not select. With
    // 1 to 5 and a table that holds 1, 2 and 4, the result is "3;5".
    static std::string Missing(int first, int last, std::string_view among)
    {
        // The recursion starts at `first` and adds n + 1 while n is below `last`, so 0 to 0 gives
        // the single row 0. The "with" stands inside brackets because the text has to continue a
        // "select".
        return fmt::format(
            "n from (with recursive c(n) as (select {} union all select n + 1 from c where n < {}) select n from c) "
            "where n not in (select {})",
            first, last, among);
    }
};

TEST_F(StarterSheets, EveryLinkHolds)
{
    // Has no where clause, so that the checks of slides can add one.
    const std::string animations = "asset_library_animation_id from animation";
    // The furniture types with at least one piece that is stockable and not hidden. A product sold
    // from a type outside this set could not be put on display.
    const std::string stockable = "furniture_type_id from furniture join furniture_type using (furniture_type_id) "
                                  "where is_stockable and not is_hidden";
    // A condition such as "variable_x and ..." skips rows that hold 0, so a task may leave its
    // target open. Slides are stricter: their target list leaves out animation 0, so a slide with
    // 0 is listed. A default tile must belong to its own boutique and come first there, and each
    // boutique needs a slot that costs nothing. The query on items joins products and
    // customizations with "union all", which keeps duplicates: an item used by one of each counts
    // 2 and is listed. Furniture types 9, 10 and 16 may be without furniture.
    ExpectNone({
        Dangling("product", "brand_id", "brand_id from brand"),
        Dangling("product", "category_id", "category_id from category"),
        Dangling("product", "product_behaviour_id", "product_behaviour_id from product_behaviour"),
        Dangling("product_behaviour", "sold_furniture_type_id_1", stockable),
        Dangling("product_behaviour", "sold_furniture_type_id_2", stockable, "sold_furniture_type_2 != ''"),
        Dangling("product_behaviour", "try_furniture_type_id", "furniture_type_id from furniture"),
        Dangling("category", "meta_category_id", "meta_category_id from meta_category"),
        Dangling("furniture_type", "meta_category_id", "meta_category_id from meta_category"),
        Dangling("furniture", "manufacturer_id", "manufacturer_id from manufacturer"),
        Dangling("furniture", "furniture_id", "furniture_id from furniture_color"),
        Dangling("furniture", "furniture_id", "furniture_id from mannequin_setting", "furniture_type_id = 11"),
        Dangling("furniture_type", "furniture_type_id", "furniture_type_id from furniture",
                 "furniture_type_id not in (9, 10, 16)"),
        Dangling("boutique", "default_wallpaper_id", "wallpaper_id from wallpaper"),
        Dangling("boutique b", "default_tile_id",
                 "floor_tile_id from floor_tile t where tile_order = 1 and t.boutique_id = b.boutique_id"),
        Dangling("boutique", "boutique_id", "boutique_id from slot where unlock_coin_cost + unlock_gem_cost = 0"),
        Dangling("boutique", "boutique_id", "boutique_id from expand_boutique where boutique_level = 1"),
        Dangling("item", "conflict_layer_id_1", "app_library_3d_layer_1_id from app_library_3d_layer_conflict",
                 "asset_type = 'vorn'"),
        "item_id from (select item_id from product where item_id union all select item_id from you_customization) "
        "group by 1 having count(*) > 1",
        Dangling("character_item", "item_id", "item_id from item"),
        Dangling("character", "character_id",
                 "character_id from character_item join item using (item_id) where json_type = 'skin_color'"),
        Dangling("character", "character_id",
                 "character_id from character_item join item using (item_id) where json_type = 'face_shape'"),
        Dangling("character", "occasion_1", "occasion_id from occasions", "weight_1"),
        Dangling("pose", "body_animation_asset_id", animations),
        Dangling("expression", "face_animation_asset_id", animations),
        Dangling("slide", "face_animation_asset_id", animations + " where asset_library_animation_id"),
        Dangling("slide", "body_animation_asset_id", animations + " where asset_library_animation_id"),
        Dangling("slide", "target_character_id", "character_id from character"),
        Dangling("general_config", "value", "code from slideshow", "key like '%DialogCode'"),
        Dangling("quest", "quest_owner_id", "character_id from character"),
        Dangling("quest", "unlock_id", "character_id from character where character_type = 'staff'",
                 "unlock_type = 'staff'"),
        Dangling("quest", "shopper_id", "character_id from character", "shopper_action"),
        Dangling("quest", "open_dialog_id", "slideshow_id from slideshow"),
        Dangling("quest", "quest_id", "quest_id from task", "required_level < 999"),
        Dangling("task", "quest_id", "quest_id from quest"),
        Dangling("task", "variable_x", "product_id from product",
                 "variable_x and task_type in (1, 2, 6, 7, 10, 11, 15, 37)"),
        Dangling("task", "variable_y", "category_id from category",
                 "variable_y and task_type in (2, 7, 11, 17, 18, 31)"),
        Dangling("task", "variable_x", "you_customization_id from you_customization",
                 "variable_x and task_type in (17, 18)"),
        Dangling("task", "variable_x", "slideshow_id from slideshow where code like 'Talk-%'", "task_type = 9"),
        Missing(13843, 13848, "product_id from product"),
        Missing(8305, 8338, "you_customization_id from you_customization"),
        Missing(1, 90, "user_level from level_config where require_xp > 0"),
        Missing(1, 5, "boutique_default_furniture_id from boutique_default_furniture"),
    });
    // Pins the two tasks of quest 4002 exactly. Both are about product 2000 and ask for a count of
    // 1; 40021 has no prerequisite, and 40022 waits for 40021.
    EXPECT_EQ(Select("task_id, task_type, variable_x, variable_n, prereq_task_id from task where quest_id = 4002"),
              "40021|37|2000|1|0;40022|1|2000|1|40021");
    // The exact set of task types in use, so a type that appears in the sheets or vanishes from
    // them changes this result. The cast sorts them as numbers; as text, 10 would come before 2.
    EXPECT_EQ(Select("group_concat(n) from (select distinct cast(task_type as integer) n from task order by 1)"),
              "1,2,3,4,5,6,7,8,9,10,11,15,16,17,18,19,20,21,30,31,32,34,35,37");

    // The list of garments is no sheet, so it is read from the source folder and not from the
    // database.
    CsvReader garments(File::ReadAllText(SourceFolder() + "/content/art/garments.csv"));
    // Starting with 0 admits items that have no texture, and lets each id be added with a comma
    // before it, as in "0,12,13".
    std::string textureIds = "0";
    while (garments.Next())
        textureIds += "," + *garments.Text("TextureId");
    // Any other texture id must have its line in the list of garments.
    EXPECT_EQ(Select("item_id from item where app_library_3d_texture_id not in (" + textureIds + ")"), "");
}

TEST_F(StarterSheets, TheEconomyWorks)
{
    // A subquery for the level at which furniture of a type can first be had. `type` is the name
    // of a column of the outer query, so the level is looked up anew for each of its rows.
    const auto firstPiece = [](std::string_view type) {
        return fmt::format("(select min_unlock_level from furniture_type where furniture_type_id = {})", type);
    };
    // A full order must sell for more than it costs: 10 pieces at 5 coins bring 50, so the order
    // may cost 49 at most. Product 2000 must be within reach at level 1: with a reward of 1000
    // coins, its design and three orders may cost 500 together. Each level up to 20 must unlock a
    // product that needs no quest. A product may not unlock before the furniture that sells it and
    // the furniture to try it on, nor a quest require a lower level than its prerequisite, nor a
    // task of type 4 come before its furniture can be had.
    ExpectNone({
        "name from product where sell_price_per_piece * quantity <= order_cost or customers_per_hour < 1",
        "name from product where product_id = 2000 and (order_time > 60 or unlock_level > 1 or design_cost + 3 * "
        "order_cost > "
        "(select reward_coin / 2 from level_config where user_level = 1))",
        Missing(1, 20, "unlock_level from product where not unlock_quest_id"),
        fmt::format(
            "name from product join product_behaviour using (product_behaviour_id) where unlock_level < max({}, {})",
            firstPiece("sold_furniture_type_id_1"), firstPiece("try_furniture_type_id")),
        "code from quest q join quest_prerequisite using (quest_id) where required_level < (select required_level from "
        "quest where quest_id = pre_value)",
        fmt::format("task.code from task join quest using (quest_id) where task_type = 4 and required_level < {}",
                    firstPiece("variable_y")),
    });
    // A player without coins can order this granted product, and sell it with the furniture that she starts with.
    EXPECT_EQ(Select("sold_furniture_type_1, try_furniture_type from product join product_behaviour using "
                     "(product_behaviour_id) "
                     "where order_cost + gem_order_cost = 0 and product_id between 13843 and 13848"),
              "rack|fitting_room");
}

// The ids, names and ranges in these queries are fixed here, so renumbering or renaming such a row
// in a sheet fails this test even where the links between the sheets still hold.
TEST_F(StarterSheets, KeepWhatTheGameTakesForGranted)
{
    // Selects the key itself, without a table, when general_config has no positive number for it.
    // Text that is no number casts to 0, so such a setting is reported like a missing one.
    const auto lacking = [](std::string_view key) {
        return fmt::format("'{0}' where '{0}' not in (select key from general_config where cast(value as integer) > 0)",
                           key);
    };
    // Rush slots and quick sells are compared with each row of lower id: the seconds must rise
    // strictly, while the gems may stay equal but not fall. The levels of a boutique must run from
    // 1 without gap or repeat: 1, 2, 4 fails because the highest is 4 and the count 3. Slides
    // count distinct orders, so 1, 1, 2 passes there and would fail for a boutique. The lowest VIP
    // level has none below it, so its comparison is null and only the other conditions apply.
    // Queries that begin with a quoted word return that word when the row they look for does not
    // exist.
    ExpectNone({
        // Levels, VIP levels and the paid speed-ups.
        "user_level from level_config where max_assist_cap <= 0 or customers_per_minute <= "
        "(select count(*) + 1 from character where character_type = 'staff')",
        "vip_level from vip_level_config v where require_points <= 0 or (vip_level = 0 and not unlocked) or "
        "require_points <= (select max(require_points) from vip_level_config w where w.vip_level < v.vip_level)",
        "display_name from vip_level_config group by display_name having count(*) > 1",
        Missing(0, 0, "vip_level from vip_level_config"),
        "r.rush_slot_id from rush_slot r join rush_slot s on s.rush_slot_id < r.rush_slot_id "
        "where s.seconds_left >= r.seconds_left or s.required_gem > r.required_gem",
        "r.quick_sell_id from quick_sell r join quick_sell s on s.quick_sell_id < r.quick_sell_id "
        "where s.estimate_seconds_left >= r.estimate_seconds_left or s.required_gem > r.required_gem",
        lacking("UnlockLevelExpandBoutique"),
        lacking("SocialJoinClubLevel"),
        lacking("MysteryBoxPickPerPeriodBase"),
        lacking("MysteryBoxExtraForWeekend"),
        lacking("MysteryBoxRefreshPeriod"),
        "value from general_config where key = 'MysteryBoxUnlockLevel' and cast(value as integer) < 2",
        // Boutiques and what stands in them.
        "boutique_id from boutique where boutique_name_short = '' or shop_prefab != printf('Shop%02d', boutique_id) "
        "or floor_tile_prefab not like '_%._%' or starting_capacity <= 0 or default_wallpaper_id_grid != '[]'",
        "boutique_id from expand_boutique group by boutique_id "
        "having min(boutique_level) != 1 or max(boutique_level) != count(*) or count(*) > 10",
        // A player from before boutiques had levels is raised to the level that each first boutique had then.
        "boutique_id from boutique join (select 1 id, 10 old union select 2, 5 union select 3, 10) on id = boutique_id "
        "where old not in (select boutique_level from expand_boutique e where e.boutique_id = id)",
        "furniture_name from furniture f where coin_cost + gem_cost < 1 or resource_path = '' or occupied_layer not "
        "between 0 and 4 or (select count(*) from furniture_color c where c.furniture_id = f.furniture_id) not "
        "between 1 and 4",
        "furniture_type_id from furniture_type where furniture_type_id in (1, 2) and furniture_type_id not in "
        "(select furniture_type_id from furniture where not unlock_quest_id)",
        "floor_tile_id from floor_tile where boutique_id = 0 or tile_order not between 1 and 100",
        Missing(5, 6, "manufacturer_id from manufacturer"),
        Missing(1, 6, "meta_category_id from meta_category"),
        // The rack task of the tutorial opens the catalogue on a rack that it can buy three times.
        "'Elegant Rack' where not exists (select 1 from furniture where furniture_type_id = 1 and display_name like "
        "'%Elegant Rack%' and unlock_level = 1 and (max_qty = 0 or max_qty >= 3))",
        // Catalogue.
        "category_id from category where category_id in (select category_id from product) and ui_tab_group not "
        "between 1 and 4",
        "display_name from category where display_name glob '*[0-9]*' or instr(display_name, 'vorn') or "
        "instr(display_name, 'pose') or instr(display_name, 'express') or instr(display_name, 'user_id') or "
        "instr(display_name, 'gem')",
        "app_library_3d_asset_id from item where app_library_3d_asset_id > 0 group by 1 having count(*) > 1",
        "app_library_json_asset_id from item where app_library_json_asset_id > 0 group by 1 having count(*) > 1",
        "item_id from item where item_id between 1448 and 1457 or item_id between 2367 and 2378 or item_id between "
        "6630 and 6637 or item_id between 6734 and 6741 or item_id between 7059 and 7061 or "
        "item_id in (1527, 1583, 5249, 5265, 5286, 10976, 11625, 53121)",
        "name from product where is_video_ads_item and order_cost + gem_order_cost + design_cost + gem_design_cost",
        // The rest have a price to design, those that a quest or a contest gives too: it shows once the quest is
        // done and before its reward is taken, in the catalogue's order by price and in the price of a look.
        "name from product where design_cost + gem_design_cost < 1 and not is_video_ads_item and product_id not "
        "between 13843 and 13848",
        // Characters, occasions and animations of fixed use.
        "character_id from character where character_id = 1 and (character_type != 'staff' or boutique_id != 1)",
        "'feeder' where not exists (select 1 from character where character_type = 'customer' and unlock_level = 1)",
        "'shopper' where not exists (select 1 from character where character_type = 'customer' and spawn_level = 1 "
        "and spawn_weight > 0 and assist_weight > 0 and not start_deactivated)",
        Missing(1, 1, "occasion_id from occasions"),
        "occasion_id from occasions where icon_rgb = ''",
        "'occasion' where not exists (select 1 from occasions where level = 1 and weight > 0 and boutiqueId in (0, 1))",
        "n from (select 689 n union select 611 union select 633 union select 9 union select 10 union select 639 union "
        "select 640) where n not in (select asset_library_animation_id from animation)",
        // Quests, tasks and dialogs.
        "code from quest where required_level < 999 and (min_days != 0 or max_days < 9999 or "
        "max_vip_level < (select max(vip_level) from vip_level_config))",
        "quest_id from quest where quest_id in (8, 4075, 5405, 5406, 5407, 6225, 6364) or quest_id between 6570 and "
        "6873 or quest_id between 9424 and 9486",
        "code from task where variable_n < 1 or task_type in (39, 40) or variable_s = ''",
        "slideshow_id from slide group by slideshow_id having min(\"order\") != 1 or "
        "max(\"order\") != count(distinct \"order\")",
        "code from slideshow where code like '%Open-Tutorial NUX enter test%'",
    });
}

// These are lower limits, so the sheets can grow freely, but a cut below one of them fails.
TEST_F(StarterSheets, HoldAGameWorthPlayingToLevelTwenty)
{
    // Each part of the union gives a name and whether its count suffices, and the outer query
    // keeps the names that fall short: 119 products would return "products". The column names come
    // from the first part alone. The five quests that the count of 30 leaves out are checked by
    // the last query, which wants each of them to exist and to open with a dialog.
    ExpectNone({
        "what from (select 'products' what, count(*) >= 120 and count(distinct category_id) >= 8 and "
        "count(distinct brand_id) >= 4 enough from product "
        "union all select 'boutiques', count(*) >= 2 from boutique "
        "union all select 'furniture', count(*) >= 50 from furniture "
        "union all select 'wallpapers', count(*) >= 12 from wallpaper "
        "union all select 'floor tiles', count(*) >= 12 from floor_tile "
        "union all select 'characters', count(*) >= 16 from character "
        "union all select 'hair', count(*) >= 10 from you_customization join item using (item_id) where category_id = "
        "17 "
        "union all select 'poses', count(*) >= 5 from pose "
        "union all select 'expressions', count(*) >= 5 from expression "
        "union all select 'quests', count(*) >= 30 from quest where quest_id not in (6465, 4001, 4002, 4500, 4004)) "
        "where not enough",
        Missing(1, 2, "boutique_id from expand_boutique"),
        "quest_id from (select 6465 quest_id union select 4001 union select 4002 union select 4500 union select 4004) "
        "where quest_id not in (select quest_id from quest where open_dialog_id)",
    });
}

/*
 * Builds the game's database and its companion files from a folder of sheets, and puts them in
 * place only when the whole build has come through. Run checks the references and clears old
 * drafts, then BuildBeside drives the stages: the database in one transaction, the exports read
 * back from it, the server files made straight from sheets, and last the check of the columns. The
 * stages share the log, whose problem count can fail a build in which nothing was thrown. Their
 * order matters, as later stages read what earlier ones have committed or noted.
 */
#include "databuild/GameDataBuild.h"
#include "runtime/formats/Csv.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"

#include "data/boutique/Boutique.h"
#include "data/boutique/BoutiqueDefaultFurniture.h"
#include "data/boutique/CustomerName.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/FurnitureLevelLimit.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/MannequinSetting.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Occasions.h"
#include "data/boutique/Slot.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Animation.h"
#include "data/catalogue/AppLibrary3DLayerConflict.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/CharacterItem.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/MetaCategory.h"
#include "data/catalogue/OutfitSlot.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/StyleTag.h"
#include "data/catalogue/TestAsset.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/contests/GlobalGroup.h"
#include "data/contests/StyleGroup.h"
#include "data/downloads/CountryBundleLevel.h"
#include "data/economy/AdsOfferContent.h"
#include "data/economy/AdsOfferType.h"
#include "data/economy/Booster.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/economy/ChicChoiceTab.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/Iap.h"
#include "data/economy/LevelConfig.h"
#include "data/economy/MysteryBoxRewardType.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/economy/QuickSell.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/RushSlot.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/quests/Achievement.h"
#include "data/quests/EventNotification.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestEvent.h"
#include "data/quests/QuestPrerequisite.h"
#include "data/quests/Slide.h"
#include "data/quests/SlideBG.h"
#include "data/quests/Slideshow.h"
#include "data/quests/Task.h"
#include "data/quests/TaskMeta.h"
#include "databuild/LinkingPasses.h"
#include "databuild/ReferenceCheck.h"
#include "databuild/exports/BalancingExporter.h"
#include "databuild/exports/ContestToolExport.h"
#include "databuild/exports/ProductTimeExport.h"
#include "databuild/exports/SeasonPassExport.h"
#include "databuild/importers/BoutiqueImporters.h"
#include "databuild/importers/CharacterImporters.h"
#include "databuild/importers/ConfigImporters.h"
#include "databuild/importers/ContestImporters.h"
#include "databuild/importers/ContestRequirementImporter.h"
#include "databuild/importers/DealImporters.h"
#include "databuild/importers/ItemImporters.h"
#include "databuild/importers/OfferImporters.h"
#include "databuild/importers/ProductImporters.h"
#include "databuild/importers/QuestImporters.h"
#include "databuild/importers/TagImporters.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Stopwatch.h"

namespace Korrin::CSVImporters {

namespace {

// Gives every importer class a plain function of one signature, so that the table of steps can
// point at it. The importer lives for one sheet; what later sheets need of it has to be in
// ImportedData.
template <class Importer> int Import(const std::string& path, ImportedData& data, BuildLog& log)
{
    return Importer(path, data, log).Import();
}

struct Step {
    // Answers the number of lines imported, which ImportSheets passes on to SheetImported.
    int (*Run)(const std::string& path, ImportedData& data, BuildLog& log);
    // The file's name within the sheet folder. Two steps may name the same file when two importers
    // each take their part of it.
    const char* Sheet;
};

// Has a name of its own because GeneratingContestToolSql reads this sheet a second time, for the
// list of brands.
constexpr const char* BrandSheet = "Qoxa Balancing - Brand.csv";

/// Each sheet comes after those that it names.
constexpr Step Steps[] = {
    {Import<BoosterImporter>, "Qoxa Balancing - Booster.csv"},
    {Import<AdsOfferTypeImporter>, "Qoxa Balancing - AdsOfferType.csv"},
    {Import<AdsOfferContentImporter>, "Qoxa Balancing - AdsOfferContent.csv"},
    {Import<StyleGroupsImporter>, "Qoxa Balancing - StyleGroups.csv"},
    {Import<GlobalGroupsImporter>, "Qoxa Balancing - GlobalGroups.csv"},
    {Import<MysteryBoxRewardTypeImporter>, "Qoxa Balancing - MysteryBoxRewardType.csv"},
    {Import<ColorTagImporter>, "Qoxa Balancing - Color.csv"},
    {Import<FeatureTagImporter>, "Qoxa Balancing - Feature.csv"},
    {Import<MetaCategoryImporter>, "Qoxa Balancing - MetaCat.csv"},
    {Import<ItemImporter>, "Item - Qoxa - Item.csv"},
    {Import<PropsImporter>, "Qoxa Balancing - Props.csv"},
    {Import<QuestEventImporter>, "Quests++ Qoxa - QuestEvent.csv"},
    {Import<FurnitureTypeImporter>, "Qoxa Balancing - FurniType.csv"},
    {Import<ProductBehaviourImporter>, "Qoxa Balancing - Product Behaviour.csv"},
    {Import<AssetImporter>, "Product - Qoxa - Product.csv"},
    {Import<BrandImporter>, BrandSheet},
    {Import<CategoryImporter>, "Qoxa Balancing - Category.csv"},
    {Import<LevelConfigImporter>, "Qoxa Balancing - Level.csv"},
    {Import<VIPLevelConfigImporter>, "Qoxa Balancing - VIP.csv"},
    {Import<SlotImporter>, "Qoxa Balancing - Slots.csv"},
    {Import<BoutiqueImporter>, "Qoxa Balancing - Boutique.csv"},
    {Import<ExpandBoutiqueImporter>, "Qoxa Balancing - ExpandBoutique.csv"},
    {Import<FurnitureImporter>, "Qoxa Balancing - Furni.csv"},
    {Import<ManufacturerImporter>, "Qoxa Balancing - Manufacturer.csv"},
    {Import<CharacterImporter>, "Quests++ Qoxa - Character.csv"},
    {Import<CharacterOutfitImporter>, "Quests++ Qoxa - Outfits.csv"},
    {Import<OutfitSlotImporter>, "Qoxa Balancing - OutfitSlot.csv"},
    {Import<CustomerNameImporter>, "Qoxa Balancing - Customers.csv"},
    {Import<RushSlotImporter>, "Qoxa Balancing - Rush.csv"},
    {Import<FloorTileImporter>, "Qoxa Balancing - Tile.csv"},
    {Import<WallpaperImporter>, "Qoxa Balancing - Wall.csv"},
    {Import<YouCustomizationImporter>, "Qoxa Balancing - Look.csv"},
    {Import<MysterySetImporter>, "Qoxa Balancing - MysterySet.csv"},
    {Import<MysterySetContentImporter>, "Qoxa Balancing - MysterySetContent.csv"},
    {Import<PoseImporter>, "Qoxa Balancing - Pose.csv"},
    {Import<ExpressionImporter>, "Qoxa Balancing - Expression.csv"},
    {Import<OccasionsImporter>, "Quests++ Qoxa - Occasions.csv"},
    {Import<AnimationImporter>, "Qoxa Balancing - Animation.csv"},
    {Import<CountryBundleLevelImporter>, "Qoxa Balancing - CountryBundleLevel.csv"},
    {Import<ChicChoiceContentImporter>, "Qoxa Balancing - ChicChoiceContent.csv"},
    {Import<ChicChoiceImporter>, "Qoxa Balancing - ChicChoice.csv"},
    {Import<ChicChoiceTabImporter>, "Qoxa Balancing - ChicChoiceTab.csv"},
    {Import<SpecialDealImporter>, "Qoxa Balancing - Deals.csv"},
    {Import<SpecialDealContentImporter>, "Qoxa Balancing - DealContents.csv"},
    {Import<RewardDealSetImporter>, "Qoxa Balancing - RewardDealSet.csv"},
    {Import<RewardDealSetContentImporter>, "Qoxa Balancing - RewardDealSetContent.csv"},
    {Import<SlideBGImporter>, "Quests++ Qoxa - DialogBG.csv"},
    {Import<SlideshowImporter>, "Quests++ Qoxa - Dialog.csv"},
    {Import<TaskImporter>, "Quests++ Qoxa - Task.csv"},
    {Import<QuestImporter>, "Quests++ Qoxa - Quest.csv"},
    {Import<TaskMetaImporter>, "Quests++ Qoxa - TaskMeta.csv"},
    {Import<QuickSellImporter>, "Qoxa Balancing - QuickSell.csv"},
    {Import<ContestImporter>, "Qoxa Challenges - archive - Challenges.csv"},
    {Import<ContestRequirementImporter>, "Qoxa Challenges - archive - Challenges.csv"},
    {Import<ContestImporter>, "Qoxa Challenges - Challenges.csv"},
    {Import<ContestRequirementImporter>, "Qoxa Challenges - Challenges.csv"},
    {Import<ContestImporter>, "Qoxa Challenges 2.0 - Challenges.csv"},
    {Import<ContestRequirementImporter>, "Qoxa Challenges 2.0 - Challenges.csv"},
    {Import<ContestRewardItemTagImporter>, "Qoxa Challenges 2.0 - AwardTags.csv"},
    {Import<MannequinSettingImporter>, "Qoxa Balancing - Mannequin.csv"},
    {Import<TestAssetImporter>, "Qoxa Balancing - Art Team - Asset Test.csv"},
    {Import<AchievementImporter>, "Qoxa Balancing - Achievements.csv"},
    {Import<GeneralConfigImporter>, "Qoxa Balancing - GeneralConfig.csv"},
    {Import<GeneralConfigImporter>, "Qoxa Balancing - MysteryBoxConfig.csv"},
    {Import<EventNotificationImporter>, "Qoxa Balancing - EventNotification.csv"},
    {Import<AppLibrary3dLayerConflictImporter>, "Qoxa Balancing 2 - AppLibrary3DLayerConflicts.csv"},
    {Import<AppLibrary3dTextureLayerImporter>, "Qoxa Balancing 2 - AppLibrary3dTextureLayer.csv"},
    {Import<AppLibrary3dTemplateLayerImporter>, "Qoxa Balancing 2 - AppLibrary3dTemplateLayer.csv"},
    {Import<AppLibrary3dLayerListImporter>, "Qoxa Balancing 2 - AppLibrary3dLayerList.csv"},
};

// One list of row types drives the creation of the tables, the dropping of their plain indexes and
// the making of indexes at the end. A row type left out of AppTables gets no table here, and its
// importer would have nowhere to write.
template <class... Rows> struct TableList {
    static void Create(SQLite::ISQLiteConnection& connection) { connection.CreateTable<Rows...>(); }
    static std::vector<const SQLite::TableMapping*> Mappings() { return {&Rows::Schema()...}; }
};

using AppTables =
    TableList<DB::Animation, DB::Item, DB::ProductBehaviour, DB::Product, DB::Props, DB::StyleTag, DB::Boutique,
              DB::Character, DB::CharacterItem, DB::CustomerName, DB::FurnitureType, DB::Furniture, DB::Manufacturer,
              DB::FurnitureColor, DB::LevelConfig, DB::Brand, DB::Category, DB::FurnitureLevelLimit, DB::Slot,
              DB::Slide, DB::Slideshow, DB::SlideBG, DB::Task, DB::Quest, DB::QuestPrerequisite, DB::RushSlot,
              DB::FloorTile, DB::Wallpaper, DB::YouCustomization, DB::QuickSell, DB::Contest, DB::MannequinSetting,
              DB::Pose, DB::Expression, DB::BoutiqueDefaultFurniture, DB::TestAsset, DB::SpecialDeal,
              DB::SpecialDealContent, DB::Achievement, DB::GeneralConfig, DB::TaskMeta, DB::VIPLevelConfig,
              DB::MetaCategory, DB::ColorTag, DB::FeatureTag, DB::ContestRequirement, DB::ContestRequirementContent,
              DB::EventNotification, DB::AppLibrary3DLayerConflict, DB::ExpandBoutique, DB::MysteryBoxRewardType,
              DB::MysterySet, DB::MysterySetContent, DB::CountryBundleLevel, DB::AdsOfferType, DB::AdsOfferContent,
              DB::StyleGroup, DB::GlobalGroup, DB::Occasions, DB::QuestEvent, DB::RewardDealSet,
              DB::RewardDealSetContent, DB::Booster, DB::ChicChoice, DB::ChicChoiceTab, DB::ChicChoiceContent,
              DB::OutfitSlot, DB::Iap>;

/// Keeping an index up to date through every insert and update of a bulk import costs far more than building it
/// from the finished rows, so the indexes that enforce nothing wait for the rows.
void DropPlainIndexes(SQLite::ISQLiteConnection& connection)
{
    for (const SQLite::TableMapping* mapping : AppTables::Mappings()) {
        for (const SQLite::Column& column : mapping->Columns()) {
            // Unique indexes stay, because they must refuse a repeated key while the rows go in:
            // CsvImporter turns that refusal into a message about the sheet's line. The name is
            // made of table and column, so a plain index on name in product would be product_name;
            // it must match the name under which the table's creation made it.
            if (column.Has(SQLite::Indexed) && !column.Has(SQLite::Unique))
                connection.Execute("drop index if exists " + SQLite::Quote(mapping->TableName() + "_" + column.Name));
        }
    }
}

/// In the order in which the tables were created, which is the order in which the schema lists them.
void CreateIndexes(SQLite::ISQLiteConnection& connection)
{
    // Has to follow the last bulk write, or the later rows would pay again for the upkeep that
    // DropPlainIndexes saves.
    for (const SQLite::TableMapping* mapping : AppTables::Mappings()) {
        for (const std::string& sql : mapping->IndexSql())
            connection.Execute(sql);
    }
}

/// The requirement that the requirement-not-met panel explains has a fixed id. It is written before any contest's
/// requirements, so that the ids handed out to those start after it and never take it.
void WriteExplainedRequirement(SQLite::ISQLiteConnection& connection)
{
    // The three question marks take, in this order, the fixed id, the type None and the message.
    // The other columns are 0, contest_id among them, so the row is tied to no contest's id from
    // the sheets.
    connection.Execute(
        "insert into contest_requirement (contest_requirement_id, contest_id, requirement_type, quantity, need_unique, "
        "allow_reuse, dressup_quantity, boutique_id, boutique_id_or, message, mannequin_id, meta_category_id, "
        "meta_category_id_or) values (?, 0, ?, 0, 0, 0, 0, 0, 0, ?, 0, 0, 0)",
        {DB::ContestRequirement::ExplainedId, DB::ContestRequirement::ContestRequirementType::None,
         "Order what your level unlocks and show it in your boutique to meet this requirement."});
}

void StampVersion()
{
    const auto version = New<DB::GeneralConfig>();
    version->Key = "app_db_version";
    // Keeps the last three digits of the Unix time, so the value comes round every 1000 seconds:
    // 1700000042 and 1700001042 both leave 42. It can tell one build from the next, but a larger
    // value need not be a later build.
    version->Value = ToText(Clock::Now().ToUnixSeconds() % 1000, "000");
    // Takes no connection: the row goes to the current one, so this must run within the
    // ConnectionScope of CreateAppDb.
    version->Create();
    Log::Info("app db version : {}", version->Value);
}

Ptr<SQLite::SQLiteConnection> OpenForReading(const std::string& path)
{
    // Read-only, so that an export cannot change the database that is about to be put in place.
    return New<SQLite::SQLiteConnection>(path, SQLite::SQLiteOpenFlags::ReadOnly);
}

}

// True means that every output is in place. After false, the log holds the reasons, and a failure
// before the final copying has left the older outputs untouched.
bool GameDataBuild::Run(const std::string& databasePath, const std::string& exportFolder)
{
    // What the sheets name of each other comes first: a row that names nothing fails the build at its line, before
    // the importers meet it as a lost link or as a silent 0.
    if (!ReferenceCheck(_sheetFolder, _log).Run())
        return false;
    // Every output is made in a draft first, and put in place only once every check has passed: a mistake in the
    // sheets leaves the last good build as it was, byte for byte. The database is made beside its place, so that a
    // rename puts it there whole.
    Directory::Create(Path::DirectoryName(Path::Full(databasePath)));
    const std::string database = Path::Full(databasePath) + ".building";
    // The empty suffix is the draft itself, the others are the files that SQLite keeps beside a
    // database. They must go with it: SQLite could take a journal left by a killed build for one
    // that belongs to the new draft, and play it back into it.
    const auto dropDraft = [&database] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            File::Delete(database + suffix);
    };
    // A build that was killed left its draft: it is no older database.
    dropDraft();
    const bool built = BuildBeside(database, databasePath, exportFolder);
    // Needed on both ways out. After a failure it removes the half-made draft; after a success the
    // draft has already moved to its place, and only side files could be left.
    dropDraft();
    return built;
}

bool GameDataBuild::BuildBeside(const std::string& database, const std::string& databasePath,
                                const std::string& exportFolder)
{
    const std::string folder = Path::DirectoryName(Path::Full(databasePath));
    // Holds the exports and the server files until they are copied, so it has to live to the end
    // of this function.
    const TemporaryDirectory draft;
    const std::string exports = draft / "exports";
    const std::string server = draft / "server";
    Directory::Create(exports);
    // The stages run from left to right and stop at the first that fails. The problem count is
    // asked separately after CreateAppDb because an import that logged problems still commits: a
    // link that was not found gives 0 and an error, not an exception. The two exports that follow
    // open the committed database anew.
    if (!CreateAppDb(database, exports) || ProblemCount() > 0 || !GeneratingContestToolSql(database, exports) ||
        !ExportProductTime(database, exports) || !_log.Guard([&] { WriteServerFiles(server, exports); }))
        return false;
    // Every pass over the sheets is done: what none of them read is a mistake of the sheets or of the build.
    _log.CheckColumns();
    // CheckColumns answers nothing and only logs, so its verdict has to be read from the count.
    // This also catches problems that the server files logged without throwing.
    if (ProblemCount() > 0)
        return false;

    return _log.Guard([&] {
        const auto putInPlace = [](const std::string& from, const std::string& to) {
            // A stage may have written nothing, in which case its folder need not exist.
            if (!Directory::Exists(from))
                return;
            for (const std::string& file : Directory::Files(from, "*", Directory::Search::Recursive)) {
                // Cuts the draft folder and the separator after it from the path, which keeps
                // subfolders: with from as /tmp/d/server, the file /tmp/d/server/files/a.json
                // lands in files/a.json under the target.
                const std::string target = Path::Join(to, file.substr(from.size() + 1));
                Directory::Create(Path::DirectoryName(target));
                // Overwrites a file of the same name. Files of an earlier build that this one no
                // longer makes are not removed.
                File::Copy(file, target, true);
            }
        };
        putInPlace(exports, exportFolder);
        putInPlace(server, Path::Join(folder, "server"));
        // The database last, so that a build whose exports could not be written keeps its older database.
        File::Replace(database, databasePath);
    });
}

void GameDataBuild::WriteServerFiles(const std::string& server, const std::string& exports)
{
    // Comes first because the exports below take their version numbers from the switches it
    // returns.
    const Json switches = WriteRemoteConfig(Path::Join(server, "remote-config.json"));
    // The switches hold text, as the sheet has it, so each version is parsed here. Text that is no
    // whole number gives version 0 and logs nothing.
    const auto version = [&](const char* key) { return TryParseInt(switches[key].ToString()).value_or(0); };
    // SheetImported is optional and has to be tested before each call. The count is of the
    // switches kept, not of the sheet's lines, and a sheet that does not exist is not reported.
    if (SheetImported && File::Exists(Path::Join(_sheetFolder, RemoteConfigSheet)))
        SheetImported(RemoteConfigSheet, static_cast<int>(switches.Members().size()));
    SeasonPassExport(_sheetFolder, _log)
        .Write(Path::Join(server, "files"), version("seasonpass_version"), SheetImported);
    StylishStashExport(_sheetFolder, _log)
        .Write(Path::Join(server, "files"), version("gem_stash_version"), SheetImported);
    StylishStashExport(_sheetFolder, _log)
        .WriteGrowthFund(Path::Join(server, "files"), version("growth_fund_version"), SheetImported);
    // Unlike the exports before it, this one is also given the exports folder, so its output can
    // go to both places.
    EndlessTreasureExport(_sheetFolder, _log)
        .CreateJsons(Path::Join(server, "files"), version("EndlessTreasure_VERSION"), SheetImported, exports);
    WriteServerSettings(Path::Join(server, "configs.json"));
    WriteCrossPromo(Path::Join(server, "cross-promo.json"));
    WritePolls(Path::Join(server, "polls.json"));
    // WriteServerSettings does not report its sheet, so the lines are counted here in a second
    // reading. This goes by the Import mark alone, while the writing also asks for a Block and a
    // Key.
    if (const std::string sheet = Path::Join(_sheetFolder, ServerSettingsSheet); SheetImported && File::Exists(sheet)) {
        int marked = 0;
        for (CsvReader rows(File::ReadAllText(sheet)); rows.Next();)
            marked += rows.Text("Import") == OptionalText("Y") ? 1 : 0;
        SheetImported(ServerSettingsSheet, marked);
    }
}

Json GameDataBuild::WriteRemoteConfig(const std::string& path) const
{
    const std::string sheet = Path::Join(_sheetFolder, RemoteConfigSheet);
    // Without the sheet no file is written, and the empty table lets the caller go on.
    if (!File::Exists(sheet))
        return Json::Table();
    Json values = Json::Table();
    // A line counts only if it has a Key and its Import is exactly "Y".
    for (CsvReader rows(File::ReadAllText(sheet)); rows.Next();)
        if (const auto key = rows.Text("Key"), use = rows.Text("Import"); key && use && *use == "Y") {
            // An empty value is kept as "" rather than dropped, so the key still reaches the file.
            const auto value = rows.Text("Value");
            values.Set(*key, value ? *value : "");
        }
    Directory::Create(Path::DirectoryName(path));
    File::WriteAllText(path, values.Serialize(Json::Layout::Indented));
    return values;
}

std::optional<Json> GameDataBuild::SheetRows(const char* name) const
{
    // No sheet gives nullopt, while a sheet without lines gives an empty list. Callers depend on
    // the difference: the first writes no file, the second writes one with an empty list.
    const std::string sheet = Path::Join(_sheetFolder, name);
    if (!File::Exists(sheet))
        return std::nullopt;
    Json list = Json::List();
    // Takes every line, as this kind of sheet is not asked for an Import mark.
    for (CsvReader reader(File::ReadAllText(sheet)); reader.Next();) {
        Json row = Json::Table();
        // A cell without text leaves its key out of the row instead of writing an empty string, so
        // rows of one sheet can have different keys. The Note column never reaches the output.
        for (const std::string& column : reader.Headers())
            if (const auto text = reader.Text(column); text && column != "Note")
                row.Set(column, std::string(*text));
        list.Add(std::move(row));
    }
    // Reported here, once the sheet is read, so the callers must not report it again.
    if (SheetImported)
        SheetImported(name, list.Count());
    return list;
}

void GameDataBuild::WriteCrossPromo(const std::string& path) const
{
    Json rows = Json::Table();
    // Both sheets are needed: if either is missing, the function returns before it writes, and
    // there is no file with half of the content. The names "apps" and "quests" become the keys of
    // the two lists.
    for (const auto& [key, name] : {std::pair{"apps", CrossPromoAppsSheet}, {"quests", CrossPromoQuestsSheet}}) {
        auto list = SheetRows(name);
        if (!list)
            return;
        rows.Set(key, std::move(*list));
    }
    Directory::Create(Path::DirectoryName(path));
    File::WriteAllText(path, rows.Serialize(Json::Layout::Indented));
}

void GameDataBuild::WritePolls(const std::string& path) const
{
    // The list itself is the top level of this file, with no table around it as in the cross
    // promotion's file.
    const auto rows = SheetRows(PollsSheet);
    if (!rows)
        return;
    Directory::Create(Path::DirectoryName(path));
    File::WriteAllText(path, rows->Serialize(Json::Layout::Indented));
}

void GameDataBuild::WriteServerSettings(const std::string& path) const
{
    const std::string sheet = Path::Join(_sheetFolder, ServerSettingsSheet);
    if (!File::Exists(sheet))
        return;
    // Lines are gathered by block: Block "ads", Key "limit", Value "5" becomes "limit": 5 inside
    // the table "ads".
    Json blocks = Json::Table();
    for (CsvReader rows(File::ReadAllText(sheet)); rows.Next();) {
        const auto block = rows.Text("Block"), key = rows.Text("Key"), use = rows.Text("Import");
        // Import is tested for being there before it is read, so the order of these conditions
        // matters.
        if (!block || !key || !use || *use != "Y")
            continue;
        const auto text = rows.Text("Value");
        const std::string value = text ? std::string(*text) : "";
        // Switches and counts keep their kind, as the game reads them.
        Json typed = value == "true" || value == "false" ? Json(value == "true") : Json(value);
        // Runs after the test for true and false and replaces the text when the whole value is an
        // integer: "12" is written as 12, while "2.5" stays the text "2.5".
        if (const auto number = TryParseLong(value))
            typed = Json(*number);
        // The table is made at the first line of its block and only added to afterwards, so the
        // lines of a block may stand apart in the sheet.
        if (!blocks.Contains(*block))
            blocks.Set(*block, Json::Table());
        blocks.At(*block).Set(*key, std::move(typed));
    }
    Directory::Create(Path::DirectoryName(path));
    File::WriteAllText(path, blocks.Serialize(Json::Layout::Indented));
}

bool GameDataBuild::CreateAppDb(const std::string& path, const std::string& exportFolder)
{
    Log::Info("Path is : {}", path);
    // Opening the connection creates the file. Run has removed any earlier draft, so the import
    // starts from an empty database.
    ImportedData data{.Connection = New<SQLite::SQLiteConnection>(path)};
    // Makes this connection the current one, which rows use when they are written without naming a
    // connection. It must last through the whole transaction below.
    const Vessa::Data::ConnectionScope scope(data.Connection);
    // Guard stands outside the transaction so that an exception leaves RunInTransaction before it
    // is caught. Caught inside, it would look like a normal end, and a half-done import would be
    // committed.
    const bool committed = _log.Guard([&] {
        data.Connection->RunInTransaction([&] {
            StartProfile("CreateTable");
            Log::Info("run transaction start");
            AppTables::Create(*data.Connection);
            DropPlainIndexes(*data.Connection);
            WriteExplainedRequirement(*data.Connection);
            // The fixed row must be in before this call, since the contest requirements get their
            // ids here.
            ImportSheets(data);
            StampVersion();
            // Needs the rows of all sheets, as it links rows that were imported by different
            // steps.
            LinkingPasses(data, _log).Run();
            CreateIndexes(*data.Connection);
            // Works on the finished and linked rows through the same connection, which sees them
            // although they are not yet committed. An error here therefore undoes the import as
            // well.
            BalancingExporter(*data.Connection).GenerateBundlingTable(exportFolder);
            Log::Info("import end");
            EndProfile("CreateTable");
        });
    });
    // An importer that threw has left its place in the log. Guard has used it by now, and without
    // the reset, messages of later stages would point at that line.
    _log.Reading = {};
    Log::Info("CREATE DB END");
    // Says only that the transaction went through. Problems that were logged on the way do not
    // show here, so the caller has to ask ProblemCount too.
    return committed;
}

void GameDataBuild::StartProfile(const std::string& tag)
{
    // A tag used again finds its old stopwatch, and Restart sets that one going from zero, so each
    // start measures anew.
    auto [entry, added] = _stopwatches.try_emplace(tag, Stopwatch::Source::Real);
    entry->second.Restart();
}

void GameDataBuild::LogProfile(const std::string& tag, const std::string& checkPointName) const
{
    // A tag that was never started is passed over without a message.
    if (const auto found = _stopwatches.find(tag); found != _stopwatches.end())
        Log::Info("{} Time: {}ms at checkPoint: {}", tag, found->second.Elapsed().TotalMilliseconds(), checkPointName);
}

void GameDataBuild::EndProfile(const std::string& tag)
{
    // The stopwatch stays in the map after it stops. If an exception skips this call, it runs on
    // until the tag is started again.
    if (const auto found = _stopwatches.find(tag); found != _stopwatches.end()) {
        Log::Info("{} Time: {}ms", tag, found->second.Elapsed().TotalMilliseconds());
        found->second.Stop();
    }
}

void GameDataBuild::ImportSheets(ImportedData& data)
{
    std::string_view previous;
    for (const Step& step : Steps) {
        const int count = step.Run(Path::Join(_sheetFolder, step.Sheet), data, _log);
        // Reports a sheet once when neighbouring steps share it: for the Challenges sheets, the
        // contest step reports its count, and the requirement step finds its own sheet's name in
        // previous and stays silent. The comparison looks one step back only, so two steps on one
        // sheet must stay next to each other.
        if (SheetImported && std::exchange(previous, step.Sheet) != step.Sheet)
            SheetImported(step.Sheet, count);
    }
    // Waits for the end because characters are imported before quests, so the quest ids do not
    // exist yet when their own step runs.
    CharacterImporter::InsertQuestID(data);
}

bool GameDataBuild::GeneratingContestToolSql(const std::string& path, const std::string& exportFolder)
{
    // The count before the step lets it answer for its own problems alone.
    const int before = ProblemCount();
    const bool written = _log.Guard([&] {
        Log::Info("Start generating contest_tool_data.sql");
        // BrandImporter's constructor asks for imported data, so it is given an empty one: the
        // brands are read from their sheet, not from the database.
        ImportedData unused;
        const auto brands = BrandImporter(Path::Join(_sheetFolder, BrandSheet), unused, _log).GetList();
        // Meanwhile the database read is the rows' current one, and one transaction gives the script one state of it.
        const auto connection = OpenForReading(path);
        const Vessa::Data::ConnectionScope scope(connection);
        std::string script;
        // The script is built within the transaction but written after it, so the file is not
        // touched if building it throws.
        connection->RunInTransaction([&] { script = ContestToolExport(*connection, _log).Script(brands); });
        File::WriteAllText(Path::Join(exportFolder, "sql_contest_tool_data.sql"), script);
        Log::Info("finish generating contest_tool_data.sql");
    });
    // A contest whose reward could not be read still leaves the script, but the step has failed.
    return written && ProblemCount() == before;
}

bool GameDataBuild::ExportProductTime(const std::string& path, const std::string& exportFolder)
{
    return _log.Guard([&] {
        // The select fills only the six columns it names, so ProductTimeExport can rely on no
        // other field of a product; one that it needs in future must be added here. The order by
        // product_id keeps the lines in the same order from build to build.
        File::WriteAllText(Path::Join(exportFolder, "ProductTime.txt"),
                           ProductTimeExport(OpenForReading(path)->Query<DB::Product>(
                               "select product_id, name, sell_price_per_piece, quantity, customers_per_hour, "
                               "order_cost from product order by product_id")));
    });
}

}

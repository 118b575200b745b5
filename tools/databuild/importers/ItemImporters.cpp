/*
 * Reads the sheets of items, props, animations, poses, expressions and layers. Animations, poses,
 * expressions, test assets and layer conflicts are stored as database rows at once; items and
 * props go only into _data, and the other layer sheets fill lookup maps there. Poses and
 * expressions go to both, stored first and shared afterwards. An item is checked in full before it
 * is shared, so that a refused line leaves nothing in the maps.
 */
#include "databuild/importers/ItemImporters.h"

#include "data/catalogue/Animation.h"
#include "data/catalogue/AppLibrary3DLayerConflict.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/TestAsset.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"

namespace Korrin::CSVImporters {

namespace {

// Throws on the first rule an item breaks, so it must run after the item's fields are read and
// before the item is shared. JsonType must be a listed one on every line, vorn items included.
void Validate(const Record& record, const DB::Item& item)
{
    using Vessa::Vorn::JsonType;
    if (!Contains(JsonType::AllTypes, record.Text("JsonType")))
        throw ArgumentError("Invalid JsonType = {}", item.JsonType);
    if (const std::string type = record.Text("AssetType"); type != "vorn" && type != "json")
        throw ArgumentError("Invalid AssetType = {}", type);
    if (item.IsVornAsset() && item.AppLibrary3DAssetId == 0)
        throw ArgumentError("AppLibrary3DAssetId(VornAssetId) can't be 0 if AssetType = {}", item.AssetType);
    if (item.IsJsonAsset() && (item.JsonType == JsonType::None || item.JsonData.empty()))
        throw ArgumentError("JsonType can't be none or empty and JsonData can't be empty if AssetType = json");
}

// For number 2 it reads PropsType2 and PropsResourcePath2. A model needs both cells: with one
// missing, the three outputs keep what they held.
void ReadModel(const Record& record, int number, std::string& type, std::string& path, std::string& bundle)
{
    const std::string typeHeader = fmt::format("PropsType{}", number);
    const std::string pathHeader = fmt::format("PropsResourcePath{}", number);
    // Both are looked at on every line, so that a sheet whose lines all leave the type empty still has the path.
    const bool hasType = static_cast<bool>(record.Cell(typeHeader));
    const bool hasPath = static_cast<bool>(record.Cell(pathHeader));
    if (!hasType || !hasPath)
        return;
    record.Read({{typeHeader, type}, {pathHeader, path}});
    bundle = record.BundleName(pathHeader);
}

}

void ItemImporter::ImportRecord(const Record& record)
{
    const auto item = New<DB::Item>();
    record.Read({{"ItemId", item->ItemId},
                 {"CategoryId", item->CategoryId},
                 {"AssetType", item->AssetType},
                 {"AppLibrary3dAssetId", item->AppLibrary3DAssetId},
                 {"AppLibrary3dTextureId", item->AppLibrary3DTextureId},
                 {"AppLibrary3dTemplateId", item->AppLibrary3DTemplateId},
                 {"AppLibraryJsonAssetId", item->AppLibraryJsonAssetId},
                 {"JsonType", item->JsonType},
                 {"JsonData", item->JsonData}});
    // The sheet writes a backslash where JSON has a double quote: {\name\:1} becomes {"name":1}.
    std::ranges::replace(item->JsonData, '\\', '"');
    // The animation of an item is its product's: the column is only checked to be a number.
    if (record.HasColumn("AppLibraryAnimationId"))
        record.Int("AppLibraryAnimationId");
    Validate(record, *item);
    // Stored by the linking passes, once the other sheets have changed it.
    _data.Items.Add(item->ItemId, item);
    // Several items may share one 3D asset, hence a list. Items whose asset id is 0 gather under
    // the key 0.
    _data.ItemsOf3DAsset[item->AppLibrary3DAssetId].push_back(item);
    // The 3D asset goes first: an item that has both ids is not entered in the map of JSON assets.
    if (item->AppLibrary3DAssetId > 0)
        return;
    // try_emplace keeps the first: if items 10 and 11 both have JSON asset 3, it leads to 10. An
    // item with neither id gets only the log line and stays in Items.
    if (item->AppLibraryJsonAssetId > 0)
        _data.ItemIdOfJsonAsset.try_emplace(item->AppLibraryJsonAssetId, item->ItemId);
    else
        Log::Info("Fail!!!!!!!!");
}

void PropsImporter::ImportRecord(const Record& record)
{
    const auto props = New<DB::Props>();
    record.Read({{"PropsId", props->PropsId},
                 {"PropsName", props->PropsName},
                 {"CategoryId", props->CategoryId},
                 {"DisplayGraphicsResourcePath", props->DisplayGraphicsResourcePath}});
    // Most props have no display graphic: the bundle name stays empty, unremarked.
    props->DisplayGraphicsBundleName = record.BundleNameOrNone("DisplayGraphicsResourcePath").value_or("");
    // The four models are independent: an empty second one does not keep the third from being
    // read.
    ReadModel(record, 1, props->PropsType1, props->PropsResourcePath1, props->PropsBundleName1);
    ReadModel(record, 2, props->PropsType2, props->PropsResourcePath2, props->PropsBundleName2);
    ReadModel(record, 3, props->PropsType3, props->PropsResourcePath3, props->PropsBundleName3);
    ReadModel(record, 4, props->PropsType4, props->PropsResourcePath4, props->PropsBundleName4);
    props->PropsColors = record.Text("PropsColors");
    _data.Props.Add(props->PropsId, props);
}

void AnimationImporter::ImportRecord(const Record& record)
{
    const auto animation = New<DB::Animation>();
    record.Read({{"AnimationId", animation->AnimationId},
                 {"AssetLibraryAnimationId", animation->AssetLibraryAnimationId},
                 {"AnimationName", animation->AnimationName}});
    animation->Create();
}

void PoseImporter::ImportRecord(const Record& record)
{
    const auto pose = New<DB::Pose>();
    record.Read({{"PoseId", pose->PoseId},
                 {"BodyAnimationAssetId", pose->BodyAnimationAssetId},
                 {"GemCost", pose->GemCost},
                 {"CoinCost", pose->CoinCost},
                 {"UnlockLevel", pose->UnlockLevel},
                 {"Name", pose->Name}});
    // Only 1 hides the pose; any other number leaves it shown.
    pose->IsHidden = record.Int("IsHidden") == 1;
    pose->QuestEventId = QuestEventId(record, "Pose", pose->PoseId);
    pose->Create();
    // Added after Create, so a pose that could not be stored does not get into _data.
    _data.Poses.Add(pose->PoseId, pose);
}

// Works as for poses, with a face animation in place of a body's: the id is read before
// QuestEventId needs it, and the expression is stored before it is shared.
void ExpressionImporter::ImportRecord(const Record& record)
{
    const auto expression = New<DB::Expression>();
    record.Read({{"ExpressionId", expression->ExpressionId},
                 {"FaceAnimationAssetId", expression->FaceAnimationAssetId},
                 {"GemCost", expression->GemCost},
                 {"CoinCost", expression->CoinCost},
                 {"UnlockLevel", expression->UnlockLevel},
                 {"Name", expression->Name}});
    expression->IsHidden = record.Int("IsHidden") == 1;
    expression->QuestEventId = QuestEventId(record, "Expression", expression->ExpressionId);
    expression->Create();
    _data.Expressions.Add(expression->ExpressionId, expression);
}

void TestAssetImporter::ImportRecord(const Record& record)
{
    const auto asset = New<DB::TestAsset>();
    record.Read({{"ItemId", asset->ItemId}, {"AssetType", asset->AssetType}});
    asset->Create();
}

// The pair is stored as the sheet orders it; no second row is made for the reverse.
void AppLibrary3dLayerConflictImporter::ImportRecord(const Record& record)
{
    const auto conflict = New<DB::AppLibrary3DLayerConflict>();
    record.Read({{"AppLibrary3dLayerConflictId", conflict->AppLibrary3DLayerConflictId},
                 {"AppLibrary3dLayer1Id", conflict->AppLibrary3DLayer1Id},
                 {"AppLibrary3dLayer2Id", conflict->AppLibrary3DLayer2Id}});
    conflict->Create();
}

void AppLibrary3dTextureLayerImporter::ImportRecord(const Record& record)
{
    // The line's own id is used nowhere, but it is a number all the same.
    if (record.HasColumn("AppLibrary3dTextureLayerId"))
        record.Int("AppLibrary3dTextureLayerId");
    // One line adds one layer: texture 5 on two lines with layers 2 and 7 gets the list 2, 7.
    // Since lines only add, Import clears the map first; without that, a second import would
    // double the lists.
    _data.TextureLayers[record.Int("AppLibrary3dTextureId")].push_back(record.Int("AppLibrary3dLayerId"));
}

void AppLibrary3dTemplateLayerImporter::ImportRecord(const Record& record)
{
    // The line's own id is used nowhere, but it is a number all the same.
    if (record.HasColumn("AppLibrary3dTemplateLayerId"))
        record.Int("AppLibrary3dTemplateLayerId");
    // Gathers layers by template as the importer above does by texture, and relies on Import to
    // clear the map in the same way.
    _data.TemplateLayers[record.Int("AppLibrary3dTemplateId")].push_back(record.Int("AppLibrary3dLayerId"));
}

void AppLibrary3dLayerListImporter::ImportRecord(const Record& record)
{
    const int layerId = ParseInt(record.Text("AppLibrary3dLayerId"));
    // Assigned, not added: if a layer is listed twice, the later line's queue stands.
    _data.RenderQueueOfLayer[layerId] = ParseInt(record.Text("RenderQueue"));
}

}

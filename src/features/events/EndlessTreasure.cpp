/*
 * Works out which steps of a treasure's chain a player can claim, and gets a treasure's progress,
 * pictures and files ready before it is shown. A content reaches its treasure through a weak link
 * or a search of the game service's current ones, then compares its own id with the two watermarks
 * of that treasure's status. `Download` drives the rest: it fills the status, gathers the files
 * that the contents name, and loads them and the background. The setters fill fields from rows by
 * column name, and the descriptions at the end give reflection the fields and a few computed
 * values. Services are looked up at each use and may be absent, so most paths have an answer for
 * null.
 */
#include "features/events/EndlessTreasure.h"

#include "bundles/LoadObject.h"
#include "bundles/ResourcesManager.h"
#include "bundles/TaskLoader.h"
#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/ChicChoiceContent.h"
#include "features/events/EndlessTreasureService.h"
#include "features/store/QoxaBooster.h"
#include "foundation/time/TimeManager.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"

#include <fmt/format.h>

namespace Taliko::EndlessTreasureEvent {

namespace {

Ptr<UserDataService> Player()
{
    return UserDataService::Instance();
}

// The game clock when there is a time manager, else the runtime's own clock, so that a time left
// can be told without the manager.
DateTime Now()
{
    const auto clock = TimeManager::Instance();
    return clock ? clock->CurrentTime() : Clock::Now();
}

}

Ptr<EndlessTreasure> EndlessTreasureContent::GetEndlessTreasure()
{
    // The link back is weak because the treasure's list holds its contents strongly; a strong one
    // would keep both alive for good.
    if (auto treasure = _treasure.lock())
        return Ptr<EndlessTreasure>(treasure);
    const auto game = GameController::Instance();
    const auto service = game ? game->EndlessTreasureService : nullptr;
    if (!service)
        return nullptr;
    for (const auto& treasure : service->CurrentEndlessTreasure)
        if (treasure->EndlessTreasureId == EndlessTreasureId) {
            // Only a hit is kept. A content whose treasure is not current yet searches again at
            // the next call.
            _treasure = treasure;
            return treasure;
        }
    return nullptr;
}

// Null both when no treasure is found and when the treasure has no status yet; the callers read
// either as no progress.
Ptr<UserEndlessTreasureStatus> EndlessTreasureContent::Status()
{
    const auto treasure = GetEndlessTreasure();
    return treasure ? treasure->CurrentEndlessTreasureStatus : nullptr;
}

bool EndlessTreasureContent::IsUnlocked()
{
    const auto status = Status();
    // One number stands for all contents up to it: with a watermark of 12, contents 11 and 12 are
    // unlocked and 13 is not. This holds only while ids grow along the chain.
    return status && status->LastUnlockedContentId >= EndlessTreasureContentId;
}

bool EndlessTreasureContent::IsClaimed()
{
    const auto status = Status();
    return status && status->LastClaimededContentId >= EndlessTreasureContentId;
}

bool EndlessTreasureContent::IsLastContentClaimed()
{
    // The first step has nothing before it, so this is answered before the treasure is looked up.
    if (Level == 1)
        return true;
    const auto treasure = GetEndlessTreasure();
    if (!treasure)
        return false;
    // The first content in list order from the level below answers for its whole step: a content
    // of level 3 asks the first one of level 2 and looks at no other.
    for (const auto& content : treasure->EndlessTreasureContentList())
        if (content->Level == Level - 1)
            return content->IsClaimed();
    return false;
}

// A paid content must be bought first, while a free one skips that test; both need the step before
// claimed and their own not. For example, with 10 as the claimed watermark, a free content 11 of
// level 2 can be claimed if content 10 stands for level 1. Once the watermark is 11, it no longer
// can.
bool EndlessTreasureContent::CanClaim()
{
    if (!IsFree() && !IsUnlocked())
        return false;
    return !IsClaimed() && IsLastContentClaimed();
}

const std::string& EndlessTreasureContent::Thumbnail()
{
    // An empty name is not taken as an answer, so a look-up that found nothing is tried again at
    // the next call. A type id outside 1 to 12 never reaches the switch and stays empty.
    if (!_thumbnail.empty() || RewardTypeId < 1 || RewardTypeId > 12)
        return _thumbnail;
    using Kind = SeasonPass::RewardType;
    const auto data = Player();
    switch (RewardType()) {
    case Kind::Cash: _thumbnail = "coin"; break;
    case Kind::Gem: _thumbnail = "gem"; break;
    case Kind::Ticket: _thumbnail = "ticket"; break;
    case Kind::Booster: _thumbnail = QoxaBooster(Value).IconName(); break;
    // The kinds above have icon names that need no player data. The rest are looked up by `Value`,
    // and without the data the name stays empty for a later call.
    default:
        if (!data)
            break;
        switch (RewardType()) {
        case Kind::Product: _thumbnail = data->GetProductThumbnail(Value, false); break;
        case Kind::Furniture: _thumbnail = data->GetFurnitureThumbnail(Value, false); break;
        case Kind::Wallpaper: _thumbnail = data->GetWallpaperThumbnail(Value, false); break;
        case Kind::FloorTile: _thumbnail = data->GetFloorTileThumbnail(Value); break;
        case Kind::Look: _thumbnail = data->GetYouCustomizationThumbnail(Value, false); break;
        case Kind::Pose:
            if (const auto pose = data->GetPose(Value))
                _thumbnail = pose->GetThumbnail();
            break;
        case Kind::Expression:
            if (const auto expression = data->GetExpression(Value))
                _thumbnail = expression->GetThumbnail();
            break;
        case Kind::Prop:
            if (const auto prop = data->GetProps(Value))
                _thumbnail = prop->Thumbnail();
            break;
        default: break;
        }
    }
    return _thumbnail;
}

const std::vector<std::string>& EndlessTreasureContent::AssetNameList()
{
    // The optional tells a list not built yet from one that is empty, so a kind without files is
    // worked out only once.
    if (_assets)
        return *_assets;
    _assets.emplace();
    const auto data = Player();
    if (!data)
        return *_assets;
    using Kind = SeasonPass::RewardType;
    // Products and looks name no file themselves but point to an item, whose file is the one
    // needed. An item id of 0 or less, or one that is not found, adds nothing.
    const auto itemFile = [&](int itemId) {
        if (const auto item = itemId > 0 ? data->GetItem(itemId) : nullptr)
            _assets->push_back(item->VornFileName());
    };
    switch (RewardType()) {
    case Kind::Product:
        if (const auto product = data->GetProduct(Value))
            itemFile(product->ItemId);
        break;
    case Kind::Look:
        if (const auto look = data->GetYouCustomization(Value))
            itemFile(look->ItemId);
        break;
    case Kind::Furniture:
        if (const auto furniture = data->GetFurniture(Value))
            _assets->push_back(furniture->StreamingBundlePath());
        break;
    case Kind::Wallpaper:
        if (const auto wallpaper = data->GetWallpaper(Value))
            _assets->push_back(wallpaper->StreamingBundlePath());
        break;
    case Kind::Pose:
        if (const auto pose = data->GetPose(Value))
            _assets->push_back(pose->StreamingAssetPath());
        break;
    case Kind::Expression:
        if (const auto expression = data->GetExpression(Value))
            _assets->push_back(expression->StreamingAssetPath());
        break;
    case Kind::Prop:
        // A prop has up to four bundles, and unused slots are empty and skipped. The name "hat"
        // becomes "hat.ggl.assetbundle".
        if (const auto prop = data->GetProps(Value))
            for (const auto& bundle :
                 {prop->PropsBundleName1, prop->PropsBundleName2, prop->PropsBundleName3, prop->PropsBundleName4})
                if (!bundle.empty())
                    _assets->push_back(fmt::format("{}.", bundle) + "ggl" + ".assetbundle");
        break;
    default: break;
    }
    return *_assets;
}

// Names are matched exactly, case included. A column that the row lacks leaves its field at 0.
void EndlessTreasureContent::SetInt(std::string_view name, int value)
{
    if (name == "EndlessTreasureContentId")
        EndlessTreasureContentId = value;
    else if (name == "EndlessTreasureId")
        EndlessTreasureId = value;
    else if (name == "Level")
        Level = value;
    else if (name == "Order")
        Order = value;
    else if (name == "RewardTypeId")
        RewardTypeId = value;
    else if (name == "Value")
        Value = value;
    else if (name == "Amount")
        Amount = value;
}

// This field alone decides whether a content is free: with no value set it stays empty, and
// `IsFree` holds.
void EndlessTreasureContent::SetString(std::string_view name, const std::string& value)
{
    if (name == "SKU")
        SKU = value;
}

void EndlessTreasureConfig::SetInt(std::string_view name, int value)
{
    if (name == "EndlessTreasureConfigId")
        EndlessTreasureConfigId = value;
}

void EndlessTreasureConfig::SetString(std::string_view name, const std::string& value)
{
    if (name == "Key")
        Key = value;
    else if (name == "Value")
        Value = value;
}

// Treasure 7 gives "Images/2x/EndlessTreasure/7.jpg".
std::string EndlessTreasure::BGPath() const
{
    return std::string(ImageRelativePath) + fmt::format("{}.jpg", EndlessTreasureId);
}

// Icons have a folder of their own and are PNG, not JPG: treasure 7 gives
// "Images/2x/EndlessTreasure/Icon/7.png".
std::string EndlessTreasure::IconPath() const
{
    return fmt::format("{}Icon/{}.png", ImageRelativePath, EndlessTreasureId);
}

// Nothing is clamped: after the end the span is negative, and callers can tell from that that the
// treasure is over.
TimeSpan EndlessTreasure::TimeLeft() const
{
    return EndTime - Now();
}

Ptr<EndlessTreasureService> EndlessTreasure::Service() const
{
    if (auto service = _service.lock())
        return Ptr<EndlessTreasureService>(service);
    const auto game = GameController::Instance();
    return game ? game->EndlessTreasureService : nullptr;
}

const std::vector<Ptr<EndlessTreasureContent>>& EndlessTreasure::EndlessTreasureContentList()
{
    if (_EndlessTreasureContentList)
        return *_EndlessTreasureContentList;
    // Gathered in a local list and stored only when complete, so that an error halfway leaves no
    // partial list behind as the answer.
    std::vector<Ptr<EndlessTreasureContent>> list;
    const auto service = Service();
    try {
        if (service)
            for (const auto& content : service->ALLEndlessTreasureContents())
                if (content->EndlessTreasureId == EndlessTreasureId) {
                    // With this link the content finds its treasure even when the service does not
                    // count it among the current ones.
                    content->SetEndlessTreasure(Self(this));
                    list.push_back(content);
                }
    } catch (const Error& error) {
        // Nothing is kept: the next read tries the file again.
        Log::Warning("The contents of endless treasure {} cannot be read: {}", EndlessTreasureId, error.what());
        // The function returns a reference, so the empty list must outlive the call; a plain local
        // would be gone by then.
        static const std::vector<Ptr<EndlessTreasureContent>> none;
        return none;
    }
    return *(_EndlessTreasureContentList = std::move(list));
}

// Hands the treasure itself to the service, which does the storing; without a service nothing is
// written.
void EndlessTreasure::Save()
{
    if (const auto service = Service())
        service->Save(Self(this));
}

std::vector<EndlessTreasure::UrlName> EndlessTreasure::AssetDownloads()
{
    std::vector<UrlName> files;
    for (const auto& content : EndlessTreasureContentList()) {
        // Currencies and boosters are left out: their thumbnails are icon names, not files to
        // fetch.
        if (!content->IsItemType())
            continue;
        const std::string offer = std::to_string(content->EndlessTreasureContentId);
        if (!content->Thumbnail().empty())
            files.push_back({"", content->Thumbnail(), offer});
        const auto type = content->RewardType();
        if (type == SeasonPass::RewardType::FloorTile)
            continue;
        // Caught inside the loop, so the offers after a broken one are still listed, and what was
        // added for it before the error stays.
        try {
            for (const auto& name : content->AssetNameList())
                files.push_back({DB::ChicChoiceContent::DownloadBaseOf(type, name), name, offer});
        } catch (const std::exception& error) {
            // One offer's broken list costs only the rest of its own files.
            Log::Warning("The files of treasure offer {} cannot be listed: {}", offer, error.what());
        }
    }
    return files;
}

// Runs three named steps: the status, the contents' files, the background. Each must call
// `FinishTask` with the name it was added under on every path, or the callback at the end is never
// reached.
void EndlessTreasure::Download(std::function<void(const Ptr<EndlessTreasure>&)> callback)
{
    // Kept here to its end: the loader runs on after the call that finishes its last step. Its steps hold the
    // treasure only weakly, as the service keeps it, so a step that fails and never finishes leaves no cycle behind.
    const auto loader = _loader = New<TaskLoader>(TaskThread::Main);
    loader->Add("Set_EndlessTreasureContent",
                New<LoadObject>(1,
                                Weak(this,
                                     [this](const Ptr<TaskLoader>& tasks) {
                                         // The status is tested right after this call, so the
                                         // service has to run the callback before `GetUserData`
                                         // returns.
                                         if (const auto service = Service())
                                             service->GetUserData(*this,
                                                                  [&](const Ptr<UserEndlessTreasureStatus>& status) {
                                                                      CurrentEndlessTreasureStatus = status;
                                                                  });
                                         // A player without stored progress starts with both
                                         // watermarks at 0, saved at once. A status that the
                                         // treasure already had is kept when the service hands
                                         // over none.
                                         if (!CurrentEndlessTreasureStatus) {
                                             CurrentEndlessTreasureStatus = New<UserEndlessTreasureStatus>();
                                             Save();
                                         }
                                         tasks->FinishTask("Set_EndlessTreasureContent");
                                     }),
                                1));
    loader->Add("download_Assets",
                New<LoadObject>(2,
                                Weak(this,
                                     [this](const Ptr<TaskLoader>& tasks) {
                                         // The two lists run in parallel: the address at an index
                                         // belongs to the name at the same index, so they must be
                                         // filled together. An empty address stands for the usual
                                         // place and still takes its slot.
                                         ResourcesManager::Names urls, names;
                                         for (auto& file : AssetDownloads()) {
                                             urls.push_back(std::move(file.URL));
                                             names.push_back(std::move(file.Name));
                                         }
                                         // With nothing to load, or no manager to load it, no load
                                         // callback would come, so the step finishes itself here.
                                         if (names.empty() || !ResourcesManager::HasInstance()) {
                                             tasks->FinishTask("download_Assets");
                                             return;
                                         }
                                         // The result is ignored: a failed load also ends the
                                         // step, so a missing picture does not hold the treasure
                                         // back. The callback holds the loader, not the treasure.
                                         ResourcesManager::Instance()->Load(
                                             urls, names, [tasks](bool) { tasks->FinishTask("download_Assets"); });
                                     }),
                                1));
    loader->Add("download_bg", New<LoadObject>(3,
                                               Weak(this,
                                                    [this](const Ptr<TaskLoader>& tasks) {
                                                        if (!ResourcesManager::HasInstance()) {
                                                            tasks->FinishTask("download_bg");
                                                            return;
                                                        }
                                                        ResourcesManager::Instance()->Load(
                                                            BGPath(), ResourcesManager::SimpleCallback([tasks](bool) {
                                                                tasks->FinishTask("download_bg");
                                                            }));
                                                    }),
                                               1));
    loader->Start(Weak(this, [this, callback = std::move(callback)] {
        // The callback may be empty; the treasure is then prepared without telling anyone.
        if (callback)
            callback(Self(this));
    }));
}

// The dates and the run are not filled here, and a treasure whose row has no "RepeatDays" keeps 0
// and runs once.
void EndlessTreasure::SetInt(std::string_view name, int value)
{
    if (name == "EndlessTreasureId")
        EndlessTreasureId = value;
    else if (name == "RepeatDays")
        RepeatDays = value;
}

// Treasure 7 gives "EndlessTreasure_7" for run 0 and "EndlessTreasure_7_2" for run 2. The short
// form must stay for run 0, or progress stored under it would no longer be found.
std::string EndlessTreasure::ProgressKey() const
{
    if (Occurrence == 0)
        return fmt::format("EndlessTreasure_{}", EndlessTreasureId);
    return fmt::format("EndlessTreasure_{}_{}", EndlessTreasureId, Occurrence);
}

void EndlessTreasure::SetString(std::string_view name, const std::string& value)
{
    if (name == "TreasureName")
        TreasureName = value;
    else if (name == "Description")
        Description = value;
}

}

DESCRIBE(Taliko::EndlessTreasureEvent::UserEndlessTreasureStatus)
{
    FIELDS(LastUnlockedContentId, LastClaimededContentId);
}

DESCRIBE(Taliko::EndlessTreasureEvent::EndlessTreasureContent)
{
    FIELDS(EndlessTreasureContentId, EndlessTreasureId, Level, Order, SKU, RewardTypeId, Value, Amount);
    // Computed from `RewardTypeId`, so it is given as an accessor and not listed among the fields.
    Accessor("IsItemType", &Taliko::EndlessTreasureEvent::EndlessTreasureContent::IsItemType);
}

DESCRIBE(Taliko::EndlessTreasureEvent::EndlessTreasureConfig)
{
    FIELDS(EndlessTreasureConfigId, Key, Value);
}

DESCRIBE(Taliko::EndlessTreasureEvent::EndlessTreasure)
{
    // `Occurrence` is left out: it is worked out in the game and is no part of the file.
    FIELDS(CurrentEndlessTreasureStatus, EndlessTreasureId, TreasureName, Description, StartTime, EndTime, RepeatDays);
    // The prefix is a static constant, which no member pointer can name, so a lambda returns it as
    // a string, the same for every treasure.
    Accessor("ImageRelativePath", [](const Taliko::EndlessTreasureEvent::EndlessTreasure&) {
        return std::string(Taliko::EndlessTreasureEvent::EndlessTreasure::ImageRelativePath);
    });
    Accessor("BGPath", &Taliko::EndlessTreasureEvent::EndlessTreasure::BGPath);
    Accessor("IconPath", &Taliko::EndlessTreasureEvent::EndlessTreasure::IconPath);
}

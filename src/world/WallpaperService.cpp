/*
 * Keeps the papering of a player's boutiques as lists of wallpaper ids in the player's saved rows,
 * and turns those ids into shared catalogue objects and back. The constructor builds the catalogue
 * that lookups by id go through. SetBoutiqueIndexer and then Init hand a boutique's list to the
 * scene's controller. StartChangeWallpaper gives the controller ChangeWallpaper as its callback,
 * which saves a change, counts it and reports it. RemapWallpaper rewrites a stored list for
 * another layout. The counting methods read either the stored lists or what the controller has on
 * its walls.
 */
#include "world/WallpaperService.h"

#include "bundles/loaders/PrefabLoader.h"
#include "controller/GameController.h"
#include "data/TagExpression.h"
#include "data/boutique/Boutique.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestRequirementService.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "world/shop/BoutiqueIndexer.h"
#include "world/surfaces/ChangeWallpaperParams.h"
#include "world/surfaces/SurfaceRecord.h"
#include "world/surfaces/WallpaperController.h"

namespace Korrin::Services {
namespace {

constexpr auto FirstOpenKey = "is_first_time_open_updated_boutique";
/// Each manufacturer of wallpapers is this one.
constexpr int WallpaperBrandId = 6;

// Resolves the id 0 to the game's current boutique. Without a game the result stays 0, so callers
// must cope with a lookup that finds no boutique.
int CurrentBoutiqueOf(int boutiqueId)
{
    if (boutiqueId != 0)
        return boutiqueId;
    const auto game = GameController::Instance();
    return game ? game->CurrentBoutiqueId : 0;
}

// Reads a stored wall list, whose items may be numbers or numbers written as text: ["12", 7] gives
// 12 and 7. Position in the list is the wall, so order matters. Anything but a list throws, and so
// does text that std::stoi cannot read; StoredWallpapers catches both.
std::vector<int> StoredIds(const std::string& text)
{
    std::vector<int> ids;
    const Json list = Json::Parse(text.empty() ? "[]" : text);
    if (!list.IsList())
        throw FormatError("The walls are stored as {}", text);
    for (const Json& item : list.Items())
        ids.push_back(item.IsText() ? std::stoi(item.ToString()) : item.AsInt());
    return ids;
}

}

WallpaperService::WallpaperService(Ptr<::UserDataService> userDataService) : _data(std::move(userDataService))
{
    {
        // The inner block ends the profiler's sample here, so that the search for the controller
        // is not measured with the catalogue.
        const VantorAutoProfiler sample("LoadQOXAWallpapers");
        LoadQoxawallpapers();
    }
    _controller = Scene::FindFirst<WallpaperController>();
}

void WallpaperService::SetBoutiqueIndexer(Handle<BoutiqueIndexer> indexer)
{
    // The controller may not have been in the scene when the service was constructed, so it is
    // looked for again. Init does not repeat the search, which is why this call has to come first.
    if (!_controller)
        _controller = Scene::FindFirst<WallpaperController>();
    if (_controller)
        _controller->BoutiqueIndexer = std::move(indexer);
}

void WallpaperService::Init(int boutiqueId)
{
    // Kept even without a controller: a save without a boutique id and the counts of the walls on
    // show both fall back on it.
    _currentBoutiqueId = boutiqueId;
    if (_controller)
        _controller->Init(GetQoxaWallpaperListByBoutique(boutiqueId), GetQoxaWallpaper(DefaultWallpaperId(boutiqueId)));
}

void WallpaperService::UnloadAllWallpapers()
{
    if (_controller)
        _controller->UnloadAllWallpapers();
}

Ptr<QoxaWallpaper> WallpaperService::GetQoxaWallpaper(int wallpaperId) const
{
    // A find and not operator[], which would add an empty entry for an unknown id and could not be
    // used in a const method.
    const auto found = _catalogue.find(wallpaperId);
    if (found != _catalogue.end())
        return found->second;
    Log::Error("Error: QoxaWallpaper not found!");
    return nullptr;
}

// Keyed by wallpaper id, so of two rows with the same id the later one stays. The objects are
// shared: lists for different boutiques point to the same wallpaper.
void WallpaperService::LoadQoxawallpapers()
{
    for (const auto& row : _data->WallpaperList())
        _catalogue[row->WallpaperId] = New<QoxaWallpaper>(row, _data->GetUserWallpaperInventory(row->WallpaperId));
}

int WallpaperService::DefaultWallpaperId(int boutiqueId) const
{
    const auto boutique = _data->GetBoutique(CurrentBoutiqueOf(boutiqueId));
    // An unknown boutique gives 0, which callers pass on to GetQoxaWallpaper or compare with
    // wallpaper ids.
    return boutique ? boutique->DefaultWallpaperId : 0;
}

const std::vector<bool>& WallpaperService::IsFirstTimeOpenUpdatedBoutique()
{
    // The optional tells "not read yet" from "read, but empty". An empty stored list is therefore
    // cached too, and RepairStoredWallsOnce treats it as nothing to repair.
    if (!_isFirstTimeOpenUpdatedBoutique) {
        const Json stored = UserConfigService::Instance()->GetArrayList(FirstOpenKey, Json::List({Json(true)}));
        std::vector<bool> flags;
        for (const Json& flag : stored.Items())
            flags.push_back(flag.AsBool());
        _isFirstTimeOpenUpdatedBoutique = std::move(flags);
    }
    return *_isFirstTimeOpenUpdatedBoutique;
}

void WallpaperService::SaveIsFirstTimeOpenUpdatedBoutique()
{
    Json flags = Json::List();
    // Goes through the getter, so a save before the first read writes back what was stored instead
    // of an empty list.
    for (const bool flag : IsFirstTimeOpenUpdatedBoutique())
        flags.Add(flag);
    UserConfigService::Instance()->SetArrayList(FirstOpenKey, flags);
}

// Goes over all the player's boutiques, not just the one being listed, because a single flag
// covers them together. Errors from a broken list or a failed save pass to StoredWallpapers, which
// logs them.
void WallpaperService::RepairStoredWallsOnce()
{
    const auto& flags = IsFirstTimeOpenUpdatedBoutique();
    if (flags.empty() || !flags.front())
        return;
    for (const auto& owned : _data->UserBoutiqueList()) {
        std::vector<int> ids = StoredIds(owned->WallpaperIdGrid);
        const int length = static_cast<int>(ids.size());
        const int boutique = owned->BoutiqueId;
        int removed = -1;
        // The parity of the length marks a list that still has the extra wall. A list of 14 ids in
        // boutique 1 loses index 11 and keeps 13, which is odd and no longer matches; in boutique
        // 5, 57 becomes 56 in the same way. A second pass after an interrupted one thus leaves the
        // finished boutiques alone. The minimum lengths also keep the erased index inside the
        // list.
        if ((boutique == 1 || boutique == 6) && length >= 13 && length % 2 == 0)
            removed = 11;
        else if (boutique == 5 && length >= 57 && length % 2 == 1)
            removed = 55;
        if (removed < 0)
            continue;
        ids.erase(ids.begin() + removed);
        owned->WallpaperIdGrid = SurfaceRecord::List(ids);
        owned->Save();
    }
    // Cleared after the loop, so an exception on the way leaves the flag true and the next listing
    // tries again. The cached value changes first because the save below writes what the getter
    // returns.
    _isFirstTimeOpenUpdatedBoutique = std::vector<bool>{false};
    SaveIsFirstTimeOpenUpdatedBoutique();
}

// Gives one entry for each stored id, null where the catalogue lacks it. Errors are logged and not
// passed on; as the ids are parsed before the first entry is added, a broken list gives an empty
// result and not half of one.
WallpaperService::Wallpapers WallpaperService::StoredWallpapers(int boutiqueId)
{
    Wallpapers wallpapers;
    try {
        const auto owned = _data->GetUserBoutiqueByBoutiqueId(CurrentBoutiqueOf(boutiqueId));
        // Has to run before WallpaperIdGrid is read below, since it may rewrite that list. It also
        // runs when the player does not own the boutique asked for.
        RepairStoredWallsOnce();
        if (!owned)
            throw KeyError("The player has no boutique {}", boutiqueId);
        for (const int id : StoredIds(owned->WallpaperIdGrid))
            wallpapers.push_back(GetQoxaWallpaper(id));
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    return wallpapers;
}

// Keeps positions, so an index still names the same wall: with 99 gone from the catalogue and a
// default of 1, the ids 3, 99, 5 come back as 3, 1, 5.
WallpaperService::Wallpapers WallpaperService::GetQoxaWallpaperListByBoutique(int boutiqueId)
{
    Wallpapers wallpapers = StoredWallpapers(boutiqueId);
    // An id that the game no longer has leaves no hole: the boutique's default takes its wall.
    const auto fallback = GetQoxaWallpaper(DefaultWallpaperId(boutiqueId));
    for (auto& wallpaper : wallpapers)
        if (!wallpaper)
            wallpaper = fallback;
    // Removes something only if the default is unknown as well. Callers can then use the entries
    // without a null check, but the list may be shorter than the stored one.
    std::erase(wallpapers, nullptr);
    return wallpapers;
}

// Without an id the boutique given to Init is meant, and the game's current one if that is 0 too.
// Null entries are left out, which moves the later ids down by a wall, so callers should pass a
// list without holes.
void WallpaperService::SaveWallpaperConfiguration(const Wallpapers& wallpapers, int boutiqueId)
{
    const auto owned =
        _data->GetUserBoutiqueByBoutiqueId(CurrentBoutiqueOf(boutiqueId ? boutiqueId : _currentBoutiqueId));
    if (!owned)
        return;
    std::vector<int> ids;
    for (const auto& wallpaper : wallpapers)
        if (wallpaper)
            ids.push_back(wallpaper->GetId());
    // The row is changed inside the atomic step together with its save, so that a failed save does
    // not leave the new list in the row.
    _data->Atomically([&] {
        owned->WallpaperIdGrid = SurfaceRecord::List(ids);
        owned->Save();
    });
}

// Matches walls by place. The position of a wall in the base layout's list is its index in the
// stored wallpapers, and the WallIndex of the level's wall is its index in the new list. If base
// wall 1 stands where the level has wall 4, entry 4 of the new list gets stored entry 1.
void WallpaperService::RemapWallpaper(int boutiqueId, int boutiqueLevel)
{
    const Wallpapers stored = GetQoxaWallpaperListByBoutique(boutiqueId);
    // Besides saving the work, this guarantees the last element that the index below falls back
    // on.
    if (stored.empty())
        return;
    // Numbers are padded to two digits: boutique 3 gives Shop03, and its level 2 gives the prefab
    // Shop03_L02 in the same bundle.
    const std::string bundle = fmt::format("Shop{:02}", boutiqueId);
    const auto load = [&](const char* what, const std::string& path) {
        Log::Info("{}{}", what, path);
        const auto loader = Vessa::Loader::PrefabLoader::GetOrCreate(bundle, path);
        // Waits for the load to finish, because the prefab is read in the next statement. A
        // missing prefab gives a null instance, which is reported further down.
        loader->Load().RunToEnd();
        return std::pair{loader, loader->Prefab() ? Instantiate(loader->Prefab()) : nullptr};
    };
    const auto [baseLoader, base] = load("load old: ", fmt::format("Project/AssetBundles/{0}/{0}", bundle));
    const auto [levelLoader, level] =
        load("load new: ", fmt::format("Project/AssetBundles/{0}/{0}_L{1:02}", bundle, boutiqueLevel));
    const auto baseWalls = base ? base->GetComponentInChildren<BoutiqueIndexer>(true) : nullptr;
    const auto levelWalls = level ? level->GetComponentInChildren<BoutiqueIndexer>(true) : nullptr;
    std::optional<Wallpapers> remapped;
    std::string mismatch;
    if (baseWalls && levelWalls) {
        // Starts with one empty slot for each of the level's walls. It stays unset when a layout
        // is missing, and then nothing is saved.
        remapped.emplace(levelWalls->Walls.size());
        for (const auto& wall : levelWalls->Walls) {
            bool matched = false;
            // Does not stop at the first match: if several base walls stand in one place, the last
            // of them decides.
            for (size_t i = 0; i < baseWalls->Walls.size(); ++i) {
                if (!V3Equal(wall->GetTransform()->LocalPosition(),
                             baseWalls->Walls[i]->GetTransform()->LocalPosition()))
                    continue;
                matched = true;
                // Noted and not thrown at once, so that both instances are destroyed and the
                // level's bundle is released first. With several mismatches the last one is
                // reported.
                if (wall->WallIndex < 0 || wall->WallIndex >= std::ssize(*remapped))
                    mismatch =
                        fmt::format("its wall index {} is beyond its {} walls", wall->WallIndex, remapped->size());
                else
                    (*remapped)[wall->WallIndex] = stored[std::min(i, stored.size() - 1)];
            }
            if (!matched)
                mismatch = fmt::format("its wall {} stands where the first layout has none", wall->WallIndex);
        }
    } else {
        Log::Error("The walls of {} at level {} cannot be moved: a layout did not load", bundle, boutiqueLevel);
    }
    // The instances go before the unload below, since they were made from the prefabs that the
    // loaders hold.
    DestroyNow(base);
    DestroyNow(level);
    // The first layout stays loaded for the next boutique to be moved; the level's goes with every reference to it.
    if (!levelLoader->Unloaded())
        levelLoader->UnloadAll();
    // A list with holes would move every later wall's paper onto the wrong wall: the stored one stays as it was.
    if (!mismatch.empty())
        throw FormatError("The walls of {} cannot be moved to level {}: {}", bundle, boutiqueLevel, mismatch);
    if (remapped)
        SaveWallpaperConfiguration(*remapped, boutiqueId);
}

void WallpaperService::StartChangeWallpaper(int wallpaperId, std::function<void(bool)> onComplete,
                                            std::function<void()> onCancel)
{
    const auto wallpaper = GetQoxaWallpaper(wallpaperId);
    if (_controller)
        _controller->StartChangeWallpaper(wallpaper, Weak(this, &WallpaperService::ChangeWallpaper), onCancel);
    // Stored after the controller was called, because onCancel is moved away here and the call
    // above still needs it. Both callbacks stay set after they run, until the next change replaces
    // them.
    _onComplete = std::move(onComplete);
    _onCancel = std::move(onCancel);
}

void WallpaperService::ReportWallpaperPlaced()
{
    if (const auto game = GameController::Instance(); game && game->QuestService())
        game->QuestService()->UpdatePlaceWallpaper();
    if (const auto events = EventController::Instance())
        events->UpdatePlaceWallpaper();
}

bool WallpaperService::ChangeWallpaper(const ChangeWallpaperParams& change)
{
    // Saved first: a save that fails leaves the change pending, to be applied again or cancelled, while the row goes
    // back to what the save holds. Saved after it was counted and taken, a failed change stayed on the walls in play,
    // and the row's next save wrote it after all.
    SaveWallpaperConfiguration(change.CurrentWallpapers);
    // Runs once for each wallpaper in the change, so 3 walls of one and 2 of another add 5 to the
    // count but call onComplete and log the event twice.
    for (const auto& [wallpaper, walls] : change.WallpapersToApply)
        if (wallpaper)
            ApplyWallpaper(wallpaper->GetId(), walls);
    if (const auto game = GameController::Instance(); game && game->ContestRequirementService)
        game->ContestRequirementService->OnWallChanged();
    return true;
}

bool WallpaperService::ApplyWallpaper(int /*wallpaperId*/, int quantity)
{
    // Walls are papered for free: nothing is charged, only counted.
    if (const auto stats = _data->UserStatLogger())
        stats->WallpaperPainted += quantity;
    // A copy, because the callback may start another change, which replaces _onComplete while it
    // runs.
    if (const auto onComplete = _onComplete)
        onComplete(true);
    const auto player = _data->UserData();
    QoxaGoogleAnalyticsService::Instance()->LogGameActionEvent("Decorate_Wallpaper",
                                                               player ? player->UserLevel.Get() : 0);
    return true;
}

void WallpaperService::UpdateDisplayCost(const Ptr<QoxaWallpaper>& wallpaper, int walls)
{
    if (wallpaper)
        wallpaper->ChangeBuyQuantity(std::max(1, walls));
}

void WallpaperService::ResetWallpaperQtyDisplay(const Ptr<QoxaWallpaper>& wallpaper)
{
    if (wallpaper)
        wallpaper->ResetBuyQuantity();
}

void WallpaperService::Cancel()
{
    // A copy: the callback may start another change.
    if (const auto onCancel = _onCancel)
        onCancel();
    if (_controller)
        _controller->Cancel();
}

// Counts what the controller has on its walls, while the overload with a boutique id counts the
// stored list. With walls 1, 1, 4, 7, 4 and default 1, the id 0 gives 3 and the id 4 gives 2;
// asking for 1 by its id counts the default too and gives 2.
int WallpaperService::GetWallPaperCount(int wallpaperId) const
{
    if (!_controller)
        return 0;
    const int fallback = DefaultWallpaperId(_currentBoutiqueId);
    int count = 0;
    for (const auto& wallpaper : _controller->GetAllUsedWallpapers())
        if (wallpaper && (wallpaperId == 0 ? wallpaper->GetId() != fallback : wallpaper->GetId() == wallpaperId))
            ++count;
    return count;
}

int WallpaperService::GetWallPaperCount(int boutiqueId, int wallpaperId, int /*manufacturer*/)
{
    const int boutique = CurrentBoutiqueOf(boutiqueId);
    // Checked first, because listing a boutique the player lacks would log an error and not just
    // give nothing.
    if (!_data->GetUserBoutiqueByBoutiqueId(boutique))
        return 0;
    const int fallback = DefaultWallpaperId(boutique);
    int count = 0;
    for (const auto& wallpaper : GetQoxaWallpaperListByBoutique(boutique))
        if (wallpaperId == 0 ? wallpaper->GetId() != fallback : wallpaper->GetId() == wallpaperId)
            ++count;
    return count;
}

int WallpaperService::GetWallPaperCountByTagAndBrand(int boutiqueId, const std::string& tag, int brandId,
                                                     int /*manufacturer*/)
{
    const int boutique = CurrentBoutiqueOf(boutiqueId);
    // The tag "0" also needs the boutique's own data, since its default wallpaper is what gets
    // left out.
    if (!_data->GetUserBoutiqueByBoutiqueId(boutique) || (tag == "0" && !_data->GetBoutique(boutique)))
        return 0;
    const int fallback = DefaultWallpaperId(boutique);
    const TagExpression expression(tag);
    int count = 0;
    // For the tag "0" the brand is ignored. For another tag, a brand other than 0 or
    // WallpaperBrandId gives 0 whatever the walls hold.
    for (const auto& wallpaper : GetQoxaWallpaperListByBoutique(boutique))
        if (tag == "0" ? wallpaper->GetId() != fallback
                       : expression.Matches(*wallpaper->Cover) && (brandId == 0 || brandId == WallpaperBrandId))
            ++count;
    return count;
}

OrderedMap<Ptr<IAssetTag>, int> WallpaperService::GetWallpaperDict() const
{
    OrderedMap<Ptr<IAssetTag>, int> counts;
    if (!_controller)
        return counts;
    const int fallback = DefaultWallpaperId(_currentBoutiqueId);
    for (const auto& wallpaper : _controller->GetAllUsedWallpapers())
        if (wallpaper && wallpaper->GetId() != fallback) {
            // Counted by cover, so wallpapers that share one cover object would share an entry.
            // Walls 4, 7, 4 give 2 for the cover of 4 and 1 for that of 7.
            const Ptr<IAssetTag> key = wallpaper->Cover;
            counts.insert_or_assign(key, counts.ValueOr(key) + 1);
        }
    return counts;
}

}

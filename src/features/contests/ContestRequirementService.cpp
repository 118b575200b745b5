/*
 * Holds the requirements of the active contest and decides which of them the player currently
 * meets. SetActiveContest loads the rows, chooses how the character's outfit is read and evaluates
 * the requirements; the change handlers then evaluate only the affected types and publish a
 * message. An evaluation gathers assets from the outfit, the shelves or the boutique, counts those
 * that match the conditions and compares the count with the wanted quantity; for staff and
 * mannequins it does this per figure and then counts the figures. Results are written onto the
 * requirement rows, which the flat list and the lists by type share. CanSubmit reads those stored
 * results, so a handler has to run after a change for its answer to be current.
 */
#include "features/contests/ContestRequirementService.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserMannequinWornItem.h"
#include "data/user/UserUnlockItem.h"
#include "features/contests/ContestService.h"
#include "features/dressup/CharacterEquipMethod.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/TableQuery.h"
#include "kits/binding/Messenger.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "world/FloorTileService.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"
#include "world/WallpaperService.h"

#include <set>

namespace Korrin::Services {

using Type = DB::ContestRequirement::ContestRequirementType;
using Label = DB::ContestRequirement::LabelType;
using Update = ContestRequirementUpdateMessage::UpdateTypeEnum;

namespace {

// These ids choose the source to search: 3 and 5 lead to the placed furniture, 4 to the wallpaper
// and floor tiles.
constexpr int FurnitureMetaCategory = 3;
constexpr int SurfaceMetaCategory = 4;
constexpr int OtherFurnitureMetaCategory = 5;
// MatchesCondition uses these type ids to tell a floor tile from a wallpaper.
constexpr int FloorTileType = 9;
constexpr int WallpaperType = 10;

bool Has(const auto& values, int wanted)
{
    return std::ranges::find(values, wanted) != std::ranges::end(values);
}

bool AnyConditionLabelled(const DB::ContestRequirement& requirement, std::string_view label)
{
    return std::ranges::any_of(requirement.Conditions,
                               [&](const auto& condition) { return condition->Label == label; });
}

/// A value takes part only when it is above 0.
bool Names(const DB::ContestRequirementContent& condition, int id)
{
    // The two values are alternatives: with 0 and 7 only id 7 matches. Id 0 matches nothing, so an
    // asset without a brand or deal cannot match a value that was left unset.
    return (condition.IntValue > 0 && condition.IntValue == id) ||
           (condition.IntValueOr > 0 && condition.IntValueOr == id);
}

bool IsUncategorised(const DB::ContestRequirement& requirement)
{
    // Both ids have to be 0; a requirement with 0 and 4 does have a category, through its
    // alternative.
    return requirement.MetaCategoryId == 0 && requirement.MetaCategoryIdOr == 0;
}

}

ContestRequirementService::ContestRequirementService(Ptr<::UserDataService> userDataService,
                                                     Handle<GameController> gameController)
    : _userDataService(std::move(userDataService)), _gameController(std::move(gameController))
{
}

Ptr<::UserDataService> ContestRequirementService::Data() const
{
    // An injected service wins; otherwise the shared instance is asked for on each call and not
    // kept.
    return _userDataService ? _userDataService : ::UserDataService::Instance();
}

Handle<GameController> ContestRequirementService::Game() const
{
    // The handle can be empty, so callers test it before they reach for a service of the game.
    return _gameController ? _gameController : GameController::Instance();
}

int ContestRequirementService::CurrentBoutiqueId() const
{
    const auto game = Game();
    // Without a game the result is 0, the same number that requirements use for "no particular
    // boutique".
    return game ? game->CurrentBoutiqueId : 0;
}

void ContestRequirementService::Publish(Update type, int contestId) const
{
    Messenger::Publish(ContestRequirementUpdateMessage{type, contestId});
}

bool ContestRequirementService::IsBoutiqueContest() const
{
    return _activeContest && _activeContest->IsBoutiqueContest();
}

bool ContestRequirementService::IsFashionContest() const
{
    return _activeContest && _activeContest->IsFashionContest();
}

// The active contest

void ContestRequirementService::SetActiveContest(int contestId, int characterId)
{
    // An unknown contest changes nothing: the previous contest, its requirements and the saved id
    // all stay.
    const auto contest = Data()->GetContest(contestId);
    if (!contest)
        return;
    // Only a boutique contest is remembered across sessions; ResumeActiveBoutiqueContest reads
    // this id back.
    if (contest->IsBoutiqueContest())
        if (const auto prefs = Vessa::IO::Preferences::Instance()) {
            prefs->SetInt(ACTIVE_BOUTIQUE_CONTEST_ID, contestId);
            prefs->Save();
        }
    _activeContestId = contestId;
    InitContestRequirement(contestId);
    // The equip method has to be in place before CheckAllRequirements, because outfit requirements
    // read the worn items, pose and expression through it. A character for which the user has no
    // row gets a temporary method built from the id.
    const auto character = Data()->GetUserCharacterByCharacterId(characterId);
    _characterEquipMethod = character ? Ptr<ICharacterEquipMethod>(New<UserCharacterEquipMethod>(Data(), character))
                                      : Ptr<ICharacterEquipMethod>(New<TempCharacterEquipMethod>(Data(), characterId));
    CheckAllRequirements();
    // Published last, so that listeners find the results of the new contest already written.
    Publish(Update::SetActiveContest, contestId);
}

void ContestRequirementService::RemoveActiveContest()
{
    // With the list emptied, CanSubmit returns true at its first test. The saved boutique contest
    // id is left alone.
    _activeContestId = 0;
    _currentContestRequirements.clear();
    Publish(Update::RemoveActiveContest);
}

void ContestRequirementService::ResumeActiveBoutiqueContest()
{
    const auto prefs = Vessa::IO::Preferences::Instance();
    const int id = prefs ? prefs->GetInt(ACTIVE_BOUTIQUE_CONTEST_ID, 0) : 0;
    if (id <= 0)
        return;
    const auto game = Game();
    const auto contests = game ? game->ContestService : nullptr;
    // The contest must still be in the list of contests open for entry; no game or no contest
    // service counts as not open.
    const bool isOpen = contests && std::ranges::any_of(contests->GetEnterList(0),
                                                        [&](const auto& contest) { return contest->ContestId == id; });
    if (isOpen && !contests->HasJoinContest(id))
        return SetActiveContest(id, 1);
    // Reached when the saved contest is closed or already joined. Writing 0 makes the next call
    // stop at the id test above. The preferences cannot be null here, since without them the id
    // would have been 0.
    prefs->SetInt(ACTIVE_BOUTIQUE_CONTEST_ID, 0);
    prefs->Save();
}

ContestRequirementService::Requirements ContestRequirementService::findRequirementsByContestId(int contestId)
{
    Requirements found;
    if (!Data()->GetContest(contestId))
        return found;
    for (const auto& requirement : Data()
                                       ->Table<DB::ContestRequirement>()
                                       .Where(&DB::ContestRequirement::ContestId, RowIdOf(contestId))
                                       .ToList()) {
        // The conditions are attached by a second query for each requirement. This step matters
        // for the result: a requirement whose list is empty accepts any asset, because a test over
        // no conditions is true.
        requirement->Conditions =
            Data()
                ->Table<DB::ContestRequirementContent>()
                .Where(&DB::ContestRequirementContent::ContestRequirementId, requirement->ContestRequirementId)
                .ToList();
        found.push_back(requirement);
    }
    return found;
}

void ContestRequirementService::InitContestRequirement(int contestId)
{
    IsContestDummyTest = false;
    // The old lists are dropped before the contest is looked up, so a failed lookup leaves no
    // requirements of the former contest behind.
    _activeContestRequirements.emplace();
    _currentContestRequirements = {};
    const auto contest = Data()->GetContest(contestId);
    if (!contest) {
        Log::Error("Error setting active contest req, contest not found");
        return;
    }
    _activeContestId = contestId;
    _activeContest = contest;
    for (const auto& requirement : findRequirementsByContestId(contestId)) {
        // The same row goes into the list for its type and into the flat list. A result that a
        // handler writes through the first is therefore seen by CanSubmit through the second.
        GetActiveContestRequirements(requirement->RequirementType).push_back(requirement);
        _currentContestRequirements.push_back(requirement);
    }
}

ContestRequirementService::Requirements&
ContestRequirementService::GetActiveContestRequirements(const std::string& type)
{
    if (!_activeContestRequirements)
        _activeContestRequirements.emplace();
    // A type that has no requirements gets an empty list on first access, so the handlers can loop
    // over it without a test.
    return (*_activeContestRequirements)[type];
}

// Change handlers

void ContestRequirementService::OnWallChanged()
{
    ReevaluateSurfaces(Update::OnWallChanged);
}

void ContestRequirementService::OnFloorChanged()
{
    ReevaluateSurfaces(Update::OnFloorChanged);
}

void ContestRequirementService::ReevaluateSurfaces(ContestRequirementUpdateMessage::UpdateTypeEnum kind)
{
    if (!HasActiveContest())
        return;
    for (const auto& requirement : GetActiveContestRequirements(Type::BoutiqueFurniture)) {
        // Ids 0 and 0 take the first branch, and a 4 in either place takes the second. A
        // requirement with 3 and 0 keeps its stored result, since walls and floor have no bearing
        // on it.
        if (IsUncategorised(*requirement))
            requirement->IsMetRequirement = EvaluateUncategorisedFurniture(*requirement);
        else if (requirement->MetaCategoryId == 0 || requirement->MetaCategoryId == SurfaceMetaCategory ||
                 requirement->MetaCategoryIdOr == SurfaceMetaCategory)
            requirement->IsMetRequirement = EvaluateWallpaperAndFloorTile(*requirement);
    }
    Publish(kind);
}

void ContestRequirementService::OnFurnitureChanged()
{
    if (!HasActiveContest())
        return;
    for (const auto& requirement : GetActiveContestRequirements(Type::BoutiqueFurniture)) {
        // Only the first category id is examined here. A requirement for category 4 keeps its
        // result, because moving furniture does not change the walls or the floor.
        if (requirement->MetaCategoryId == FurnitureMetaCategory ||
            requirement->MetaCategoryId == OtherFurnitureMetaCategory)
            requirement->IsMetRequirement = EvaluateFurniture(*requirement);
        else if (IsUncategorised(*requirement))
            requirement->IsMetRequirement = EvaluateUncategorisedFurniture(*requirement);
    }
    Publish(Update::OnFurnitureChanged);
}

// The walls and floors alone would undo a requirement that furniture meets, after every load and every change of a
// wall or the floor; all three handlers use this rule.
bool ContestRequirementService::EvaluateUncategorisedFurniture(DB::ContestRequirement& requirement)
{
    // The sources are judged separately and their counts are not added: for a quantity of 3, two
    // pieces of furniture and one wallpaper do not suffice. Only EvaluateFurniture writes
    // FullfillCount, so the stored count is that of the furniture.
    const bool furniture = EvaluateFurniture(requirement);
    const bool floor = EvaluateFloorTile(requirement);
    const bool walls = EvaluateWallpaper(requirement);
    return furniture || floor || walls;
}

void ContestRequirementService::OnStockChanged()
{
    if (!HasActiveContest())
        return;
    // Covers what is on sale; the furniture that holds the goods is judged by OnFurnitureChanged.
    for (const auto& requirement : GetActiveContestRequirements(Type::BoutiqueStockItem))
        requirement->IsMetRequirement = EvaluateBoutiqueStockItemRequirement(*requirement);
    Publish(Update::OnStockChanged);
}

void ContestRequirementService::OnStaffDressupChanged()
{
    if (!HasActiveContest())
        return;
    // The two types read different outfits: the first that of the contest's character through the
    // equip method, the second those of the staff who belong to the current boutique.
    for (const auto& requirement : GetActiveContestRequirements(Type::FashionDressStaff))
        requirement->IsMetRequirement = EvaluateFashionDressStaffRequirement(*requirement);
    for (const auto& requirement : GetActiveContestRequirements(Type::BoutiqueDressStaff))
        requirement->IsMetRequirement = EvaluateBoutiqueDressStaff(*requirement);
    Publish(Update::OnStaffChanged);
}

void ContestRequirementService::OnMannequinDressupChanged()
{
    if (!HasActiveContest())
        return;
    // The whole set of mannequins is counted again, because the requirement asks for a number of
    // dressed mannequins and not for one in particular.
    for (const auto& requirement : GetActiveContestRequirements(Type::BoutiqueMannequin))
        requirement->IsMetRequirement = EvaluateBoutiqueMannequinWornItems(*requirement);
    Publish(Update::OnMannequinChanged);
}

void ContestRequirementService::CheckAllRequirements()
{
    const auto game = Game();
    const bool isDressupOpen = game && game->IsDressupTabOpen;
    for (const auto& requirement : _currentContestRequirements) {
        const std::string& kind = requirement->RequirementType;
        // While the dress-up tab is open only the outfit is judged; requirements of other types
        // keep the result they had.
        if (isDressupOpen && kind != Type::FashionDressStaff)
            continue;
        if (kind == Type::FashionDressStaff)
            requirement->IsMetRequirement = EvaluateFashionDressStaffRequirement(*requirement);
        else if (kind == Type::BoutiqueStockItem)
            requirement->IsMetRequirement = EvaluateBoutiqueStockItemRequirement(*requirement);
        else if (kind == Type::BoutiqueDressStaff)
            requirement->IsMetRequirement = EvaluateBoutiqueDressStaff(*requirement);
        else if (kind == Type::BoutiqueMannequin)
            requirement->IsMetRequirement = EvaluateBoutiqueMannequinWornItems(*requirement);
        else if (kind == Type::BoutiqueFurniture) {
            const int category = requirement->MetaCategoryId;
            if (category == FurnitureMetaCategory || category == OtherFurnitureMetaCategory)
                requirement->IsMetRequirement = EvaluateFurniture(*requirement);
            else if (category == SurfaceMetaCategory)
                requirement->IsMetRequirement = EvaluateWallpaperAndFloorTile(*requirement);
            else {
                // Takes any first category other than 3, 4 and 5, including 0. Wallpaper and floor
                // tiles are added together here, and the furniture is examined only when they do
                // not suffice. FullfillCount therefore holds the surface count when the surfaces
                // pass and the furniture count otherwise.
                const bool surfaces = EvaluateWallpaperAndFloorTile(*requirement);
                requirement->IsMetRequirement = surfaces || EvaluateFurniture(*requirement);
                Log::Error("Boutique Furniture Requirement but not Meta Category FOund");
            }
        }
    }
}

// Matching

bool ContestRequirementService::MatchesCondition(const IAssetTag* asset, const DB::ContestRequirementContent& condition)
{
    // A label that no branch below handles, such as SpecificPose, matches no asset; poses and
    // expressions have their own checks further down.
    if (!asset || condition.Label.empty())
        return false;
    const std::string& label = condition.Label;
    // Goes through Names, so an asset id of 0 cannot match here either.
    const auto either = [&](std::initializer_list<int> values) {
        return std::ranges::any_of(values, [&](int value) { return Names(condition, value); });
    };
    if (label == Label::Brand)
        return either({asset->GetBrandId()});
    if (label == Label::Deal)
        return either({asset->GetDealId()});
    if (label == Label::Collection)
        return either({asset->GetCollectionId()});
    if (label == Label::SpecificItem)
        return either({asset->GetSpecificId()});
    // A condition can name a type or its parent: an asset of type 12 with parent 4 matches a
    // condition for 12 and one for 4.
    if (label == Label::Type)
        return either({asset->GetTypeId()}) || (asset->GetParentTypeId() > 0 && either({asset->GetParentTypeId()}));
    if (label == Label::Color) {
        // One colour in common is enough, so an asset tagged 2 and 8 matches a condition for 8.
        // Features below work the same way.
        const ColorTagIds colors = asset->GetColorTagIds();
        return std::ranges::any_of(colors, [&](int value) { return Names(condition, value); });
    }
    if (label == Label::Feature) {
        const FeatureTagIds features = asset->GetFeatureTagIds();
        return std::ranges::any_of(features, [&](int value) { return Names(condition, value); });
    }
    // The specific id alone does not say what kind of asset it belongs to, so the category is
    // tested as well; the two surface labels below test the type for the same reason.
    if (label == Label::Furniture)
        return either({asset->GetSpecificId()}) && asset->GetMetaCategoryId() == FurnitureMetaCategory;
    if (label == Label::FloorTile)
        return either({asset->GetSpecificId()}) && asset->GetTypeId() == FloorTileType;
    if (label == Label::Wallpaper)
        return either({asset->GetSpecificId()}) && asset->GetTypeId() == WallpaperType;
    // Only the flag counts; the values of the condition play no part.
    if (label == Label::AwardItem)
        return asset->GetIsAwardItem();
    return false;
}

bool ContestRequirementService::AllConditionsMatch(const DB::ContestRequirement& requirement, const IAssetTag& asset)
{
    // Conditions are joined by "and", while the two values inside one are joined by "or": Brand 5
    // or 6 together with Color 3 asks for an asset of either brand in that colour.
    return std::ranges::all_of(requirement.Conditions,
                               [&](const auto& condition) { return MatchesCondition(&asset, *condition); });
}

bool ContestRequirementService::IsAllConditionMet(const DB::ContestRequirement& requirement,
                                                  const IAssetTag& asset) const
{
    const int category = asset.GetMetaCategoryId();
    // With both categories set the asset may be in either, with one set it must be in that one,
    // and with none this test lets it through. For 1 and 2, an asset of category 2 passes and one
    // of category 3 fails.
    if (requirement.MetaCategoryId > 0 && requirement.MetaCategoryIdOr > 0) {
        if (category != requirement.MetaCategoryId && category != requirement.MetaCategoryIdOr)
            return false;
    } else if (requirement.MetaCategoryId > 0 && category != requirement.MetaCategoryId) {
        return false;
    } else if (requirement.MetaCategoryIdOr > 0 && category != requirement.MetaCategoryIdOr) {
        return false;
    }
    // A used asset still counts for the contest it was last submitted to, which keeps an entry
    // valid for its own contest. For contest 50, an item last submitted to 50 passes and one last
    // submitted to 49 fails, unless reuse is allowed.
    if (!requirement.AllowReuse && asset.IsUsedItem() && asset.GetLastSubmitedContestId() != requirement.ContestId)
        return false;
    return AllConditionsMatch(requirement, asset);
}

bool ContestRequirementService::MatchesAsset(const DB::ContestRequirement& requirement, const IAssetTag& asset) const
{
    return IsAllConditionMet(requirement, asset);
}

bool ContestRequirementService::MeetsQuantity(int quantity, int count)
{
    // A quantity of 3 is met by three or more, and -1 is met only by none at all. Any other
    // quantity, 0 included, is not met by any count.
    if (quantity >= 1)
        return count >= quantity;
    return quantity == -1 && count == 0;
}

bool ContestRequirementService::IsAssetMeetRequirement(DB::ContestRequirement& requirement, const AssetList& assets)
{
    int count = 0;
    std::set<int> seen;
    for (const auto& asset : assets) {
        if (!asset)
            continue;
        // The id is noted before the asset is tested, so the first asset with an id decides for
        // its duplicates. Ids 7, 7 and 9 can count for at most 2.
        if (requirement.NeedUnique && !seen.insert(asset->GetSpecificId()).second)
            continue;
        if (IsAllConditionMet(requirement, *asset))
            ++count;
    }
    // Stored whether or not the quantity is reached, so the row also tells how far the player has
    // come.
    requirement.FullfillCount = count;
    return MeetsQuantity(requirement.Quantity, count);
}

int ContestRequirementService::CheckAssetTagFullfillCount(const DB::ContestRequirement& requirement,
                                                          const QuantityMap& assets)
{
    int count = 0;
    // The map gives the amount for each asset: an entry of 4 adds 4, or 1 when the assets have to
    // be unique. Only the conditions are tested here; the category and reuse tests of
    // IsAllConditionMet do not apply to this path.
    for (const auto& [asset, quantity] : assets)
        if (asset && AllConditionsMatch(requirement, *asset))
            count += requirement.NeedUnique ? (quantity > 0 ? 1 : 0) : quantity;
    return count;
}

bool ContestRequirementService::IsMeetRequirement(const DB::ContestRequirement& requirement,
                                                  const QuantityMap& assets) const
{
    // Returns a verdict and leaves FullfillCount as it is, unlike IsMeetRequirementMultiSource
    // below.
    return MeetsQuantity(requirement.Quantity, CheckAssetTagFullfillCount(requirement, assets));
}

bool ContestRequirementService::IsMeetRequirementMultiSource(DB::ContestRequirement& requirement,
                                                             const QuantityMap& first, const QuantityMap& second) const
{
    // The sources are added before the comparison, so two wallpapers and one floor tile meet a
    // quantity of 3. Uniqueness is applied within each map.
    requirement.FullfillCount =
        CheckAssetTagFullfillCount(requirement, first) + CheckAssetTagFullfillCount(requirement, second);
    return MeetsQuantity(requirement.Quantity, requirement.FullfillCount);
}

// Kinds

bool ContestRequirementService::EvaluateFashionDressStaffRequirement(DB::ContestRequirement& requirement)
{
    // Without a character nothing is worn, so only a requirement with quantity -1 is met.
    if (!_characterEquipMethod) {
        requirement.FullfillCount = 0;
        return MeetsQuantity(requirement.Quantity, 0);
    }
    // One condition about a pose turns the whole requirement into a pose check, and the worn items
    // are not looked at. Poses are tested before expressions.
    if (AnyConditionLabelled(requirement, Label::SpecificPose))
        return IsPoseMeetRequirement(requirement, _characterEquipMethod->GetCharacterEquippedPose());
    if (AnyConditionLabelled(requirement, Label::SpecificExpression))
        return IsExpressionMeetRequirement(requirement, _characterEquipMethod->GetCharacterEquippedExpression());
    AssetList worn;
    for (const auto& item : _characterEquipMethod->GetCharacterWornItemList())
        if (item)
            worn.push_back(item);
    return IsAssetMeetRequirement(requirement, worn);
}

bool ContestRequirementService::IsPoseMeetRequirement(DB::ContestRequirement& requirement, const Ptr<DB::Pose>& pose)
{
    bool passes = false;
    if (pose) {
        // The unlock row is needed twice: a pose without one does not count, and it tells which
        // contest the pose was last submitted to.
        const auto unlock = Data()->getUserUnlockItemByUnlockId(UnlockTypeEnum::Pose, pose->PoseId);
        // The same reuse rule as for items: a used pose passes when reuse is allowed or when its
        // last submission was to this contest.
        const bool reusable = requirement.AllowReuse || !pose->IsUsed() ||
                              (unlock && unlock->LastSubmitedContestId == requirement.ContestId);
        // The values of all conditions are compared with the pose id, and the labels are not
        // consulted at this point.
        passes = unlock && reusable && std::ranges::all_of(requirement.Conditions, [&](const auto& condition) {
                     return Names(*condition, pose->PoseId);
                 });
    }
    // A character has one pose, so the count is 0 or 1. A quantity of 1 needs the pose, -1 is met
    // while it is absent, and a quantity of 2 is out of reach.
    requirement.FullfillCount = passes ? 1 : 0;
    return MeetsQuantity(requirement.Quantity, requirement.FullfillCount);
}

bool ContestRequirementService::IsExpressionMeetRequirement(DB::ContestRequirement& requirement,
                                                            const Ptr<DB::Expression>& expression)
{
    // Follows the same steps as IsPoseMeetRequirement, so a change to the unlock or reuse rule in
    // one belongs in the other too.
    bool passes = false;
    if (expression) {
        const auto unlock = Data()->getUserUnlockItemByUnlockId(UnlockTypeEnum::Expression, expression->ExpressionId);
        const bool reusable = requirement.AllowReuse || !expression->IsUsed() ||
                              (unlock && unlock->LastSubmitedContestId == requirement.ContestId);
        passes = unlock && reusable && std::ranges::all_of(requirement.Conditions, [&](const auto& condition) {
                     return Names(*condition, expression->ExpressionId);
                 });
    }
    requirement.FullfillCount = passes ? 1 : 0;
    return MeetsQuantity(requirement.Quantity, requirement.FullfillCount);
}

bool ContestRequirementService::EvaluateBoutiqueStockItemRequirement(DB::ContestRequirement& requirement)
{
    AssetList stocked;
    const auto game = Game();
    if (const auto furniture = game ? game->FurnitureService : nullptr)
        for (const auto& piece : furniture->FurnitureList) {
            // Furniture counts here only while it has goods left to sell. Each such piece adds one
            // asset however large its stock is, so a rack with 20 shirts counts once.
            if (!piece || piece->OnSaleProductId < 1 || piece->OnSaleQuantity <= 0)
                continue;
            const auto product = Data()->GetProduct(piece->OnSaleProductId);
            if (!product)
                continue;
            // A product stands for an item or for props, and the item id decides. If that id is
            // set but its row is missing, the product is skipped and the props are not tried.
            if (product->ItemId >= 1) {
                if (const auto item = Data()->GetItem(product->ItemId))
                    stocked.push_back(item);
            } else if (const auto props = Data()->GetProps(product->PropsId)) {
                stocked.push_back(props);
            }
        }
    return IsAssetMeetRequirement(requirement, stocked);
}

bool ContestRequirementService::AltCheckBoutiqueStockRequirement(const DB::ContestRequirement& requirement)
{
    // Counts items only, without props, piece by piece and without regard to NeedUnique. The
    // result is returned and nothing is written to the requirement.
    int count = 0;
    const auto game = Game();
    if (const auto furniture = game ? game->FurnitureService : nullptr)
        for (const auto& piece : furniture->FurnitureList) {
            if (!piece || piece->OnSaleProductId < 1 || piece->OnSaleQuantity < 1)
                continue;
            const auto product = Data()->GetProduct(piece->OnSaleProductId);
            const auto item = product && product->ItemId >= 1 ? Data()->GetItem(product->ItemId) : nullptr;
            if (item && IsAllConditionMet(requirement, *item))
                ++count;
        }
    return MeetsQuantity(requirement.Quantity, count);
}

ContestRequirementService::AssetList ContestRequirementService::ItemsOf(const std::vector<int>& itemIds)
{
    AssetList items;
    // Ids without a row are dropped, while repeated ids stay as separate assets; it is the matcher
    // that removes duplicates when the requirement asks for unique ones.
    for (const int id : itemIds)
        if (const auto item = Data()->GetItem(id))
            items.push_back(item);
    return items;
}

bool ContestRequirementService::EvaluateBoutiqueDressStaff(DB::ContestRequirement& requirement)
{
    const int boutique = CurrentBoutiqueId();
    int dressed = 0;
    for (const auto& character : Data()->UserCharacterList()) {
        const auto info = Data()->GetCharacter(character->CharacterId);
        // A character tied to boutique 0 counts in whichever boutique is current.
        if (!info || (info->BoutiqueId != boutique && info->BoutiqueId != 0))
            continue;
        std::vector<int> ids;
        for (const auto& worn : Data()->GetUserCharacterWornItemList(character))
            ids.push_back(worn->ItemId);
        // Each character has to reach Quantity with their own clothes, and nothing is added up
        // across characters. With Quantity 2 and DressupQuantity 3, three characters must each
        // wear two matching items. FullfillCount is overwritten on each pass and ends with the
        // last character's count.
        if (IsAssetMeetRequirement(requirement, ItemsOf(ids)))
            ++dressed;
    }
    requirement.DressupFullfillCount = dressed;
    // A DressupQuantity of 0 is met even when nobody is dressed.
    return dressed >= requirement.DressupQuantity;
}

bool ContestRequirementService::EvaluateBoutiqueMannequinWornItems(DB::ContestRequirement& requirement)
{
    const int boutique = CurrentBoutiqueId();
    int dressed = 0;
    for (const auto& row : Data()->UserFurnitureList()) {
        // Works from the user's stored furniture rows, not from the pieces in the open scene that
        // the furniture check uses.
        if (row->UserBoutiqueId != boutique)
            continue;
        const auto furniture = Data()->GetFurniture(row->FurnitureId);
        // A MannequinId of 0 accepts any mannequin; any other value accepts only that model.
        if (!furniture || furniture->FurnitureType != "mannequin" ||
            (requirement.MannequinId != 0 && row->FurnitureId != requirement.MannequinId))
            continue;
        std::vector<int> ids;
        // Clothes are looked up by the id of the user's own piece, so two mannequins of the same
        // model are judged separately.
        for (const auto& worn : Data()->GetUserMannequinWornItemList(row->UserFurnitureId))
            ids.push_back(worn->ItemId);
        if (IsAssetMeetRequirement(requirement, ItemsOf(ids)))
            ++dressed;
    }
    requirement.DressupFullfillCount = dressed;
    return dressed >= requirement.DressupQuantity;
}

bool ContestRequirementService::CheckFurnitureBoutique(const DB::ContestRequirement& requirement, int boutiqueId) const
{
    // Ids 3 and 0 allow boutique 3 only, 3 and 5 allow either of the two, and 0 and 0 allow any
    // boutique.
    return (requirement.BoutiqueId >= 1 && requirement.BoutiqueId == boutiqueId) ||
           (requirement.BoutiqueIdOr >= 1 && requirement.BoutiqueIdOr == boutiqueId) ||
           (requirement.BoutiqueId == 0 && requirement.BoutiqueIdOr == 0);
}

bool ContestRequirementService::EvaluateFurniture(DB::ContestRequirement& requirement)
{
    AssetList placed;
    const int boutique = CurrentBoutiqueId();
    const auto game = Game();
    if (const auto furniture = game ? game->FurnitureService : nullptr)
        for (const auto& piece : furniture->FurnitureList) {
            // The boutique test does not depend on the piece: in a boutique that the requirement
            // does not allow, the list stays empty and only a quantity of -1 is met. The null test
            // on UserFurniture has to come before its boutique id is read.
            if (!piece || !piece->IsOwnedFurniture() || !piece->UserFurniture ||
                piece->UserFurniture->UserBoutiqueId != boutique || !CheckFurnitureBoutique(requirement, boutique))
                continue;
            placed.push_back(piece);
        }
    return IsAssetMeetRequirement(requirement, placed);
}

bool ContestRequirementService::EvaluateWallpaperAndFloorTile(DB::ContestRequirement& requirement)
{
    const auto game = Game();
    // A missing game or service gives an empty map, which counts as 0 and is not an error. The
    // maps are held in locals so that they outlive the call that reads them.
    const QuantityMap walls =
        game && game->WallpaperService ? game->WallpaperService->GetWallpaperDict() : QuantityMap{};
    const QuantityMap floor =
        game && game->FloorTileService ? game->FloorTileService->GetFloorTileDict() : QuantityMap{};
    return IsMeetRequirementMultiSource(requirement, walls, floor);
}

bool ContestRequirementService::EvaluateWallpaper(DB::ContestRequirement& requirement)
{
    // Judges the wallpapers alone and stores no count. EvaluateUncategorisedFurniture relies on
    // that, since it calls this and EvaluateFloorTile after the furniture count has been written.
    const auto game = Game();
    return IsMeetRequirement(requirement, game && game->WallpaperService ? game->WallpaperService->GetWallpaperDict()
                                                                         : QuantityMap{});
}

bool ContestRequirementService::EvaluateFloorTile(DB::ContestRequirement& requirement)
{
    const auto game = Game();
    return IsMeetRequirement(requirement, game && game->FloorTileService ? game->FloorTileService->GetFloorTileDict()
                                                                         : QuantityMap{});
}

// Submission check

void ContestRequirementService::ShowAlert(const Ptr<Corvane::Bindwell::Plugins::UserInteraction::Alert>& alert) const
{
    const auto game = Game();
    // Without a main menu the alert is dropped silently; the caller's verdict does not depend on
    // whether it was shown.
    if (game && game->MainMenu())
        game->MainMenu()->ShowAlert(alert);
}

bool ContestRequirementService::AlertFutureDeal(int dealId, bool showAlert) const
{
    // Returns true only when it has also raised the alert. With showAlert false the deal is not
    // looked up, so future deals affect only the calls that may show alerts.
    if (!showAlert || dealId <= 0 || !Data()->IsFutureDealItem(dealId, _activeContest))
        return false;
    ShowAlert(AlertFactory::ForTimeTraveller());
    return true;
}

bool ContestRequirementService::CanSubmit(bool showAlert)
{
    // No requirements means nothing to fail, so an empty list can be submitted.
    if (_currentContestRequirements.empty())
        return true;
    if (!IsBoutiqueContest() && _characterEquipMethod && _activeContest) {
        // The items offered to the contest's required character. A worn item found in this list
        // skips the deal and category tests below.
        const auto allowed = Data()->GetItemListForCharacter(_activeContest->RequireCharacterId);
        const auto isAllowed = [&](const DB::Item& item) {
            return std::ranges::any_of(allowed,
                                       [&](const auto& other) { return other && other->ItemId == item.ItemId; });
        };
        for (const auto& item : _characterEquipMethod->GetCharacterWornItemList()) {
            if (!item || isAllowed(*item))
                continue;
            // An item without a valid id passes 0, which AlertFutureDeal treats as no deal.
            if (AlertFutureDeal(item->ItemId >= 1 ? item->DealId : 0, showAlert))
                return false;
            const auto category = item->CategoryId >= 1 ? Data()->GetCategory(item->CategoryId) : nullptr;
            // Categories 15 and 16 are barred only when the required character is not 1. An item
            // outside the list that has neither a future deal nor one of these categories does not
            // stop the submission here.
            if (category && _activeContest->RequireCharacterId != 1 &&
                (category->CategoryId == 15 || category->CategoryId == 16)) {
                if (showAlert) {
                    std::string name;
                    // The item's name comes from its product or, failing that, from its
                    // customization row; if neither exists the alert gets an empty name.
                    if (const auto product = Data()->GetProductByItemId(item->ItemId))
                        name = product->Name;
                    else if (const auto look = Data()->GetYouCustomizationByItemId(item->ItemId))
                        name = look->Name;
                    ShowAlert(AlertFactory::NotAbleToUseThisItem(name));
                }
                return false;
            }
        }
        // Pose and expression are not among the worn items, so their deals are tested on their
        // own.
        if (const auto pose = _characterEquipMethod->GetCharacterEquippedPose();
            pose && AlertFutureDeal(pose->DealId, showAlert))
            return false;
        if (const auto expression = _characterEquipMethod->GetCharacterEquippedExpression();
            expression && AlertFutureDeal(expression->DealId, showAlert))
            return false;
    }
    if (IsBoutiqueContest()) {
        std::vector<int> boutiques;
        for (const auto& requirement : _currentContestRequirements)
            for (int id : {requirement->BoutiqueId, requirement->BoutiqueIdOr}) {
                // An id of 0 stands for the current boutique. Ids 3 and 0 in boutique 7 therefore
                // have both 3 and 7 examined.
                id = id == 0 ? CurrentBoutiqueId() : id;
                // Requirements often name the same boutique, and this keeps its furniture and
                // walls from being scanned again.
                if (!Has(boutiques, id))
                    boutiques.push_back(id);
            }
        for (const int boutique : boutiques) {
            for (const auto& row : Data()->UserFurnitureList()) {
                // Covers all furniture rows of the boutique, whether or not a requirement asks for
                // the piece.
                if (row->UserBoutiqueId != boutique)
                    continue;
                if (const auto furniture = Data()->GetFurniture(row->FurnitureId);
                    furniture && AlertFutureDeal(furniture->DealId, showAlert))
                    return false;
            }
            // Only the wallpapers on the boutique's walls: one that waits unplaced in a future deal does not bar it.
            const auto owned = Data()->GetUserBoutiqueByBoutiqueId(boutique);
            // The grid is stored as JSON text. Text that does not parse, a value that is not a
            // list and entries that are not numbers are passed over and do not stop the
            // submission.
            const auto grid = owned ? Json::TryParse(owned->WallpaperIdGrid.Get()) : std::nullopt;
            if (grid && grid->IsList())
                for (const Json& id : grid->Items())
                    if (const auto wallpaper = id.IsNumber() ? Data()->GetWallpaper(id.AsInt()) : nullptr;
                        wallpaper && AlertFutureDeal(wallpaper->DealId, showAlert))
                        return false;
        }
    }
    // Comes last, so a deal alert is raised even when a requirement is still open. It reads the
    // results of the latest evaluation and computes nothing anew; one unmet requirement is enough
    // for false.
    return std::ranges::none_of(_currentContestRequirements,
                                [](const auto& requirement) { return !requirement->IsMetRequirement; });
}

}

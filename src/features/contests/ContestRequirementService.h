#pragma once

#include "data/IAssetTag.h"
#include "data/Rows.h"
#include "runtime/Handle.h"
#include "runtime/OrderedMap.h"
#include "runtime/Property.h"

#include <vector>

class GameController;
class ICharacterEquipMethod;
class UserDataService;
namespace Corvane::Bindwell::Plugins::UserInteraction {
struct Alert;
}

/// Told after every change of the active contest or of what its requirements judge.
struct ContestRequirementUpdateMessage {
    enum class UpdateTypeEnum {
        SetActiveContest,
        RemoveActiveContest,
        OnWallChanged,
        OnFloorChanged,
        OnFurnitureChanged,
        OnStaffChanged,
        OnMannequinChanged,
        OnStockChanged,
    };
    UpdateTypeEnum UpdateType = UpdateTypeEnum::SetActiveContest;
    /// Only for SetActiveContest.
    int ContestId = 0;
};

namespace Korrin::Services {

/// Follows one active contest at a time and judges, for each of its requirements, whether the dressed character or
/// the boutique meets it, again after every change that the world and the dress-up screen report. Main thread only.
class ContestRequirementService : public Object, public Observable {
public:
    using Requirement = Ptr<DB::ContestRequirement>;
    using Requirements = std::vector<Requirement>;
    using AssetList = std::vector<Ptr<IAssetTag>>;
    using QuantityMap = OrderedMap<Ptr<IAssetTag>, int>;

    static constexpr auto ACTIVE_BOUTIQUE_CONTEST_ID = "contest_requirement_active_boutique_contest_id";

    /// Over the game's player data service and game controller unless others are given.
    explicit ContestRequirementService(Ptr<::UserDataService> userDataService = {},
                                       Handle<GameController> gameController = {});

    // The active contest

    void SetActiveContest(int contestId, int characterId);
    void RemoveActiveContest();
    void OnLeaveFashionContest() { RemoveActiveContest(); }
    void ResumeActiveBoutiqueContest();
    /// Another contest's requirements with their conditions, for a preview; the active contest stays.
    Requirements findRequirementsByContestId(int contestId);
    Requirements& GetActiveContestRequirements(const std::string& type);
    const Requirements& CurrentContestRequirements() const { return _currentContestRequirements; }
    int ActiveContestID() const { return _activeContestId; }
    bool HasActiveContest() const { return _activeContestId != 0; }
    /// The active contest's row; none while no contest is active.
    Ptr<DB::Contest> ActiveContest() const { return HasActiveContest() ? _activeContest : nullptr; }
    bool IsBoutiqueContest() const;
    bool IsFashionContest() const;
    bool IsContestDummyTest = false;
    const Ptr<ICharacterEquipMethod>& CharacterEquipMethod() const { return _characterEquipMethod; }

    // What the world and the dress-up screen report

    void OnWallChanged();
    void OnFloorChanged();
    void OnFurnitureChanged();
    void OnStockChanged();
    void OnStaffDressupChanged();
    void OnMannequinDressupChanged();

    // Evaluation; each evaluator records its counts, and the caller stores the verdict.

    bool EvaluateFashionDressStaffRequirement(DB::ContestRequirement& requirement);
    bool EvaluateBoutiqueStockItemRequirement(DB::ContestRequirement& requirement);
    bool EvaluateBoutiqueDressStaff(DB::ContestRequirement& requirement);
    bool EvaluateFurniture(DB::ContestRequirement& requirement);
    bool EvaluateBoutiqueMannequinWornItems(DB::ContestRequirement& requirement);
    bool EvaluateWallpaperAndFloorTile(DB::ContestRequirement& requirement);
    bool EvaluateWallpaper(DB::ContestRequirement& requirement);
    bool EvaluateFloorTile(DB::ContestRequirement& requirement);
    bool IsAssetMeetRequirement(DB::ContestRequirement& requirement, const AssetList& assets);
    bool IsMeetRequirement(const DB::ContestRequirement& requirement, const QuantityMap& assets) const;
    bool IsMeetRequirementMultiSource(DB::ContestRequirement& requirement, const QuantityMap& first,
                                      const QuantityMap& second) const;
    bool IsPoseMeetRequirement(DB::ContestRequirement& requirement, const Ptr<DB::Pose>& pose);
    bool IsExpressionMeetRequirement(DB::ContestRequirement& requirement, const Ptr<DB::Expression>& expression);
    bool AltCheckBoutiqueStockRequirement(const DB::ContestRequirement& requirement);
    /// Whether the active contest's entry may be sent; with alerts, the player is told why not.
    bool CanSubmit(bool showAlert);

    /// The quantity rule: a count reaches a positive quantity, or is 0 for a quantity of -1.
    static bool MeetsQuantity(int quantity, int count);
    static bool MatchesCondition(const IAssetTag* asset, const DB::ContestRequirementContent& condition);
    bool MatchesAsset(const DB::ContestRequirement& requirement, const IAssetTag& asset) const;

private:
    void InitContestRequirement(int contestId);
    void CheckAllRequirements();
    /// The walls and floors of the active contest judged again after a change of either.
    void ReevaluateSurfaces(ContestRequirementUpdateMessage::UpdateTypeEnum kind);
    void Publish(ContestRequirementUpdateMessage::UpdateTypeEnum type, int contestId = 0) const;
    bool IsAllConditionMet(const DB::ContestRequirement& requirement, const IAssetTag& asset) const;
    static bool AllConditionsMatch(const DB::ContestRequirement& requirement, const IAssetTag& asset);
    static int CheckAssetTagFullfillCount(const DB::ContestRequirement& requirement, const QuantityMap& assets);
    bool CheckFurnitureBoutique(const DB::ContestRequirement& requirement, int boutiqueId) const;
    /// The furniture-only rule of a requirement without a meta category, whichever change came last.
    bool EvaluateUncategorisedFurniture(DB::ContestRequirement& requirement);
    AssetList ItemsOf(const std::vector<int>& itemIds);
    bool AlertFutureDeal(int dealId, bool showAlert) const;
    void ShowAlert(const Ptr<Corvane::Bindwell::Plugins::UserInteraction::Alert>& alert) const;
    int CurrentBoutiqueId() const;
    Ptr<::UserDataService> Data() const;
    Handle<GameController> Game() const;

    Ptr<::UserDataService> _userDataService;
    Handle<GameController> _gameController;
    std::optional<OrderedMap<std::string, Requirements>> _activeContestRequirements;
    Requirements _currentContestRequirements;
    int _activeContestId = 0;
    Ptr<DB::Contest> _activeContest;
    Ptr<ICharacterEquipMethod> _characterEquipMethod;
};

}

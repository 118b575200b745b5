#pragma once

#include "data/economy/MysteryBoxRewardType.h"
#include "devtools/testers/DevTester.h"

#include <optional>

/// Opens the live game's mystery boxes many times in a row, batch by batch, and shows how often each reward type came
/// out and which items were drawn. The openings are real: they grant their rewards to the player.
class MysteryServiceTester : public DevTester {
public:
    MysteryServiceTester() : DevTester("MysteryServiceTester") {}

    int RefreshBoxesTime = 10000;
    int picks = 1;
    std::vector<std::string> TypeCountHistory;
    std::vector<std::string> TypeItemHistory;
    std::vector<Korrin::Models::DB::MysteryBoxTypeEnum> Types;

    void GenerateReward();
    void ClearHistory();
    /// Says what the tally shows; every opening since the last clear must be in it.
    void CheckTally();
    /// Starts the game as a launch does; this tester's object outlives the change of scene.
    void LoadGame();

protected:
    std::optional<Routine> RoutineOf(const std::string& command) override;

private:
    void OnFrame() override;
    Routine WaitForTheGame();

    int _opened = 0;
    /// What the service was last given, so that edits of `Types` follow until another list is given.
    std::optional<std::vector<Korrin::Models::DB::MysteryBoxTypeEnum>> _given;
};

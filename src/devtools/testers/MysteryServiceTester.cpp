/*
 * Opens boxes in bulk through the running game's mystery service and mirrors the service's tallies
 * as lines of text. The service can be had only once the game is initialised, which LoadGame sets
 * off and the WaitForTheGame routine waits for. GenerateReward counts the boxes it really opened,
 * and CheckTally holds that count against the service's own; ClearHistory resets both sides
 * together so that they stay comparable.
 */
#include "devtools/testers/MysteryServiceTester.h"

#include "controller/GameController.h"
#include "data/user/UserMysteryBox.h"
#include "engine/scene/Scene.h"
#include "features/events/MysteryService.h"
#include "runtime/Enum.h"
#include "runtime/reflection/Describe.h"

namespace {

// Null until the game controller exists and is initialised; callers fetch it anew each time and do
// nothing, or report a fault, without it.
Ptr<Korrin::Services::MysteryService> LiveService()
{
    const auto game = GameController::Instance();
    return game && game->Inited() ? game->MysteryService : nullptr;
}

}

void MysteryServiceTester::GenerateReward()
{
    const auto service = LiveService();
    if (!service)
        return;
    service->CheatMysteryBoxType = Types;
    _given = Types;
    service->InitializeMysteryBox();
    // Whole batches only: 10000 openings at 3 picks make 3333 batches, 9999 boxes at most. Picks
    // below 1 give no batch and avoid a division by zero.
    const int batches = picks < 1 ? 0 : RefreshBoxesTime / picks;
    for (int batch = 0; batch < batches; ++batch) {
        auto& boxes = service->UserMysteryBoxList();
        // A list shorter than `picks` just makes a smaller batch.
        for (int position = 0; position < picks && position < static_cast<int>(boxes.size()); ++position) {
            const auto box = boxes[static_cast<std::size_t>(position)];
            // Noted before the opening, as only a box that goes from CLOSE to another state
            // counts. One that was open already, or stays shut, adds nothing.
            const bool wasShut = box->State.Get() == Korrin::Models::DB::UserMysteryBox::BoxState::CLOSE;
            service->OpenMysteryBox(box, false);
            _opened += wasShut && box->State.Get() != Korrin::Models::DB::UserMysteryBox::BoxState::CLOSE ? 1 : 0;
            // Comes after the count, which reads the state that the opening left.
            service->SetBoxState(box, Korrin::Models::DB::UserMysteryBox::BoxState::SHOW);
        }
        service->InitializeMysteryBox();
    }
}

void MysteryServiceTester::ClearHistory()
{
    _opened = 0;
    if (const auto service = LiveService()) {
        service->TypeCountHistory = {};
        service->TypeItemHistory = {};
    }
}

void MysteryServiceTester::OnFrame()
{
    const auto service = LiveService();
    if (!service)
        return;
    // Edits of Types are passed on only while the service still holds the list given from here.
    // Before the first GenerateReward there is no such list, and nothing is passed on.
    if (_given && service->CheatMysteryBoxType == _given && Types != *_given)
        service->CheatMysteryBoxType = _given = Types;
    if (service->TypeCountHistory.size() != TypeCountHistory.size()) {
        TypeCountHistory.clear();
        for (const auto& [type, count] : service->TypeCountHistory)
            TypeCountHistory.push_back(fmt::format("{}::{}", EnumName(type), count));
    }
    if (service->TypeItemHistory.size() != TypeItemHistory.size())
        TypeItemHistory = service->TypeItemHistory;
}

void MysteryServiceTester::CheckTally()
{
    const auto service = LiveService();
    if (!service) {
        Found("the game has not started", true);
        return;
    }
    int drawn = 0;
    int others = 0;
    for (const auto& [type, count] : service->TypeCountHistory) {
        // With an empty Types no type counts as foreign, so `others` stays 0.
        drawn += count;
        // The player's first boxes give the first item and gems, whatever the pool.
        if (!Types.empty() && std::ranges::find(Types, type) == Types.end())
            others += count;
    }
    // Fewer drawn than opened is a fault, such as 9 against 10; more is accepted, since the tally
    // may hold openings that were not made here.
    Found(fmt::format("{} boxes opened, {} drawn in the tally ({} of other types): {}; {} items listed", _opened, drawn,
                      others, fmt::join(TypeCountHistory, ", "), TypeItemHistory.size()),
          drawn < _opened);
}

void MysteryServiceTester::LoadGame()
{
    // As a start does: the splash, which loads the game.
    Scene::Load("Splash");
}

std::optional<Routine> MysteryServiceTester::RoutineOf(const std::string& command)
{
    if (command == "WaitForTheGame")
        return WaitForTheGame();
    return std::nullopt;
}

Routine MysteryServiceTester::WaitForTheGame()
{
    // Checks twice a second, and ends without waiting when the game is already up.
    while (!LiveService())
        co_yield WaitSeconds{0.5f};
}

DESCRIBE(MysteryServiceTester)
{
    Base<DevTester>();
    FIELDS(RefreshBoxesTime, picks, Types);
    METHODS(GenerateReward, ClearHistory, CheckTally, LoadGame);
}

// What the lower layers ask of the game, which they may not name: it is handed to them as the library loads, before
// any of them can ask.

#include "app/GameController.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/time/GameTime.h"
#include "social/DynamoDBService.h"
#include "ui/framework/viewmodels/LoadingStatus.h"

namespace {

void AskServerTime(std::function<void(std::optional<DateTime>)> answer)
{
    DynamoDBService::GetServerTime([answer = std::move(answer)](LoadingStatus status, DateTime date) {
        answer(status == LoadingStatus::SUCCESS ? std::optional(date) : std::nullopt);
    });
}

[[maybe_unused]] const bool handedOver = [] {
    Vessa::GameTime::SetSources({
        .FakeServerTime =
            [] {
                const auto controller = GameController::Instance();
                return controller ? controller->FakeServerTime : std::string();
            },
        .AskServerTime = AskServerTime,
    });
    VantorAutoProfiler::SetSampler({
        .Start = [](const std::string& tag) { GameController::StartProfile(tag); },
        .End = [](const std::string& tag) { GameController::EndProfile(tag, false); },
    });
    return true;
}();

}

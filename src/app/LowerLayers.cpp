// What the lower layers ask of the game, which they may not name: it is handed to them as the library loads, before
// any of them can ask.

#include "app/GameController.h"
#include "bundles/BundleUpdateServiceConfiguration.h"
#include "foundation/binding/NotifyPropertyBase.h"
#include "foundation/config/ABTestSetting.h"
#include "foundation/diagnostics/CrashTrail.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/time/GameTime.h"
#include "foundation/time/TimeManager.h"
#include "net/NetworkManager.h"
#include "runtime/formats/Json.h"
#include "services/analytics/VessaCrashReporter.h"
#include "social/DynamoDBService.h"
#include "ui/framework/light/BindingManager.h"
#include "ui/framework/viewmodels/LoadingStatus.h"

namespace {

using Vessa::Diagnostics::CrashTrail;
using Vessa::Diagnostics::VessaCrashReporter;

void AskServerTime(std::function<void(std::optional<DateTime>)> answer)
{
    DynamoDBService::GetServerTime([answer = std::move(answer)](LoadingStatus status, DateTime date) {
        answer(status == LoadingStatus::SUCCESS ? std::optional(date) : std::nullopt);
    });
}

void AskNetworkTime(std::function<void(std::optional<DateTime>)> answer)
{
    using newframework::NetworkManager;
    NetworkManager::Instance()->AskFromTime([answer = std::move(answer)](NetworkManager::Status status, DateTime date) {
        answer(status == NetworkManager::Status::SUCCESS ? std::optional(date) : std::nullopt);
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
    TimeManager::SetNetworkSource(AskNetworkTime);
    VantorAutoProfiler::SetSampler({
        .Start = [](const std::string& tag) { GameController::StartProfile(tag); },
        .End = [](const std::string& tag) { GameController::EndProfile(tag, false); },
    });
    CrashTrail::SetSinks({
        .BreadCrumb = VessaCrashReporter::StaticLogBreadCrumbs,
        .Report = VessaCrashReporter::StaticLogSendEvent,
        .Event = VessaCrashReporter::StaticSendEvent,
    });
    Korrin::Services::ABTestSetting::SetConfigSource([](const std::string& settingConfig) {
        return Vessa::WebService::BundleUpdateServiceConfiguration::Instance()->TryGetValue(settingConfig);
    });
    NotifyPropertyBase::SetBindingLookup(
        [](const std::type_info& widgetClass) { return BindingManager::Instance().Find(widgetClass); });
    return true;
}();

}

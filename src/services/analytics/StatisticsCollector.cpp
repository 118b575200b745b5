/*
 * Turns records into calls to the statistics server. A `Log` method first asks `IsSending`, then
 * wraps copies of its arguments in a function that builds the call's conditions, and `Send` queues
 * that function for the single worker. The identity, country and advertising id are therefore read
 * when the call is built, not when the record is made; the fields that arrive late are shared
 * under `_mutex`. The answer to the launch call starts the session, fills in the first version and
 * install date, and leads to the session call.
 */
#include "services/analytics/StatisticsCollector.h"

#include "device/Device.h"
#include "engine/Application.h"
#include "engine/RealTimeHold.h"
#include "engine/Screen.h"
#include "engine/web/WebRequest.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "net/NetworkStatus.h"
#include "net/ServerSettings.h"
#include "net/Session.h"
#include "runtime/Log.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/ThreadPool.h"
#include "runtime/time/Clock.h"
#include "services/analytics/VessaCrashReporter.h"
#include "services/analytics/VessaStatWebService.h"
#include "services/platform/SystemInfo.h"

using Vessa::Net::Datamodel::RequestPriority;
namespace Session = Vessa::Net::Service::Session;

namespace Vessa::Diagnostics {
namespace {
constexpr auto FirstVersionKey = "first_version";
constexpr auto FirstInstallDateKey = "first_install_date";

// Guards `instance`, which is weak so that this global does not keep the collector alive.
std::mutex instanceMutex;
WeakPtr<StatisticsCollector> instance;

EventParameters ReadDevice(const ApplicationDetails& details)
{
    return {{"device_unique_id", SystemInfo::DeviceUniqueIdentifier()},
            {"device_model", SystemInfo::DeviceModel()},
            {"device_name", SystemInfo::DeviceName()},
            {"graphics_device_name", SystemInfo::GraphicsDeviceName()},
            {"graphics_memory_size", SystemInfo::GraphicsMemorySize()},
            {"operating_system", SystemInfo::OperatingSystem()},
            {"processor_count", SystemInfo::ProcessorCount()},
            {"processor_type", SystemInfo::ProcessorType()},
            {"system_memory_size", SystemInfo::SystemMemorySize()},
            {"screen_width", Screen::Width()},
            {"screen_height", Screen::Height()},
            {"version", details.ApplicationVersion}};
}

bool IsUnknown(const Value& fact)
{
    return fact.IsNumber() ? fact.To<double>() <= 0 : fact.ToString().empty();
}

void AddTo(Json& table, const EventParameters& parameters)
{
    for (const auto& [key, value] : parameters)
        table.Set(key, TypedJson::FromValue(value));
}

// `try_emplace` leaves a value that is already there untouched, so a clash never overwrites what
// the sender put in; the exception tells `DefaultConditions` about it.
void AddOnce(EventParameters& parameters, const char* key, std::string value)
{
    if (!parameters.try_emplace(key, std::move(value)).second)
        throw KeyError("The parameters hold \"{}\" already", key);
}

void StoreIfMissing(const char* key, const std::string& value)
{
    if (UserConfigService::Instance()->GetString(key).empty())
        UserConfigService::Instance()->SetString(key, value);
}
}

// `_device` is read through `_details` because the parameter has been moved from by then. This
// relies on `_details` being declared before `_device`, since members are initialised in the order
// of their declaration.
StatisticsCollector::StatisticsCollector(Ptr<ApplicationDetails> applicationDetails)
    : _details(std::move(applicationDetails)), _device(ReadDevice(*_details)),
      _sender(std::make_unique<ThreadPool>(ThreadPoolSettings{
          .Name = "Statistics",
          .MinThreads = 0,
          .MaxThreads = 1,
          .OnError = [](const std::exception_ptr& error) { Log::Exception(error); },
      }))
{
    Session::Init();
    {
        std::lock_guard lock(instanceMutex);
        instance = Self(this);
    }
    // The id comes later, if at all. Until then, and for good when tracking is off,
    // `_advertiserId` is empty and events carry an empty "gaid".
    Device::RequestAdvertisingId(Weak(this, [this](const std::string& id, bool isTrackingEnabled) {
        if (!isTrackingEnabled)
            return;
        Log::Info("Setting GAID:{}", id);
        std::lock_guard lock(_mutex);
        _advertiserId = id;
    }));
}

// Defined here because the header only declares `ThreadPool`, and `unique_ptr` needs the complete
// type to destroy it.
StatisticsCollector::~StatisticsCollector() = default;

Ptr<StatisticsCollector> StatisticsCollector::Instantiate(Ptr<ApplicationDetails> applicationDetails)
{
    return New<StatisticsCollector>(std::move(applicationDetails));
}

EventParameters StatisticsCollector::DeviceSnapshot() const
{
    // The lock is held through the new reading as well, and `std::mutex` is not recursive: nothing
    // called from `ReadDevice` may come back to this method, `CountryCode` or
    // `GoogleAdvertiserID`. One unknown fact refreshes the whole set, so a graphics memory size
    // that stays 0 means a full reading at each call.
    std::lock_guard lock(_mutex);
    if (std::ranges::any_of(_device, [](const auto& fact) { return IsUnknown(fact.second); }))
        _device = ReadDevice(*_details);
    return _device;
}

Ptr<StatisticsCollector> StatisticsCollector::Instance()
{
    std::lock_guard lock(instanceMutex);
    // The strong pointer keeps the collector alive while the caller works with it.
    if (auto collector = instance.Lock())
        return collector;
    throw StateError("StatisticsCollector is not instantiated");
}

void StatisticsCollector::LogApplicationLaunched(const EventParameters& parameters, LaunchCallback callback)
{
    if (!IsSending())
        return;
    // Runs on the worker after the caller has returned, hence the copy of `parameters`. The launch
    // sends the device facts beside the identity and does not go through `DefaultConditions`, so
    // it carries neither "gaid" nor "client_country".
    auto conditions = [this, parameters] {
        Json conditions = Identity();
        AddTo(conditions, DeviceSnapshot());
        conditions.Set("macaddress", "");
        try {
            conditions.Set("parm_string", ParameterText(parameters));
        } catch (const std::exception& error) {
            // A parameter named like one of the keys that `ParameterText` adds, such as
            // "bundle_id", ends up here. The launch still goes out, without "parm_string", because
            // the session depends on its answer.
            Log::Exception(error);
        }
        return conditions;
    };
    Send(
        "actionLogin", std::move(conditions), RequestPriority::High,
        Weak(this, [this, callback = std::move(callback)](const Json& answer) { OnLaunchAnswered(answer, callback); }));
}

void StatisticsCollector::OnLaunchAnswered(const Json& answer, const LaunchCallback& callback)
{
    // The session starts first, so that calls built from here on carry its id. An answer without
    // one changes no session, but the remaining steps still run.
    if (answer.Contains("session_id"))
        Session::Start(answer["session_id"].ToString());
    StoreIfMissing(FirstVersionKey, _details->ApplicationVersion);
    // This is the day of the first answered launch: a game installed on Monday and first answered
    // on Wednesday keeps Wednesday. Later launches find the value and leave it.
    StoreIfMissing(FirstInstallDateKey, Clock::Now().ToString("yyyy-MM-dd"));
    if (callback)
        callback(answer["device"].ToString(), answer["is_new_device"].ToString() == "1");
    LogSession();
}

void StatisticsCollector::LogSession()
{
    if (!IsSending())
        return;
    auto conditions = [this] {
        Json conditions = Identity();
        // `Identity` brings the current session id along; this call has to go without it.
        conditions.Remove("session_id");
        conditions.Set("version_name", _details->ApplicationFullName());
        conditions.Set("version_numbers", _details->ApplicationVersion);
        return conditions;
    };
    Send("actionMakeSession", std::move(conditions), RequestPriority::High);
}

void StatisticsCollector::LogEvent(const std::string& eventName, const EventParameters& parameters)
{
    // Without the persistent flag the network is not asked about, so the event is queued even
    // while offline.
    LogEvent(eventName, parameters, false);
}

void StatisticsCollector::LogEvent(const std::string& eventName, const EventParameters& parameters, bool persistent)
{
    if (!IsSending() || (persistent && !Net::NetworkStatus::HaveNetwork()))
        return;
    auto conditions = [this, eventName, parameters] {
        Json conditions = DefaultConditions(parameters);
        conditions.Set("event_type", eventName);
        return conditions;
    };
    Send("actionAddEvent", std::move(conditions), RequestPriority::HitchHiker);
}

void StatisticsCollector::LogLevelUp(int level, const EventParameters& parameters)
{
    if (!IsSending())
        return;
    auto conditions = [this, level, parameters] {
        Json conditions = DefaultConditions(parameters);
        // Set beside "parm_string", not in it. The sender's parameters are serialized inside that
        // one text, so a parameter called "level" does not collide with this one.
        conditions.Set("level", level);
        return conditions;
    };
    Send("actionLevelUp", std::move(conditions), RequestPriority::Medium);
}

void StatisticsCollector::LogIAP(const std::string& sku, IapState state, IapType type,
                                 const EventParameters& parameters, const std::string& receipt)
{
    if (!IsSending())
        return;
    auto conditions = [this, sku, state, type, parameters, receipt] {
        Json conditions = DefaultConditions(parameters);
        // The two enums travel as their numbers, so reordering or inserting members in `IapState`
        // or `IapType` changes what the server is told.
        AddTo(conditions, {{"sku", sku},
                           {"iapStatus", static_cast<int>(state)},
                           {"receipt", receipt},
                           {"iapType", static_cast<int>(type)}});
        return conditions;
    };
    Send("actionIAP", std::move(conditions), RequestPriority::Medium);
}

bool StatisticsCollector::IsSending() const
{
    // With 999 calls waiting a record still gets in, with 1000 it is dropped. The methods ask
    // before they copy any parameters, so a dropped record costs little.
    return !Application::Settings().BackendUrl.empty() && _callsWaiting < MostCallsWaiting;
}

Json StatisticsCollector::Identity() const
{
    // Takes `_mutex` through `DeviceUniqueId`, so it must not be called with that lock held. Dots
    // in the application's name are replaced: "a.b.c" is sent as "a_b_c".
    return Json::Table({{"app", Strings::Replace(_details->ApplicationName(), ".", "_")},
                        {"platform", Device::PlatformName},
                        {"session_id", Session::SessionId()},
                        {"device_unique_id", DeviceUniqueId()},
                        {"openudid", ""}});
}

Json StatisticsCollector::DefaultConditions(EventParameters parameters) const
{
    // A set that already holds one of the added keys is the sender's mistake: the call goes out without the set, and
    // the log tells how far it got.
    Json conditions = Identity();
    // Starts at 15 and rises after each key that went in, so the logged number shows where it
    // stopped: 15 for a clash on "gaid", 16 on "client_country", 17 for a failure in
    // `ParameterText`.
    int step = 5 + 10;
    std::optional<std::string> failure;
    try {
        AddOnce(parameters, "gaid", GoogleAdvertiserID());
        ++step;
        AddOnce(parameters, "client_country", CountryCode());
        ++step;
        conditions.Set("parm_string", ParameterText(parameters));
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (failure)
        Log::Exception(StateError("Special:{}:Step:{}", *failure, step));
    return conditions;
}

std::string StatisticsCollector::ParameterText(const EventParameters& parameters) const
{
    Json table = Json::Table();
    AddTo(table, parameters);
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, std::string>>{
             {"bundle_id", _details->ApplicationName()},
             {"version_numbers", _details->ApplicationVersion},
             {"client_first_install_date", GetAppInstallDate()}}) {
        // Checked before setting, because a value of the sender's would otherwise meet ours under
        // the same key. The exception reaches the caller, which then sends its call without
        // "parm_string".
        if (table.Contains(key))
            throw KeyError("The parameters hold \"{}\" already", key);
        table.Set(key, value);
    }
    return table.Serialize();
}

void StatisticsCollector::Send(std::string action, std::function<Json()> conditions, RequestPriority priority,
                               std::function<void(const Json&)> onAnswer)
{
    // The call is built and committed on a worker of its own, in the order of the records, so that the sender's
    // thread only copies the parameters.
    ++_callsWaiting;
    // Each way a call can end has to run this: the answer, the error handler, and an exception
    // while it is built. A way that missed it would use up a place for good, and after
    // `MostCallsWaiting` of those `IsSending` would refuse every record.
    const auto ended = Weak(this, [this] { --_callsWaiting; });
    _sender->Queue(Keep(this, [action = std::move(action), conditions = std::move(conditions), priority,
                               onAnswer = std::move(onAnswer), ended, hold = RealTimeHold()] {
        try {
            const Net::Datamodel::JsonResponseHandler answered = [ended, onAnswer](const auto& reply, auto&) {
                // The place is given back before `onAnswer` runs, because the launch's handler
                // logs the session: at 1000 waiting calls the count drops to 999 first, and that
                // record gets in.
                ended();
                if (onAnswer)
                    onAnswer(reply.GetJsonData());
            };
            const auto request = WebService::VessaStatWebService().GetModelRequest(action, answered, conditions());
            // Set before `Commit`, since the request may fail as soon as it is under way.
            request->ErrorHandler = [ended](const std::vector<Error>&) { ended(); };
            request->Commit(priority);
        } catch (const std::exception& error) {
            ended();
            Log::Exception(error);
        }
    }));
}

void StatisticsCollector::GetGeoLocation()
{
    const auto request = WebRequest::Get(Net::ServerSettings::Current().GeolocationUrl);
    // A country code in a few bytes of JSON.
    request->MaxBodySize = 64 * 1024;
    // On failure `_countryCode` keeps what it had: "Unknown", or the code that `RecallCountry`
    // found.
    request->Completed.Add(this, [this](WebRequest& ended) {
        if (ended.Succeeded()) {
            ReadCountry(ended.Text());
        } else {
            Log::Info("Error happened:{}", ended.ErrorText());
            VessaCrashReporter::StaticLogBreadCrumbs("get geo location have error ");
            Log::Exception(Error(ended.ErrorText()));
        }
    });
    request->Send();
}

void StatisticsCollector::ReadCountry(const std::string& body)
{
    VessaCrashReporter::StaticLogBreadCrumbs("Response:" + body);
    try {
        // Parsing comes first, so an exception from it leaves both the stored and the current code
        // as they were.
        const std::string code = Json::Parse(body).At("countryCode").ToString();
        UserConfigService::Instance()->SetString("CountryCode", code);
        std::lock_guard lock(_mutex);
        _countryCode = code;
    } catch (const std::exception& error) {
        VessaCrashReporter::StaticLogBreadCrumbs("get geo location have exception ");
        Log::Exception(error);
    }
}

void StatisticsCollector::RecallCountry()
{
    const std::string stored =
        UserConfigService::Instance()->GetString(UserConfigKey::CountryCode, UserConfigKey::ClientDefaultCountryCode);
    // The configured default says nothing about the player, so it counts as no country and events
    // go on saying "Unknown".
    if (stored.empty() || stored == UserConfigKey::ClientDefaultCountryCode)
        return;
    std::lock_guard lock(_mutex);
    _countryCode = stored;
}

std::string StatisticsCollector::CountryCode() const
{
    // Returns a copy made under the lock: the worker reads the code while building calls, and a
    // lookup may replace it at that moment.
    std::lock_guard lock(_mutex);
    return _countryCode;
}

std::string StatisticsCollector::GoogleAdvertiserID() const
{
    std::lock_guard lock(_mutex);
    return _advertiserId;
}

std::string StatisticsCollector::GetStartVersion()
{
    return UserConfigService::Instance()->GetString(FirstVersionKey);
}

std::string StatisticsCollector::GetAppInstallDate()
{
    const auto preferences = IO::Preferences::Instance();
    // Without a `Preferences` instance a fixed text is returned, written differently from the
    // yyyy-MM-dd that `OnLaunchAnswered` stores; do not parse the result on the assumption of one
    // format.
    return preferences ? preferences->GetString(FirstInstallDateKey) : "3/1/2018";
}

}

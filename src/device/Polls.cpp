#include "device/Polls.h"

#include "device/Backend.h"
#include "device/Device.h"
#include "device/StoredSettings.h"
#include "engine/Application.h"
#include "engine/web/WebRequest.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Json.h"
#include "runtime/time/Clock.h"

namespace {

constexpr auto SessionKey = "poll_session";
constexpr auto FirstDayKey = "poll_first_day";

int Today()
{
    return (Clock::UtcNow() - DateTime::UnixEpoch()).Days();
}

/// The answer's "data", or nothing for a failure, an error status or a body that is not the expected JSON.
void Ask(std::string_view action, Json arguments, std::function<void(std::optional<Json>)> answer)
{
    arguments.Set("device", Device::Id());
    const auto request = WebRequest::Post(Backend::Address("polls/" + std::string(action)),
                                          ToBytes(arguments.Serialize()), "application/json");
    request->Timeout = TimeSpan(0, 0, 20);
    request->Completed.Add([answer = std::move(answer), action = std::string(action)](WebRequest& ended) {
        auto reply = ended.Succeeded() ? Json::TryParse(ended.Text()) : std::nullopt;
        if (!reply || !reply->IsTable() || !(*reply)["data"].IsTable()) {
            // A back end that hands out no polls has no such route: that is how it is set up, not a fault.
            if (ended.StatusCode() == 404)
                Log::Info("The back end hands out no polls");
            else
                Log::Warning("The polls' {} gave no answer: {} {}", action, ended.StatusCode(), ended.ErrorText());
            return answer(std::nullopt);
        }
        answer((*reply)["data"]);
    });
    request->Send();
}

std::optional<Polls::Poll> PollOf(const Json& row)
{
    Polls::Poll poll{.Id = static_cast<int>(row["id"].AsLong()),
                     .Question = row["question"].ToString(),
                     .RewardAnswer = row["rewardAnswer"].ToString(),
                     .Currency = row["currency"].ToString(),
                     .Amount = static_cast<int>(row["amount"].AsLong())};
    if (row["answers"].IsList())
        for (const Json& answer : row["answers"].Items())
            poll.Answers.push_back(answer.ToString());
    // A poll without a question or a choice cannot be shown.
    if (poll.Id <= 0 || poll.Question.empty() || poll.Answers.size() < 2)
        return std::nullopt;
    return poll;
}

bool IsOffline()
{
    return Application::Settings().BackendUrl.empty();
}

}

void Polls::StartSession()
{
    StoredSettings::SetInt(SessionKey, SessionNumber() + 1);
    if (!StoredSettings::HasKey(FirstDayKey))
        StoredSettings::SetInt(FirstDayKey, Today());
}

int Polls::SessionNumber()
{
    return StoredSettings::GetInt(SessionKey);
}

int Polls::TimeSinceInstall()
{
    return Today() - StoredSettings::GetInt(FirstDayKey, Today());
}

void Polls::Request(const Targeting& targeting, std::function<void(std::vector<Poll>)> ready,
                    std::function<void(Status)> notAvailable)
{
    if (IsOffline())
        return MainThread::Post([notAvailable = std::move(notAvailable)] { notAvailable(Status::NoPollFound); });
    Ask("get",
        Json::Table({{"appVersion", targeting.AppVersion},
                     {"level", targeting.Level},
                     {"session", SessionNumber()},
                     {"sinceInstall", TimeSinceInstall()},
                     {"user", targeting.Pays ? "pay" : "nonpay"},
                     {"tags", targeting.Tags}}),
        [ready = std::move(ready), notAvailable = std::move(notAvailable)](std::optional<Json> data) {
            std::vector<Poll> polls;
            if (data && (*data)["polls"].IsList())
                for (const Json& row : (*data)["polls"].Items())
                    if (auto poll = row.IsTable() ? PollOf(row) : std::nullopt)
                        polls.push_back(std::move(*poll));
            if (polls.empty())
                notAvailable(Status::NoPollFound);
            else
                ready(std::move(polls));
        });
}

void Polls::Answer(const Poll& poll, const std::string& response, std::function<void(bool granted)> answered)
{
    if (IsOffline())
        return MainThread::Post([answered = std::move(answered)] { answered(false); });
    Ask("answer", Json::Table({{"id", poll.Id}, {"response", response}}),
        [answered = std::move(answered)](std::optional<Json> data) {
            answered(data && (*data)["granted"].IsBoolean() && (*data)["granted"].AsBool());
        });
}

void Polls::Skip(const Poll& poll)
{
    if (!IsOffline())
        Ask("skip", Json::Table({{"id", poll.Id}}), [](std::optional<Json>) {});
}

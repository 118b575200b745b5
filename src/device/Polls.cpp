/*
 * Fetches polls from the back end and sends the player's answers so that a reward is neither lost
 * nor booked under a second claim. Answer stores the answer with a fresh claim before sending it,
 * and a granted one stays stored until the caller passes its claim to Booked. AnswerUnheard sends
 * a stored answer again after a lost reply or an early quit. Refusals clear it. The session count
 * and the first day, which Request sends for targeting, come from the same stored settings.
 */
#include "device/Polls.h"

#include "device/Backend.h"
#include "device/Device.h"
#include "device/StoredSettings.h"
#include "engine/Application.h"
#include "engine/web/WebRequest.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Guid.h"
#include "runtime/formats/Json.h"
#include "runtime/time/Clock.h"

namespace {

constexpr auto SessionKey = "poll_session";
constexpr auto FirstDayKey = "poll_first_day";
/// The answer that was sent and whose reward is not booked yet.
constexpr auto UnheardKey = "poll_unheard_answer";

// Whole days since 1970 in UTC, so the number changes at midnight UTC and not at the player's own
// midnight.
int Today()
{
    return (Clock::UtcNow() - DateTime::UnixEpoch()).Days();
}

/// The answer's "data", or nothing for a failure, an error status or a body that is not the expected JSON; with the
/// reply's status, 0 for none.
void Ask(std::string_view action, Json arguments, std::function<void(std::optional<Json>, int status)> answer)
{
    // Added here so that each action carries the device's id without its caller naming it.
    arguments.Set("device", Device::Id());
    const auto request = WebRequest::Post(Backend::Address("polls/" + std::string(action)),
                                          ToBytes(arguments.Serialize()), "application/json");
    request->Timeout = TimeSpan(0, 0, 20);
    // The action is copied into the callback because the view passed in may be gone when the reply
    // comes.
    request->Completed.Add([answer = std::move(answer), action = std::string(action)](WebRequest& ended) {
        auto reply = ended.Succeeded() ? Json::TryParse(ended.Text()) : std::nullopt;
        if (!reply || !reply->IsTable() || !(*reply)["data"].IsTable()) {
            // A back end that hands out no polls has no such route: that is how it is set up, not a fault.
            if (ended.StatusCode() == 404)
                Log::Info("The back end hands out no polls");
            else
                Log::Warning("The polls' {} gave no answer: {} {}", action, ended.StatusCode(), ended.ErrorText());
            // The status goes along with the missing data so that Send can tell a refusal from a
            // lost connection.
            return answer(std::nullopt, ended.StatusCode());
        }
        answer((*reply)["data"], ended.StatusCode());
    });
    request->Send();
}

// Reads rows from the back end and the stored answer alike, so the names here must match those
// that Kept writes. A missing list of answers leaves the poll with none, and it is rejected.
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

// Callers check this before Ask, so without a back end no request is made.
bool IsOffline()
{
    return Application::Settings().BackendUrl.empty();
}

// Stores the whole poll, not just its id, because AnswerUnheard must hand it back to its caller in
// a later run, when the fetched list is gone.
Json Kept(const Polls::Poll& poll, const std::string& response, const std::string& claim)
{
    return Json::Table({{"id", poll.Id},
                        {"question", poll.Question},
                        {"answers", Json::ListOf(poll.Answers)},
                        {"rewardAnswer", poll.RewardAnswer},
                        {"currency", poll.Currency},
                        {"amount", poll.Amount},
                        {"response", response},
                        {"claim", claim}});
}

// Compares the claim first: there is one slot, and a late reply to an older answer must not delete
// a newer one stored since.
void Forget(const std::string& claim)
{
    const auto kept = Json::TryParse(StoredSettings::GetString(UnheardKey));
    if (kept && kept->IsTable() && (*kept)["claim"].ToString() == claim) {
        StoredSettings::DeleteKey(UnheardKey);
        // Saved at once; otherwise a quit could bring the answer back, to be sent again at the
        // next start.
        StoredSettings::Save();
    }
}

/// Sends the kept answer; `granted` hears the service's yes, and a refusal forgets the answer.
void Send(const Polls::Poll& poll, const std::string& response, const std::string& claim,
          std::function<void(bool granted)> granted)
{
    // The claim names this one answer, and it is the same when the answer is sent again.
    Ask("answer", Json::Table({{"id", poll.Id}, {"response", response}, {"claim", claim}}),
        [claim, granted = std::move(granted)](std::optional<Json> data, int status) {
            // A request that the service refuses as it stands is refused again if it is sent again.
            if (!data && status >= 400 && status < 500)
                Forget(claim);
            // The stored answer survives when there was no reply, a 503 or a 200 with an
            // unreadable body, and can be sent again; a 409 has already cleared it above.
            if (!data)
                return granted(false);
            // The type is checked first, so a missing or non-boolean "granted" counts as a
            // refusal.
            const bool yes = (*data)["granted"].IsBoolean() && (*data)["granted"].AsBool();
            if (!yes)
                Forget(claim);
            // After a yes the answer is still stored. Forgetting it here would lose the reward if
            // the game ended before the caller had booked it.
            granted(yes);
        });
}

}

void Polls::StartSession()
{
    StoredSettings::SetInt(SessionKey, SessionNumber() + 1);
    // Written once and then left alone, since TimeSinceInstall counts from it.
    if (!StoredSettings::HasKey(FirstDayKey))
        StoredSettings::SetInt(FirstDayKey, Today());
}

int Polls::SessionNumber()
{
    return StoredSettings::GetInt(SessionKey);
}

int Polls::TimeSinceInstall()
{
    // In days. With no first day stored, today stands in for it and the result is 0; a first
    // session at 23:00 UTC gives 1 two hours later.
    return Today() - StoredSettings::GetInt(FirstDayKey, Today());
}

void Polls::Request(const Targeting& targeting, std::function<void(std::vector<Poll>)> ready,
                    std::function<void(Status)> notAvailable)
{
    // Posted instead of called directly, so the caller is not called back while still inside
    // Request; Answer does the same.
    if (IsOffline())
        return MainThread::Post([notAvailable = std::move(notAvailable)] { notAvailable(Status::NoPollFound); });
    Ask("get",
        Json::Table({{"appVersion", targeting.AppVersion},
                     {"level", targeting.Level},
                     {"session", SessionNumber()},
                     {"sinceInstall", TimeSinceInstall()},
                     {"user", targeting.Pays ? "Pay" : "Non-Pay"},
                     {"tags", targeting.Tags}}),
        [ready = std::move(ready), notAvailable = std::move(notAvailable)](std::optional<Json> data, int) {
            // Rows that are no table or make no showable poll are skipped. A failed request and a
            // list with nothing usable both end as NoPollFound, so ready gets at least one poll.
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

void Polls::Answer(const Poll& poll, const std::string& response,
                   std::function<void(bool granted, const std::string& claim)> answered)
{
    if (IsOffline())
        return MainThread::Post([answered = std::move(answered)] { answered(false, ""); });
    const std::string claim = NewGuid();
    // Must come before the sending: if the game ends while the reply is on its way, this copy is
    // what AnswerUnheard finds. It replaces an earlier answer still waiting there.
    StoredSettings::SetString(UnheardKey, Kept(poll, response, claim).Serialize());
    StoredSettings::Save();
    // The claim is handed over even without a grant; after a grant the caller books the reward and
    // then passes the claim to Booked.
    Send(poll, response, claim, [claim, answered = std::move(answered)](bool granted) { answered(granted, claim); });
}

void Polls::AnswerUnheard(
    std::function<void(const Poll& poll, const std::string& response, const std::string& claim)> granted)
{
    const auto kept = Json::TryParse(StoredSettings::GetString(UnheardKey));
    if (IsOffline() || !kept || !kept->IsTable())
        return;
    const auto poll = PollOf(*kept);
    const std::string response = (*kept)["response"].ToString(), claim = (*kept)["claim"].ToString();
    if (!poll || claim.empty()) {
        // An entry without a showable poll or a claim could not be sent or booked, so it is
        // dropped instead of being met again at each start.
        StoredSettings::DeleteKey(UnheardKey);
        return;
    }
    Log::Info("The answer to poll {} was sent without a reply; it is sent again", poll->Id);
    // The stored claim is reused, not renewed, so both sendings carry the same one. The callback
    // hears a yes; a refusal or another lost reply passes without a call.
    Send(*poll, response, claim, [poll = *poll, response, claim, granted = std::move(granted)](bool yes) {
        if (yes)
            granted(poll, response, claim);
    });
}

void Polls::Booked(const std::string& claim)
{
    // To be called after the reward is stored: from here on the answer is not sent again. A claim
    // other than the stored one changes nothing.
    Forget(claim);
}

void Polls::Skip(const Poll& poll)
{
    // Nothing waits for the reply, and a skip that fails is not stored or repeated.
    if (!IsOffline())
        Ask("skip", Json::Table({{"id", poll.Id}}), [](std::optional<Json>, int) {});
}

/*
 * Carries polls from the device's poll service to an alert, and the player's choice back, raising
 * a signal at each stage. GetPoll fills _ready, ShowPoll takes the first poll out of it, and
 * Answered sends the choice or a skip. Listeners get copies in this namespace's own Poll type,
 * which PollOf builds. The reward signal comes only from the callbacks of Answer and
 * AnswerUnheard.
 */
#include "services/platform/PolljoyService.h"

#include "kits/binding/ServiceContainer.h"
#include "runtime/MainThread.h"
#include "ui/framework/interaction/IBnxUserInteraction.h"

namespace Vessa::Services::Polljoy {

namespace {

// Response and claim stay empty until the service has taken an answer, so the signals around
// showing and dismissing carry neither.
Poll PollOf(const Polls::Poll& poll, std::string response = "", std::string claim = "")
{
    return {.PollId = poll.Id,
            .VirtualAmount = poll.Amount,
            .VirtualCurrency = poll.Currency,
            .Response = std::move(response),
            .VirtualResponse = poll.RewardAnswer,
            .PollText = poll.Question,
            .Answers = poll.Answers,
            .Claim = std::move(claim)};
}

}

void PolljoyService::GetPoll(const Targeting& targeting)
{
    Polls::Request({.AppVersion = targeting.AppVersion,
                    .Level = targeting.Level,
                    .Pays = targeting.User == UserType::Pay,
                    .Tags = targeting.Tags},
                   Weak(this,
                        [this](std::vector<Polls::Poll> polls) {
                            // Stored before PJPollIsReady, which may call ShowPoll at once and so
                            // needs _ready filled. A new batch replaces the polls of the last one
                            // that were not shown.
                            _ready = std::move(polls);
                            std::vector<Poll> ready;
                            for (const auto& poll : _ready)
                                ready.push_back(PollOf(poll));
                            PJPollIsReady(ready);
                        }),
                   Weak(this, [this](Polls::Status status) { PJPollNotAvailable(status); }));
}

void PolljoyService::ShowPoll()
{
    using Corvane::Bindwell::Plugins::UserInteraction::Alert;
    using Corvane::Bindwell::Plugins::UserInteraction::IBnxUserInteraction;
    const auto interaction = ServiceContainer::TryResolve<IBnxUserInteraction>();
    // Without an interaction service the polls stay in _ready for a later call.
    if (_ready.empty() || !interaction || _waitingForScreen)
        return;
    if (interaction->IsAlertExist() || (ScreenIsFree && !ScreenIsFree())) {
        // Asked again each frame until the screen is free; a later ask meanwhile joins this one.
        _waitingForScreen = true;
        return MainThread::Post(Weak(this, [this] {
            // Lowered before the call, or ShowPoll would return at its first check and the poll
            // would never appear.
            _waitingForScreen = false;
            ShowPoll();
        }));
    }
    // Copied before the erase, which would leave a reference to the front element invalid.
    const Polls::Poll poll = _ready.front();
    _ready.erase(_ready.begin());
    PJPollWillShow(PollOf(poll));
    // One button an answer; the close button and the back key skip.
    const auto alert = New<Alert>();
    alert->Title = "Quick Poll";
    alert->Content = poll.Question;
    for (const std::string& answer : poll.Answers)
        alert->AlertActions.push_back({answer});
    alert->ShowCloseButton = true;
    alert->BackCloses = true;
    // A null alert counts as -1, which Answered takes as a skip.
    interaction->ShowAlert(alert, Weak(this, [this, poll](const Ptr<Alert>& answered) {
                               Answered(poll, answered ? answered->SelectedButtonIndex : -1);
                           }));
    PJPollDidShow(PollOf(poll));
}

void PolljoyService::AnswerUnheard()
{
    Polls::AnswerUnheard(
        Weak(this, [this](const Polls::Poll& poll, const std::string& response, const std::string& claim) {
            PJPollDidResponded(PollOf(poll, response, claim));
        }));
}

void PolljoyService::Answered(const Polls::Poll& poll, int choice)
{
    PJPollWillDismiss(PollOf(poll));
    // With three answers, 0 to 2 choose one; -1 or 3 skips.
    if (choice < 0 || choice >= static_cast<int>(poll.Answers.size())) {
        Polls::Skip(poll);
        PJPollDidSkipped(PollOf(poll));
    } else {
        const std::string response = poll.Answers[static_cast<std::size_t>(choice)];
        // Poll and response are captured by value because the reply may outlive this call.
        // Listeners must not count on it coming before PJPollDidDismiss.
        Polls::Answer(poll, response, Weak(this, [this, poll, response](bool granted, const std::string& claim) {
                          // A poll answered before, or an answer the service did not take, earns nothing.
                          if (granted)
                              PJPollDidResponded(PollOf(poll, response, claim));
                      }));
    }
    PJPollDidDismiss(PollOf(poll));
}

}

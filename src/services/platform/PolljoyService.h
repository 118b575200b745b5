#pragma once

#include "device/Polls.h"
#include "runtime/Signal.h"

namespace Vessa::Services::Polljoy {

enum class UserType { Pay, NonPay };

struct Poll {
    int PollId = 0;
    /// The reward for answering, and what it is paid in.
    int VirtualAmount = 0;
    std::string VirtualCurrency;
    /// The player's answer, and the answer that earns the reward where only one does.
    std::string Response, VirtualResponse;
    std::string PollText;
    /// What the player may answer.
    std::vector<std::string> Answers;
    /// The id that the answer was sent under, by which whoever pays the reward pays it once.
    std::string Claim;
};

/// Asks the outside poll service for polls and relays what it reports. Main thread only; the signals may be
/// listened to from any thread.
class PolljoyService : public Object {
public:
    /// Whom a poll is for.
    struct Targeting {
        std::string AppVersion;
        int Level = 0;
        UserType User = UserType::NonPay;
        std::string Tags;
    };

    /// Shows polls as soon as they are ready.
    bool AutoShowPoll = false;
    /// Whether nothing else asks for the player now, which the game tells; a poll waits for it, and for any alert
    /// that is up. Unset, the screen is always free.
    std::function<bool()> ScreenIsFree;

    Signal<Polls::Status> PollNotAvailable;
    Signal<const std::vector<Poll>&> PollIsReady;
    Signal<const Poll&> PollWillShow;
    Signal<const Poll&> PollDidShow;
    Signal<const Poll&> PollWillDismiss;
    Signal<const Poll&> PollDidDismiss;
    Signal<const Poll&> PollDidResponded;
    Signal<const Poll&> PollDidSkipped;
    /// The poll's screen asks for the game's own background.
    Signal<> PollShowCustomBackground;

    void StartSession() { Polls::StartSession(); }

    /// Asks for the polls that are for the player; they come through `PollIsReady`, or `PollNotAvailable` tells that
    /// none is, in a later frame.
    void GetPoll() { GetPoll(Targeting{}); }
    void GetPoll(const Targeting& targeting);
    /// Shows the poll that is ready, if there is one, once the screen is free of alerts, popups, the store and
    /// dialogue: its question and answers; closing it skips. An answer that the
    /// service takes, the first of the poll, is reported by `PollDidResponded`, which earns its reward.
    void ShowPoll();
    /// Sends again an answer whose reply was lost; when the service took it, `PollDidResponded` reports it as before,
    /// under the claim that it was sent under.
    void AnswerUnheard();

    // What the poll service reports.
    void PJPollNotAvailable(Polls::Status status) { PollNotAvailable.Raise(status); }
    void PJPollIsReady(const std::vector<Poll>& polls)
    {
        if (AutoShowPoll)
            ShowPoll();
        PollIsReady.Raise(polls);
    }
    void PJPollWillShow(const Poll& poll) { PollWillShow.Raise(poll); }
    void PJPollDidShow(const Poll& poll) { PollDidShow.Raise(poll); }
    void PJPollWillDismiss(const Poll& poll) { PollWillDismiss.Raise(poll); }
    void PJPollDidDismiss(const Poll& poll) { PollDidDismiss.Raise(poll); }
    void PJPollDidResponded(const Poll& poll) { PollDidResponded.Raise(poll); }
    void PJPollDidSkipped(const Poll& poll) { PollDidSkipped.Raise(poll); }
    /// Whether the game draws the background.
    bool PJShowCustomBackground(bool show)
    {
        const bool isDrawn = !PollShowCustomBackground.IsEmpty();
        if (isDrawn && show)
            PollShowCustomBackground.Raise();
        return isDrawn;
    }

private:
    void Answered(const Polls::Poll& poll, int choice);

    /// The polls last handed out, the first of which `ShowPoll` shows.
    std::vector<Polls::Poll> _ready;
    /// A poll waits for the screen to be free.
    bool _waitingForScreen = false;
};

using IPolljoyService = PolljoyService;

}

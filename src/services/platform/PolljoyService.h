#pragma once

#include "device/Polls.h"
#include "runtime/Signal.h"

namespace Vessa::Services::Polljoy {

enum class UserType { Pay, NonPay };

struct Poll {
    int PollId = 0;
    /// The reward for answering.
    int VirtualAmount = 0;
};

/// Asks the outside poll service for polls and relays what it reports. Main thread only.
class PolljoyService : public Object {
public:
    /// Whom a poll is for.
    struct Targeting {
        std::string AppVersion;
        int Level = 0;
        UserType User = UserType::NonPay;
        std::string Tags;
    };

    bool AutoShowPoll = false;

    Signal<Polls::Status> PollNotAvailable;
    Signal<const std::vector<Poll>&> PollIsReady;
    Signal<const Poll&> PollWillShow;
    Signal<const Poll&> PollDidShow;
    Signal<const Poll&> PollWillDismiss;
    Signal<const Poll&> PollDidDismiss;
    Signal<const Poll&> PollDidResponded;
    Signal<const Poll&> PollDidSkipped;

    void StartSession() { Polls::StartSession(); }

    /// A desktop has no polls, so this always ends in `PollNotAvailable`, in a later frame.
    void GetPoll(const Targeting&)
    {
        Polls::Request(Weak(this, [this](Polls::Status status) { PollNotAvailable.Raise(status); }));
    }
};

using IPolljoyService = PolljoyService;

}

#pragma once

#include <functional>
#include <string>

/// In place of the outside poll service, which never has a poll.
namespace Polls {

enum class Status { NoPollFound };

/// Counts a session.
void StartSession();
int SessionNumber();
/// Whole days since the first session.
int TimeSinceInstall();

/// Answers in a later frame, on the main thread.
void Request(std::function<void(Status)> notAvailable);
/// Shows the poll that is ready; there never is one.
void Show();

}

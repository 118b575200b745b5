#pragma once

/// The social features (the profile and the backup's sign-in among them) are switched by the server's settings, which
/// the start takes from the answer to its check for updates, and the social set-up then signs in with them. A start
/// that had no answer, the servers being down, leaves them as the stored settings of an earlier launch say, or off;
/// this takes the same steps once a later look finds the servers.
namespace SocialStart {

/// After the start's own social set-up: unless the server's settings came in this launch, waits for the connection,
/// then asks the server for them and, once they come, reads their social tables and runs the social set-up again, once,
/// on the main thread. A connection that is there already asks at once; an ask that fails waits for the next one.
void AwaitServers();

/// Whether the steps are still to come.
bool IsAwaiting();

}

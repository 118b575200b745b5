/*
 * Filters tagged lines and sends them to the log. A call to Trace passes Admits first, then
 * Submit, which finishes the text and either holds the line or gives it to TraceMessage. Modes,
 * tags and held lines share one locked state, while the main switch is a separate atomic.
 */
#include "foundation/diagnostics/VessaDebugTrace.h"

#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/threading/Locked.h"

#include <atomic>

namespace Vessa {

namespace {

#ifdef VESSA_DEBUG_TRACE
// Kept outside the locked state, so that a call made while the trace is off can return without
// taking a lock.
std::atomic<bool> isEnabled = true;
#else
std::atomic<bool> isEnabled = false;
#endif

// The mode starts as Off, so even an enabled trace shows no diagnostic lines until a mode is set.
struct TraceState {
    VessaDebugTraceModes Mode = VessaDebugTraceModes::Off;
    VessaDebugTrace::Tags IncludeTags;
    VessaDebugTrace::Tags ExcludeTags;
    VessaDebugTrace::Tags TagsHistory;
    bool Delay = false;
    std::vector<VessaDebugTrace::TraceData> DelayedMessages;
};

using LockedState = Locked<TraceState>;

// A message is often made of outside text, whose braces must not fail the traced code.
std::string Fill(std::string_view message, std::span<const FormatArgument> arguments)
{
    try {
        // Without arguments the message is not parsed at all, and its braces stay as they are.
        return arguments.empty() ? std::string(message) : FormatArguments(message, arguments);
    } catch (const FormatError&) {
        // Silent: the trace is itself the log, and a held line must stay held, so the line is shown as it was
        // written, which tells what was wrong.
        return std::string(message);
    }
}

}

bool VessaDebugTrace::IsEnabled()
{
    return isEnabled;
}

void VessaDebugTrace::SetEnabled(bool enabled)
{
    isEnabled = enabled;
}

bool VessaDebugTrace::CanShowTag(std::string_view tag)
{
    const LockedState state;
    // Off and the excluded tags come before all else, so they can silence even the default tag.
    // Otherwise the default tag needs no entry among the included ones.
    if (state->Mode == VessaDebugTraceModes::Off || Contains(state->ExcludeTags, tag))
        return false;
    return tag == DefaultTag || state->Mode == VessaDebugTraceModes::All || Contains(state->IncludeTags, tag);
}

VessaDebugTraceModes VessaDebugTrace::Mode()
{
    return LockedState()->Mode;
}

void VessaDebugTrace::SetMode(VessaDebugTraceModes mode)
{
    LockedState()->Mode = mode;
}

VessaDebugTrace::Tags VessaDebugTrace::IncludeTags()
{
    return LockedState()->IncludeTags;
}

void VessaDebugTrace::SetIncludeTags(Tags tags)
{
    LockedState()->IncludeTags = std::move(tags);
}

VessaDebugTrace::Tags VessaDebugTrace::ExcludeTags()
{
    return LockedState()->ExcludeTags;
}

void VessaDebugTrace::SetExcludeTags(Tags tags)
{
    LockedState()->ExcludeTags = std::move(tags);
}

VessaDebugTrace::Tags VessaDebugTrace::TagsHistory()
{
    return LockedState()->TagsHistory;
}

void VessaDebugTrace::SetTagsHistory(Tags tags)
{
    LockedState()->TagsHistory = std::move(tags);
}

void VessaDebugTrace::AddHistory(std::string_view tag)
{
    // One lock covers both the search and the addition, so two threads cannot add the same tag
    // twice.
    const LockedState state;
    if (!Contains(state->TagsHistory, tag))
        state->TagsHistory.emplace_back(tag);
}

bool VessaDebugTrace::Delay()
{
    return LockedState()->Delay;
}

void VessaDebugTrace::SetDelay(bool delay)
{
    // The lock ends with this statement, which leaves OutputDelayedMessages free to take its own.
    const bool wasDelayed = std::exchange(LockedState()->Delay, delay);
    if (wasDelayed && !delay)
        OutputDelayedMessages();
}

std::vector<VessaDebugTrace::TraceData> VessaDebugTrace::DelayedMessages()
{
    return LockedState()->DelayedMessages;
}

void VessaDebugTrace::OutputDelayedMessages()
{
    // The held lines are moved out under the lock and written after it is released, so other
    // threads can trace during the output.
    const auto lines = std::exchange(LockedState()->DelayedMessages, {});
    for (const auto& line : lines)
        TraceMessage(line);
}

bool VessaDebugTrace::Admits(Level level, std::string_view tag)
{
    if (!isEnabled)
        return level == Level::Error;
    // Tags are noted before the filter, so the history also has those whose lines are not shown.
    // While the trace is off, nothing is noted.
    AddHistory(tag);
    return level != Level::Diagnostic || CanShowTag(tag);
}

void VessaDebugTrace::Submit(TraceData line, std::string_view message, std::span<const FormatArgument> arguments)
{
    // The text is finished here because a held line may outlive the caller's arguments.
    line.Message = Format("{0}:{1}:{2}", line.Tag, line.Level, Fill(message, arguments));
    // Errors are held too while the delay is on. The lock lasts to the end of this block, so the
    // direct output below runs without it.
    if (const LockedState state; state->Delay) {
        state->DelayedMessages.push_back(std::move(line));
        return;
    }
    TraceMessage(line);
}

void VessaDebugTrace::TraceMessage(const TraceData& line)
{
    // The name of the scene thing goes behind the text in brackets, as in "text (Door)".
    const std::string context = line.Context.empty() ? "" : " (" + line.Context + ")";
    if (line.Level == Level::Diagnostic)
        Log::Write(LogKind::Info, line.Message + context);
    else if (line.Level == Level::Warning)
        Log::Write(LogKind::Warning, line.Message + context);
    else if (line.Exception.empty())
        Faults::Report(LogKind::Error, line.Message + context, line.Place);
    else
        Faults::Report(LogKind::Exception, line.Exception + context, line.Place);
}

}

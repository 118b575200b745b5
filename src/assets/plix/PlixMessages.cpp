/*
 * Hands log lines to the registered sinks; the level functions all go through Send, which works on
 * a copy of the sink table. The table, the last number and the flag change only under the lock.
 * Send reads the flag without it.
 */
#include "assets/plix/PlixMessages.h"

#include <atomic>
#include <map>
#include <mutex>

namespace Vessa::Plix::PlixMessages {
namespace {

std::mutex sinksLock;
std::map<int, Sink> sinks;
int lastId = 0;
std::atomic<bool> anySink = false; // spares every line the lock while nobody listens

void Send(Level level, std::string_view tag, std::string_view line)
{
    if (!anySink)
        return;
    // Copying lets the sinks run without the lock, so a sink may add or remove sinks without a
    // deadlock. One removed meanwhile can still get this line.
    std::unique_lock lock(sinksLock);
    const auto snapshot = sinks;
    lock.unlock();
    for (const auto& [id, sink] : snapshot)
        sink(level, tag, line);
}

} // namespace

int AddSink(Sink sink)
{
    const std::scoped_lock lock(sinksLock);
    // Numbers start at 1 and are not used again after a removal.
    sinks[++lastId] = std::move(sink);
    anySink = true;
    return lastId;
}

void RemoveSink(int id)
{
    const std::scoped_lock lock(sinksLock);
    sinks.erase(id);
    anySink = !sinks.empty();
}

void Trace(std::string_view line, std::string_view tag)
{
    Send(Level::Trace, tag, line);
}
void Warning(std::string_view line, std::string_view tag)
{
    Send(Level::Warning, tag, line);
}
void Error(std::string_view line, std::string_view tag)
{
    Send(Level::Error, tag, line);
}

} // namespace Vessa::Plix::PlixMessages

#pragma once

#include <functional>
#include <string_view>

/// What the block readers and blend trees have to say. Without a sink a line is dropped. Sinks may be
/// added and removed on any thread and are called on the thread that reads.
namespace Vessa::Plix::PlixMessages {

enum class Level { Trace, Warning, Error };
using Sink = std::function<void(Level level, std::string_view tag, std::string_view line)>;

/// Gives the number by which to remove it.
int AddSink(Sink sink);
void RemoveSink(int id);

void Trace(std::string_view line, std::string_view tag = "PlixLoader");
void Warning(std::string_view line, std::string_view tag = "PlixLoader");
void Error(std::string_view line, std::string_view tag = "PlixLoader");

} // namespace Vessa::Plix::PlixMessages

#include "foundation/diagnostics/VessaDebugTraceDebugger.h"

#include "device/Device.h"
#include "foundation/io/StoragePath.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <map>

namespace Vessa {

void VessaDebugTraceDebugger::ApplyConfiguration(const std::vector<std::string>& lines)
{
    std::map<std::string, std::string> settings;
    for (const auto& line : lines) {
        const auto parts = Strings::Split(line, '=');
        if (parts.size() < 2 || !settings.emplace(Strings::ToLower(parts[0]), parts[1]).second)
            return;
    }

    if (settings.contains("mode")) {
        if (const auto mode = TryParseEnum<VessaDebugTraceModes>(settings["mode"], LetterCase::Any))
            VessaDebugTrace::SetMode(*mode);
    }
    if (settings.contains("includetags"))
        VessaDebugTrace::SetIncludeTags(Strings::Split(settings["includetags"], ','));
    if (settings.contains("excludetags"))
        VessaDebugTrace::SetExcludeTags(Strings::Split(settings["excludetags"], ','));
}

void VessaDebugTraceDebugger::OnCreate()
{
    if (!Device::IsDebugBuild())
        return;
    VessaDebugTrace::SetMode(Mode);
    VessaDebugTrace::SetDelay(Delay);
    VessaDebugTrace::SetIncludeTags(IncludeTags);
    VessaDebugTrace::SetExcludeTags(ExcludeTags);
    VessaDebugTrace::SetTagsHistory(TagsHistory);
}

void VessaDebugTraceDebugger::OnFirstFrame()
{
    // The file is optional: without it nothing changes, and nothing is said.
    const std::string path = IO::StoragePath::Instance()->GetSecureDocumentPath("VessaDebugTrace.config");
    try {
        if (File::Exists(path))
            ApplyConfiguration(File::ReadAllLines(path));
    } catch (const Error& error) {
        Log::Warning("The debug-trace configuration cannot be read: {}", FullText(error));
    }
    Destroy(this);
}

}

DESCRIBE(Vessa::VessaDebugTraceDebugger)
{
    Base<Component>();
    FIELDS(Mode, Delay, IncludeTags, ExcludeTags, TagsHistory);
}

#include "foundation/diagnostics/ExceptionExtensions.h"

#include "device/Device.h"
#include "foundation/diagnostics/ObjectDumper.h"

std::string VantorExtensions::ExceptionExtensions::ToLogString(const std::exception& error,
                                                               const Value& additionalObject,
                                                               std::source_location place)
{
    std::string report = fmt::format("Exception Location:\r\n   Method Name: {}\r\n", place.function_name());
    report +=
        fmt::format("Exception Information:\r\n   Message: {}\r\n   Source: {}\r\n\r\nStack Trace: \r\n {}:{}\r\n\r\n",
                    error.what(), TypeName(typeid(error)), place.file_name(), place.line());
    if (const auto* outer = dynamic_cast<const Error*>(&error); outer && outer->Inner())
        report += fmt::format("   \r\nInner Exception Info:\r\n      Message: {}\r\n", FullText(outer->Inner()));
    if (!additionalObject.IsNone())
        report += fmt::format("Additional Object Info\r\n   {}\r\n", ObjectDumper::GetObjectValue(additionalObject));

    report += "Device Info:\r\n";
    const std::pair<const char*, std::string> facts[] = {{"OS", Device::OperatingSystem()},
                                                         {"Model", Device::Model()},
                                                         {"Type", "Desktop"},
                                                         {"Name", Device::Name()},
                                                         {"ID", Device::Id()},
                                                         {"Memory", std::to_string(Device::MemoryMegabytes())}};
    for (const auto& [name, fact] : facts)
        report += fmt::format("   Device {}: {} \r\n", name, fact);
    return report;
}

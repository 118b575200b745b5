/*
 * Builds a plain text report of an error, section by section. ToLogString gets the place from the
 * caller's source location through Split, and the message, kind and inner error from Describe. The
 * extra value goes through ObjectDumper, and the device's data closes the text. The helpers keep
 * no state of their own.
 */
#include "foundation/diagnostics/ExceptionExtensions.h"

#include "device/Device.h"
#include "foundation/diagnostics/ObjectDumper.h"
#include "runtime/Error.h"

#include <fmt/core.h>

namespace VantorExtensions::ExceptionExtensions {

namespace {

constexpr auto NL = "\r\n";
constexpr auto IND = "   ";

// Namespace and Class stay empty when the function's name has too few parts to fill them.
struct QualifiedName {
    std::string Namespace;
    std::string Class;
    std::string Method;
};

/// "int Vessa::Shop::Sell(int) const" gives Vessa, Shop and Sell. A free function has no class.
QualifiedName Split(std::string_view function)
{
    // The parameters go first: they and a trailing "const" can hold spaces, which would mislead
    // the search for the last space below.
    if (const auto open = function.find('('); open != std::string_view::npos)
        function = function.substr(0, open);
    if (const auto space = function.rfind(' '); space != std::string_view::npos)
        function = function.substr(space + 1);
    QualifiedName name;
    const auto last = function.rfind("::");
    name.Method = std::string(last == std::string_view::npos ? function : function.substr(last + 2));
    if (last == std::string_view::npos)
        return name;
    const std::string_view scope = function.substr(0, last);
    const auto previous = scope.rfind("::");
    // The last part of the scope becomes the class and the rest stays together: "A::B::C::F" gives
    // "A::B", "C" and "F".
    name.Class = std::string(previous == std::string_view::npos ? scope : scope.substr(previous + 2));
    if (previous != std::string_view::npos)
        name.Namespace = std::string(scope.substr(0, previous));
    return name;
}

struct Described {
    std::string Message;
    std::string Source;
    std::exception_ptr Inner;
};

// Rethrows the error to learn its type, since an exception_ptr offers no direct access to what it
// holds. The pointer must not be null; ToLogString tests both of those it passes.
Described Describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error& caught) {
        // Error has a branch of its own, ahead of the general one, because it can hand on an inner
        // error.
        return {caught.Message(), TypeName(typeid(caught)), caught.Inner()};
    } catch (const std::exception& caught) {
        return {caught.what(), TypeName(typeid(caught)), nullptr};
    } catch (...) {
        // Something that is no exception class still gets its report.
        return {"Unknown error", "unknown", nullptr};
    }
}

std::string DeviceTypeName()
{
    switch (Device::Type) {
    case DeviceType::Handheld: return "Handheld";
    case DeviceType::Console: return "Console";
    case DeviceType::Desktop: return "Desktop";
    // Unknown shares the last return with any value outside the enum. Without a default, a
    // compiler can warn when a new device type is not handled here.
    case DeviceType::Unknown: break;
    }
    return "Unknown";
}

}

std::string ToLogString(const std::exception_ptr& error, const std::source_location& frame, const Value& additional)
{
    if (!error)
        throw NullError("No error to report");
    const QualifiedName where = Split(frame.function_name());
    const Described described = Describe(error);
    // This is the single frame given by the caller, not a walk up the call stack.
    const std::string trace = fmt::format("{} at {}:{}", frame.function_name(), frame.file_name(), frame.line());

    std::string text;
    text += fmt::format("Exception Location:{0}", NL);
    text += fmt::format("{0}Namespace: {1}{2}", IND, where.Namespace, NL);
    text += fmt::format("{0}Class Name: {1}{2}", IND, where.Class, NL);
    text += fmt::format("{0}Method Name: {1}{2}", IND, where.Method, NL);
    text += fmt::format("Exception Information:{0}", NL);
    text += fmt::format("{2}Message: {0}{1}", described.Message, NL, IND);
    text += fmt::format("{2}Source: {0}{1}{1}", described.Source, NL, IND);
    text += fmt::format("Stack Trace: {1} {0}{1}{1}", trace, NL);
    // One level deep: an inner error of the inner error is not written.
    if (described.Inner) {
        const Described inner = Describe(described.Inner);
        text += fmt::format("{1}{0}Inner Exception Info:{0}", NL, IND);
        text += fmt::format("{2}{2}Message: {0}{1}", inner.Message, NL, IND);
        text += fmt::format("{2}{2}Source: {0}{1}", inner.Source, NL, IND);
        // Nothing is known of where the inner error arose, so its label stands with an empty text.
        text += fmt::format("{2}{2}Stack Trace: {0}{1}", "", NL, IND);
    }
    if (!additional.IsNone()) {
        text += fmt::format("Additional Object Info{0}", NL);
        // The dump can run over several lines, and the indent here goes before the first alone.
        text += fmt::format("{0}{1}{2}", IND, ObjectDumper::GetObjectValue(additional), NL);
    }
    text += fmt::format("Device Info:{0}", NL);
    text += fmt::format("{2}Device OS: {0} {1}", Device::OperatingSystem(), NL, IND);
    text += fmt::format("{2}Device Model: {0} {1}", Device::Model(), NL, IND);
    text += fmt::format("{2}Device Type: {0} {1}", DeviceTypeName(), NL, IND);
    text += fmt::format("{2}Device Name: {0} {1}", Device::Name(), NL, IND);
    text += fmt::format("{2}Device ID: {0} {1}", Device::Id(), NL, IND);
    text += fmt::format("{2}Device Memory: {0} {1}", Device::MemoryMegabytes(), NL, IND);
    return text;
}

}

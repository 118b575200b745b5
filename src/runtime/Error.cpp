/*
 * Describes an error by its type's readable name and its message, then follows the inner errors,
 * the two FullText overloads calling each other until one has none.
 */
#include "runtime/Error.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

// Outside a catch block std::current_exception gives null, which ends that chain.
Error::Error(std::string message) : _message(std::move(message)), _inner(std::current_exception()) {}

std::string FullText(const std::exception& error)
{
    std::string text = TypeName(typeid(error)) + ": " + error.what();
    if (auto* own = dynamic_cast<const Error*>(&error); own && own->Inner())
        text += " ---> " + FullText(own->Inner());
    return text;
}

std::string FullText(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return FullText(thrown);
    } catch (...) {
        return "Unknown error";
    }
}

std::string TypeName(const std::type_info& type)
{
    // The demangled name is allocated with malloc, hence std::free; on failure it is null and the
    // raw name serves.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                     &std::free);
    return name ? name.get() : type.name();
}

#pragma once

#include <exception>
#include <fmt/core.h>
#include <string>

/// The base of every error that the game throws: `throw FileError("Cannot open {}", path)`.
/// Catch `std::exception` to get the standard library's errors (`at`, `value`) too.
class Error : public std::exception {
public:
    /// An error made inside a catch block takes the error being handled as its inner error.
    explicit Error(std::string message);

    template <class First, class... Rest>
    Error(fmt::format_string<First, Rest...> pattern, First&& first, Rest&&... rest)
        : Error(fmt::vformat(pattern, fmt::make_format_args(first, rest...)))
    {
    }

    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& Message() const { return _message; }
    std::exception_ptr Inner() const { return _inner; }

private:
    std::string _message;
    std::exception_ptr _inner;
};

/// An absent object or text, or a destroyed scene thing, was used.
class NullError : public Error {
public:
    using Error::Error;
};

/// A value is not of the kind asked for.
class CastError : public Error {
public:
    using Error::Error;
};

/// A key is missing, or is there already.
class KeyError : public Error {
public:
    using Error::Error;
};

class ArgumentError : public Error {
public:
    using Error::Error;
};

/// A text or a file does not have the form that its reader expects.
class FormatError : public Error {
public:
    using Error::Error;
};

class OverflowError : public Error {
public:
    using Error::Error;
};

/// The call is not allowed in the object's present state.
class StateError : public Error {
public:
    using Error::Error;
};

class NotSupportedError : public Error {
public:
    using Error::Error;
};

class FileError : public Error {
public:
    using Error::Error;
};

class SocketError : public Error {
public:
    using Error::Error;
};

/// "Kind: message", followed by the same for each inner error.
std::string FullText(const std::exception& error);
std::string FullText(const std::exception_ptr& error);

/// The name of a type as it is written in code.
std::string TypeName(const std::type_info& type);

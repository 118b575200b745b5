/*
 * Escapes each part of the path by itself, so slashes stay separators; empty parts vanish: "/a//b"
 * ends as "/a/b".
 */
#include "device/Backend.h"

#include "engine/Application.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Strings.h"

std::string Backend::Address(std::string_view path)
{
    std::string address = Strings::TrimEnd(Application::Settings().BackendUrl, "/");
    for (const auto& part : Strings::Split(path, '/', Strings::Empty::Remove))
        address += "/" + PercentEncoding::Encode(part);
    return address;
}

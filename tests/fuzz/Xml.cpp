#include "runtime/formats/Xml.h"
#include "runtime/Error.h"

// Documents come with the content. What parses must come back the same from its own serialization.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string written;
    try {
        written = XmlElement::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz").Serialize();
    } catch (const Error&) {
        return 0;
    }
    try {
        if (XmlElement::Parse(written, "again").Serialize() != written)
            __builtin_trap();
    } catch (const Error&) {
        __builtin_trap();
    }
    return 0;
}

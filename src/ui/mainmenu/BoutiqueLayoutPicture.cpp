/*
 * Hides a text in the red channel of a picture between two marks, and finds it again by searching
 * for them. The text must not contain ">>>" itself, since reading stops at the first one after the
 * opening.
 */
#include "ui/mainmenu/BoutiqueLayoutPicture.h"

#include "engine/render/Image.h"
#include "runtime/Error.h"

namespace {
constexpr std::string_view Opening = "<<<";
constexpr std::string_view Closing = ">>>";
}

void BoutiqueLayoutPicture::Write(Image& picture, const std::string& layout)
{
    // The marks count towards the limit: a layout of 10 bytes needs 16 pixels.
    const std::string payload = std::string(Opening) + layout + std::string(Closing);
    if (payload.size() > picture.Pixels.size())
        throw ArgumentError("The layout has {} bytes, more than the {} pixels of the picture", payload.size(),
                            picture.Pixels.size());
    for (std::size_t index = 0; index < payload.size(); ++index)
        picture.Pixels[index].R = static_cast<std::uint8_t>(payload[index]);
}

std::string BoutiqueLayoutPicture::Read(const Image& picture)
{
    std::string bytes;
    bytes.reserve(picture.Pixels.size());
    for (const Color32& pixel : picture.Pixels)
        bytes.push_back(static_cast<char>(pixel.R));
    const auto start = bytes.find(Opening);
    // A missing opening passes on as a missing end, so one check covers both.
    const auto end = start == std::string::npos ? start : bytes.find(Closing, start + Opening.size());
    if (end == std::string::npos)
        throw FormatError("The picture holds no boutique layout");
    return bytes.substr(start + Opening.size(), end - start - Opening.size());
}

#pragma once

#include "foundation/io/StoragePath.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <filesystem>
#include <fmt/format.h>
#include <string>

/// A picture of a single pixel, as a PNG in base 64.
constexpr auto OnePixelPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

/// What a deal needs shipped before it may start: its picture and its icon.
inline void ShipDealPictures(int id)
{
    const std::string folder = Vessa::IO::StoragePath::Instance()->StreamingAssetsPath();
    for (const auto* path : {"Images/2x/SpecialDeal/{}.png", "Images/2x/SpecialDeal/icon/{}.png"}) {
        const std::string file = Path::Join(folder, fmt::format(fmt::runtime(path), id));
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        File::WriteAllBytes(file, Base64::Decode(OnePixelPng));
    }
}

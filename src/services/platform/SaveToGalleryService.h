#pragma once

#include "runtime/Bytes.h"

#include <functional>
#include <string>

namespace Vessa::Services::SaveToGallery {

/// Puts encoded pictures into the game's album.
class SaveToGalleryService {
public:
    /// The time is added to the name, and ".png" when the extension is "png", else ".jpg". Nothing throws; the
    /// callback, which may be empty, runs in a later frame.
    void SaveImageToPhotoAlbum(ByteSpan rawData, const std::string& fileName, std::string_view extension,
                               std::function<void(bool saved)> callback) const;
    /// Saves at once under the name as it is, with no time, as a PNG whatever the extension says; false only where
    /// the game may not write to the album, which a desktop always allows.
    bool SaveImageToPhotoAlbum(ByteSpan rawData, const std::string& fileName, std::string_view extension) const;
};

using ISaveToGalleryService = SaveToGalleryService;

}

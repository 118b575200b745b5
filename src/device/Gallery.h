#pragma once

#include "runtime/Bytes.h"

#include <functional>

/// The photo album: a folder for each album under "Gallery" in the data folder.
namespace Gallery {

std::string AlbumFolder(const std::string& album);

/// Saves a PNG or JPEG file under the extension that fits it; a name that is taken gets a number. The callback, which
/// may be empty, runs in a later frame with the file's path, or with the empty text on failure. Nothing throws.
void Save(ByteSpan image, const std::string& album, const std::string& fileName,
          std::function<void(const std::string& path)> done = nullptr);

}

#pragma once

#include "runtime/Handle.h"

#include <string>

class Texture2D;

/// The pictures behind loading screens. The caller owns each texture, and gets none for a file that is missing or
/// cannot be decoded.
namespace LoadingPicture {

/// The stored setting that holds the path of a downloaded start-up picture.
inline constexpr auto SettingKey = "loading_screen";

Handle<Texture2D> FromFile(const std::string& path);
Handle<Texture2D> Downloaded();

}

#pragma once

#include "runtime/Handle.h"

#include <string_view>
#include <vector>

class Texture2D;

namespace Ui {
class Atlas;
}

/// Refills an atlas from downloaded files.
namespace GlintAtlasHelper {

/// A second texture is the first one's mask.
void LoadAtlasTextures(const Handle<Ui::Atlas>& atlas, const std::vector<Handle<Texture2D>>& textures);
/// From a sprite sheet's JSON, whose "frames" is a table by file name. Sprites that were there keep their borders.
void LoadSpriteData(const Handle<Ui::Atlas>& atlas, const std::string& jsonData);
/// The same from a shipped file; nothing when there is no such file.
void LoadSpriteDataFromFile(const Handle<Ui::Atlas>& atlas, std::string_view fileName);

}

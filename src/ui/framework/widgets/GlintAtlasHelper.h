#pragma once

// TODO: not built yet

#include "runtime/Handle.h"

#include <vector>

class Texture2D;

namespace Ui {
class Atlas;
}

namespace GlintAtlasHelper {

inline void LoadAtlasTextures(const Handle<Ui::Atlas>&, const std::vector<Handle<Texture2D>>&) {}
inline void LoadSpriteData(const Handle<Ui::Atlas>&, const std::string&) {}

}

#pragma once

#include <string>
#include <string_view>

/// What an entry of a package is, going by its name. Letter case does not matter.
namespace Vessa::Plix::FileNames {

bool HasImageExtension(std::string_view fileName);
bool HasDefinitionFileExtension(std::string_view fileName);
bool HasMaterialDefinitionFileExtension(std::string_view fileName);
bool HasBlockFileExtension(std::string_view fileName);

/// The name by which materials know an image: "hair.etc1.pvr" is "hair".
std::string GetPathWithoutImageExtension(std::string_view fileName);

} // namespace Vessa::Plix::FileNames

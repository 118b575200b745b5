// TODO: not built yet
#include "bundles/UITextureLoader.h"

namespace Vessa::Loader {

void UITextureLoader::SetFileName(std::string fileName)
{
    _fileName = std::move(fileName);
    Reload();
}

// Without loose pictures nothing is loaded, so there is nothing to drop.
void UITextureLoader::Reload()
{
    DropTextures();
}

void UITextureLoader::DropTextures() {}

}

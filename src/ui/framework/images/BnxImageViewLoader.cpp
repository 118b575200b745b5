/*
 * Turns the base loader's picture callback into a texture change on a widget, which is fetched
 * through the accessor when the picture arrives.
 */
#include "ui/framework/images/BnxImageViewLoader.h"

#include "engine/render/Texture.h"
#include "kits/widgets/Picture.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

BnxImageViewLoader::BnxImageViewLoader(std::function<Handle<Ui::Picture>()> imageViewAccess,
                                       std::function<void()> afterImageChangeAction)
    : ImageViewLoader([imageViewAccess = std::move(imageViewAccess),
                       afterImageChangeAction = std::move(afterImageChangeAction)](const Handle<Texture>& image) {
          OnImage(imageViewAccess ? imageViewAccess() : Handle<Ui::Picture>(), image);
          // Runs even when OnImage changed nothing.
          if (afterImageChangeAction)
              afterImageChangeAction();
      })
{
}

void BnxImageViewLoader::OnImage(const Handle<Ui::Picture>& imageView, const Handle<Texture>& image)
{
    // A missing image leaves the texture on display as it was.
    if (imageView && image)
        imageView->SetMainTexture(image);
}

}

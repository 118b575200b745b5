/*
 * Hands picture bytes to the gallery, under the album name from the application details. The bytes
 * go on as they are: the extension only picks the ending of the name and converts nothing.
 */
#include "services/platform/SaveToGalleryService.h"

#include "device/Gallery.h"
#include "foundation/config/ApplicationDetails.h"
#include "runtime/time/Clock.h"

void Vessa::Services::SaveToGallery::SaveToGalleryService::SaveImageToPhotoAlbum(
    ByteSpan rawData, const std::string& fileName, std::string_view extension, std::function<void(bool)> callback) const
{
    // The comparison is exact, so "PNG" or ".png" as the extension gives a name ending in ".jpg".
    const std::string name =
        fileName + Clock::Now().ToString("hh-mm-ss_dd-MM-yy") + (extension == "png" ? ".png" : ".jpg");
    Gallery::Save(rawData, ApplicationDetails::CurrentDetails()->AlbumName, name,
                  [callback = std::move(callback)](const std::string& path) {
                      // The gallery reports the path of the saved picture; an empty one means that
                      // it was not saved.
                      if (callback)
                          callback(!path.empty());
                  });
}

bool Vessa::Services::SaveToGallery::SaveToGalleryService::SaveImageToPhotoAlbum(ByteSpan rawData,
                                                                                 const std::string& fileName,
                                                                                 std::string_view /*extension*/) const
{
    Gallery::Save(rawData, ApplicationDetails::CurrentDetails()->AlbumName, fileName + ".png");
    return true;
}

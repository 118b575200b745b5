#include "features/contests/ContestPictures.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

Handle<Texture2D> ContestPictures::Unavailable()
{
    return Resources::Require<Texture2D>("picture_unavailable");
}

Handle<Texture2D> ContestPictures::OrUnavailable(const Handle<Texture2D>& texture)
{
    return texture ? texture : Unavailable();
}

/*
 * Chooses the source by preference and returns it by value; a null context gives the same empty
 * result as one with neither source.
 */
#include "world/WorldPictures.h"

#include "world/GameContext.h"

namespace tarnwell {

std::optional<TAssetPictures> WorldPictures(const TGameContext* context)
{
    std::optional<TAssetPictures> pictures;
    if (context && context->Pictures)
        pictures = *context->Pictures;
    else if (context && context->Assets)
        pictures.emplace(*context->Assets, TMissingPicture::Blank);
    return pictures;
}

} // namespace tarnwell

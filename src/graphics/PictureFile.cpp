/*
 * Picks a picture reader by the first bytes of the data, not by the file name, and names the file
 * in any error raised while decoding it.
 */
#include "graphics/PictureFile.h"

#include "core/Errors.h"
#include "data/StreamUtils.h"
#include "graphics/AuroraBmp.h"
#include "graphics/AuroraPng.h"
#include "graphics/AuroraXyz.h"

#include <algorithm>
#include <utility>

namespace tarnwell {

namespace {

bool StartsWith(std::span<const uint8_t> stream, std::span<const uint8_t> magic)
{
    // The size is compared first because std::equal would read past the end of a shorter stream.
    return stream.size() >= magic.size() && std::equal(magic.begin(), magic.end(), stream.begin());
}

template <typename TReader>
void ReadWith(TPicture& picture, std::span<const uint8_t> stream)
{
    // Decoding goes into a separate reader, so if it throws, the caller's picture is still
    // unchanged.
    TReader reader;
    reader.LoadFromStream(stream);
    // The readers add nothing to the picture itself, so keep just that part.
    picture = std::move(static_cast<TPicture&>(reader));
}

} // namespace

void LoadPictureStream(TPicture& picture, std::span<const uint8_t> stream)
{
    static constexpr uint8_t kPngMagic[] = {0x89, 'P', 'N', 'G'};
    static constexpr uint8_t kXyzMagic[] = {'X', 'Y', 'Z', '1'};
    // Data matching neither signature goes to the bitmap reader, which then has to accept or
    // reject it.
    if (StartsWith(stream, kPngMagic))
        ReadWith<TAuroraPng>(picture, stream);
    else if (StartsWith(stream, kXyzMagic))
        ReadWith<TAuroraXyz>(picture, stream);
    else
        ReadWith<TAuroraBmp>(picture, stream);
    if (picture.Empty())
        throw EInvalidGraphic("Invalid Bitmap Image.");
}

void LoadPictureFile(TPicture& picture, const std::string& fileName)
{
    const TBytes bytes = ReadFileBytes(fileName, platform::PictureFileKind);
    try {
        LoadPictureStream(picture, bytes);
    } catch (const EInvalidGraphic& error) {
        // The player must learn which picture is damaged.
        throw EInvalidGraphic(FileFailure(fileName, error).what());
    } catch (const std::exception& error) {
        // Other exceptions are reported with the file name too, but do not keep their type.
        throw FileFailure(fileName, error);
    }
}

} // namespace tarnwell

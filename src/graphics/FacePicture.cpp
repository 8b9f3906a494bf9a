/*
 * Cuts one 48 x 48 face out of a sheet: index 6 is column 2 of row 1, read from (96, 48). The old
 * picture goes even when no name is given.
 */
#include "graphics/FacePicture.h"

#include "graphics/AssetPictures.h"
#include "graphics/AuroraSheet.h"

#include <algorithm>

namespace tarnwell {

namespace {

constexpr int FacesAcross = 4;

} // namespace

void LoadFacePicture(const TAssetPictures& pictures, TAuroraSheet& sheet, const std::string& name, int index)
{
    sheet.Release();
    if (name.empty())
        return;
    const int cell = std::max(index, 0);
    sheet.SetSize(FacePictureSize, FacePictureSize);
    pictures.LoadSheet(sheet, "FaceSet", name,
                       {cell % FacesAcross * FacePictureSize, cell / FacesAcross * FacePictureSize});
}

} // namespace tarnwell

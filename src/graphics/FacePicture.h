#pragma once

#include <string>

namespace tarnwell {

class TAssetPictures;
class TAuroraSheet;

// A face sheet in folder "FaceSet" holds four rows of four faces, each a
// cell of this size.
constexpr int FacePictureSize = 48;

// Loads face `index` of sheet `name` into `sheet` as a cell of its own; an
// empty name leaves the sheet released. A negative index means the first
// face, so a damaged index in game data still shows a picture.
void LoadFacePicture(const TAssetPictures& pictures, TAuroraSheet& sheet, const std::string& name, int index);

} // namespace tarnwell

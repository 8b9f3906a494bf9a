/*
 * Fills one row of the save and load screen from a slot's header and draws it in two passes. Setup
 * copies the header, opens the window, loads the faces and calls Refresh, which writes the texts
 * into the window. Draw runs each frame and puts the faces on the screen board itself, over the
 * window. Whether the slot holds a game is read from the stored time stamp, so that is set before
 * the faces and texts that depend on it.
 */
#include "ui/SaveFileWindow.h"

#include "graphics/FacePicture.h"
#include "graphics/GR_System.h"

#include <cstdio>

namespace tarnwell {

namespace {

constexpr int NormalColor = 0;
constexpr int TermColor = 1;
constexpr int DisabledColor = 3;
constexpr int FirstFaceLeft = 96;
constexpr int FaceSpacing = 56;
constexpr int FaceTop = 8;

std::string Formatted(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

void TLcfSaveFileWindow::Setup(int slot, const TLcfgSaveHeader& header, const std::string& fileTerm,
                               bool enabledWhenEmpty)
{
    FSlot = slot;
    FTimeStamp = header.TimeStamp;
    FFileTerm = fileTerm;
    FEnabledWhenEmpty = enabledWhenEmpty;
    FLeaderName = header.LeaderName;
    FLeaderLevel = header.LeaderLevel;
    FLeaderHp = header.LeaderHp;
    Open(FX, FY, WindowWidth, WindowHeight, false);
    Count = 1;
    // The cursor covers the slot's name only.
    ItemWidth = 6 * static_cast<int>(fileTerm.size()) + 15 - 8;
    // An empty slot passes an empty name, so a reused window does not ask for the previous slot's
    // faces.
    for (size_t k = 0; k < FFaces.size(); ++k) {
        const TLcfgSaveHeader::TFace& source = header.Faces[k];
        LoadFacePicture(SystemGraphic().PictureSource(), FFaces[k], HoldsSave() ? source.Name : std::string(),
                        source.Index);
    }
    Refresh();
}

void TLcfSaveFileWindow::Refresh()
{
    TLcfWindow::Refresh();
    // Setup stores the header before this runs, and a closed window gets no text.
    if (IsOpen())
        DrawHeaderText();
}

void TLcfSaveFileWindow::DrawHeaderText()
{
    // 0x01 is the narrow space of the text drawing.
    const std::string title = FFileTerm + '\x01' + Formatted("%2d", FSlot);
    DrawText(8, 8, title, HoldsSave() || FEnabledWhenEmpty ? NormalColor : DisabledColor, true);
    if (!HoldsSave())
        return;
    DrawText(8, 24, FLeaderName, NormalColor, true);
    DrawText(8, 40, Host.Term(TWindowTerm::Level), TermColor, true);
    DrawText(20, 40, Formatted("%2d", FLeaderLevel), NormalColor, true);
    DrawText(50, 40, Host.Term(TWindowTerm::Hp), TermColor, true);
    DrawText(62, 40, Formatted("%3d", FLeaderHp), NormalColor, true);
}

void TLcfSaveFileWindow::Release()
{
    TLcfWindow::Release();
    for (TAuroraSheet& face : FFaces)
        face.Release();
}

void TLcfSaveFileWindow::Draw()
{
    TLcfWindow::Draw();
    if (!IsActive())
        return;
    TAuroraBoard& screen = Host.Screen();
    // Each face keeps its party place, so one without a picture leaves a gap; the fourth starts at
    // 96 + 3 * 56 = 264.
    for (size_t k = 0; k < FFaces.size(); ++k)
        if (FFaces[k].Width() > 0)
            screen.Draw(FX + FirstFaceLeft + FaceSpacing * static_cast<int>(k), FY + FaceTop, FFaces[k],
                        FFaces[k].BoundsRect());
}

} // namespace tarnwell

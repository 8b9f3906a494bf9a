/*
 * Lays out the windows behind the main menu: member lists with faces, targets, equipment, teleport
 * places, hero status and party order. Most of them follow one pattern: a Show, Start or Open call
 * takes in the current data and draws text into the window, while Draw puts the result on the
 * screen each frame and adds the faces on top. Nothing here changes the party; cursor positions
 * and picks are kept for the caller to read and act on. Windows made of several boxes pass Update,
 * Draw and Release on to each box, so they must be handled through the outer window.
 */
#include "menu/MenuWindows.h"

#include "data/DataBaseObj.h"
#include "data/LD_MapTree.h"
#include "graphics/FacePicture.h"
#include "graphics/GR_System.h"
#include "party/LGD_PartyInfo.h"
#include "party/LGD_Player.h"
#include "world/LGD_Teleport.h"

#include <algorithm>
#include <cstdio>

namespace tarnwell {

namespace {

// A row is the 48 of a face or cursor frame plus 10 of space, and four rows make 232, which fits
// the window height of 240.
constexpr int MemberRowHeight = 58;
constexpr int LabelColor = 1;

// Terms table ids.
constexpr uint32_t LevelShortTerm = 0x80;
constexpr uint32_t HpShortTerm = 0x81;
constexpr uint32_t SpShortTerm = 0x82;
constexpr uint32_t LevelTerm = 0x7B;
constexpr uint32_t HpTerm = 0x7C;
constexpr uint32_t SpTerm = 0x7D;
constexpr uint32_t ExpTerm = 0x7F;
// The terms are read as this id plus 0 to 3, so they have to stay in the order Parameters returns.
constexpr uint32_t FirstParameterTerm = 0x84; // attack, defense, spirit, agility
constexpr uint32_t WeaponTerm = 0x88;
constexpr uint32_t ShieldTerm = 0x89; // then armour, helmet, accessory

template <class... TValues>
std::string Printed(const char* format, TValues... values)
{
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// An id without a record gives an empty name, so the line stays blank.
std::string ItemName(const TLcfDataBase& dataBase, int32_t id)
{
    const TLcfItemItem* item = dataBase.Items.Find(id);
    return item ? item->Name : std::string();
}

// At the highest level there is no next level to reach, so dashes of the same width, seven on both
// sides, take the place of the numbers.
std::string Experience(const TLcfgPlayerItem& hero)
{
    if (hero.Level >= hero.MaxLevel())
        return "-------/-------";
    return Printed("%7d/%7d", hero.Experience, hero.ExpForLevel(hero.Level + 1));
}

// The order is a contract: the parameter terms and the candidate values given to the equipment
// window are matched to it by index.
std::array<int32_t, 4> Parameters(const TLcfgPlayerItem& hero)
{
    return {hero.Attack(), hero.Defense(), hero.Spirit(), hero.Agility()};
}

void LoadFace(const TLcfSystemGraphic& graphic, TAuroraSheet& sheet, const TLcfgPlayerItem& hero)
{
    LoadFacePicture(graphic.PictureSource(), sheet, hero.FaceName(), hero.FaceIndex());
}

} // namespace

// ----- faces -----

void TMemberFaces::Load(const TLcfSystemGraphic& graphic, const TLcfgPartyInfo& party)
{
    // Goes over the face slots rather than the members, so a slot without a member drops the face
    // it held for an earlier party.
    for (int k = 0; k < static_cast<int>(FFaces.size()); ++k) {
        const TLcfgPlayerItem* hero = party.Member(k);
        if (hero)
            LoadFace(graphic, FFaces[k], *hero);
        else
            FFaces[k].Release();
    }
}

void TMemberFaces::Release()
{
    for (TAuroraSheet& face : FFaces)
        face.Release();
}

void TMemberFaces::Draw(TAuroraBoard& board, int position, int x, int y) const
{
    const TAuroraSheet& face = FFaces[position];
    // A sheet without a picture has width 0 and is passed over.
    if (face.Width() > 0)
        board.Draw(x, y, face, face.BoundsRect());
}

// ----- member lists -----

void TLcfMemberListWindow::OpenMembers(int x, int y, int width, int itemWidth)
{
    Open(x, y, width, 240, false);
    FRowHeight = MemberRowHeight;
    FVisibleRows = 4;
    ItemLeftMargin = 64;
    ItemWidth = itemWidth;
    ItemHeight = 48;
    // At least one line, so the cursor has a place even with an empty party.
    Count = std::max(Data.Party.MemberCount(), 1);
    FCoversAll = false;
    Faces.Load(SystemGraphic(), Data.Party);
    Refresh();
}

// One frame goes round the whole party, for things that affect everyone. With three members it is
// 58 * 3 - 10 = 164 high, leaving out the space after the last row.
void TLcfMemberListWindow::CoverAll()
{
    FCoversAll = true;
    // The old frame is erased while FIndex and ItemHeight still describe it; after the change it
    // could not be found again.
    DrawItemFrame(FIndex, false);
    FIndex = 0;
    ItemHeight = MemberRowHeight * Data.Party.MemberCount() - 10;
    Refresh();
}

// Holds the cursor on one member. The list shrinks to a single line, so there is nowhere to move,
// and the margin pushes that line down to the member's row: position 2 gives 58 * 2 + 8 = 124.
void TLcfMemberListWindow::FixOn(int position)
{
    DrawItemFrame(FIndex, false);
    FIndex = 0;
    Count = 1;
    TopMargin = MemberRowHeight * position + 8;
    Refresh();
}

// The members' text is drawn through DrawMember, which the derived windows supply with their own
// columns. On a closed window nothing is drawn.
void TLcfMemberListWindow::Refresh()
{
    TLcfWindow::Refresh();
    if (!IsOpen())
        return;
    for (int k = 0; k < Data.Party.MemberCount(); ++k)
        if (const TLcfgPlayerItem* hero = Data.Party.Member(k))
            DrawMember(*hero, MemberRowHeight * k);
    DrawItemFrame(FIndex, FCursorVisible);
}

void TLcfMemberListWindow::Draw()
{
    TLcfWindow::Draw();
    if (!IsActive())
        return;
    // Faces go straight onto the screen and are not part of the window's contents, so they are
    // drawn after it, each frame, at an offset from its position.
    for (int k = 0; k < Data.Party.MemberCount(); ++k)
        if (const TLcfgPlayerItem* hero = Data.Party.Member(k))
            Faces.Draw(Host.Screen(), k, FX + FaceLeft(*hero), FY + MemberRowHeight * k + 8);
}

void TLcfMemberListWindow::Release()
{
    TLcfWindow::Release();
    Faces.Release();
}

// The face of a hero outside row 0 stands 8 pixels further right, which shows the row at a glance.
int TLcfMenuStatusWindow1::FaceLeft(const TLcfgPlayerItem& hero) const
{
    return hero.Row == 0 ? 4 : 12;
}

void TLcfMenuStatusWindow1::DrawMember(const TLcfgPlayerItem& hero, int y0)
{
    const TLcfVocabulary& terms = Data.DataBase.Vocabulary;
    DrawText(64, y0 + 8, hero.GetName(), 0, true);
    DrawText(152, y0 + 8, hero.GetTitle(), 0, true);
    DrawText(64, y0 + 24, terms.Term(LevelShortTerm), LabelColor, true);
    DrawText(76, y0 + 24, Printed("%2d", hero.Level), 0, true);
    DrawText(106, y0 + 24, hero.TopConditionName(), hero.TopConditionColor(), true);
    DrawText(158, y0 + 24, terms.Term(HpShortTerm), LabelColor, true);
    DrawText(170, y0 + 24, Printed("%4d", hero.Hp), hero.HpColor(), true);
    DrawText(194, y0 + 24, Printed("/%4d", hero.MaxHp()), 0, true);
    DrawText(64, y0 + 40, Experience(hero), 0, true);
    DrawText(158, y0 + 40, terms.Term(SpShortTerm), LabelColor, true);
    DrawText(170, y0 + 40, Printed("%4d", hero.Sp), hero.SpColor(), true);
    DrawText(194, y0 + 40, Printed("/%4d", hero.MaxSp()), 0, true);
}

// ----- targets -----

void TLcfMenuStatusWindow2::OpenTargets()
{
    // The member list takes the right side from x 136; the two boxes for what is being used fill
    // the 136 to its left.
    OpenMembers(136, 0, 184, 112);
    NameBox.Open(0, 0, 136, 32, false);
    CountBox.Open(0, 32, 136, 32, false);
    SetSelectable(true);
}

void TLcfMenuStatusWindow2::ShowSource(const std::string& name, const std::string& term, const std::string& count)
{
    // Both boxes are refreshed before writing, so a new count replaces the old one instead of
    // being drawn over it.
    NameBox.Refresh();
    NameBox.DrawText(8, 8, name, 0, true);
    CountBox.Refresh();
    CountBox.DrawText(8, 8, term, LabelColor, true);
    CountBox.DrawText(110, 8, count, 0, true);
}

void TLcfMenuStatusWindow2::DrawMember(const TLcfgPlayerItem& hero, int y0)
{
    const TLcfVocabulary& terms = Data.DataBase.Vocabulary;
    DrawText(64, y0 + 8, hero.GetName(), 0, true);
    DrawText(64, y0 + 24, terms.Term(LevelShortTerm), LabelColor, true);
    DrawText(76, y0 + 24, Printed("%2d", hero.Level), 0, true);
    DrawText(110, y0 + 24, terms.Term(HpShortTerm), LabelColor, true);
    DrawText(122, y0 + 24, Printed("%4d", hero.Hp), hero.HpColor(), true);
    DrawText(146, y0 + 24, Printed("/%4d", hero.MaxHp()), 0, true);
    DrawText(64, y0 + 40, hero.TopConditionName(), hero.TopConditionColor(), true);
    DrawText(110, y0 + 40, terms.Term(SpShortTerm), LabelColor, true);
    DrawText(128, y0 + 40, Printed("%3d", hero.Sp), hero.SpColor(), true);
    DrawText(146, y0 + 40, Printed("/%4d", hero.MaxSp()), 0, true);
}

void TLcfMenuStatusWindow2::Update()
{
    TLcfMemberListWindow::Update();
    NameBox.Update();
    CountBox.Update();
}

void TLcfMenuStatusWindow2::Draw()
{
    TLcfMemberListWindow::Draw();
    NameBox.Draw();
    CountBox.Draw();
}

void TLcfMenuStatusWindow2::Release()
{
    TLcfMemberListWindow::Release();
    NameBox.Release();
    CountBox.Release();
}

// ----- equipment -----

void TLcfEquipSubWindow1::Show(const TLcfgPlayerItem& hero, const std::array<int32_t, 4>* withCandidate)
{
    Refresh();
    DrawText(8, 8, hero.GetName(), 0, true);
    const std::array<int32_t, 4> now = Parameters(hero);
    for (int k = 0; k < 4; ++k) {
        const int y = 24 + 16 * k;
        DrawText(8, y, DataBase.Vocabulary.Term(FirstParameterTerm + k), LabelColor, true);
        DrawText(56, y, Printed("%4d", now[k]), 0, true);
        DrawText(80, y, "->", LabelColor, true);
        // Without candidate values the arrows stand alone, with nothing to their right.
        if (withCandidate) {
            const int32_t after = (*withCandidate)[k];
            // Color 2 marks a rise, 3 a fall and 0 no change: going from 50 to 57 draws 57 in
            // color 2.
            const int color = after > now[k] ? 2 : after < now[k] ? 3 : 0;
            DrawText(92, y, Printed("%4d", after), color, true);
        }
    }
}

void TLcfEquipSubWindow2::OpenAt(int x, int y, int width, int height)
{
    Open(x, y, width, height, false);
    Count = 5;
    FVisibleRows = 5;
}

void TLcfEquipSubWindow2::Show(const TLcfgPlayerItem& hero)
{
    Refresh();
    const TLcfVocabulary& terms = DataBase.Vocabulary;
    for (int slot = 0; slot < 5; ++slot) {
        // Slot 0 is a weapon, and so is slot 1 for a hero with two weapons. The others count up
        // from the shield term: slot 1 gives 0x89 and slot 4 gives 0x8C.
        const uint32_t term = slot == 0 || (slot == 1 && hero.TwoWeapons) ? WeaponTerm : ShieldTerm + slot - 1;
        DrawText(8, 16 * slot + 8, terms.Term(term), LabelColor, true);
        // An item id of 0 is an empty slot, which shows its label alone.
        if (const int32_t item = hero.EquippedItem(slot))
            DrawText(68, 16 * slot + 8, ItemName(DataBase, item), 0, true);
    }
    DrawItemFrame(FIndex, FCursorVisible);
}

void TLcfEquipCandidateWindow::Show(const TLcfgPlayerItem& hero, int slot)
{
    FCandidates.clear();
    // With locked equipment the list stays empty, so Selected gives -1 and there is nothing to put
    // on or take off.
    if (!hero.LockEquipment) {
        const int count = hero.EquipCandidateCount(slot);
        for (int n = 0; n < count; ++n)
            FCandidates.push_back(hero.EquipCandidate(slot, n));
    }
    // Opened once and then reused, so moving between slots only changes the contents.
    if (!IsOpen()) {
        Columns = 2;
        Open(0, 128, 320, 112, false);
    }
    Count = static_cast<int>(FCandidates.size());
    // The cursor is pulled back into a shorter list: index 5 with three candidates becomes 2, and
    // an empty list gives 0.
    FIndex = std::min(FIndex, std::max(Count - 1, 0));
    Refresh();
}

// -1 means there is no entry under the cursor. That differs from the entry that takes the item
// off, which is in the list and can be chosen.
int32_t TLcfEquipCandidateWindow::Selected() const
{
    return FIndex < static_cast<int>(FCandidates.size()) ? FCandidates[FIndex] : -1;
}

void TLcfEquipCandidateWindow::DrawItem(int x, int y, int index)
{
    const int32_t item = FCandidates[index];
    if (item <= 0)
        return; // the entry that takes the item off
    DrawText(x, y, ItemName(Data.DataBase, item), 0, false);
    DrawText(x + 120, y, Printed(": %2d", Data.Party.ItemCount(item)), 0, false);
}

// ----- teleport -----

void TLcfTeleportWindow::Show(const TLcfgTeleport& list, const TLcfMapTree* tree)
{
    FEntries.clear();
    FNames.clear();
    // Entries are counted from 1, and the first null ends the list. The window keeps pointers to
    // them, so the entries must stay in place while it is in use.
    for (size_t index = 1; const TLcfgTeleportItem* entry = list.EntryAt(index); ++index) {
        FEntries.push_back(entry);
        const TLcfMapTreeItem* node = tree ? tree->Nodes.Find(entry->Map) : nullptr;
        // A missing tree or an unknown map still adds an empty name, because FNames and FEntries
        // are read with the same index.
        FNames.push_back(node ? node->Name : std::string());
    }
    Columns = 2;
    Open(0, 160, 320, 80, false);
    Count = static_cast<int>(FEntries.size());
    FIndex = 0;
    Refresh();
    SetSelectable(true);
}

const TLcfgTeleportItem* TLcfTeleportWindow::Selected() const
{
    // Null when the list is empty, so the caller has to check before sending the party anywhere.
    return FIndex >= 0 && FIndex < static_cast<int>(FEntries.size()) ? FEntries[FIndex] : nullptr;
}

void TLcfTeleportWindow::DrawItem(int x, int y, int index)
{
    DrawText(x, y, FNames[index], 0, false);
}

// ----- status -----

void TLcfStatusViewWindow::Show(const TLcfgPlayerItem& hero)
{
    const TLcfVocabulary& terms = Data.DataBase.Vocabulary;
    Open(0, 0, 124, 208, false);
    HpWindow.Open(124, 0, 196, 64, false);
    AbilityWindow.Open(124, 64, 196, 80, false);
    EquipWindow.OpenAt(124, 144, 196, 96);
    LoadFace(SystemGraphic(), FFace, hero);

    DrawText(92, 8, hero.Row == 0 ? "Frnt" : "Back", 0, true);
    const TLcfJobItem* job = Data.DataBase.Jobs.Find(hero.ClassId());
    // A class id of 0 or less, or one without a record, leaves the class line blank.
    const std::array<std::pair<const char*, std::string>, 3> lines{
        {{"Name", hero.GetName()}, {"Class", hero.ClassId() > 0 && job ? job->Name : ""}, {"Title", hero.GetTitle()}}};
    for (int k = 0; k < 3; ++k) {
        // A label and its value take two lines, the value 16 lower and indented: the labels stand
        // at y 56, 88 and 120.
        DrawText(8, 56 + 32 * k, lines[k].first, LabelColor, true);
        DrawText(44, 72 + 32 * k, lines[k].second, 0, true);
    }
    DrawText(8, 152, "Condition", LabelColor, true);
    DrawText(44, 168, hero.TopConditionName(), hero.TopConditionColor(), true);
    DrawText(8, 184, terms.Term(LevelTerm), LabelColor, true);
    DrawText(74, 184, Printed("%2d", hero.Level), 0, true);

    HpWindow.DrawText(8, 8, terms.Term(HpTerm), LabelColor, true);
    HpWindow.DrawText(8, 24, terms.Term(SpTerm), LabelColor, true);
    HpWindow.DrawText(8, 40, terms.Term(ExpTerm), LabelColor, true);
    HpWindow.DrawText(74, 8, Printed("%4d", hero.Hp), hero.HpColor(), true);
    HpWindow.DrawText(74, 24, Printed("%4d", hero.Sp), hero.SpColor(), true);
    // The slash stands at x 98 in all three lines. Current values start at 74 with four digits of
    // 6 pixels, and the experience below starts at 56 with seven.
    HpWindow.DrawText(98, 8, Printed("/%7d", hero.MaxHp()), 0, true);
    HpWindow.DrawText(98, 24, Printed("/%7d", hero.MaxSp()), 0, true);
    HpWindow.DrawText(56, 40, Experience(hero), 0, true);

    const std::array<int32_t, 4> values = Parameters(hero);
    for (int k = 0; k < 4; ++k) {
        AbilityWindow.DrawText(8, 8 + 16 * k, terms.Term(FirstParameterTerm + k), LabelColor, true);
        AbilityWindow.DrawText(74, 8 + 16 * k, Printed("%4d", values[k]), 0, true);
    }
    EquipWindow.Show(hero);
}

void TLcfStatusViewWindow::Update()
{
    TLcfWindow::Update();
    HpWindow.Update();
    AbilityWindow.Update();
    EquipWindow.Update();
}

void TLcfStatusViewWindow::Draw()
{
    TLcfWindow::Draw();
    HpWindow.Draw();
    AbilityWindow.Draw();
    EquipWindow.Draw();
    // Drawn after the window so that its background does not cover the face.
    if (IsActive() && FFace.Width() > 0)
        Host.Screen().Draw(FX + 8, FY + 8, FFace, FFace.BoundsRect());
}

void TLcfStatusViewWindow::Release()
{
    TLcfWindow::Release();
    HpWindow.Release();
    AbilityWindow.Release();
    EquipWindow.Release();
    FFace.Release();
}

// ----- order -----

void TLcfSortWindow::Start()
{
    FMembers.clear();
    FPicked.clear();
    for (int k = 0; k < Data.Party.MemberCount(); ++k)
        FMembers.push_back(Data.Party.MemberId(k));
    Open(68, 48, 88, 80, false);
    Count = static_cast<int>(FMembers.size());
    Picked.Open(164, 48, 88, 80, false);
    Confirmation.Release();
    SetSelectable(true);
    Refresh();
}

void TLcfSortWindow::Refresh()
{
    TLcfWindow::Refresh();
    if (!IsOpen())
        return;
    // Names are looked up by id in the party at the time of drawing; an id no longer there gives
    // an empty name.
    auto nameOf = [&](int32_t id) {
        const TLcfgPlayerItem* hero = nullptr;
        for (int k = 0; k < Data.Party.MemberCount(); ++k)
            if (Data.Party.MemberId(k) == id)
                hero = Data.Party.Member(k);
        return hero ? hero->GetName() : std::string();
    };
    // A picked member leaves a gap in the left list and the others keep their rows, so FIndex
    // still points at the right entry of FMembers. The right list is filled in the order of
    // picking.
    for (size_t k = 0; k < FMembers.size(); ++k)
        if (std::find(FPicked.begin(), FPicked.end(), FMembers[k]) == FPicked.end())
            DrawText(8, 16 * static_cast<int>(k) + 8, nameOf(FMembers[k]), 0, true);
    DrawItemFrame(FIndex, FCursorVisible);
    Picked.Refresh();
    for (size_t k = 0; k < FPicked.size(); ++k)
        Picked.DrawText(8, 16 * static_cast<int>(k) + 8, nameOf(FPicked[k]), 0, true);
}

// Adds the member under the cursor to the new order, or returns false and changes nothing if that
// member was picked before. The member list must not be empty.
bool TLcfSortWindow::Pick()
{
    const int32_t id = FMembers[FIndex];
    if (std::find(FPicked.begin(), FPicked.end(), id) != FPicked.end())
        return false;
    FPicked.push_back(id);
    Refresh();
    // With three members the third pick gets here: the list's cursor is hidden and the two-line
    // box takes over the choice.
    if (AllPicked()) {
        SetCursorVisible(false);
        Confirmation.Open(120, 144, 80, 48, false);
        Confirmation.Count = 2;
        Confirmation.DrawText(8, 8, "Confirm", 0, true);
        Confirmation.DrawText(8, 24, "Redo", 0, true);
        Confirmation.SetSelectable(true);
    }
    return true;
}

// Takes back the latest pick, whose name then returns to its old row on the left. With no picks
// left it only redraws.
void TLcfSortWindow::Unpick()
{
    if (!FPicked.empty())
        FPicked.pop_back();
    Refresh();
}

bool TLcfSortWindow::AllPicked() const
{
    // Comparing the sizes is enough because Pick refuses a member twice.
    return FPicked.size() == FMembers.size();
}

void TLcfSortWindow::Update()
{
    TLcfWindow::Update();
    Picked.Update();
    Confirmation.Update();
}

void TLcfSortWindow::Draw()
{
    TLcfWindow::Draw();
    Picked.Draw();
    Confirmation.Draw();
}

void TLcfSortWindow::Release()
{
    TLcfWindow::Release();
    Picked.Release();
    Confirmation.Release();
}

} // namespace tarnwell

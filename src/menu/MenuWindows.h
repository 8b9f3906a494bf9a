#pragma once

#include "graphics/AuroraSheet.h"
#include "ui/GameWindows.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell {

class TLcfDataBase;
class TLcfMapTree;
class TLcfgPartyInfo;
class TLcfgPlayerItem;
class TLcfgTeleport;
class TLcfgTeleportItem;

// The menu's windows read the party and the database they were made with.
struct TMenuData {
    const TLcfDataBase& DataBase;
    TLcfgPartyInfo& Party;
};

// The 48 x 48 faces of the party's members, drawn onto the screen above a
// window.
class TMemberFaces {
public:
    void Load(const TLcfSystemGraphic& graphic, const TLcfgPartyInfo& party);
    void Release();
    const TAuroraSheet& Face(int position) const { return FFaces[position]; }
    void Draw(TAuroraBoard& board, int position, int x, int y) const;

private:
    std::array<TAuroraSheet, 4> FFaces;
};

// A window that lists the members one per 58-pixel row, each with its face.
class TLcfMemberListWindow : public TLcfWindow {
public:
    TLcfMemberListWindow(TLcfWindowHost& host, const TMenuData& data) : TLcfWindow(host), Data(data) {}

    void OpenMembers(int x, int y, int width, int itemWidth);
    // The cursor on every member at once, or fixed on one.
    void CoverAll();
    void FixOn(int position);
    bool CoversAll() const { return FCoversAll; }

    void Refresh() override;
    void Draw() override;
    void Release() override;

protected:
    virtual void DrawMember(const TLcfgPlayerItem& hero, int y0) = 0;
    virtual int FaceLeft(const TLcfgPlayerItem& hero) const = 0;

    const TMenuData& Data;
    TMemberFaces Faces;
    bool FCoversAll = false;
};

// The main menu's party: face, name, title, level, condition, HP, SP and
// experience of each member.
class TLcfMenuStatusWindow1 : public TLcfMemberListWindow {
public:
    using TLcfMemberListWindow::TLcfMemberListWindow;

protected:
    void DrawMember(const TLcfgPlayerItem& hero, int y0) override;
    int FaceLeft(const TLcfgPlayerItem& hero) const override;
};

// The party as targets of an item or skill, with two small boxes: the
// name of what is used and how many copies are left (or what it costs).
class TLcfMenuStatusWindow2 : public TLcfMemberListWindow {
public:
    TLcfMenuStatusWindow2(TLcfWindowHost& host, const TMenuData& data)
        : TLcfMemberListWindow(host, data), NameBox(host), CountBox(host)
    {
    }

    void OpenTargets();
    void ShowSource(const std::string& name, const std::string& term, const std::string& count);
    void Update() override;
    void Draw() override;
    void Release() override;

    TLcfWindow NameBox;
    TLcfWindow CountBox;

protected:
    void DrawMember(const TLcfgPlayerItem& hero, int y0) override;
    int FaceLeft(const TLcfgPlayerItem& hero) const override { return 8; }
};

// The hero's parameters, and what they would be with the candidate.
class TLcfEquipSubWindow1 : public TLcfWindow {
public:
    TLcfEquipSubWindow1(TLcfWindowHost& host, const TLcfDataBase& dataBase) : TLcfWindow(host), DataBase(dataBase) {}
    void Show(const TLcfgPlayerItem& hero, const std::array<int32_t, 4>* withCandidate);

private:
    const TLcfDataBase& DataBase;
};

// The five equipment slots with the items in them.
class TLcfEquipSubWindow2 : public TLcfWindow {
public:
    TLcfEquipSubWindow2(TLcfWindowHost& host, const TLcfDataBase& dataBase) : TLcfWindow(host), DataBase(dataBase) {}
    void OpenAt(int x, int y, int width, int height);
    void Show(const TLcfgPlayerItem& hero);

private:
    const TLcfDataBase& DataBase;
};

// The inventory items the hero could wear in a slot, with their counts; the
// last entry, drawn as nothing, takes the slot's item off.
class TLcfEquipCandidateWindow : public TLcfWindow {
public:
    TLcfEquipCandidateWindow(TLcfWindowHost& host, const TMenuData& data) : TLcfWindow(host), Data(data) {}
    void Show(const TLcfgPlayerItem& hero, int slot);
    int32_t Selected() const;
    const std::vector<int32_t>& Candidates() const { return FCandidates; }
    void DrawItem(int x, int y, int index) override;

private:
    const TMenuData& Data;
    std::vector<int32_t> FCandidates;
};

// Where a teleport skill can send the party: the teleport list past its
// escape point, each destination by its map's name, in two columns.
class TLcfTeleportWindow : public TLcfWindow {
public:
    using TLcfWindow::TLcfWindow;
    void Show(const TLcfgTeleport& list, const TLcfMapTree* tree);
    // The destination under the cursor, null when there is none.
    const TLcfgTeleportItem* Selected() const;
    void DrawItem(int x, int y, int index) override;

private:
    std::vector<const TLcfgTeleportItem*> FEntries;
    std::vector<std::string> FNames;
};

// The status screen of one hero: the main part with face, row, name, class,
// title, condition and level; HP, SP and experience; parameters; equipment.
class TLcfStatusViewWindow : public TLcfWindow {
public:
    TLcfStatusViewWindow(TLcfWindowHost& host, const TMenuData& data)
        : TLcfWindow(host), HpWindow(host), AbilityWindow(host), EquipWindow(host, data.DataBase), Data(data)
    {
    }
    void Show(const TLcfgPlayerItem& hero);
    void Update() override;
    void Draw() override;
    void Release() override;

    TLcfWindow HpWindow;
    TLcfWindow AbilityWindow;
    TLcfEquipSubWindow2 EquipWindow;

private:
    const TMenuData& Data;
    TAuroraSheet FFace;
};

// The new order of the party: members are picked one by one from the left
// list into the right one, then confirmed or picked again.
class TLcfSortWindow : public TLcfWindow {
public:
    TLcfSortWindow(TLcfWindowHost& host, const TMenuData& data)
        : TLcfWindow(host), Picked(host), Confirmation(host), Data(data)
    {
    }
    void Start();
    // Answers false on a line already picked.
    bool Pick();
    void Unpick();
    bool AllPicked() const;
    bool NothingPicked() const { return FPicked.empty(); }
    const std::vector<int32_t>& PickedOrder() const { return FPicked; }
    void Update() override;
    void Draw() override;
    void Release() override;
    void Refresh() override;

    TLcfWindow Picked;
    TLcfWindow Confirmation;

private:
    const TMenuData& Data;
    std::vector<int32_t> FMembers;
    std::vector<int32_t> FPicked;
};

} // namespace tarnwell

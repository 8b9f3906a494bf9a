#pragma once

#include "data/LD_System.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwell {

class TMultiInput;

// The message window's place on the screen.
enum TMessagePosition : int { mpTop = 0, mpMiddle = 1, mpBottom = 2 };

// The system state's message options as the window reads them.
struct TMessageOptions {
    int Position = mpBottom;
    bool AvoidParty = true;
    bool Transparent = false;
    // A face is set and the message comes from an event command.
    bool FaceShown = false;
    bool FaceRight = false;
};

// What the message window needs of the game world above it: the message
// options, the variables its codes show and its number input sets, the
// party's place on the screen, the heroes' names, the system sounds and the
// keys. The world answers from its state; it lives above the windows, so
// the window reaches it only through here.
class TLcfMessageHost {
public:
    virtual ~TLcfMessageHost() = default;

    virtual TMessageOptions MessageOptions() const = 0;
    virtual int32_t Variable(int id) const = 0;
    // The number input's result: the variable is set and the map's event
    // pages are checked again.
    virtual void StoreNumber(int variable, int32_t value) = 0;
    // The party's height on the screen; none without a party on a map.
    virtual std::optional<int> PartyScreenY() const = 0;
    // The hero's current name; 0 names the first party member. Empty for
    // nobody.
    virtual std::string HeroName(int hero) const = 0;
    virtual void PlaySystemSound(TSystemSound kind) = 0;
    // Null when the game reads no keys.
    virtual const TMultiInput* Input() const = 0;
    // Test play: shift types the text at once.
    virtual bool TestPlay() const = 0;
};

} // namespace tarnwell

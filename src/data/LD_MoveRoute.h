#pragma once

// Move routes: the commands a character walks through (map event pages,
// forced routes of the interpreter, saved characters). On disk the commands
// are one packed byte array; in memory a list of decoded commands.

#include "data/Catalog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell {

// Route command codes, as the decoder stores them and characters run them.
// Codes 0..7 move one cell in that direction (up, right, down, left, then the
// diagonals). Only the switch, sprite and sound commands carry parameters.
enum TLcfMoveRouteCode : int32_t {
    mrMoveRandom = 8,
    mrMoveTowardsParty = 9,
    mrMoveAwayFromParty = 10,
    mrMoveForward = 11,
    mrFaceUp = 12, // 12..15: face up, right, down, left
    mrFaceLeft = 15,
    mrTurnRight = 16,
    mrTurnLeft = 17,
    mrTurnAround = 18,
    mrTurnRandomly = 19,
    mrFaceRandom = 20,
    mrFaceParty = 21,
    mrFaceAwayFromParty = 22,
    mrWait = 23,
    mrBeginJump = 24,
    mrEndJump = 25,
    mrLockFacing = 26,
    mrUnlockFacing = 27,
    mrSpeedUp = 28,
    mrSpeedDown = 29,
    mrFrequencyUp = 30,
    mrFrequencyDown = 31,
    mrSwitchOn = 32,     // Integer: switch id
    mrSwitchOff = 33,    // Integer: switch id
    mrChangeSprite = 34, // Text: character sheet, Integer: index in it
    mrPlaySound = 35,    // Text: sound file, Integers: volume, tempo, balance
    mrThroughOn = 36,
    mrThroughOff = 37,
    mrStopAnimation = 38,
    mrResumeAnimation = 39,
    mrMoreTransparent = 40,
    mrLessTransparent = 41,
};
// One decoded route command; fields a code does not use stay 0 and empty.
struct TLcfMoveRouteItem {
    int32_t Code = 0;
    int32_t Integer = 0;
    std::string Text;
    std::array<int32_t, 3> Integers{};

    friend bool operator==(const TLcfMoveRouteItem&, const TLcfMoveRouteItem&) = default;
};

// A move route record. Command bytes: commands one after another, each a BER
// code and then what the code carries: codes 32 and 33 one BER integer, 34 a
// text (BER length, bytes) and one BER integer, 35 a text and three BER
// integers, any other code nothing.
class TLcfMoveRoute : public TCatalogBaseItem {
public:
    std::vector<TLcfMoveRouteItem> Commands;
    bool Repeat = true;          // starts again after its last command
    bool SkipImpossible = false; // a command that cannot be done is skipped, not retried

    TLcfMoveRoute() = default; // members start at the chunk defaults

    void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override;
    void Clear() override;
    // Packs `Commands` (EncodeRoute).
    void BeforeSave() const override { EncodeRoute(); }

    // `Commands` into the packed command chunk and its size; answers the bytes.
    const TBytes& EncodeRoute() const;
    // Replaces the route's commands by the ones packed in the bytes (the
    // event command that sets a move route hands them over this way).
    void SetRoute(const uint8_t* bytes, size_t count);
    // Same number of commands with the same codes in the same order;
    // parameters are not compared.
    bool SameCommands(const TLcfMoveRoute& other) const;

private:
    // The packed commands into `Commands`; EStreamReadError when the bytes
    // end inside a command (the command list is then empty). Reading the
    // command chunk comes here directly, so a loaded route holds its
    // commands once.
    void DecodeRoute(const uint8_t* bytes, size_t size);
    static void DecodeCommandBytes(TCatalogBaseItem& record, const uint8_t* bytes, size_t size);

    // The packed form is a cache of `Commands`, refreshed when written.
    mutable int32_t FSize = 0;
    mutable TCatalogArray FBytes;
};

} // namespace tarnwell

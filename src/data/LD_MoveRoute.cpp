/*
 * Converts move routes between a packed byte array and a list of decoded commands, and binds the
 * stored fields of a route. Loading passes the command bytes through DecodeCommandBytes to
 * DecodeRoute, which fills Commands; SetRoute reaches the same decoder from bytes in memory.
 * Saving goes the other way, with EncodeRoute rebuilding the bytes and their size from Commands.
 * ReadCommand and WriteCommand must therefore agree on the layout of every code.
 */
#include "data/LD_MoveRoute.h"

#include <algorithm>

namespace tarnwell {

namespace {

int32_t ReadInteger(TStreamReader& stream)
{
    // The casts here and in WriteInteger let negative values make the round trip: -1 is written as
    // 4294967295 and turns back into -1 on reading.
    return static_cast<int32_t>(ReadBer(stream));
}

void WriteInteger(TStreamWriter& stream, int32_t value)
{
    WriteBer(stream, static_cast<uint32_t>(value));
}

TLcfMoveRouteItem ReadCommand(TStreamReader& stream)
{
    TLcfMoveRouteItem command;
    command.Code = ReadInteger(stream);
    switch (command.Code) {
    case mrSwitchOn:
    case mrSwitchOff: command.Integer = ReadInteger(stream); break;
    case mrChangeSprite:
        command.Text = ReadText(stream);
        command.Integer = ReadInteger(stream);
        break;
    case mrPlaySound:
        command.Text = ReadText(stream);
        for (int32_t& value : command.Integers)
            value = ReadInteger(stream);
        break;
    // Other codes carry nothing, so the next byte starts a new command. The bytes 32, 5, 11 decode
    // to switch on 5, then move forward. A code given parameters needs a case here and in
    // WriteCommand, or its parameters would be read as commands.
    default: break;
    }
    return command;
}

void WriteCommand(TStreamWriter& stream, const TLcfMoveRouteItem& command)
{
    WriteInteger(stream, command.Code);
    switch (command.Code) {
    case mrSwitchOn:
    case mrSwitchOff: WriteInteger(stream, command.Integer); break;
    case mrChangeSprite:
        WriteText(stream, command.Text);
        WriteInteger(stream, command.Integer);
        break;
    case mrPlaySound:
        WriteText(stream, command.Text);
        for (int32_t value : command.Integers)
            WriteInteger(stream, value);
        break;
    default: break;
    }
}

} // namespace

void TLcfMoveRoute::DefineField(uint32_t id, TCatalogVarData& field, bool reading)
{
    switch (id) {
    case 0x0B: field.DefineInteger("size", FSize, 0); break;
    case 0x0C:
        field.DefineArray<uint8_t>("commandBytes", FBytes, FSize);
        field.DecodeWith(&DecodeCommandBytes);
        break;
    case 0x15: field.DefineFlag("repeat", Repeat, true); break;
    case 0x16: field.DefineFlag("skipImpossible", SkipImpossible, false); break;
    }
}

void TLcfMoveRoute::Clear()
{
    TCatalogBaseItem::Clear();
    // Commands has no field id in DefineField, so it is emptied by hand.
    Commands.clear();
}

void TLcfMoveRoute::DecodeRoute(const uint8_t* bytes, size_t size)
{
    Commands.clear();
    TStreamReader stream(bytes, size);
    try {
        // The limit is tested only between commands. Zero bytes give an empty route.
        while (!stream.AtLimit())
            Commands.push_back(ReadCommand(stream));
    } catch (...) {
        Commands.clear();
        throw;
    }
}

const TBytes& TLcfMoveRoute::EncodeRoute() const
{
    TStreamWriter stream;
    for (const TLcfMoveRouteItem& command : Commands)
        WriteCommand(stream, command);
    // These members are mutable, which lets a const route refresh its packed form. The returned
    // reference points at that buffer, so its contents change with the next EncodeRoute or
    // SetRoute.
    FBytes.Bytes = stream.Take();
    FSize = static_cast<int32_t>(FBytes.Bytes.size());
    return FBytes.Bytes;
}

void TLcfMoveRoute::SetRoute(const uint8_t* bytes, size_t count)
{
    FBytes.Bytes.assign(bytes, bytes + count);
    FSize = static_cast<int32_t>(count);
    DecodeRoute(FBytes.Bytes.data(), FBytes.Bytes.size());
}

void TLcfMoveRoute::DecodeCommandBytes(TCatalogBaseItem& record, const uint8_t* bytes, size_t size)
{
    // The cast is unchecked. It holds because DefineField of this class is what registers the
    // callback, so the record has to be a TLcfMoveRoute.
    static_cast<TLcfMoveRoute&>(record).DecodeRoute(bytes, size);
}

bool TLcfMoveRoute::SameCommands(const TLcfMoveRoute& other) const
{
    // The four-iterator form also compares lengths, so a shorter route is unequal and is not read
    // past its end. Two switch-on commands for switches 5 and 7 count as the same.
    return std::equal(Commands.begin(), Commands.end(), other.Commands.begin(), other.Commands.end(),
                      [](const TLcfMoveRouteItem& a, const TLcfMoveRouteItem& b) { return a.Code == b.Code; });
}

} // namespace tarnwell

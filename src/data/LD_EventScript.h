#pragma once

// Event scripts: the command lines of map event pages, common events and
// troop pages. On disk a script is one byte array of packed lines; in memory
// it is the decoded list the interpreter walks.

#include "data/Catalog.h"
#include "data/ScriptParams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell {

// One command of a script. The code's meaning belongs to the interpreter;
// here only its storage is fixed.
struct TLcfEventScriptLine {
    int32_t Code = 0;
    int32_t Indent = 0; // nesting depth of the line inside blocks
    std::string Text;   // bytes in the game's encoding, possibly empty
    TLcfScriptParams Params;

    // 0 for an index at or past the count.
    int32_t Param(size_t index) const { return index < Params.size() ? Params[index] : 0; }
    // Ignored for an index at or past the count.
    void SetParam(size_t index, int32_t value)
    {
        if (index < Params.size())
            Params[index] = value;
    }
    void SetParamCount(size_t count) { Params.resize(count); }
    size_t ParamCount() const { return Params.size(); }

    friend bool operator==(const TLcfEventScriptLine&, const TLcfEventScriptLine&) = default;
};

// The decoded lines of one script, in order.
//
// Script bytes are the lines one after another, each: BER code, BER indent,
// text (BER length, bytes), BER parameter count n, n BER parameters
// (negative values as their 32-bit pattern). No line count, no terminator.
class TLcfEventScriptList {
public:
    std::vector<TLcfEventScriptLine> Lines;

    // Replaces the lines by the ones packed in the bytes; EStreamReadError
    // when the bytes end inside a line (the list is then empty).
    void DecodeScript(const uint8_t* bytes, size_t size);
    void DecodeScript(const TBytes& bytes) { DecodeScript(bytes.data(), bytes.size()); }
    void EncodeScript(TStreamWriter& stream) const;
    TBytes EncodeScript() const;
    // Becomes a copy of the other list, through its encoded form.
    void CopyScript(const TLcfEventScriptList& other);

    size_t Count() const { return Lines.size(); }

    friend bool operator==(const TLcfEventScriptList&, const TLcfEventScriptList&) = default;
};

// Base of every record that carries a script (map event pages, common
// events, troop pages). The two chunks holding the byte count and the bytes
// differ per class: a subclass describes them with DefineScriptSize and
// DefineScriptBytes. `Script` is the record's content; the chunk fields are
// its packed form, refreshed whenever the record is written. Reading (from
// chunks or JSON) decodes the script bytes straight into `Script`, so a
// loaded game holds its scripts once, as lines. A fresh record holds the one
// empty line already.
class TLcfBaseEventPageItem : public TCatalogItem {
public:
    TLcfEventScriptList Script{{TLcfEventScriptLine{}}};

    // Fields to their defaults; the script becomes the one empty line of a
    // fresh page (bytes 00 00 00 00).
    void Clear() override;
    // Clear, but the script is left empty for the script chunk to fill.
    void BeforeLoad() override;
    // A record read without script bytes gets the fresh page's empty line.
    void AfterLoad() override;
    // Packs `Script` into the chunk fields.
    void BeforeSave() const override;

protected:
    void DefineScriptSize(TCatalogVarData& field);
    void DefineScriptBytes(TCatalogVarData& field);

private:
    // Reading the script chunk: its bytes become `Script`; EStreamReadError
    // when they end inside a line.
    static void DecodeScriptBytes(TCatalogBaseItem& record, const uint8_t* bytes, size_t size);

    // The packed form is a cache of `Script`, so writing a const record may
    // refresh it. Reading leaves it at the fresh page's bytes: they are what
    // a file without the script chunk is compared against when written back.
    mutable int32_t FScriptSize = 4;
    mutable TCatalogArray FScriptBytes{TBytes(4, 0)};
    bool FScriptRead = false;
};

} // namespace tarnwell

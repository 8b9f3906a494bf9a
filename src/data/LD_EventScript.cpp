#include "data/LD_EventScript.h"

namespace tarnwell {

namespace {

TLcfEventScriptLine ReadLine(TStreamReader& stream)
{
    TLcfEventScriptLine line;
    line.Code = static_cast<int32_t>(ReadBer(stream));
    line.Indent = static_cast<int32_t>(ReadBer(stream));
    line.Text = ReadText(stream);
    const uint32_t count = ReadBer(stream);
    // Each parameter takes at least one byte: a larger count is damage, and
    // must not turn into a huge allocation.
    stream.Require(count);
    line.Params.resize(count);
    for (int32_t& param : line.Params)
        param = static_cast<int32_t>(ReadBer(stream));
    return line;
}

} // namespace

void TLcfEventScriptList::DecodeScript(const uint8_t* bytes, size_t size)
{
    Lines.clear();
    TStreamReader stream(bytes, size);
    try {
        while (!stream.AtLimit())
            Lines.push_back(ReadLine(stream));
    } catch (...) {
        Lines.clear();
        throw;
    }
}

void TLcfEventScriptList::EncodeScript(TStreamWriter& stream) const
{
    for (const TLcfEventScriptLine& line : Lines) {
        WriteBer(stream, static_cast<uint32_t>(line.Code));
        WriteBer(stream, static_cast<uint32_t>(line.Indent));
        WriteText(stream, line.Text);
        WriteBer(stream, static_cast<uint32_t>(line.Params.size()));
        for (int32_t param : line.Params)
            WriteBer(stream, static_cast<uint32_t>(param));
    }
}

TBytes TLcfEventScriptList::EncodeScript() const
{
    TStreamWriter stream;
    EncodeScript(stream);
    return stream.Take();
}

void TLcfEventScriptList::CopyScript(const TLcfEventScriptList& other)
{
    if (&other != this)
        DecodeScript(other.EncodeScript());
}

void TLcfBaseEventPageItem::Clear()
{
    BeforeLoad();
    Script.Lines.assign(1, TLcfEventScriptLine{});
}

void TLcfBaseEventPageItem::BeforeLoad()
{
    TCatalogItem::Clear();
    // The bytes of a fresh page's one empty line.
    FScriptBytes.Bytes.assign(4, 0);
    FScriptSize = 4;
    Script.Lines.clear();
}

void TLcfBaseEventPageItem::AfterLoad()
{
    Script.DecodeScript(FScriptBytes.Bytes);
}

void TLcfBaseEventPageItem::SaveToStream(TStreamWriter& stream) const
{
    EncodeScriptBytes();
    TCatalogItem::SaveToStream(stream);
}

void TLcfBaseEventPageItem::EncodeScriptBytes() const
{
    FScriptBytes.Bytes = Script.EncodeScript();
    FScriptSize = static_cast<int32_t>(FScriptBytes.Bytes.size());
}

void TLcfBaseEventPageItem::DefineScriptSize(TCatalogVarData& field)
{
    field.DefineInteger("scriptSize", FScriptSize, 0);
}

void TLcfBaseEventPageItem::DefineScriptBytes(TCatalogVarData& field)
{
    field.DefineArray<uint8_t>("scriptBytes", FScriptBytes, FScriptSize);
}

} // namespace tarnwell

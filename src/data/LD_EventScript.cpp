#include "data/LD_EventScript.h"

namespace tarnwell {

namespace {

void ReadLine(TStreamReader& stream, std::vector<TLcfEventScriptLine>& lines)
{
    const auto code = static_cast<int32_t>(ReadBer(stream));
    const auto indent = static_cast<int32_t>(ReadBer(stream));
    const uint32_t length = ReadBer(stream);
    const auto* text = reinterpret_cast<const char*>(stream.ReadSpan(length));
    // Most texts fit inside the string itself, so moving the line in costs
    // no allocation.
    TLcfEventScriptLine& line = lines.emplace_back(TLcfEventScriptLine{code, indent, std::string(text, length), {}});
    const uint32_t count = ReadBer(stream);
    // Each parameter takes at least one byte: a larger count is damage, and
    // must not turn into a huge allocation.
    stream.Require(count);
    line.Params.resize(count);
    for (int32_t& param : line.Params)
        param = static_cast<int32_t>(ReadBer(stream));
}

// Skips one BER value; false when the bytes end inside it.
bool SkipBer(const uint8_t*& at, const uint8_t* end, uint32_t* value = nullptr)
{
    uint32_t result = 0;
    while (at < end) {
        const uint8_t byte = *at++;
        result = (result << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) {
            if (value)
                *value = result;
            return true;
        }
    }
    return false;
}

// The number of whole lines in the bytes, found without decoding them, so
// the list is sized once (scripts run to thousands of lines). Damage only
// ends the count early: decoding reports it.
size_t CountLines(const uint8_t* at, const uint8_t* end)
{
    size_t lines = 0;
    while (at < end) {
        uint32_t length = 0;
        uint32_t count = 0;
        if (!SkipBer(at, end) || !SkipBer(at, end) || !SkipBer(at, end, &length) ||
            length > static_cast<size_t>(end - at))
            break;
        at += length;
        if (!SkipBer(at, end, &count))
            break;
        while (count > 0 && SkipBer(at, end))
            --count;
        if (count > 0)
            break;
        ++lines;
    }
    return lines;
}

} // namespace

void TLcfEventScriptList::DecodeScript(const uint8_t* bytes, size_t size)
{
    Lines.clear();
    Lines.reserve(CountLines(bytes, bytes + size));
    TStreamReader stream(bytes, size);
    try {
        while (!stream.AtLimit())
            ReadLine(stream, Lines);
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
    FScriptRead = false;
}

void TLcfBaseEventPageItem::AfterLoad()
{
    if (!FScriptRead)
        Script.DecodeScript(FScriptBytes.Bytes);
}

void TLcfBaseEventPageItem::BeforeSave() const
{
    FScriptBytes.Bytes = Script.EncodeScript();
    FScriptSize = static_cast<int32_t>(FScriptBytes.Bytes.size());
}

void TLcfBaseEventPageItem::DecodeScriptBytes(TCatalogBaseItem& record, const uint8_t* bytes, size_t size)
{
    auto& page = static_cast<TLcfBaseEventPageItem&>(record);
    page.FScriptRead = true;
    page.Script.DecodeScript(bytes, size);
}

void TLcfBaseEventPageItem::DefineScriptSize(TCatalogVarData& field)
{
    field.DefineInteger("scriptSize", FScriptSize, 0);
}

void TLcfBaseEventPageItem::DefineScriptBytes(TCatalogVarData& field)
{
    field.DefineArray<uint8_t>("scriptBytes", FScriptBytes, FScriptSize);
    field.DecodeWith(&DecodeScriptBytes);
}

} // namespace tarnwell

/*
 * Converts records and lists to JSON and back by walking each record's own field table, so a new
 * table needs no code here. Writing enters through RecordToJson or CatalogToJson, reading through
 * RecordFromJson or CatalogFromJson; both sides switch on the field's kind and recurse into nested
 * records and lists. The readers pass down a path such as heroes[2].name, which ends up in the
 * error text when Fail throws. Values go straight into the target through field.Data as they are
 * read, so input that fails part-way leaves the earlier fields already changed.
 */
#include "data/CatalogJson.h"

#include <cstring>
#include <limits>

namespace tarnwell {

using json = TJson;

namespace {

// Being noreturn, it can end a function or lambda that must return a value, as in TextFrom and the
// digit lambda of FromHex. An empty path means the top-level value and is reported as "document".
[[noreturn]] void Fail(const std::string& path, const std::string& what)
{
    throw EFileError("JSON " + (path.empty() ? std::string("document") : path) + ": " + what);
}

// Decides whether text can become a JSON string. It must be strict, because nlohmann's dump throws
// by default on a string that is not valid UTF-8; whatever fails here is written as hex instead.
// Empty text is valid.
bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t length;
        uint32_t code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07;
        } else {
            return false;
        }
        // Checked before the followers are read, so a sequence cut off by the end of the text
        // never indexes past it.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto follower = static_cast<uint8_t>(text[i + k]);
            if ((follower & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (follower & 0x3F);
        }
        // Indexed by sequence length, this is the smallest code that needs that many bytes. It
        // rejects overlong forms: C1 BF decodes to 0x7F, below the 0x80 that two bytes must reach.
        // The test after it also refuses surrogates, such as ED A0 80, which gives 0xD800, and
        // codes past the end of Unicode.
        static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string ToHex(const uint8_t* bytes, size_t count)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(count * 2, '0');
    for (size_t i = 0; i < count; ++i) {
        hex[2 * i] = digits[bytes[i] >> 4];
        hex[2 * i + 1] = digits[bytes[i] & 15];
    }
    return hex;
}

// Inverse of ToHex, but takes capital digits too: "3F" and "3f" both give 3 << 4 | 15 = 63. An
// empty string gives no bytes.
TBytes FromHex(const std::string& path, const std::string& hex)
{
    auto digit = [&](char c) -> uint8_t {
        if (c >= '0' && c <= '9')
            return static_cast<uint8_t>(c - '0');
        if (c >= 'a' && c <= 'f')
            return static_cast<uint8_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return static_cast<uint8_t>(c - 'A' + 10);
        Fail(path, "\"" + std::string(1, c) + "\" is not a hex digit");
    };
    if (hex.size() % 2 != 0)
        Fail(path, "hex bytes need an even number of digits");
    TBytes bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(digit(hex[2 * i]) << 4 | digit(hex[2 * i + 1]));
    return bytes;
}

json BytesToJson(const uint8_t* bytes, size_t count)
{
    return json{{"bytes", ToHex(bytes, count)}};
}

// {"bytes": "<hex>"}, or none when the value has another form.
bool IsBytesObject(const json& value)
{
    // Exactly one key is required, so an object that has "bytes" beside other keys falls through
    // to the caller's type error rather than losing those keys silently.
    return value.is_object() && value.size() == 1 && value.contains("bytes");
}

// Requires the key "bytes" to be present and ignores other keys. UnknownFromJson relies on that,
// since its chunks carry an "id" as well.
TBytes BytesFromJson(const std::string& path, const json& value)
{
    const json& hex = value.at("bytes");
    if (!hex.is_string())
        Fail(path, "\"bytes\" must be a string of hex digits");
    return FromHex(path, hex.get<std::string>());
}

// Reads an integer within low..high, both ends included. A number written with a fraction, even
// 1.0, is a float to the JSON library and is refused.
int64_t NumberFromJson(const std::string& path, const json& value, int64_t low, int64_t high)
{
    if (!value.is_number_integer())
        Fail(path, "expected an integer");
    // Unsigned values above INT64_MAX are capped there first. A plain cast would turn them
    // negative, and they could then pass a signed range check; capped, they still exceed the upper
    // bounds used in this file, the largest being UINT32_MAX.
    const int64_t number = value.is_number_unsigned()
                               ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX))
                               : value.get<int64_t>();
    if (number < low || number > high)
        Fail(path, std::to_string(number) + " lies outside " + std::to_string(low) + ".." + std::to_string(high));
    return number;
}

std::string TextFrom(const std::string& path, const json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (IsBytesObject(value)) {
        const TBytes bytes = BytesFromJson(path, value);
        return std::string(bytes.begin(), bytes.end());
    }
    Fail(path, "expected a string or {\"bytes\": hex}");
}

// Elements of a block or array, little-endian, of the field's width.
json ElementsToJson(const TCatalogVarData& field, const uint8_t* bytes, size_t count)
{
    // A trailing partial element has no number to stand for it, so the whole run goes out as hex.
    // With 2-byte elements, 5 bytes become a "bytes" object and 4 bytes become two numbers. Zero
    // bytes give an empty array.
    if (count % field.ElementSize != 0)
        return BytesToJson(bytes, count);
    json elements = json::array();
    for (size_t at = 0; at < count; at += field.ElementSize) {
        // Folds width and sign into one value: a signed 2-byte element selects case -2. The
        // default branch takes the signed 4-byte element, which would be -4.
        switch (field.ElementSize * (field.ElementSigned ? -1 : 1)) {
        case 1: elements.push_back(bytes[at]); break;
        case -1: elements.push_back(static_cast<int8_t>(bytes[at])); break;
        case 2: elements.push_back(GetLittleEndian<uint16_t>(bytes + at)); break;
        case -2: elements.push_back(GetLittleEndian<int16_t>(bytes + at)); break;
        case 4: elements.push_back(GetLittleEndian<uint32_t>(bytes + at)); break;
        default: elements.push_back(GetLittleEndian<int32_t>(bytes + at)); break;
        }
    }
    return elements;
}

// One element of the field's width, little-endian.
TBytes ElementFromJson(const std::string& path, const TCatalogVarData& field, const json& value)
{
    // The bounds are computed in 64 bits so that a full 32-bit range fits. One signed byte gives
    // -128..127, one unsigned byte 0..255.
    const int bits = 8 * field.ElementSize;
    const int64_t low = field.ElementSigned ? -(int64_t(1) << (bits - 1)) : 0;
    const int64_t high = field.ElementSigned ? (int64_t(1) << (bits - 1)) - 1 : (int64_t(1) << bits) - 1;
    // The cast to uint32_t keeps the two's complement pattern, and the loop below stores its low
    // bytes first. For a signed 2-byte field, -2 becomes 0xFFFFFFFE and is stored as FE FF.
    const auto element = static_cast<uint32_t>(NumberFromJson(path, value, low, high));
    TBytes bytes(field.ElementSize);
    for (size_t k = 0; k < field.ElementSize; ++k)
        bytes[k] = static_cast<uint8_t>(element >> (8 * k));
    return bytes;
}

// Accepts both forms that ElementsToJson writes. The hex form is not checked against the element
// width, because it exists for lengths that are no whole number of elements; a block's total size
// is checked by the caller.
TBytes ElementsFromJson(const std::string& path, const TCatalogVarData& field, const json& value)
{
    if (IsBytesObject(value))
        return BytesFromJson(path, value);
    if (!value.is_array())
        Fail(path, "expected an array of numbers or {\"bytes\": hex}");
    TBytes bytes;
    bytes.reserve(value.size() * field.ElementSize);
    for (size_t i = 0; i < value.size(); ++i) {
        const TBytes element = ElementFromJson(path + "[" + std::to_string(i) + "]", field, value[i]);
        bytes.insert(bytes.end(), element.begin(), element.end());
    }
    return bytes;
}

// field.Data is untyped, so each cast must agree with the type that the field's definition stored
// there; Kind is the only guide. A field of kind ckNone becomes JSON null.
json FieldToJson(const TCatalogVarData& field)
{
    switch (field.Kind) {
    case ckInteger: return *static_cast<const int32_t*>(field.Data);
    case ckFlag: return *static_cast<const bool*>(field.Data);
    case ckReal: return *static_cast<const double*>(field.Data);
    case ckText: return TextToJson(*static_cast<const std::string*>(field.Data));
    case ckBlock: {
        const json elements = ElementsToJson(field, static_cast<const uint8_t*>(field.Data), field.Size);
        // A block of one element is unwrapped from its array, and FieldFromJson accepts the bare
        // number in return. Taking element 0 is valid because equal sizes always give a
        // one-element array, never the hex form.
        return field.Size == field.ElementSize ? elements[0] : elements;
    }
    case ckArray: {
        const TBytes& bytes = static_cast<const TCatalogArray*>(field.Data)->Bytes;
        return ElementsToJson(field, bytes.data(), bytes.size());
    }
    case ckRecord: return RecordToJson(*static_cast<const TCatalogBaseItem*>(field.Data));
    case ckList: return CatalogToJson(*static_cast<const TCatalog*>(field.Data));
    case ckNone: break;
    }
    return nullptr;
}

// Declared ahead because records, lists and fields read one another recursively.
void RecordFrom(const std::string& path, TCatalogBaseItem& record, const json& value);
void CatalogFrom(const std::string& path, TCatalog& list, const json& value);

// Checks the JSON type before storing, so a mismatch is reported with its path and leaves this
// field as it was.
void FieldFromJson(const std::string& path, TCatalogBaseItem& record, const TCatalogVarData& field, const json& value)
{
    switch (field.Kind) {
    case ckInteger:
        *static_cast<int32_t*>(field.Data) = static_cast<int32_t>(NumberFromJson(path, value, INT32_MIN, INT32_MAX));
        break;
    case ckFlag:
        if (!value.is_boolean())
            Fail(path, "expected true or false");
        *static_cast<bool*>(field.Data) = value.get<bool>();
        break;
    case ckReal:
        if (!value.is_number())
            Fail(path, "expected a number");
        *static_cast<double*>(field.Data) = value.get<double>();
        break;
    case ckText: *static_cast<std::string*>(field.Data) = TextFrom(path, value); break;
    case ckBlock: {
        // A one-value block is a plain number; checked as the only element.
        const bool single = field.Size == field.ElementSize && !value.is_array() && !IsBytesObject(value);
        const TBytes bytes = single ? ElementFromJson(path, field, value) : ElementsFromJson(path, field, value);
        // The target is fixed storage of field.Size bytes, so the length must match exactly. This
        // keeps the memcpy from overrunning it, or from leaving old bytes at its end.
        if (bytes.size() != field.Size)
            Fail(path, "the block holds " + std::to_string(field.Size / field.ElementSize) + " elements of " +
                           std::to_string(field.ElementSize) + " bytes");
        std::memcpy(field.Data, bytes.data(), bytes.size());
        break;
    }
    case ckArray: {
        TBytes bytes = ElementsFromJson(path, field, value);
        // A field with a decoder is not stored as raw bytes: the decoder gets the record and the
        // bytes and does the storing. Only without one is field.Data used as a TCatalogArray.
        if (field.Decoder)
            field.Decoder(record, bytes.data(), bytes.size());
        else
            static_cast<TCatalogArray*>(field.Data)->Bytes = std::move(bytes);
        break;
    }
    case ckRecord: RecordFrom(path, *static_cast<TCatalogBaseItem*>(field.Data), value); break;
    case ckList: CatalogFrom(path, *static_cast<TCatalog*>(field.Data), value); break;
    case ckNone: break;
    }
}

// Restores chunks that have no field. Ids start at 1, so 0 is refused.
void UnknownFromJson(const std::string& path, TCatalogBaseItem& record, const json& value)
{
    if (!value.is_array())
        Fail(path, "expected an array of {\"id\": n, \"bytes\": hex}");
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const json& chunk = value[i];
        if (!chunk.is_object() || !chunk.contains("id") || !chunk.contains("bytes"))
            Fail(at, "expected {\"id\": n, \"bytes\": hex}");
        const auto id = static_cast<uint32_t>(NumberFromJson(at + ".id", chunk["id"], 1, UINT32_MAX));
        // Refusing ids that the record defines keeps a chunk from having two sources, its named
        // key and a raw copy here.
        if (record.Describe(id).Kind != ckNone)
            Fail(at, "chunk id " + std::to_string(id) + " belongs to a field; give it by name");
        record.AddUnknownChunk({id, BytesFromJson(at, chunk)});
    }
}

// Reads one object between BeforeLoad and AfterLoad. An error on the way throws past
// NoteAbsentFields and AfterLoad, so a record that failed to load has not been through them.
void RecordFrom(const std::string& path, TCatalogBaseItem& record, const json& value)
{
    if (!value.is_object())
        Fail(path, "expected an object");
    record.BeforeLoad();
    const TCatalogFieldTable& table = record.FieldTable();
    TCatalogIdSet read;
    for (const auto& entry : value.items()) {
        const std::string& key = entry.key();
        const json& member = entry.value();
        const std::string at = path.empty() ? key : path + "." + key;
        if (key == "id")
            continue; // the list reads an item's number
        if (key == "unknown") {
            UnknownFromJson(at, record, member);
            continue;
        }
        const auto info = std::find_if(table.begin(), table.end(),
                                       [&](const TCatalogFieldInfo& f) { return key == f.Name; });
        // A misspelt key stops the load instead of leaving its field silently at the default.
        if (info == table.end())
            Fail(at, "no such field");
        TCatalogVarData field;
        // Binds field to this record's own member, which FieldFromJson then writes through
        // field.Data.
        record.DefineField(info->Id, field, true);
        FieldFromJson(at, record, field, member);
        // Set only after the value was read. NoteAbsentFields takes this set to tell missing
        // fields from those given; keys under "unknown" do not enter it.
        read.set(info->Id);
    }
    record.NoteAbsentFields(read);
    record.AfterLoad();
}

void CatalogFrom(const std::string& path, TCatalog& list, const json& value)
{
    if (!value.is_array())
        Fail(path, "expected an array of items");
    // Items left from before would make the duplicate check below fail on ids that appear only
    // once in the input.
    list.Clear();
    int64_t previous = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const json& item = value[i];
        if (!item.is_object())
            Fail(at, "expected an object");
        // Ids need not be in order or without gaps: items with ids none, 5, none become 1, 5 and
        // 6. A number filled in this way can still collide, as with ids 2, 1, none, where the
        // third becomes 2 and is refused.
        const int64_t id = item.contains("id") ? NumberFromJson(at + ".id", item["id"], INT32_MIN, INT32_MAX)
                                               : previous + 1;
        if (list.Find(static_cast<int32_t>(id)))
            Fail(at, "item id " + std::to_string(id) + " appears twice");
        // The item is added under its id first and then filled in place, so an item whose content
        // fails is already in the list.
        RecordFrom(at, list.Add(static_cast<int32_t>(id)), item);
        previous = id;
    }
}

} // namespace

json TextToJson(const std::string& bytes)
{
    if (IsValidUtf8(bytes))
        return bytes;
    return BytesToJson(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string TextFromJson(const json& value)
{
    return TextFrom("", value);
}

// Visits the fields in table order, which the ordered JSON object keeps. BeforeSave must run
// first, ahead of any field being examined. Fields that IsStored rejects are left out.
json RecordToJson(const TCatalogBaseItem& record)
{
    record.BeforeSave();
    json object = json::object();
    for (const TCatalogFieldInfo& info : record.FieldTable()) {
        const TCatalogVarData field = record.Describe(info.Id);
        if (record.IsStored(info.Id, field))
            object[field.Name] = FieldToJson(field);
    }
    if (!record.UnknownChunks().empty()) {
        // The reference into object stays valid because no key is added to object while the chunks
        // are appended.
        json& unknown = object["unknown"] = json::array();
        for (const TCatalogChunk& chunk : record.UnknownChunks()) {
            json entry = BytesToJson(chunk.Body.data(), chunk.Body.size());
            entry["id"] = chunk.Id;
            unknown.push_back(std::move(entry));
        }
    }
    return object;
}

void RecordFromJson(TCatalogBaseItem& record, const json& value)
{
    RecordFrom("", record, value);
}

json CatalogToJson(const TCatalog& list)
{
    json items = json::array();
    for (size_t i = 0; i < list.Count(); ++i) {
        const TCatalogItem& item = *list.Items(i);
        // Putting the id in before the update makes it the first key of each item. Writing it
        // every time also preserves gaps in the numbering.
        json object = json{{"id", item.Id()}};
        object.update(RecordToJson(item));
        items.push_back(std::move(object));
    }
    return items;
}

void CatalogFromJson(TCatalog& list, const json& value)
{
    CatalogFrom("", list, value);
}

} // namespace tarnwell

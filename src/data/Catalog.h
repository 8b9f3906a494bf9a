#pragma once

// Chunk persistence: every persistent record of the player (database tables,
// map tree, maps, save files) is stored as chunks of (BER id, BER size, body),
// ended by id 0. A record class never reads or writes bytes itself; it only
// answers, for a chunk id, which of its fields lies behind that id. The
// framework below does all reading, writing and JSON conversion from that.
//
// How a record declares its chunk table:
//
//     class TLcfMusic : public TCatalogBaseItem {
//     public:
//         std::string Name;
//         int32_t FadeIn, Volume, Tempo, Balance;
//
//         TLcfMusic() { Clear(); }      // fields start at their defaults
//
//         void DefineField(uint32_t id, TCatalogVarData& field, bool reading) override
//         {
//             switch (id) {
//             case 0x01: field.DefineText("name", Name, false, "(OFF)"); break;
//             case 0x02: field.DefineInteger("fadeIn", FadeIn, 0); break;
//             case 0x03: field.DefineInteger("volume", Volume, 100); break;
//             ...
//             }
//         }
//     };
//
//     class TLcfSkill : public TCatalogList<TLcfSkillItem> {
//     public:
//         TLcfSkill() : TCatalogList("Event script referenced a skill that does not exist.") {}
//     };
//
// Rules for DefineField:
// - One selection on the id; ids without a field leave the descriptor at ckNone.
// - The name is the field's stable JSON key (lowerCamelCase, unique in the
//   record; "id" and "unknown" are reserved for the converter).
// - `reading` is true only while that chunk is being taken in (from a file or
//   from JSON); a record may describe a field differently for reading (an
//   array whose length only the chunk knows). With `reading` false (writing,
//   JSON output) it may leave an id at ckNone to keep it out of the output,
//   but the first object of a class must describe every id the class knows:
//   the framework learns the class's chunk table from it once.
// - Every field lies inside the record object itself (a member, or a member
//   of a member), at the same place in every object of the class.
// - Clear puts every described field back to the default given here, so the
//   defaults live in one place. Override Clear only for what a descriptor
//   cannot say (a list that starts with one item), and call the base first.
//
// Chunks with ids the record does not know are kept as they were read and
// written back in id order. Fields that are "always written" (blocks, arrays,
// records, lists, texts) but whose chunk the file lacked stay out of the
// output while they keep the value they got then. Together this makes
// load -> save give the same bytes, also for files of older formats.

#include "data/StreamUtils.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace tarnwell {

class TCatalog;
class TCatalogBaseItem;

// The kinds of chunk; the values are the file format's own.
enum TCatalogKind : uint8_t {
    ckInteger = 0, // 32-bit signed integer, one BER value
    ckBlock = 1,   // fixed number of bytes inside the record
    ckArray = 2,   // separately held buffer, any length
    ckText = 3,    // bytes without length prefix or terminator
    ckRecord = 4,  // nested record in its own chunk form
    ckList = 5,    // nested list in its own chunk form
    ckFlag = 6,    // one byte, 0 or 1
    ckReal = 7,    // 8-byte IEEE double
    ckNone = 8,    // no field behind this id
};

// A lookup by id found nothing; the message names what is missing.
class ELookupError : public EGameError {
public:
    using EGameError::EGameError;
};

// The buffer of an array field: the bytes as stored, elements little-endian.
// Element access is bounded: an index past the stored bytes reads as 0.
class TCatalogArray {
public:
    TBytes Bytes;

    template <class T>
    size_t Length() const
    {
        return Bytes.size() / sizeof(T);
    }

    template <class T>
    T At(size_t index) const
    {
        if (index >= Length<T>())
            return T{};
        return GetLittleEndian<T>(Bytes.data() + index * sizeof(T));
    }

    // Grows the buffer with zeros when the index lies past its end.
    template <class T>
    void Put(size_t index, T value)
    {
        if (index >= Length<T>())
            Bytes.resize((index + 1) * sizeof(T));
        PutLittleEndian<T>(Bytes.data() + index * sizeof(T), value);
    }

    // The byte for a 1-based id of a set or rank list holding `count`
    // entries; `fallback` for ids outside the count or the stored bytes.
    int Entry(int32_t id, int32_t count, int fallback) const
    {
        if (id < 1 || id > count || static_cast<size_t>(id) > Bytes.size())
            return fallback;
        return Bytes[id - 1];
    }
    // Whether a set of `count` entries holds the 1-based id.
    bool Holds(int32_t id, int32_t count) const { return Entry(id, count, 0) != 0; }

    void Clear() { Bytes.clear(); }
    friend bool operator==(const TCatalogArray&, const TCatalogArray&) = default;
};

// A chunk kept as read because its id names no field of the record.
struct TCatalogChunk {
    uint32_t Id = 0;
    TBytes Body;
    friend bool operator==(const TCatalogChunk&, const TCatalogChunk&) = default;
};

// Takes an array chunk's bytes in place of its buffer (see DecodeWith).
using TCatalogDecoder = void (*)(TCatalogBaseItem& record, const uint8_t* bytes, size_t size);

// What lies behind one chunk id; filled by DefineField through one of the
// Define operations, which also reset the descriptor first.
struct TCatalogVarData {
    TCatalogKind Kind = ckNone;
    const char* Name = nullptr;
    // Integer: int32_t; flag: bool; real: double; text: std::string; block:
    // its first byte; array: TCatalogArray; record: TCatalogBaseItem; list: TCatalog.
    void* Data = nullptr;
    // Bytes of a fixed block, flag (1) or real (8); for an array, the bytes to
    // write (0 for the others).
    uint32_t Size = 0;
    int32_t DefaultInt = 0;       // integer; also the value of a one-element block
    uint8_t DefaultByte = 0;      // flag
    double DefaultReal = 0;       // real
    bool OmitEmpty = false;       // an empty text or array is not written
    const char* DefaultText = ""; // text after Clear
    // Width (1, 2 or 4) and signedness of the elements of a block or array.
    uint8_t ElementSize = 1;
    bool ElementSigned = false;
    // For an array whose bytes the record keeps in another form: readers hand
    // the bytes to this instead of copying them into the buffer.
    TCatalogDecoder Decoder = nullptr;

    // The Define operations run once per chunk read or written, so they are
    // inline: the record's DefineField then compiles to a few stores.
    void DefineInteger(const char* name, int32_t& field, int32_t defaultValue)
    {
        Reset(ckInteger, name, &field);
        DefaultInt = defaultValue;
    }
    void DefineFlag(const char* name, bool& field, bool defaultValue)
    {
        Reset(ckFlag, name, &field);
        Size = 1;
        DefaultByte = defaultValue ? 1 : 0;
    }
    void DefineReal(const char* name, double& field, double defaultValue)
    {
        Reset(ckReal, name, &field);
        Size = 8;
        DefaultReal = defaultValue;
    }
    void DefineText(const char* name, std::string& field, bool omitEmpty, const char* defaultText = "")
    {
        Reset(ckText, name, &field);
        OmitEmpty = omitEmpty;
        DefaultText = defaultText;
    }

    // A block of one integral value (1, 2 or 4 bytes), little-endian on disk.
    template <class T>
        requires std::is_integral_v<T>
    void DefineBlock(const char* name, T& field, T defaultValue = 0)
    {
        SetBlock(name, &field, sizeof(T), sizeof(T), std::is_signed_v<T>);
        DefaultInt = static_cast<int32_t>(defaultValue);
    }

    // A block of N integral values, all 0 after Clear.
    template <class T, size_t N>
        requires std::is_integral_v<T>
    void DefineBlock(const char* name, std::array<T, N>& field)
    {
        SetBlock(name, field.data(), sizeof(T) * N, sizeof(T), std::is_signed_v<T>);
    }

    // An array of elements T whose count is held in another field: the first
    // `count` elements are written, or the whole buffer when it holds fewer
    // (every reader takes missing elements as 0, and a count from damaged
    // data must not make the writer invent gigabytes); reading takes the
    // length from the chunk's size alone.
    template <class T>
        requires std::is_integral_v<T>
    void DefineArray(const char* name, TCatalogArray& field, int32_t count)
    {
        const uint64_t counted = count > 0 ? static_cast<uint64_t>(count) * sizeof(T) : 0;
        SetArray(name, field, static_cast<uint32_t>(std::min<uint64_t>(counted, field.Bytes.size())), sizeof(T),
                 std::is_signed_v<T>);
    }

    // An array of elements T written with its whole buffer; with
    // `omitEmpty` an empty buffer writes no chunk at all.
    template <class T>
        requires std::is_integral_v<T>
    void DefineArray(const char* name, TCatalogArray& field, bool omitEmpty = false)
    {
        SetArray(name, field, static_cast<uint32_t>(field.Bytes.size()), sizeof(T), std::is_signed_v<T>);
        OmitEmpty = omitEmpty;
    }

    // After DefineArray: reading decodes the chunk's bytes straight into the
    // record (an event script into its lines) instead of keeping a copy; the
    // buffer is then only the packed form the record refreshes in BeforeSave.
    void DecodeWith(TCatalogDecoder decoder) { Decoder = decoder; }

    void DefineRecord(const char* name, TCatalogBaseItem& field) { Reset(ckRecord, name, &field); }
    void DefineList(const char* name, TCatalog& field) { Reset(ckList, name, &field); }

private:
    void Reset(TCatalogKind kind, const char* name, void* data)
    {
        *this = TCatalogVarData{};
        Kind = kind;
        Name = name;
        Data = data;
    }
    void SetBlock(const char* name, void* data, uint32_t size, uint8_t elementSize, bool isSigned)
    {
        Reset(ckBlock, name, data);
        Size = size;
        ElementSize = elementSize;
        ElementSigned = isSigned;
    }
    void SetArray(const char* name, TCatalogArray& field, uint32_t size, uint8_t elementSize, bool isSigned)
    {
        Reset(ckArray, name, &field);
        Size = size;
        ElementSize = elementSize;
        ElementSigned = isSigned;
    }
};

// The highest id a record may describe.
inline constexpr uint32_t MaxFieldId = 999;
// A set of chunk ids 0..MaxFieldId.
using TCatalogIdSet = std::bitset<MaxFieldId + 1>;

// The ids a record class describes, in increasing id order.
struct TCatalogFieldInfo {
    uint16_t Id;
    const char* Name;
    TCatalogKind Kind;
    // Written even at its default: blocks, arrays, records, lists and texts
    // (arrays and texts unless they omit an empty value).
    bool AlwaysWritten;
};
using TCatalogFieldTable = std::vector<TCatalogFieldInfo>;

// Base of every persistent record.
class TCatalogBaseItem {
public:
    virtual ~TCatalogBaseItem() = default;

    // Fill the descriptor for this id, or leave it at ckNone (see the top).
    virtual void DefineField(uint32_t id, TCatalogVarData& field, bool reading) = 0;

    // Every described field back to its default; what the last reading kept
    // (unknown and absent chunks) is forgotten.
    virtual void Clear();
    // Becomes an equal copy of the source (through its chunk form, so any
    // record can be copied into another of the same class).
    virtual void Assign(const TCatalogBaseItem& source);
    // BeforeLoad, then the record's chunks up to the closing 0 or, when the
    // enclosing chunk ends first, up to its end, then AfterLoad.
    virtual void LoadFromStream(TStreamReader& stream);
    // Writes the chunks that differ from their defaults and the closing 0.
    virtual void SaveToStream(TStreamWriter& stream) const;
    // Called by every reader (chunks or JSON) before it takes in fields; the
    // base clears the record.
    virtual void BeforeLoad() { Clear(); }
    // Called by every reader after the last field, for records that derive
    // something from what was read.
    virtual void AfterLoad() {}
    // Called by every writer (chunks or JSON) before it takes the fields
    // out, for records whose fields pack something held in another form.
    virtual void BeforeSave() const {}

    // The record's chunk form as bytes.
    TBytes ToBytes() const;
    // True when both records are of one class and have the same chunk form.
    bool SameAs(const TCatalogBaseItem& other) const;

    // The class's chunk table (ids and names), learned once per class.
    const TCatalogFieldTable& FieldTable() const;
    // Describes one id for writing (ckNone when not described).
    TCatalogVarData Describe(uint32_t id) const;
    // Whether the chunk rules write the described field: false only for an
    // integer, flag or real at its default and an omitted empty text or array.
    static bool IsWritten(const TCatalogVarData& field);
    // Whether this record's output (chunks or JSON) holds the field: it is
    // written by the chunk rules, and it is not a field whose chunk the last
    // reading did not find while it still holds what it got then. Files keep
    // many "always written" chunks out (older formats lack whole fields), so
    // this is what makes load -> save give the same bytes.
    bool IsStored(uint32_t id, const TCatalogVarData& field) const;
    // For readers: remembers which always-written fields were not among the
    // ids read, and the chunk each would have given right then.
    void NoteAbsentFields(const TCatalogIdSet& read);

    const std::vector<TCatalogChunk>& UnknownChunks() const { return FUnknown; }
    // Keeps a chunk of an id the record does not describe, in id order.
    void AddUnknownChunk(TCatalogChunk chunk);

protected:
    TCatalogBaseItem() = default;
    TCatalogBaseItem(const TCatalogBaseItem&) = default;
    TCatalogBaseItem& operator=(const TCatalogBaseItem&) = default;

    // The chunk loop without Clear and without the closing 0, for files whose
    // top level has no end marker.
    void LoadChunks(TStreamReader& stream);
    void SaveChunks(TStreamWriter& stream) const;

private:
    struct TClass;
    static TClass& ClassOf(const TCatalogBaseItem& record);
    static TClass& LookupClass(const TCatalogBaseItem& record, const std::type_info& type);

    void LoadChunk(uint32_t id, TStreamReader& stream, size_t size);
    void SaveField(uint32_t id, const TCatalogVarData& field, TStreamWriter& stream) const;

    struct TAbsentChunk {
        uint32_t Id;
        std::string Chunk; // id, size and body; short ones stay inside the string
        friend bool operator==(const TAbsentChunk&, const TAbsentChunk&) = default;
    };
    using TAbsentList = std::vector<TAbsentChunk>;

    std::vector<TCatalogChunk> FUnknown;
    // Shared between records of a class that lack the same chunks with the
    // same values, as nearly all records of a list do: a file of a million
    // empty records must not cost a million copies of the defaults.
    std::shared_ptr<const TAbsentList> FAbsent;
    // The class's table once asked for; ClassOf checks it against the
    // record's type, so a copy of another class's base part never uses it.
    mutable TClass* FClass = nullptr;
    // A list loading a brand-new item tells it that its constructor already
    // put every field at its default (by Clear, or because its class was
    // found to construct records equal to cleared ones), so the load need
    // not clear it again (lists of thousands of items are read on every start).
    bool FClearedOnce = false;
    bool FBornCleared = false;

    friend class TCatalog;
};

// Given to the constructor of an item that a list makes to load it into, for
// item classes that offer such a constructor: the record need only be what
// BeforeLoad leaves, and can spare what reading replaces anyway (a map
// event's default page).
struct TCatalogLoading {};

// A record with a number, the item of a list.
class TCatalogItem : public TCatalogBaseItem {
public:
    int32_t Id() const { return FId; }
    virtual void SetId(int32_t id) { FId = id; }

private:
    int32_t FId = 0;
};

// An ordered list of numbered records, always sorted by ascending id without
// duplicates. It owns its items. Not itself a record: its chunk form is a
// BER count, then per item its BER id and its record.
class TCatalog {
public:
    using TItemFactory = std::unique_ptr<TCatalogItem> (*)();
    // How to make an item of the list's class in storage the list provides:
    // its size (a multiple of its alignment) and a constructor in place.
    struct TItemLayout {
        size_t Size;
        TCatalogItem* (*ConstructAt)(void* place);
    };

    // With a layout, the items a load reads are made in a few blocks instead
    // of one allocation each (lists of thousands are read on every start).
    TCatalog(TItemFactory factory, const char* lookupMessage, const TItemLayout* layout = nullptr);
    virtual ~TCatalog() = default;
    TCatalog(const TCatalog&) = delete;
    TCatalog& operator=(const TCatalog&) = delete;

    virtual void LoadItem(size_t index, TStreamReader& stream);
    virtual void SaveItem(size_t index, TStreamWriter& stream) const;
    // Same ids as the source, each item an equal copy.
    virtual void Assign(const TCatalog& source);
    // On any failure the list is left empty and the error passed on.
    virtual void LoadFromStream(TStreamReader& stream);
    virtual void SaveToStream(TStreamWriter& stream) const;

    void Clear()
    {
        FItems.clear();
        FBlocks.clear();
        FBlockNext = FBlockEnd = nullptr;
    }
    size_t Count() const { return FItems.size(); }
    // The item at a 0-based index, none past the end.
    TCatalogItem* Items(size_t index) const;
    // The item with that id, none when absent.
    TCatalogItem* Find(int32_t id) const;
    // Find, or the error with the table's message.
    TCatalogItem& Lookup(int32_t id) const;
    // The item with that id, made and put in order when absent.
    TCatalogItem& Add(int32_t id);
    // A new item with the id after the last one (1 for an empty list).
    TCatalogItem& Append();
    // Removes the item and renumbers the ones after it, so ids stay dense.
    void Delete(int32_t id);
    // Removes the item; the others keep their ids.
    void Remove(int32_t id);
    // Exactly the items 1..n, all at their defaults.
    void SetCount(size_t n);

    const char* LookupMessage() const { return FLookupMessage; }
    // A new item of the list's item class, not in the list.
    std::unique_ptr<TCatalogItem> CreateItem() const { return FFactory(); }

    bool SameAs(const TCatalog& other) const;

private:
    // Items made in a block are only destroyed there; the block goes with Clear.
    struct TItemDeleter {
        bool InBlock = false;
        void operator()(TCatalogItem* item) const
        {
            if (InBlock)
                item->~TCatalogItem();
            else
                delete item;
        }
    };
    using TItemPtr = std::unique_ptr<TCatalogItem, TItemDeleter>;

protected:
    using TItemIterator = std::vector<TItemPtr>::const_iterator;
    TItemIterator ItemsBegin() const { return FItems.begin(); }
    TItemIterator ItemsEnd() const { return FItems.end(); }

private:
    size_t AddIndex(int32_t id);
    void SortLoadedItems();
    // Whether a new item of this list already holds what Clear would give it.
    bool BornCleared(const TCatalogItem& item) const;
    TItemPtr MakeItem() const { return TItemPtr(FFactory().release()); }
    // The next item of a load of `count`, from the current block or a new one.
    TItemPtr MakeLoadedItem(uint32_t count);

    TItemFactory FFactory;
    const char* FLookupMessage;
    const TItemLayout* FLayout;
    // Storage of loaded items: blocks that grow with what the file really
    // holds, so a count larger than the items in the file costs at most the
    // unused end of one block.
    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    std::byte* FBlockNext = nullptr; // the free part of the last block
    std::byte* FBlockEnd = nullptr;
    // Declared after the blocks: items are destroyed before their storage.
    std::vector<TItemPtr> FItems;
};

// A list whose items are of class T; the typed face of TCatalog.
template <class T>
class TCatalogList : public TCatalog {
public:
    explicit TCatalogList(const char* lookupMessage) : TCatalog(&Create, lookupMessage, &Layout()) {}

    T* Items(size_t index) const { return static_cast<T*>(TCatalog::Items(index)); }
    T* Find(int32_t id) const { return static_cast<T*>(TCatalog::Find(id)); }
    T& Lookup(int32_t id) const { return static_cast<T&>(TCatalog::Lookup(id)); }
    T& Add(int32_t id) { return static_cast<T&>(TCatalog::Add(id)); }
    T& Append() { return static_cast<T&>(TCatalog::Append()); }

    // Range-for over the items in id order.
    class TIterator {
    public:
        explicit TIterator(TItemIterator at) : FAt(at) {}
        T& operator*() const { return static_cast<T&>(**FAt); }
        T* operator->() const { return static_cast<T*>(FAt->get()); }
        TIterator& operator++()
        {
            ++FAt;
            return *this;
        }
        bool operator==(const TIterator&) const = default;

    private:
        TItemIterator FAt;
    };
    TIterator begin() const { return TIterator(ItemsBegin()); }
    TIterator end() const { return TIterator(ItemsEnd()); }

private:
    static std::unique_ptr<TCatalogItem> Create() { return std::make_unique<T>(); }
    static TCatalogItem* ConstructAt(void* place)
    {
        if constexpr (std::is_constructible_v<T, TCatalogLoading>)
            return new (place) T(TCatalogLoading{});
        else
            return new (place) T();
    }
    static const TItemLayout& Layout()
    {
        // Blocks come from new[], aligned for any ordinary type.
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        static constexpr TItemLayout layout{sizeof(T), &ConstructAt};
        return layout;
    }
};

} // namespace tarnwell

#include "data/Catalog.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace tarnwell {

// Fields are copied to and from the file with memcpy, which is only right on
// a little-endian machine; every platform the player targets is one.
static_assert(std::endian::native == std::endian::little);

namespace {

std::string HexId(uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", id);
    return text;
}

int32_t& IntegerOf(const TCatalogVarData& field)
{
    return *static_cast<int32_t*>(field.Data);
}
bool& FlagOf(const TCatalogVarData& field)
{
    return *static_cast<bool*>(field.Data);
}
double& RealOf(const TCatalogVarData& field)
{
    return *static_cast<double*>(field.Data);
}
std::string& TextOf(const TCatalogVarData& field)
{
    return *static_cast<std::string*>(field.Data);
}
TCatalogArray& ArrayOf(const TCatalogVarData& field)
{
    return *static_cast<TCatalogArray*>(field.Data);
}
TCatalogBaseItem& RecordOf(const TCatalogVarData& field)
{
    return *static_cast<TCatalogBaseItem*>(field.Data);
}
TCatalog& ListOf(const TCatalogVarData& field)
{
    return *static_cast<TCatalog*>(field.Data);
}

// Puts the field lying at `data` back to its default.
void ResetField(const TCatalogVarData& field, void* data)
{
    switch (field.Kind) {
    case ckInteger: *static_cast<int32_t*>(data) = field.DefaultInt; break;
    case ckFlag: *static_cast<bool*>(data) = field.DefaultByte != 0; break;
    case ckReal: *static_cast<double*>(data) = field.DefaultReal; break;
    case ckText: {
        // Nearly every text starts empty; clear() spares the copy of "".
        auto& text = *static_cast<std::string*>(data);
        if (*field.DefaultText)
            text = field.DefaultText;
        else
            text.clear();
        break;
    }
    case ckBlock:
        if (field.Size == field.ElementSize) {
            const auto value = static_cast<uint32_t>(field.DefaultInt);
            std::memcpy(data, &value, field.Size);
        } else {
            std::memset(data, 0, field.Size);
        }
        break;
    case ckArray: static_cast<TCatalogArray*>(data)->Clear(); break;
    case ckRecord: static_cast<TCatalogBaseItem*>(data)->Clear(); break;
    case ckList: static_cast<TCatalog*>(data)->Clear(); break;
    case ckNone: break;
    }
}

// Integers, flags and reals are left out at their default value whatever it
// is; IsWritten on a field at its default tells the others apart.
bool IsOptionalAtDefault(const TCatalogVarData& field)
{
    return field.Kind == ckInteger || field.Kind == ckFlag || field.Kind == ckReal;
}

const char* AddressOf(const TCatalogBaseItem& record)
{
    return reinterpret_cast<const char*>(&record);
}

} // namespace

// What the framework knows about one record class: its chunk table and, per
// field, where it lies inside the object and its default. Records are made
// and cleared constantly while a file loads; with this, clearing one needs no
// call of DefineField.
struct TCatalogBaseItem::TClass {
    struct TSlot {
        ptrdiff_t Offset;
        TCatalogVarData Field;
    };

    TCatalogFieldTable Table;
    std::vector<TSlot> Slots;
    TCatalogIdSet AlwaysWritten; // ids of Table's always-written fields
    size_t AlwaysWrittenCount = 0;
    const std::type_info* Type;       // the class
    const void* Scanned = nullptr;    // the object the table was learned from
    std::atomic<bool> Checked{false}; // offsets confirmed on a second object
    // Whether a new object equals a cleared one: -1 not yet known, else 0 or 1.
    std::atomic<int8_t> BornCleared{-1};
    std::mutex AbsentMutex;
    std::shared_ptr<const TAbsentList> LastAbsent; // the list the last record noted

    // The shared copy of a record's absent chunks: the last one noted when
    // it is the same, which it is for runs of records alike.
    std::shared_ptr<const TAbsentList> Share(TAbsentList&& absent)
    {
        std::lock_guard lock(AbsentMutex);
        if (!LastAbsent || *LastAbsent != absent)
            LastAbsent = std::make_shared<const TAbsentList>(std::move(absent));
        return LastAbsent;
    }

    // Learns the class from one of its objects and checks the rules
    // DefineField must follow, so a mistake in a table shows at first use.
    explicit TClass(const TCatalogBaseItem& record) : Type(&typeid(record)), Scanned(&record)
    {
        for (uint32_t id = 1; id <= MaxFieldId; ++id) {
            TCatalogVarData field = record.Describe(id);
            if (field.Kind == ckNone)
                continue;
            const std::string_view name = field.Name ? field.Name : "";
            const bool duplicate = std::any_of(Table.begin(), Table.end(),
                                               [&](const TCatalogFieldInfo& f) { return f.Name == name; });
            if (name.empty() || name == "id" || name == "unknown" || duplicate)
                throw std::logic_error("chunk " + HexId(id) + " of " + typeid(record).name() +
                                       " needs a unique field name");
            Table.push_back(
                {static_cast<uint16_t>(id), field.Name, field.Kind, IsWritten(field) && !IsOptionalAtDefault(field)});
            Slots.push_back({static_cast<const char*>(field.Data) - AddressOf(record), field});
            AlwaysWritten.set(id, Table.back().AlwaysWritten);
            AlwaysWrittenCount += Table.back().AlwaysWritten ? 1 : 0;
        }
    }

    // Every field must lie inside the record itself, at the same place in
    // every object of the class; a second object proves it once.
    void Check(const TCatalogBaseItem& record)
    {
        for (size_t i = 0; i < Table.size(); ++i)
            if (record.Describe(Table[i].Id).Data != AddressOf(record) + Slots[i].Offset)
                throw std::logic_error("chunk " + HexId(Table[i].Id) + " of " + typeid(record).name() +
                                       " must describe a field of the record itself");
        Checked = true;
    }
};

TCatalogBaseItem::TClass& TCatalogBaseItem::ClassOf(const TCatalogBaseItem& record)
{
    // Every record asks at least twice per load (Clear, LoadChunks). The
    // remembered class is checked against the record's type, which also
    // keeps a class learned while a base constructor ran from sticking.
    const std::type_info& type = typeid(record);
    if (record.FClass && record.FClass->Type == &type)
        return *record.FClass;
    record.FClass = &LookupClass(record, type);
    return *record.FClass;
}

TCatalogBaseItem::TClass& TCatalogBaseItem::LookupClass(const TCatalogBaseItem& record, const std::type_info& type)
{
    struct TEntry {
        const std::type_info* Type = nullptr;
        TClass* Class = nullptr;
    };
    thread_local std::array<TEntry, 64> cache;

    TEntry& entry = cache[(reinterpret_cast<uintptr_t>(&type) >> 4) % cache.size()];
    if (entry.Type == &type)
        return *entry.Class;

    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::unique_ptr<TClass>> classes;
    std::lock_guard lock(mutex);
    auto& known = classes[std::type_index(type)];
    if (!known)
        known = std::make_unique<TClass>(record);
    entry = {&type, known.get()};
    return *known;
}

// --- TCatalogBaseItem --------------------------------------------------------

const TCatalogFieldTable& TCatalogBaseItem::FieldTable() const
{
    return ClassOf(*this).Table;
}

TCatalogVarData TCatalogBaseItem::Describe(uint32_t id) const
{
    // Describing for writing only tells where a field lies and what it holds;
    // DefineField(..., false) changes nothing, so asking a const record is safe.
    TCatalogVarData field;
    const_cast<TCatalogBaseItem*>(this)->DefineField(id, field, false);
    return field;
}

bool TCatalogBaseItem::IsWritten(const TCatalogVarData& field)
{
    switch (field.Kind) {
    case ckInteger: return IntegerOf(field) != field.DefaultInt;
    case ckFlag: return (FlagOf(field) ? 1 : 0) != field.DefaultByte;
    case ckReal: return RealOf(field) != field.DefaultReal;
    case ckText: return !(field.OmitEmpty && TextOf(field).empty());
    case ckArray: return !(field.OmitEmpty && field.Size == 0);
    case ckNone: return false;
    default: return true;
    }
}

bool TCatalogBaseItem::IsStored(uint32_t id, const TCatalogVarData& field) const
{
    if (!IsWritten(field))
        return false;
    if (!FAbsent)
        return true;
    const auto absent = std::find_if(FAbsent->begin(), FAbsent->end(),
                                     [&](const TAbsentChunk& chunk) { return chunk.Id == id; });
    if (absent == FAbsent->end())
        return true;
    TStreamWriter now;
    SaveField(id, field, now);
    return std::string_view(reinterpret_cast<const char*>(now.Bytes().data()), now.Size()) != absent->Chunk;
}

void TCatalogBaseItem::NoteAbsentFields(const TCatalogIdSet& read)
{
    TAbsentList absent;
    for (const TCatalogFieldInfo& info : FieldTable()) {
        if (!info.AlwaysWritten || read.test(info.Id))
            continue;
        TStreamWriter chunk;
        SaveField(info.Id, Describe(info.Id), chunk);
        absent.push_back({info.Id, std::string(chunk.Bytes().begin(), chunk.Bytes().end())});
    }
    FAbsent = absent.empty() ? nullptr : ClassOf(*this).Share(std::move(absent));
}

void TCatalogBaseItem::Clear()
{
    if (FBornCleared) {
        // Made by a list and still exactly as its constructor's Clear left it.
        FBornCleared = false;
        return;
    }
    FUnknown.clear();
    FAbsent.reset();
    TClass& known = ClassOf(*this);
    if (!known.Checked.load(std::memory_order_relaxed) && known.Scanned != this)
        known.Check(*this);
    char* base = reinterpret_cast<char*>(this);
    for (const TClass::TSlot& slot : known.Slots)
        ResetField(slot.Field, base + slot.Offset);
    FClearedOnce = true;
}

void TCatalogBaseItem::Assign(const TCatalogBaseItem& source)
{
    if (&source == this)
        return;
    const TBytes bytes = source.ToBytes();
    TStreamReader reader(bytes);
    LoadFromStream(reader);
}

void TCatalogBaseItem::LoadFromStream(TStreamReader& stream)
{
    BeforeLoad();
    LoadChunks(stream);
    AfterLoad();
}

void TCatalogBaseItem::SaveToStream(TStreamWriter& stream) const
{
    SaveChunks(stream);
    stream.WriteByte(0);
}

TBytes TCatalogBaseItem::ToBytes() const
{
    TStreamWriter writer;
    SaveToStream(writer);
    return writer.Take();
}

bool TCatalogBaseItem::SameAs(const TCatalogBaseItem& other) const
{
    return typeid(*this) == typeid(other) && ToBytes() == other.ToBytes();
}

void TCatalogBaseItem::AddUnknownChunk(TCatalogChunk chunk)
{
    // Kept in id order (after any of the same id), so they are written back
    // in the order the chunk rules give.
    if (FUnknown.empty() || FUnknown.back().Id <= chunk.Id) {
        FUnknown.push_back(std::move(chunk));
        return;
    }
    const auto at = std::upper_bound(FUnknown.begin(), FUnknown.end(), chunk.Id,
                                     [](uint32_t id, const TCatalogChunk& c) { return id < c.Id; });
    FUnknown.insert(at, std::move(chunk));
}

void TCatalogBaseItem::LoadChunks(TStreamReader& stream)
{
    const TClass& known = ClassOf(*this);
    TCatalogIdSet read;
    size_t alwaysWrittenRead = 0;
    while (!stream.AtLimit()) {
        const uint32_t id = ReadBer(stream);
        if (id == 0)
            break;
        if (id <= MaxFieldId && !read.test(id)) {
            read.set(id);
            alwaysWrittenRead += known.AlwaysWritten.test(id) ? 1 : 0;
        }
        const uint32_t size = ReadBer(stream);
        if (size > stream.Remaining())
            stream.Fail("chunk " + HexId(id) + " of " + std::to_string(size) + " bytes runs past the " +
                        std::to_string(stream.Remaining()) + " bytes left around it");
        const size_t end = stream.Position() + size;
        LoadChunk(id, stream, size);
        // Whatever the body's reader took, the next chunk starts after it.
        stream.Seek(end);
    }
    if (alwaysWrittenRead == known.AlwaysWrittenCount)
        FAbsent.reset();
    else
        NoteAbsentFields(read);
}

void TCatalogBaseItem::LoadChunk(uint32_t id, TStreamReader& stream, size_t size)
{
    // The size is known to fit in what is left; readers of a body whose end
    // is not given by the size alone get it as their limit.
    TCatalogVarData field;
    DefineField(id, field, true);
    switch (field.Kind) {
    case ckInteger:
        // An empty integer chunk carries no value; the field keeps its default.
        if (size > 0) {
            TStreamReader::TLimit limit(stream, size);
            IntegerOf(field) = static_cast<int32_t>(ReadBer(stream));
        }
        break;
    case ckFlag:
        if (size == 1)
            FlagOf(field) = stream.ReadByte() != 0;
        break;
    case ckBlock:
    case ckReal:
        // A block of another size than the field's is not this field's data.
        if (size == field.Size)
            stream.Read(field.Data, size);
        break;
    case ckArray: {
        const uint8_t* bytes = stream.ReadSpan(size);
        if (field.Decoder)
            field.Decoder(*this, bytes, size);
        else
            ArrayOf(field).Bytes.assign(bytes, bytes + size);
        break;
    }
    case ckText: {
        const uint8_t* bytes = stream.ReadSpan(size);
        TextOf(field).assign(reinterpret_cast<const char*>(bytes), size);
        break;
    }
    case ckRecord: {
        TStreamReader::TLimit limit(stream, size);
        RecordOf(field).LoadFromStream(stream);
        break;
    }
    case ckList: {
        TStreamReader::TLimit limit(stream, size);
        ListOf(field).LoadFromStream(stream);
        break;
    }
    case ckNone: {
        const uint8_t* bytes = stream.ReadSpan(size);
        AddUnknownChunk({id, TBytes(bytes, bytes + size)});
        break;
    }
    }
}

void TCatalogBaseItem::SaveChunks(TStreamWriter& stream) const
{
    BeforeSave();
    // Kept chunks go back between the fields in id order.
    auto unknown = FUnknown.begin();
    auto writeUnknownUpTo = [&](uint64_t id) {
        for (; unknown != FUnknown.end() && unknown->Id < id; ++unknown) {
            WriteBer(stream, unknown->Id);
            WriteBer(stream, static_cast<uint32_t>(unknown->Body.size()));
            stream.Write(unknown->Body.data(), unknown->Body.size());
        }
    };
    for (const TCatalogFieldInfo& info : FieldTable()) {
        writeUnknownUpTo(info.Id);
        const TCatalogVarData field = Describe(info.Id);
        if (IsStored(info.Id, field))
            SaveField(info.Id, field, stream);
    }
    writeUnknownUpTo(UINT64_MAX);
}

void TCatalogBaseItem::SaveField(uint32_t id, const TCatalogVarData& field, TStreamWriter& stream) const
{
    WriteBer(stream, id);
    switch (field.Kind) {
    case ckInteger: WriteBer(stream, static_cast<uint32_t>(IntegerOf(field)), true); break;
    case ckFlag:
        WriteBer(stream, 1);
        stream.WriteByte(FlagOf(field) ? 1 : 0);
        break;
    case ckBlock:
    case ckReal:
        WriteBer(stream, field.Size);
        stream.Write(field.Data, field.Size);
        break;
    case ckArray:
        // The descriptor's size never exceeds the buffer (DefineArray).
        WriteBer(stream, field.Size);
        stream.Write(ArrayOf(field).Bytes.data(), field.Size);
        break;
    case ckText: WriteText(stream, TextOf(field)); break;
    case ckRecord:
    case ckList: {
        // The body's size comes first, so write the body in place and open
        // room for the size in front of it afterwards.
        const size_t start = stream.Size();
        if (field.Kind == ckRecord)
            RecordOf(field).SaveToStream(stream);
        else
            ListOf(field).SaveToStream(stream);
        const auto length = static_cast<uint32_t>(stream.Size() - start);
        PutBer(stream.OpenGap(start, BerLength(length)), length);
        break;
    }
    case ckNone: break;
    }
}

// --- TCatalog ----------------------------------------------------------------

TCatalog::TCatalog(TItemFactory factory, const char* lookupMessage, const TItemLayout* layout)
    : FFactory(factory), FLookupMessage(lookupMessage), FLayout(layout)
{
}

TCatalog::TItemPtr TCatalog::MakeLoadedItem(uint32_t count)
{
    if (!FLayout)
        return MakeItem();
    if (FBlockNext == FBlockEnd) {
        // The first block takes a few items, each next one as many as all
        // before it up to a size that keeps the unused end of the last block
        // small, and never more than the list says it still holds.
        constexpr size_t FirstBlock = 16;
        constexpr size_t LargestBlock = 64 * 1024;
        const size_t made = FItems.size();
        const size_t largest = std::max<size_t>(LargestBlock / FLayout->Size, 1);
        const size_t items = std::min({std::max(made, FirstBlock), largest, count - made});
        FBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(items * FLayout->Size));
        FBlockNext = FBlocks.back().get();
        FBlockEnd = FBlockNext + items * FLayout->Size;
    }
    TItemPtr item(FLayout->ConstructAt(FBlockNext), TItemDeleter{true});
    FBlockNext += FLayout->Size;
    return item;
}

void TCatalog::LoadItem(size_t index, TStreamReader& stream)
{
    FItems[index]->LoadFromStream(stream);
}

void TCatalog::SaveItem(size_t index, TStreamWriter& stream) const
{
    FItems[index]->SaveToStream(stream);
}

void TCatalog::Assign(const TCatalog& source)
{
    if (&source == this)
        return;
    Clear();
    for (const auto& item : source.FItems)
        Add(item->Id()).Assign(*item);
}

void TCatalog::LoadFromStream(TStreamReader& stream)
{
    Clear();
    try {
        const uint32_t count = ReadBer(stream);
        // Every item takes at least its id's byte, so a count beyond the bytes
        // left is damage, caught before anything is made for it.
        if (count > stream.Remaining())
            stream.Fail("a list of " + std::to_string(count) + " items cannot fit in the " +
                        std::to_string(stream.Remaining()) + " bytes left");
        FItems.reserve(count);
        // Items are taken in file order and put in id order once at the end:
        // inserting each one in place would cost the square of the count for
        // a file whose ids run backwards. Items in ascending order, as every
        // editor writes them, are made in blocks. Past the first id out of
        // order each item is made on its own, and one whose id is among the
        // ordered ones is read over that item: a block's item cannot be freed
        // alone, and a crafted list repeating its ids must not cost twice.
        bool ordered = true;
        size_t inOrder = 0; // the ordered items at the front
        for (uint32_t i = 0; i < count; ++i) {
            const auto id = static_cast<int32_t>(ReadBer(stream));
            ordered = ordered && (FItems.empty() || id > FItems.back()->Id());
            if (!ordered) {
                const auto end = FItems.begin() + static_cast<ptrdiff_t>(inOrder);
                const auto at = std::lower_bound(FItems.begin(), end, id,
                                                 [](const auto& item, int32_t key) { return item->Id() < key; });
                if (at != end && (*at)->Id() == id) {
                    LoadItem(static_cast<size_t>(at - FItems.begin()), stream);
                    continue;
                }
            } else {
                ++inOrder;
            }
            TItemPtr item = ordered ? MakeLoadedItem(count) : MakeItem();
            item->SetId(id);
            // A new item holds its defaults already: loading it need not clear it again.
            item->FBornCleared = BornCleared(*item);
            FItems.push_back(std::move(item));
            LoadItem(FItems.size() - 1, stream);
            FItems.back()->FBornCleared = false;
        }
        if (!ordered)
            SortLoadedItems();
    } catch (...) {
        Clear();
        throw;
    }
}

bool TCatalog::BornCleared(const TCatalogItem& item) const
{
    if (item.FClearedOnce)
        return true;
    // Learned once per class by comparing a new item with a cleared one: a
    // constructor that puts the fields at their defaults spares every loaded
    // item its Clear, and one that does not is caught here instead of
    // leaving stale values in loaded records.
    auto& known = TCatalogBaseItem::ClassOf(item).BornCleared;
    int8_t state = known.load(std::memory_order_relaxed);
    if (state < 0) {
        const auto cleared = FFactory();
        cleared->Clear();
        state = cleared->ToBytes() == FFactory()->ToBytes() ? 1 : 0;
        known.store(state, std::memory_order_relaxed);
    }
    return state == 1;
}

void TCatalog::SortLoadedItems()
{
    // Of items with one id the last one read is the one kept, as if each had
    // been read over the one before.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
    size_t kept = 0;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i + 1 < FItems.size() && FItems[i + 1]->Id() == FItems[i]->Id())
            continue;
        FItems[kept++] = std::move(FItems[i]);
    }
    FItems.resize(kept);
}

void TCatalog::SaveToStream(TStreamWriter& stream) const
{
    WriteBer(stream, static_cast<uint32_t>(FItems.size()));
    for (size_t i = 0; i < FItems.size(); ++i) {
        WriteBer(stream, static_cast<uint32_t>(FItems[i]->Id()));
        SaveItem(i, stream);
    }
}

TCatalogItem* TCatalog::Items(size_t index) const
{
    return index < FItems.size() ? FItems[index].get() : nullptr;
}

TCatalogItem* TCatalog::Find(int32_t id) const
{
    if (FItems.empty() || id > FItems.back()->Id())
        return nullptr;
    // Ids are normally dense from 1, so the item usually sits at id - 1.
    if (id >= 1 && static_cast<size_t>(id) <= FItems.size() && FItems[id - 1]->Id() == id)
        return FItems[id - 1].get();
    const auto at = std::lower_bound(FItems.begin(), FItems.end(), id,
                                     [](const auto& item, int32_t key) { return item->Id() < key; });
    return at != FItems.end() && (*at)->Id() == id ? at->get() : nullptr;
}

TCatalogItem& TCatalog::Lookup(int32_t id) const
{
    TCatalogItem* item = Find(id);
    if (!item)
        throw ELookupError(FLookupMessage);
    return *item;
}

size_t TCatalog::AddIndex(int32_t id)
{
    auto make = [&] {
        TItemPtr item = MakeItem();
        item->SetId(id);
        return item;
    };
    if (FItems.empty() || id > FItems.back()->Id()) {
        FItems.push_back(make());
        return FItems.size() - 1;
    }
    const auto at = std::lower_bound(FItems.begin(), FItems.end(), id,
                                     [](const auto& item, int32_t key) { return item->Id() < key; });
    if ((*at)->Id() == id)
        return static_cast<size_t>(at - FItems.begin());
    // Apart: inserting may move the storage, so the start is read after it.
    const auto inserted = FItems.insert(at, make());
    return static_cast<size_t>(inserted - FItems.begin());
}

TCatalogItem& TCatalog::Add(int32_t id)
{
    return *FItems[AddIndex(id)];
}

TCatalogItem& TCatalog::Append()
{
    return Add(FItems.empty() ? 1 : FItems.back()->Id() + 1);
}

void TCatalog::Delete(int32_t id)
{
    const auto at = std::find_if(FItems.begin(), FItems.end(), [&](const auto& item) { return item->Id() == id; });
    if (at == FItems.end())
        return;
    for (auto after = FItems.erase(at); after != FItems.end(); ++after)
        (*after)->SetId((*after)->Id() - 1);
}

void TCatalog::Remove(int32_t id)
{
    const auto at = std::find_if(FItems.begin(), FItems.end(), [&](const auto& item) { return item->Id() == id; });
    if (at != FItems.end())
        FItems.erase(at);
}

void TCatalog::SetCount(size_t n)
{
    Clear();
    FItems.reserve(n);
    for (size_t id = 1; id <= n; ++id)
        Add(static_cast<int32_t>(id));
}

bool TCatalog::SameAs(const TCatalog& other) const
{
    TStreamWriter mine;
    TStreamWriter theirs;
    SaveToStream(mine);
    other.SaveToStream(theirs);
    return typeid(*this) == typeid(other) && mine.Bytes() == theirs.Bytes();
}

} // namespace tarnwell

/*
 * Turns the four kinds of project file into JSON and back, and formats JSON as text. On the way
 * out the generic writer makes the record's JSON, then a walk over record and JSON together
 * replaces packed scripts and move routes by lists of commands. On the way in the walk runs first
 * and packs the commands again, so that the generic reader finds the fields it knows. The map tree
 * has its own pair of functions, because its parts are converted one by one. Errors found in the
 * JSON are raised as EFileError, mostly with the path of the value.
 */
#include "data/ProjectJson.h"

#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/LcfFile.h"
#include "data/SaveFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>

namespace tarnwell {

using json = TJson;

namespace {

// An empty path stands for the top of the document, so the message begins "JSON document:".
[[noreturn]] void Fail(const std::string& path, const std::string& what)
{
    throw EFileError("JSON " + (path.empty() ? std::string("document") : path) + ": " + what);
}

// Accepts whole numbers within int32_t and fails with the path otherwise; 3.0 is refused too,
// because the library holds it as a floating-point number.
int32_t IntegerFrom(const std::string& path, const json& value)
{
    if (!value.is_number_integer())
        Fail(path, "expected an integer");
    // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615 would turn
    // into -1 and pass the check.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= INT32_MAX
                          : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
    if (!fits)
        Fail(path, value.dump() + " does not fit in 32 bits");
    return static_cast<int32_t>(value.get<int64_t>());
}

const json& ArrayFrom(const std::string& path, const json& value)
{
    if (!value.is_array())
        Fail(path, "expected an array");
    return value;
}

// Rejects keys other than the given ones, so a misspelt key is not dropped silently.
void CheckKeys(const std::string& path, const json& object, std::initializer_list<const char*> keys)
{
    if (!object.is_object())
        Fail(path, "expected an object");
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        // The path in the error includes the key: an unknown "cod" in "script[2]" is reported as
        // "script[2].cod".
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            Fail(path.empty() ? key : path + "." + key, "no such field");
    }
}

// The form in which EncodeForJson hands packed scripts and routes to the generic reader.
json BytesToNumbers(const TBytes& bytes)
{
    return json(std::vector<int>(bytes.begin(), bytes.end()));
}

// --- event scripts --------------------------------------------------------

json ScriptToJson(const TLcfEventScriptList& script)
{
    json lines = json::array();
    for (const TLcfEventScriptLine& line : script.Lines) {
        // Indent, text and parameters are written only when they are not 0 or empty.
        // ScriptFromJson leaves absent keys untouched, so this works as long as a new script line
        // starts with those same values.
        json object = {{"code", line.Code}};
        if (line.Indent != 0)
            object["indent"] = line.Indent;
        if (!line.Text.empty())
            object["text"] = TextToJson(line.Text);
        if (!line.Params.empty())
            object["params"] = std::vector<int32_t>(line.Params.begin(), line.Params.end());
        lines.push_back(std::move(object));
    }
    return lines;
}

// Builds the script line by line and fails on the first bad value. The path grows with the
// position, so a wrong third parameter of the first line is reported at "script[0].params[2]".
TLcfEventScriptList ScriptFromJson(const std::string& path, const json& value)
{
    TLcfEventScriptList script;
    const json& lines = ArrayFrom(path, value);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const json& object = lines[i];
        CheckKeys(at, object, {"code", "indent", "text", "params"});
        // Needed before the lookup below: on a const object the library's operator[] requires the
        // key to exist.
        if (!object.contains("code"))
            Fail(at, "a script line needs a \"code\"");
        TLcfEventScriptLine& line = script.Lines.emplace_back();
        line.Code = IntegerFrom(at + ".code", object["code"]);
        if (object.contains("indent"))
            line.Indent = IntegerFrom(at + ".indent", object["indent"]);
        if (object.contains("text"))
            try {
                line.Text = TextFromJson(object["text"]);
            } catch (const EFileError& error) {
                // TextFromJson is not given the path, so its error is raised again here with the
                // place added.
                Fail(at + ".text", error.what());
            }
        if (object.contains("params")) {
            const json& params = ArrayFrom(at + ".params", object["params"]);
            for (size_t k = 0; k < params.size(); ++k)
                line.Params.push_back(IntegerFrom(at + ".params[" + std::to_string(k) + "]", params[k]));
        }
    }
    return script;
}

// --- move routes ----------------------------------------------------------

json RouteToJson(const std::vector<TLcfMoveRouteItem>& commands)
{
    json list = json::array();
    for (const TLcfMoveRouteItem& command : commands) {
        json object = {{"code", command.Code}};
        // Only the operands a command uses are written, chosen by its code; a command outside
        // these four cases is written as its code alone. A new command with operands needs a case
        // here, or they are missing from the JSON.
        switch (command.Code) {
        case mrSwitchOn:
        case mrSwitchOff: object["integer"] = command.Integer; break;
        case mrChangeSprite:
            object["text"] = TextToJson(command.Text);
            object["integer"] = command.Integer;
            break;
        case mrPlaySound:
            object["text"] = TextToJson(command.Text);
            object["integers"] = command.Integers;
            break;
        default: break;
        }
        list.push_back(std::move(object));
    }
    return list;
}

// Fills a temporary route and returns its packed bytes, which EncodeForJson stores in place of the
// commands. Any of the three operand keys is accepted with any code; only "code" is required.
TBytes RouteFromJson(const std::string& path, const json& value)
{
    TLcfMoveRoute route;
    const json& list = ArrayFrom(path, value);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const json& object = list[i];
        CheckKeys(at, object, {"code", "integer", "text", "integers"});
        if (!object.contains("code"))
            Fail(at, "a route command needs a \"code\"");
        TLcfMoveRouteItem& command = route.Commands.emplace_back();
        command.Code = IntegerFrom(at + ".code", object["code"]);
        if (object.contains("integer"))
            command.Integer = IntegerFrom(at + ".integer", object["integer"]);
        if (object.contains("text"))
            try {
                command.Text = TextFromJson(object["text"]);
            } catch (const EFileError& error) {
                Fail(at + ".text", error.what());
            }
        if (object.contains("integers")) {
            const json& integers = ArrayFrom(at + ".integers", object["integers"]);
            // The count must match exactly, which also keeps the index in the loop below within
            // command.Integers.
            if (integers.size() != command.Integers.size())
                Fail(at + ".integers", "expected three integers");
            for (size_t k = 0; k < integers.size(); ++k)
                command.Integers[k] = IntegerFrom(at + ".integers[" + std::to_string(k) + "]", integers[k]);
        }
    }
    return route.EncodeRoute();
}

// --- walking records ------------------------------------------------------

void DecodeListForJson(const TCatalog& list, json& items);

// Replaces the packed scripts and routes in a record's JSON by their commands.
void DecodeForJson(const TCatalogBaseItem& record, json& object)
{
    // The class of the record decides what is decoded, as the JSON does not tell it. The packed
    // size and bytes are removed so that the commands are the one source when the JSON is read
    // back; a size left behind would no longer fit once somebody edits the commands.
    if (const auto* page = dynamic_cast<const TLcfBaseEventPageItem*>(&record)) {
        object.erase("scriptSize");
        object.erase("scriptBytes");
        object["script"] = ScriptToJson(page->Script);
    } else if (const auto* route = dynamic_cast<const TLcfMoveRoute*>(&record)) {
        object.erase("size");
        object.erase("commandBytes");
        object["commands"] = RouteToJson(route->Commands);
    }
    // Goes down into nested records and lists, where further scripts and routes may sit. The field
    // table gives the names and kinds, Describe the pointer to the member itself.
    for (const TCatalogFieldInfo& info : record.FieldTable()) {
        if (info.Kind != ckRecord && info.Kind != ckList)
            continue;
        const auto member = object.find(info.Name);
        const TCatalogVarData field = record.Describe(info.Id);
        // A field that is absent from the JSON has nothing to decode.
        if (member == object.end() || field.Kind == ckNone)
            continue;
        if (field.Kind == ckRecord)
            DecodeForJson(*static_cast<const TCatalogBaseItem*>(field.Data), *member);
        else
            DecodeListForJson(*static_cast<const TCatalog*>(field.Data), *member);
    }
}

void DecodeListForJson(const TCatalog& list, json& items)
{
    // Items and JSON elements are paired by position, so the JSON must be in the list's order. The
    // double bound stops at the shorter of the two.
    for (size_t i = 0; i < list.Count() && i < items.size(); ++i)
        DecodeForJson(*list.Items(i), items[i]);
}

// The reverse, before the generic reader runs: decoded commands in the JSON
// become the packed fields. `prototype` is a record of the class the JSON
// object is for; it tells which nested objects are records and lists.
void EncodeForJson(const TCatalogBaseItem& prototype, json& object, const std::string& path)
{
    if (!object.is_object())
        return; // the generic reader reports it
    // Packed fields are replaced only when the decoded key is there, so JSON that holds
    // "scriptSize" and "scriptBytes" without "script" goes on to the generic reader as it is. With
    // both present, the decoded script wins.
    if (dynamic_cast<const TLcfBaseEventPageItem*>(&prototype) && object.contains("script")) {
        const TBytes bytes = ScriptFromJson(path + "script", object["script"]).EncodeScript();
        object.erase("script");
        // The size is derived from the bytes just made, so an author who edits a script has no
        // count to keep up to date.
        object["scriptSize"] = bytes.size();
        object["scriptBytes"] = BytesToNumbers(bytes);
    } else if (dynamic_cast<const TLcfMoveRoute*>(&prototype) && object.contains("commands")) {
        const TBytes bytes = RouteFromJson(path + "commands", object["commands"]);
        object.erase("commands");
        object["size"] = bytes.size();
        object["commandBytes"] = BytesToNumbers(bytes);
    }
    // Follows the prototype's fields but enters only those the JSON holds, so the recursion ends
    // where the JSON's nesting ends.
    for (const TCatalogFieldInfo& info : prototype.FieldTable()) {
        if (info.Kind != ckRecord && info.Kind != ckList)
            continue;
        const auto found = object.find(info.Name);
        const TCatalogVarData field = prototype.Describe(info.Id);
        if (found == object.end() || field.Kind == ckNone)
            continue;
        json& member = *found;
        // The path passed in is empty or ends with a dot, so a name can be added directly. From
        // the top of a system record, "titleMusic" is passed on as "titleMusic." and the first
        // test player as "testParty[0].".
        const std::string at = path + field.Name;
        if (field.Kind == ckRecord) {
            // A list field whose JSON is not an array is skipped here and left to the generic
            // reader.
            EncodeForJson(*static_cast<const TCatalogBaseItem*>(field.Data), member, at + ".");
        } else if (field.Kind == ckList && member.is_array()) {
            // One new item serves as the prototype for the whole list, since only its class and
            // its field descriptions are looked at, not its values.
            const auto item = static_cast<const TCatalog*>(field.Data)->CreateItem();
            for (size_t i = 0; i < member.size(); ++i)
                EncodeForJson(*item, member[i], at + "[" + std::to_string(i) + "].");
        }
    }
}

// Errors of the generic reader as JSON errors (they name their place).
template <class TRead>
void ReadJson(TRead&& read)
{
    try {
        read();
    } catch (const EFileError&) {
        // Passed on unchanged, so the place it names is not hidden behind a second "JSON
        // document:" prefix.
        throw;
    } catch (const std::exception& error) {
        Fail("", error.what());
    }
}

// --- map tree -------------------------------------------------------------

json MapTreeToJson(const TLcfMapTree& tree)
{
    // The nodes are a list, not a record, so they go through the list versions of the writer and
    // the decoder. The order and the selected node are plain numbers and need neither.
    json nodes = CatalogToJson(tree.Nodes);
    DecodeListForJson(tree.Nodes, nodes);
    return {{"nodes", std::move(nodes)},
            {"treeOrder", tree.TreeOrder},
            {"selectedNode", tree.SelectedNode},
            {"startPosition", RecordToJson(tree.StartPosition)}};
}

void MapTreeFromJson(TLcfMapTree& tree, const json& data)
{
    CheckKeys("", data, {"nodes", "treeOrder", "selectedNode", "startPosition"});
    // Clearing first means a key missing from the JSON leaves the cleared value, not one from
    // earlier use of the tree.
    tree.Clear();
    // The nodes must be read before the tree order, which looks up each of its ids among them.
    if (data.contains("nodes"))
        ReadJson([&] { CatalogFromJson(tree.Nodes, data["nodes"]); });
    if (data.contains("treeOrder")) {
        const json& order = ArrayFrom("treeOrder", data["treeOrder"]);
        for (size_t i = 0; i < order.size(); ++i) {
            const std::string at = "treeOrder[" + std::to_string(i) + "]";
            const int32_t id = IntegerFrom(at, order[i]);
            // An order entry without a node is refused here, where the message can still name its
            // position and the map id.
            if (!tree.Nodes.Find(id))
                Fail(at, "map " + std::to_string(id) + " is not in the node list");
            tree.TreeOrder.push_back(id);
        }
    }
    if (data.contains("selectedNode"))
        tree.SelectedNode = IntegerFrom("selectedNode", data["selectedNode"]);
    if (data.contains("startPosition"))
        ReadJson([&] { RecordFromJson(tree.StartPosition, data["startPosition"]); });
}

// Tries the kinds against ProjectFileKindName, so the spelling is kept in one place. The match is
// exact, upper and lower case included; an unknown name gives nullopt and the caller reports it.
std::optional<TProjectFileKind> KindNamed(const std::string& name)
{
    for (TProjectFileKind kind :
         {TProjectFileKind::DataBase, TProjectFileKind::MapTree, TProjectFileKind::Map, TProjectFileKind::SaveData})
        if (name == ProjectFileKindName(kind))
            return kind;
    return std::nullopt;
}

// A new kind needs a case here and in ProjectFileKindName, and an entry in the lists that
// KindNamed and DetectProjectFileKind go through.
const char* SignatureOf(TProjectFileKind kind)
{
    switch (kind) {
    case TProjectFileKind::DataBase: return TLcfDataBase::Signature;
    case TProjectFileKind::MapTree: return TLcfMapTree::Signature;
    case TProjectFileKind::Map: return TLcfMap::Signature;
    case TProjectFileKind::SaveData: return TLcfSaveFile::Signature;
    }
    return "";
}

} // namespace

const char* ProjectFileKindName(TProjectFileKind kind)
{
    switch (kind) {
    case TProjectFileKind::DataBase: return "database";
    case TProjectFileKind::MapTree: return "mapTree";
    case TProjectFileKind::Map: return "map";
    case TProjectFileKind::SaveData: return "save";
    }
    return "";
}

// Looks at the signature alone, so a kind found here does not mean that the remaining data can be
// read. The signature's length is compared too, so one that merely begins like another is not
// mistaken for it.
std::optional<TProjectFileKind> DetectProjectFileKind(const TBytes& bytes)
{
    for (TProjectFileKind kind :
         {TProjectFileKind::DataBase, TProjectFileKind::MapTree, TProjectFileKind::Map, TProjectFileKind::SaveData})
        if (HasSignature(bytes, SignatureOf(kind)))
            return kind;
    return std::nullopt;
}

// The generic writer has to run first: DecodeForJson edits the JSON it made and finds nested
// fields by their names in it.
json ProjectRecordToJson(const TCatalogBaseItem& record)
{
    json object = RecordToJson(record);
    DecodeForJson(record, object);
    return object;
}

// Takes the JSON by value because the encoding step rewrites it in place; a caller that is done
// with its copy can move it in. Encoding runs before the reader, which expects the packed fields.
void ProjectRecordFromJson(TCatalogBaseItem& record, json json)
{
    EncodeForJson(record, json, "");
    ReadJson([&] { RecordFromJson(record, json); });
}

// Loads the bytes into the object of the detected kind and wraps its JSON as "kind" and "data",
// the two keys ProjectFileFromJson expects. An unknown signature throws before anything is loaded.
json ProjectFileToJson(const TBytes& bytes)
{
    const std::optional<TProjectFileKind> kind = DetectProjectFileKind(bytes);
    if (!kind)
        throw EFileError("Not a database, map tree, map or save file: the signature is unknown.");
    json data;
    switch (*kind) {
    case TProjectFileKind::DataBase: {
        TLcfDataBase database;
        TStreamReader stream(bytes);
        database.LoadFromStream(stream);
        data = ProjectRecordToJson(database);
        break;
    }
    case TProjectFileKind::MapTree: {
        TLcfMapTree tree;
        tree.LoadFromBytes(bytes);
        data = MapTreeToJson(tree);
        break;
    }
    case TProjectFileKind::Map: {
        TLcfMap map;
        map.LoadFromBytes(bytes);
        data = ProjectRecordToJson(map);
        break;
    }
    case TProjectFileKind::SaveData: {
        TLcfSaveFile save;
        save.LoadFromBytes(bytes);
        data = ProjectRecordToJson(save);
        break;
    }
    }
    // The library makes an object of this list because each inner pair starts with a string.
    return {{"kind", ProjectFileKindName(*kind)}, {"data", std::move(data)}};
}

TBytes ProjectFileFromJson(json document)
{
    CheckKeys("", document, {"kind", "data"});
    // The key and its type are checked before use: operator[] on this non-const document would add
    // a missing key as null, and get<std::string>() throws the library's own error on another
    // type.
    if (!document.contains("kind") || !document["kind"].is_string())
        Fail("kind", "expected one of \"database\", \"mapTree\", \"map\", \"save\"");
    const std::optional<TProjectFileKind> kind = KindNamed(document["kind"].get<std::string>());
    if (!kind)
        Fail("kind",
             "\"" + document["kind"].get<std::string>() + "\" is none of \"database\", \"mapTree\", \"map\", \"save\"");
    // Without "data" an empty object is read. For a map tree this writes out a tree as Clear
    // leaves it.
    json data = document.contains("data") ? std::move(document["data"]) : json::object();
    switch (*kind) {
    case TProjectFileKind::DataBase: {
        TLcfDataBase database;
        ProjectRecordFromJson(database, std::move(data));
        return database.ToBytes();
    }
    case TProjectFileKind::MapTree: {
        TLcfMapTree tree;
        MapTreeFromJson(tree, data);
        return tree.SaveToBytes();
    }
    case TProjectFileKind::Map: {
        TLcfMap map;
        ProjectRecordFromJson(map, std::move(data));
        return map.SaveToBytes();
    }
    case TProjectFileKind::SaveData: {
        TLcfSaveFile save;
        ProjectRecordFromJson(save, std::move(data));
        return save.SaveToBytes();
    }
    }
    return {};
}

// --- formatting -----------------------------------------------------------

namespace {

// True for single values and for arrays that hold no array or object, the empty array included. An
// object is not plain even when empty, which is why Write tests for empty values separately.
bool IsPlain(const json& value)
{
    return !value.is_structured() || (value.is_array() && std::none_of(value.begin(), value.end(), [](const json& e) {
                                          return e.is_structured();
                                      }));
}

// A plain value; integers, which layers hold by the ten thousand, directly.
void WritePlain(std::string& out, const json& value)
{
    // Long enough for any 64-bit integer: the longest, such as -9223372036854775808, take 20
    // characters. std::to_chars adds no terminating zero, so the end pointer marks the length.
    char digits[24];
    if (value.is_number_integer()) {
        // Unsigned values have their own branch, since those above the int64_t range would
        // otherwise come out negative.
        const auto end = value.is_number_unsigned()
                             ? std::to_chars(digits, digits + sizeof digits, value.get<uint64_t>()).ptr
                             : std::to_chars(digits, digits + sizeof digits, value.get<int64_t>()).ptr;
        out.append(digits, end);
    } else {
        out += value.dump();
    }
}

void WriteKey(std::string& out, const std::string& key)
{
    // Field names need no escaping; anything else goes through the library.
    const bool simple = std::all_of(key.begin(), key.end(),
                                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    out += simple ? '"' + key + '"' : json(key).dump();
    out += ": ";
}

// Writes a value of any depth without line breaks. Write uses it for plain and empty values and to
// try whether an object fits on one line.
void WriteInline(std::string& out, const json& value)
{
    if (value.is_array()) {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i)
                out += ", ";
            WriteInline(out, value[i]);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& item : value.items()) {
            if (!first)
                out += ", ";
            WriteKey(out, item.key());
            WriteInline(out, item.value());
            first = false;
        }
        out += '}';
    } else {
        WritePlain(out, value);
    }
}

// Arrays of plain values always stay on one line; objects when all their
// values are plain and the line stays short.
void Write(std::string& out, const json& value, size_t indent)
{
    constexpr size_t ShortLine = 100;
    if (IsPlain(value) || value.empty()) {
        WriteInline(out, value);
        return;
    }
    const bool isObject = value.is_object();
    if (isObject && std::all_of(value.begin(), value.end(), IsPlain)) {
        // The object is written straight to the output, measured, and cut off again if it takes
        // more than 100 bytes. Neither the indent nor the key before it counts. A script line such
        // as {"code": 10, "indent": 1} takes 25 bytes and stays on one line.
        const size_t start = out.size();
        WriteInline(out, value);
        if (out.size() - start <= ShortLine)
            return;
        out.resize(start);
    }
    const std::string inner(indent + 2, ' ');
    out += isObject ? "{\n" : "[\n";
    bool first = true;
    auto writeMember = [&](const std::string* key, const json& member) {
        // The comma goes before each member but the first, so none is left after the last one.
        // Array elements come with a null key and are written without a name.
        out += first ? "" : ",\n";
        out += inner;
        if (key)
            WriteKey(out, *key);
        Write(out, member, indent + 2);
        first = false;
    };
    if (isObject)
        for (const auto& item : value.items())
            writeMember(&item.key(), item.value());
    else
        for (const json& member : value)
            writeMember(nullptr, member);
    // The closing bracket stands at the indent of the value itself. No line break follows it,
    // because a comma or the outer bracket may come next.
    out += '\n' + std::string(indent, ' ') + (isObject ? '}' : ']');
}

} // namespace

std::string FormatJson(const json& value)
{
    std::string out;
    Write(out, value, 0);
    // Write ends without a line break, so the one that closes the text is added here, once.
    out += '\n';
    return out;
}

} // namespace tarnwell

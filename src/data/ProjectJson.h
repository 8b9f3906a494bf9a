#pragma once

// JSON form of whole project files (database, map tree, map, save), the
// format of `tarnwell-dump` and `tarnwell-make` and of JSON test fixtures.
//
// A document is {"kind": K, "data": D}, K one of "database", "mapTree",
// "map", "save". D is the file's record in the form of CatalogJson.h, with
// one change that makes scripts readable and writable by hand: wherever a
// record holds an event script or a move route, the packed bytes are
// replaced by the decoded commands.
// - Event script (map event pages, common events, troop pages): "script" is
//   an array of lines {"code": n, "indent": n, "text": T, "params": [n...]};
//   indent 0, empty text and no parameters may be left out. The packed
//   fields ("scriptSize", "scriptBytes") may be given instead.
// - Move route: "commands" is an array of {"code": n} with, by code,
//   "integer" (32, 33, 34), "text" (34, 35) and "integers" [3] (35). The
//   packed fields ("size", "commandBytes") may be given instead.
// Map tree data: {"nodes": [...], "treeOrder": [ids], "selectedNode": n,
// "startPosition": {...}}. Save data: the header decoded, every other
// top-level chunk under "unknown" as hex bytes (see SaveFile.h).
//
// Making a file from its dump gives the same bytes. Bad input raises
// EFileError naming the place in the document and what is wrong.

#include "data/CatalogJson.h"

#include <optional>
#include <string>

namespace tarnwell {

enum class TProjectFileKind { DataBase, MapTree, Map, SaveData };

// "database", "mapTree", "map", "save".
const char* ProjectFileKindName(TProjectFileKind kind);
// The kind by the file's signature; none for anything else.
std::optional<TProjectFileKind> DetectProjectFileKind(const TBytes& bytes);

// The document of a file's bytes; EFileError for an unknown or damaged file.
TJson ProjectFileToJson(const TBytes& bytes);
// The file's bytes from its document (taken by value: pass a temporary or
// move it in to save a copy).
TBytes ProjectFileFromJson(TJson document);

// One record (and everything in it) with scripts and routes decoded.
TJson ProjectRecordToJson(const TCatalogBaseItem& record);
void ProjectRecordFromJson(TCatalogBaseItem& record, TJson json);

// Indented JSON text in which arrays of plain values, and small objects of
// plain values such as script lines, stay on one line.
std::string FormatJson(const TJson& json);

} // namespace tarnwell

#pragma once

// JSON form of any record or list, built from its chunk table alone; the
// dump and make tools and the JSON test fixtures use it.
//
// A record is an object keyed by its fields' names. Output holds exactly the
// fields the chunk form would hold (defaults that the file omits are omitted
// here too); input starts from a cleared record, so a missing key means the
// field's default. Values by kind:
// - integer: number; flag: true/false; real: number.
// - text: a JSON string when the bytes are valid UTF-8 (plain ASCII always
//   is), otherwise {"bytes": "<hex>"}. Both forms give back the very same
//   bytes, so text in any encoding survives a round trip unchanged.
// - fixed block of one value: number; larger block or array: a JSON array of
//   its elements (8-, 16- or 32-bit as the field declares), or
//   {"bytes": "<hex>"} for a length that is no whole number of elements.
// - record: object; list: array of item objects, each with its number under
//   "id" (an item without "id" follows the previous one; the first is 1).
// - chunks the record does not know: "unknown": [{"id": n, "bytes": "<hex>"}].
// Bad input raises EFileError naming the field path and what is wrong.

#include "data/Catalog.h"

#include <nlohmann/json.hpp>

namespace tarnwell {

// Objects keep their keys in chunk order, so a dump reads like the tables.
using TJson = nlohmann::ordered_json;

TJson RecordToJson(const TCatalogBaseItem& record);
void RecordFromJson(TCatalogBaseItem& record, const TJson& json);

TJson CatalogToJson(const TCatalog& list);
void CatalogFromJson(TCatalog& list, const TJson& json);

// A text value by the rule above.
TJson TextToJson(const std::string& bytes);
std::string TextFromJson(const TJson& json);

} // namespace tarnwell

#pragma once

// What every project file (database, map tree, map, save) shares: a
// signature text at its start, and errors that name the file they are about.

#include "data/StreamUtils.h"

#include <string>
#include <string_view>

namespace tarnwell {

// The program's message for a file whose signature is not the expected one.
inline constexpr const char* BadSignatureMessage = "Event script referenced a \"shigunichi\" that does not exist.";

// Reads the signature (BER length, bytes) at the stream's position; an
// EFileError with BadSignatureMessage when it is not exactly `expected`, also
// when the data is too short to hold one.
void ReadSignature(TStreamReader& stream, std::string_view expected);
void WriteSignature(TStreamWriter& stream, std::string_view signature);

// True when the bytes start with the signature `expected`.
bool HasSignature(const TBytes& bytes, std::string_view expected);

// Rethrows `error` as an EFileError naming the file (as it is when it already does).
[[noreturn]] void ThrowForFile(const std::string& path, const std::exception& error);

// Reads the whole file (within the kind's limit) and hands its bytes to
// `read`; any error on the way comes out as an EFileError naming the file.
template <class TRead>
void LoadFileWith(const std::string& path, const platform::TFileKind& kind, TRead&& read)
{
    try {
        const TBytes bytes = ReadFileBytes(path, kind);
        read(bytes);
    } catch (const std::exception& error) {
        ThrowForFile(path, error);
    }
}

} // namespace tarnwell

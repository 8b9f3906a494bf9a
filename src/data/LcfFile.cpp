/*
 * Compares a file's opening text with the expected signature in one helper, ReadsSignature.
 * ReadSignature turns a mismatch into an error, while HasSignature only answers, on a stream of
 * its own.
 */
#include "data/LcfFile.h"

namespace tarnwell {

namespace {

bool ReadsSignature(TStreamReader& stream, std::string_view expected)
{
    try {
        // The length is compared first, so the span read has the expected size, not one the file
        // dictates. After a mismatch the stream does not go back.
        return ReadBer(stream) == expected.size() &&
               std::string_view(reinterpret_cast<const char*>(stream.ReadSpan(expected.size())), expected.size()) ==
                   expected;
    } catch (const EStreamReadError&) {
        return false;
    }
}

} // namespace

void ReadSignature(TStreamReader& stream, std::string_view expected)
{
    if (!ReadsSignature(stream, expected))
        throw EFileError(BadSignatureMessage);
}

void WriteSignature(TStreamWriter& stream, std::string_view signature)
{
    WriteText(stream, signature);
}

bool HasSignature(const TBytes& bytes, std::string_view expected)
{
    TStreamReader stream(bytes);
    return ReadsSignature(stream, expected);
}

void ThrowForFile(const std::string& path, const std::exception& error)
{
    throw FileFailure(path, error);
}

} // namespace tarnwell

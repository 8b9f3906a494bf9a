/*
 * Paints a row of palette indices onto 16-bit 5-6-5 board pixels with one of several
 * interchangeable loops. PaintWith drops fully see-through sheets, then sends the row to the
 * AVX-512 loop, to PaintLanes or to PaintPortable. PaintLanes looks colours up into a small
 * buffer, has SSE2 or NEON combine eight at a time, and leaves the remainder to PaintPortable. The
 * blend formula is written out per instruction set and again in TSheetPen, so a change must reach
 * all of them to keep the pixels equal. The colour table must be final before construction,
 * because the AVX-512 loop reads a copy made there.
 */
#include "graphics/RowPainter.h"

#include "graphics/AuroraSheet.h"
#include "graphics/SheetPen.h"

#include <algorithm>

#include <cstdlib>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TARNWELL_VBMI_PATH 1
#define TARNWELL_SSE2_PATH 1
#elif defined(__aarch64__)
#include <arm_neon.h>
#define TARNWELL_NEON_PATH 1
#endif

namespace tarnwell {

namespace {

#ifdef TARNWELL_VBMI_PATH

// Lets single functions use AVX-512 while the rest of the unit is built for the baseline
// processor. Such a function may run only where kHasVbmi is true.
#define TARNWELL_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
// Vector values only pass between functions of this unit that share the
// target, so the note about their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

// One channel of 32 blended pixels: (source * a + board * (257 - a)) >> 8
// fits 16-bit lanes (at most 63 * 257).
TARNWELL_VBMI inline __m512i BlendChannel(__m512i source, __m512i board, __m512i a, __m512i b, int shift, __m512i mask)
{
    // The mask drops the bits of higher channels that the shift brought down beside the wanted
    // one.
    const __m512i s = _mm512_and_si512(_mm512_srli_epi16(source, shift), mask);
    const __m512i d = _mm512_and_si512(_mm512_srli_epi16(board, shift), mask);
    // a and b add up to 257, so equal colours stay equal: 31 * 257 = 7967, and 7967 >> 8 is 31
    // again. With opacity 127 (a 128, b 129), source 31 over board 0 gives 3968 >> 8 = 15.
    const __m512i sum = _mm512_add_epi16(_mm512_mullo_epi16(s, a), _mm512_mullo_epi16(d, b));
    return _mm512_slli_epi16(_mm512_srli_epi16(sum, 8), shift);
}

TARNWELL_VBMI inline __m512i Blend565(__m512i source, __m512i board, __m512i a, __m512i b)
{
    const __m512i mask5 = _mm512_set1_epi16(0x1F);
    const __m512i mask6 = _mm512_set1_epi16(0x3F);
    return _mm512_or_si512(
        _mm512_or_si512(BlendChannel(source, board, a, b, 11, mask5), BlendChannel(source, board, a, b, 5, mask6)),
        BlendChannel(source, board, a, b, 0, mask5));
}

// Per 64 pixels: two 128-byte look-ups per byte plane chosen by the index's
// top bit, then the planes interleaved into 16-bit colours.
TARNWELL_VBMI void PaintVbmi(const uint8_t* low, const uint8_t* high, const uint8_t* in, uint16_t* out, int count,
                             bool transparent, int opacity)
{
    // These loads need 64-byte alignment, which the alignas on Low and High provides.
    const __m512i low0 = _mm512_load_si512(low), low1 = _mm512_load_si512(low + 64);
    const __m512i low2 = _mm512_load_si512(low + 128), low3 = _mm512_load_si512(low + 192);
    const __m512i high0 = _mm512_load_si512(high), high1 = _mm512_load_si512(high + 64);
    const __m512i high2 = _mm512_load_si512(high + 128), high3 = _mm512_load_si512(high + 192);
    // Byte numbers for the interleave: 0 to 63 pick from the low plane, 64 to 127 from the high
    // one. Pixel k takes bytes k and 64 + k, low byte first as little-endian colours need;
    // order[0] serves pixels 0 to 31, order[1] pixels 32 to 63.
    alignas(64) uint8_t order[2][64];
    for (int k = 0; k < 32; ++k) {
        order[0][2 * k] = static_cast<uint8_t>(k);
        order[0][2 * k + 1] = static_cast<uint8_t>(64 + k);
        order[1][2 * k] = static_cast<uint8_t>(32 + k);
        order[1][2 * k + 1] = static_cast<uint8_t>(96 + k);
    }
    const __m512i firstHalf = _mm512_load_si512(order[0]);
    const __m512i secondHalf = _mm512_load_si512(order[1]);
    // At 255 the weights would be 256 and 1, which yields the source colour anyway, so skipping
    // the blend only saves work.
    const bool blend = opacity < 255;
    const __m512i a = _mm512_set1_epi16(static_cast<short>(opacity + 1));
    const __m512i b = _mm512_set1_epi16(static_cast<short>(256 - opacity));

    for (int x = 0; x < count; x += 64) {
        const int n = std::min(64, count - x);
        // One bit per pixel still in the row: with count 70 the second step has n = 6 and mask
        // 0x3F. A full step is handled apart because shifting a 64-bit value by 64 is undefined.
        const __mmask64 inside = n == 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
        // Masked-out bytes are not read, so the last step does not touch memory past the end of
        // the row.
        const __m512i index = _mm512_maskz_loadu_epi8(inside, in + x);
        const __mmask64 upper = _mm512_movepi8_mask(index);
        // The permute uses only the low seven bits of an index, so both table halves are looked up
        // and the top bit picks one. Index 200 is 128 + 72: the upper half is taken, at byte 72 of
        // it, which is byte 8 of low3.
        const __m512i lowBytes = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(low0, index, low1),
                                                        _mm512_permutex2var_epi8(low2, index, low3));
        const __m512i highBytes = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(high0, index, high1),
                                                         _mm512_permutex2var_epi8(high2, index, high3));
        __m512i first = _mm512_permutex2var_epi8(lowBytes, firstHalf, highBytes);
        __m512i second = _mm512_permutex2var_epi8(lowBytes, secondHalf, highBytes);
        // Testing a byte against itself sets its bit when it is not 0, so index 0 drops out on a
        // transparent sheet.
        const __mmask64 draw = transparent ? inside & _mm512_test_epi8_mask(index, index) : inside;
        const auto drawFirst = static_cast<__mmask32>(draw);
        const auto drawSecond = static_cast<__mmask32>(draw >> 32);
        if (blend) {
            first = Blend565(first, _mm512_maskz_loadu_epi16(drawFirst, out + x), a, b);
            second = Blend565(second, _mm512_maskz_loadu_epi16(drawSecond, out + x + 32), a, b);
        }
        // Pixels outside the mask are not written at all, which covers both transparent pixels and
        // those past the row's end.
        _mm512_mask_storeu_epi16(out + x, drawFirst, first);
        _mm512_mask_storeu_epi16(out + x + 32, drawSecond, second);
    }
}

// The colour table as two byte planes, 32 entries per step.
TARNWELL_VBMI void SplitVbmi(const uint16_t* table, uint8_t* low, uint8_t* high)
{
    // The zero-masked narrowing: the plain one trips a false alarm about
    // uninitialised values in some compilers' own headers.
    const __mmask32 all = ~__mmask32{0};
    // The loads are unaligned because a uint16_t pointer promises no more than 2-byte alignment;
    // the stores rely on the alignment of the planes. Colour 0xF81F ends up as 0x1F in low and
    // 0xF8 in high.
    for (int i = 0; i < 256; i += 32) {
        const __m512i colors = _mm512_loadu_si512(table + i);
        _mm256_store_si256(reinterpret_cast<__m256i*>(low + i), _mm512_maskz_cvtepi16_epi8(all, colors));
        _mm256_store_si256(reinterpret_cast<__m256i*>(high + i),
                           _mm512_maskz_cvtepi16_epi8(all, _mm512_srli_epi16(colors, 8)));
    }
}

bool DetectVbmi()
{
    // This runs during static initialisation, when the compiler's processor data may not be set up
    // yet; calling it again does no harm.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

// Read by both the constructor and CanRun, so the byte planes are filled on the same processors
// that are offered the Vbmi path.
const bool kHasVbmi = DetectVbmi();

#endif

// The lane paths: the colours of up to 64 pixels are looked up one by one
// into a small buffer (processors without byte permutes have no faster
// look-up), then 8 pixels a step are tested for index 0, blended and stored,
// which is what costs the one-by-one path most (a branch per pixel).
constexpr int kLaneChunk = 64;

#ifdef TARNWELL_SSE2_PATH
template <int Shift>
inline __m128i BlendChannelSse2(__m128i source, __m128i board, __m128i a, __m128i b, __m128i mask)
{
    const __m128i s = _mm_and_si128(_mm_srli_epi16(source, Shift), mask);
    const __m128i d = _mm_and_si128(_mm_srli_epi16(board, Shift), mask);
    // Both products and their sum stay at or below 63 * 257 = 16191, so the 16-bit lanes cannot
    // overflow.
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, b));
    return _mm_slli_epi16(_mm_srli_epi16(sum, 8), Shift);
}

// Returns how many pixels it painted (whole steps of 8); the caller paints the rest.
int CombineSse2(const uint8_t* in, const uint16_t* colors, uint16_t* out, int count, bool transparent, int opacity)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i mask5 = _mm_set1_epi16(0x1F);
    const __m128i mask6 = _mm_set1_epi16(0x3F);
    const __m128i a = _mm_set1_epi16(static_cast<short>(opacity + 1));
    const __m128i b = _mm_set1_epi16(static_cast<short>(256 - opacity));
    const bool blend = opacity < 255;
    int x = 0;
    // Stops before a step that would cross the end: with count 13 it paints 8 pixels and returns
    // 8, leaving 5.
    for (; x + 8 <= count; x += 8) {
        __m128i color = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + x));
        // Loaded even without blending, since transparent pixels need the old board value put
        // back.
        const __m128i board = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        if (blend)
            color = _mm_or_si128(_mm_or_si128(BlendChannelSse2<11>(color, board, a, b, mask5),
                                              BlendChannelSse2<5>(color, board, a, b, mask6)),
                                 BlendChannelSse2<0>(color, board, a, b, mask5));
        if (transparent) {
            // The eight index bytes are widened to 16 bits so that each comparison result covers a
            // whole colour lane.
            const __m128i index = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x)), zero);
            const __m128i keep = _mm_cmpeq_epi16(index, zero);
            // The store below writes all eight lanes, so a pixel with index 0 is rewritten with
            // the value it already had.
            color = _mm_or_si128(_mm_and_si128(keep, board), _mm_andnot_si128(keep, color));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), color);
    }
    return x;
}
#endif

#ifdef TARNWELL_NEON_PATH
template <int Shift>
inline uint16x8_t BlendChannelNeon(uint16x8_t source, uint16x8_t board, uint16x8_t a, uint16x8_t b, uint16x8_t mask)
{
    const uint16x8_t s = vandq_u16(vshrq_n_u16(source, Shift), mask);
    const uint16x8_t d = vandq_u16(vshrq_n_u16(board, Shift), mask);
    const uint16x8_t sum = vaddq_u16(vmulq_u16(s, a), vmulq_u16(d, b));
    return vshlq_n_u16(vshrq_n_u16(sum, 8), Shift);
}

// Same contract as the SSE2 version: whole steps of 8 are painted, and the returned count tells
// the caller where to go on.
int CombineNeon(const uint8_t* in, const uint16_t* colors, uint16_t* out, int count, bool transparent, int opacity)
{
    const uint16x8_t mask5 = vdupq_n_u16(0x1F);
    const uint16x8_t mask6 = vdupq_n_u16(0x3F);
    const uint16x8_t a = vdupq_n_u16(static_cast<uint16_t>(opacity + 1));
    const uint16x8_t b = vdupq_n_u16(static_cast<uint16_t>(256 - opacity));
    const bool blend = opacity < 255;
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        uint16x8_t color = vld1q_u16(colors + x);
        const uint16x8_t board = vld1q_u16(out + x);
        if (blend)
            color = vorrq_u16(vorrq_u16(BlendChannelNeon<11>(color, board, a, b, mask5),
                                        BlendChannelNeon<5>(color, board, a, b, mask6)),
                              BlendChannelNeon<0>(color, board, a, b, mask5));
        if (transparent) {
            const uint16x8_t keep = vceqq_u16(vmovl_u8(vld1_u8(in + x)), vdupq_n_u16(0));
            // Takes the board where keep is all ones and the new colour elsewhere.
            color = vbslq_u16(keep, board, color);
        }
        vst1q_u16(out + x, color);
    }
    return x;
}
#endif

TRowPainter::TPath DetectPath()
{
    // Only the variable's presence counts; even an empty value selects the portable path.
    if (std::getenv("TARNWELL_PORTABLE_DRAW"))
        return TRowPainter::TPath::Portable;
    // Ordered by preference, with the 64-pixel path first. NEON and SSE2 are never built together,
    // so their order does not matter.
    for (const auto path : {TRowPainter::TPath::Vbmi, TRowPainter::TPath::Neon, TRowPainter::TPath::Sse2})
        if (TRowPainter::CanRun(path))
            return path;
    return TRowPainter::TPath::Portable;
}

} // namespace

// Table is kept as a bare pointer, so the colours behind it must outlive the painter. Transparency
// and opacity are copied, and later changes to the sheet do not reach them.
TRowPainter::TRowPainter(const TAuroraSheet& sheet)
    : Table(sheet.ColorTable().data()), Transparent(sheet.Transparent), Opacity(sheet.Opacity)
{
#ifdef TARNWELL_VBMI_PATH
    if (kHasVbmi)
        SplitVbmi(Table, Low, High);
#endif
}

bool TRowPainter::CanRun(TPath path)
{
    switch (path) {
    case TPath::Portable: return true;
#ifdef TARNWELL_SSE2_PATH
    // SSE2 belongs to the x86-64 baseline, so being compiled in is enough and no run-time test is
    // needed.
    case TPath::Sse2: return true;
#endif
#ifdef TARNWELL_NEON_PATH
    case TPath::Neon: return true;
#endif
#ifdef TARNWELL_VBMI_PATH
    case TPath::Vbmi: return kHasVbmi;
#endif
    default: return false;
    }
}

TRowPainter::TPath TRowPainter::ChosenPath()
{
    // Detected on the first call and kept for the life of the process, so changing the environment
    // later has no effect.
    static const TPath chosen = DetectPath();
    return chosen;
}

const char* TRowPainter::PathName(TPath path)
{
    switch (path) {
    case TPath::Portable: return "portable";
    case TPath::Sse2: return "sse2";
    case TPath::Neon: return "neon";
    case TPath::Vbmi: return "avx512vbmi";
    }
    return "?";
}

void TRowPainter::Paint(const uint8_t* indices, uint16_t* target, int count) const
{
    PaintWith(ChosenPath(), indices, target, count);
}

void TRowPainter::PaintWith(TPath path, const uint8_t* indices, uint16_t* target, int count) const
{
    // Below 0 the weights would leave their range, so this test must come before the vector paths;
    // PaintPortable has the same guard in WithPen.
    if (Opacity <= 0)
        return;
    switch (path) {
#ifdef TARNWELL_VBMI_PATH
    // Low and High hold colours only if the constructor found VBMI, so callers must ask CanRun
    // before naming this path.
    case TPath::Vbmi: PaintVbmi(Low, High, indices, target, count, Transparent, std::min(Opacity, 255)); return;
#endif
    case TPath::Sse2:
    case TPath::Neon:
        // An opaque sheet gains nothing from the lanes: its look-up is the whole work.
        if (Transparent || Opacity < 255) {
            PaintLanes(path, indices, target, count);
            return;
        }
        break;
    default: break;
    }
    PaintPortable(indices, target, count);
}

void TRowPainter::PaintLanes(TPath path, const uint8_t* indices, uint16_t* target, int count) const
{
    const int opacity = std::min(Opacity, 255);
    uint16_t colors[kLaneChunk];
    // The chunk is a multiple of 8, so only the last one can leave a remainder. A row of 77
    // becomes 64 and 13, and the 13 split into 8 by lanes and 5 one by one.
    for (int x = 0; x < count; x += kLaneChunk) {
        const int n = std::min(kLaneChunk, count - x);
        for (int i = 0; i < n; ++i)
            colors[i] = Table[indices[x + i]];
        // Stays 0 if this build lacks the requested path, and the whole chunk is then painted by
        // the portable loop.
        int done = 0;
#ifdef TARNWELL_SSE2_PATH
        if (path == TPath::Sse2)
            done = CombineSse2(indices + x, colors, target + x, n, Transparent, opacity);
#endif
#ifdef TARNWELL_NEON_PATH
        if (path == TPath::Neon)
            done = CombineNeon(indices + x, colors, target + x, n, Transparent, opacity);
#endif
        PaintPortable(indices + x + done, target + x + done, n - done);
    }
}

void TRowPainter::PaintPortable(const uint8_t* indices, uint16_t* target, int count) const
{
    // The generic lambda is compiled once per pen type, so transparency and blending are decided
    // before the loop rather than for each pixel.
    WithPen(Table, Transparent, Opacity, [&](auto pen) {
        for (int i = 0; i < count; ++i)
            pen(target[i], indices[i]);
    });
}

} // namespace tarnwell

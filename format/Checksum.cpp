/*
 * Adds up a buffer as little-endian 32-bit words and turns the sum into the archive's checksum.
 * checksum() starts from the seed and adds sumOfWords(), the up to three tail bytes and the
 * length. sumOfWords() picks the SSE2 loop or the portable one at run time; both must give the
 * same number, which holds because addition modulo 2^32 does not depend on order.
 */
#include "format/Checksum.h"

#include <bit>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <emmintrin.h>
// The target attribute lets the SSE2 function build even when the rest targets older processors,
// so HasSse2() must be asked before it is called.
#define FORMAT_CHECKSUM_SSE2 1
#endif

namespace format {

namespace {

uint32_t littleWord(const uint8_t* at)
{
    // memcpy reads the word at any alignment, which a pointer cast would not allow.
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    } else {
        return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
               static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    }
}

#ifdef FORMAT_CHECKSUM_SSE2
// Sixteen bytes at a time: four 32-bit lanes, added modulo 2^32 like the
// words one by one. Processors without SSE2 take the portable loop.
__attribute__((target("sse2"))) uint32_t sumOfWordsSse2(const uint8_t* at, size_t words)
{
    __m128i sums[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    size_t word = 0;
    for (; word + 16 <= words; word += 16, at += 64)
        for (int lane = 0; lane < 4; ++lane)
            sums[lane] =
                _mm_add_epi32(sums[lane], _mm_loadu_si128(reinterpret_cast<const __m128i*>(at) + lane));
    const __m128i all = _mm_add_epi32(_mm_add_epi32(sums[0], sums[1]), _mm_add_epi32(sums[2], sums[3]));
    uint32_t parts[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(parts), all);
    uint32_t sum = parts[0] + parts[1] + parts[2] + parts[3];
    // Adds the up to 15 words left over: of 35 words, two turns above cover 32 and this loop takes
    // 3.
    for (; word < words; ++word, at += 4)
        sum += littleWord(at);
    return sum;
}

// CPUID leaf 1, EDX bit 26.
bool HasSse2()
{
    // Asked once per process; later calls reuse the answer.
    static const bool has = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & bit_SSE2) != 0;
    }();
    return has;
}
#endif

}  // namespace

uint32_t sumOfWords(ByteView bytes)
{
    const uint8_t* at = bytes.data();
    const size_t words = bytes.size() / 4;
#ifdef FORMAT_CHECKSUM_SSE2
    if (HasSse2())
        return sumOfWordsSse2(at, words);
#endif
    // Four independent sums keep the processor's adders busy; modulo 2^32
    // their total is the sum of all words.
    uint32_t sums[4] = {};
    size_t word = 0;
    for (; word + 4 <= words; word += 4, at += 16)
        for (int lane = 0; lane < 4; ++lane)
            sums[lane] += littleWord(at + 4 * lane);
    for (; word < words; ++word, at += 4)
        sums[0] += littleWord(at);
    return sums[0] + sums[1] + sums[2] + sums[3];
}

uint32_t checksum(ByteView bytes)
{
    const size_t size = bytes.size();
    // Empty input, or more than 0x7FFFFFFF bytes, yields the bare seed.
    if (size == 0 || size > 0x7FFFFFFF)
        return kChecksumSeed;
    uint32_t sum = kChecksumSeed + sumOfWords(bytes);
    // Tail bytes count as signed: for 01 00 00 00 FF the word adds 1, the tail byte -1 and the
    // length 5, giving seed + 5.
    for (size_t i = size / 4 * 4; i < size; ++i)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[i])));
    return sum + static_cast<uint32_t>(size);
}

}  // namespace format

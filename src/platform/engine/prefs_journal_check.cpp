/*
 * Reads a whole SQLite write-ahead journal into memory and says in words what is damaged, or
 * returns nothing when it finds no loss. The header is checked first: its magic picks the byte
 * order of the checksum words, its page size fixes the frame length, and its checksum starts the
 * running sum that the frames continue. A journal that cannot be opened or is empty counts as
 * undamaged.
 */
#include "platform/engine/detail/prefs_journal_check.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine::detail {

namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // low bit: checksum words big-endian

std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t littleEndian(const unsigned char* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

struct Checksum {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool operator==(const Checksum&) const = default;
};

// SQLite's journal checksum: running sums over pairs of 32-bit words.
void add(Checksum& sum, const unsigned char* data, std::size_t bytes, bool bigEndianWords) {
    // The sums wrap modulo 2^32 and carry on from what `sum` already holds. From zero, the words
    // 1, 2 give first = 1 and second = 3; another 1, 2 gives 5 and 10.
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        const std::uint32_t a = bigEndianWords ? bigEndian(data + i) : littleEndian(data + i);
        const std::uint32_t b =
            bigEndianWords ? bigEndian(data + i + 4) : littleEndian(data + i + 4);
        sum.first += a + sum.second;
        sum.second += b + sum.first;
    }
}

// Stored checksums are big-endian whatever byte order the magic sets for the summed words.
Checksum stored(const unsigned char* p) {
    return {bigEndian(p), bigEndian(p + 4)};
}

}  // namespace

std::optional<std::string> journalDamage(const std::filesystem::path& journal) {
    std::ifstream in(journal, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.empty())
        return std::nullopt;
    if (bytes.size() < kHeaderBytes)
        return "its header is cut short";
    const unsigned char* header = bytes.data();
    const std::uint32_t magic = bigEndian(header);
    if ((magic & ~std::uint32_t{1}) != kMagic)
        return "it does not start as a journal";
    const bool bigEndianWords = magic & 1;
    const std::uint32_t pageSize = bigEndian(header + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "its header names no valid page size";
    Checksum sum;
    add(sum, header, 24, bigEndianWords);
    if (!(sum == stored(header + 24)))
        return "its header checksum does not match";

    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    // The division drops a partial frame at the end. With 4096-byte pages a frame takes 4120
    // bytes, so a journal of 12392 bytes holds (12392 - 32) / 4120 = 3 frames.
    const std::size_t frames = (bytes.size() - kHeaderBytes) / frameBytes;
    const auto ofThisCycle = [&](const unsigned char* frame) {
        return bigEndian(frame + 8) == bigEndian(header + 16) &&
               bigEndian(frame + 12) == bigEndian(header + 20);
    };
    // Stays at `frames` when no frame fails, which leaves the second loop nothing to scan.
    std::size_t broken = frames;
    for (std::size_t i = 0; i < frames; ++i) {
        const unsigned char* frame = bytes.data() + kHeaderBytes + i * frameBytes;
        if (!ofThisCycle(frame)) {
            broken = i;
            break;
        }
        add(sum, frame, 8, bigEndianWords);
        add(sum, frame + kFrameHeaderBytes, pageSize, bigEndianWords);
        // Each sum builds on all frames before it, so past the first mismatch later checksums
        // prove nothing; the scan below compares just the two cycle words.
        if (!(sum == stored(frame + 16))) {
            broken = i;
            break;
        }
    }
    // A break followed by more frames of this cycle is not the torn end of
    // an unfinished write: what follows was written and is now lost.
    for (std::size_t i = broken + 1; i < frames; ++i) {
        if (ofThisCycle(bytes.data() + kHeaderBytes + i * frameBytes)) {
            return "frame " + std::to_string(broken + 1) + " of " + std::to_string(frames) +
                   " is damaged; the changes written after it are lost";
        }
    }
    return std::nullopt;
}

}  // namespace engine::detail

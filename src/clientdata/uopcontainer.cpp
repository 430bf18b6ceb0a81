/*
 * Walks a container's chain of tables into a map from name hash to data location, and looks
 * entries up in that map. The hash computed for a name must agree bit for bit with the one stored
 * in the file, or the lookup finds nothing. Reading checks offsets and lengths against the file's
 * size before relying on them, and the first damage found empties the map, so it never holds part
 * of a container. Entry data is only located here, neither read nor decompressed.
 */
#include "clientdata/uopcontainer.h"

#include "clientdata/mulbytes.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <unordered_set>
#include <vector>

namespace {

// Bits must be 1 to 31, as a shift by 32 is undefined; the callers pass 4 to 25.
uint32_t Rotate(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// Each step uses the values the one before it left, so neither the order nor the constants can
// change without changing the hashes. Wrapping at 2^32 is part of the arithmetic.
void Mix(uint32_t& a, uint32_t& b, uint32_t& c)
{
    a -= c, a ^= Rotate(c, 4), c += b;
    b -= a, b ^= Rotate(a, 6), a += c;
    c -= b, c ^= Rotate(b, 8), b += a;
    a -= c, a ^= Rotate(c, 16), c += b;
    b -= a, b ^= Rotate(a, 19), a += c;
    c -= b, c ^= Rotate(b, 4), b += a;
}

// Runs once, after the last bytes have been added, in place of Mix.
void Final(uint32_t& a, uint32_t& b, uint32_t& c)
{
    c ^= b, c -= Rotate(b, 14);
    a ^= c, a -= Rotate(c, 11);
    b ^= a, b -= Rotate(a, 25);
    c ^= b, c -= Rotate(b, 16);
    a ^= c, a -= Rotate(c, 4);
    b ^= a, b -= Rotate(a, 14);
    c ^= b, c -= Rotate(b, 24);
}

std::string At(int64_t offset)
{
    return " at byte " + std::to_string(offset);
}

} // namespace

uint64_t CUopContainer::HashName(std::string_view name)
{
    std::string key(name);
    // The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
    // accept.
    for (char& letter : key)
        letter = char(std::tolower(uint8_t(letter)));
    return Lookup3(key);
}

uint64_t CUopContainer::Lookup3(std::string_view bytes)
{
    // The key is read byte by byte, the same on every platform.
    uint32_t a = 0xDEADBEEF + uint32_t(bytes.size());
    uint32_t b = a;
    uint32_t c = a;
    const uint8_t* k = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t length = bytes.size();
    // A last block of exactly 12 bytes is left for Final: a 24-byte key gets one Mix and then
    // Final, a 25-byte key two Mixes and a tail of one byte.
    for (; length > 12; length -= 12, k += 12) {
        a += GetMulU32(k);
        b += GetMulU32(k + 4);
        c += GetMulU32(k + 8);
        Mix(a, b, c);
    }
    // Only an empty key skips this, and its hash is the starting value in both halves.
    if (length > 0) {
        // The last 1 to 12 bytes, the missing ones counted as zeros.
        uint8_t tail[12] = {};
        for (size_t i = 0; i < length; ++i)
            tail[i] = k[i];
        a += GetMulU32(tail);
        b += GetMulU32(tail + 4);
        c += GetMulU32(tail + 8);
        Final(a, b, c);
    }
    return (uint64_t(b) << 32) | c;
}

bool CUopContainer::Read(const CGFile& file, std::string& error)
{
    m_entries.clear();
    const int64_t size = file.GetLength();
    uint8_t header[HEADER_SIZE];
    if (size < HEADER_SIZE || file.ReadAt(0, header, HEADER_SIZE) != HEADER_SIZE) {
        error = "too short for a UOP header (" + std::to_string(size < 0 ? 0 : size) + " bytes)";
        return false;
    }
    if (GetMulU32(header) != MAGIC) {
        error = "not a UOP container (no \"MYP\" header)";
        return false;
    }
    // Drops the entries of earlier tables too, and returns false so that a check can report and
    // leave in one statement.
    auto fail = [&](std::string text) {
        m_entries.clear();
        error = std::move(text) + " (the file has " + std::to_string(size) + " bytes)";
        return false;
    };
    uint64_t next = GetMulU64(header + 12);
    std::unordered_set<uint64_t> visited;
    std::vector<uint8_t> table;
    while (next != 0) {
        int64_t tableOffset = int64_t(next);
        // The unsigned comparison comes first because an offset above INT64_MAX turns negative
        // when cast; the message caps it for the same reason.
        if (next > uint64_t(size) || size - tableOffset < TABLE_HEADER_SIZE)
            return fail("a table" + At(int64_t(std::min<uint64_t>(next, INT64_MAX))) + " lies past the end");
        // Without this, empty tables that point back at each other would be walked forever.
        if (!visited.insert(next).second)
            return fail("the table chain loops back to the table" + At(tableOffset));
        uint8_t tableHeader[TABLE_HEADER_SIZE];
        if (file.ReadAt(tableOffset, tableHeader, TABLE_HEADER_SIZE) != TABLE_HEADER_SIZE)
            return fail("the table" + At(tableOffset) + " cannot be read");
        uint32_t count = GetMulU32(tableHeader);
        next = GetMulU64(tableHeader + 4);
        // Dividing the room left avoids a product that could overflow: 100 bytes after the table
        // header hold 2 entries of 34. The second bound keeps the byte count within the int that
        // ReadAt is given.
        if (int64_t(count) > (size - tableOffset - TABLE_HEADER_SIZE) / ENTRY_SIZE ||
            count > INT_MAX / ENTRY_SIZE)
            return fail("the table" + At(tableOffset) + " claims " + std::to_string(count) +
                        " entries, more than fit in the file");
        table.resize(size_t(count) * ENTRY_SIZE);
        if (count > 0 && file.ReadAt(tableOffset + TABLE_HEADER_SIZE, table.data(), int(table.size())) !=
                             int(table.size()))
            return fail("the table" + At(tableOffset) + " cannot be read");
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* record = table.data() + size_t(i) * ENTRY_SIZE;
            uint64_t offset = GetMulU64(record);
            if (offset == 0)
                continue; // an unused place of the table
            CEntry entry;
            uint32_t headerLength = GetMulU32(record + 8);
            entry.dwCompressedLength = GetMulU32(record + 12);
            entry.dwLength = GetMulU32(record + 16);
            uint64_t hash = GetMulU64(record + 20);
            // Bytes 28 to 31, the data hash, are passed over and not verified.
            entry.wFlag = GetMulU16(record + 32);
            std::string which = "entry " + std::to_string(i) + " of the table" + At(tableOffset);
            // Once the offset is known to be within the file, the subtraction cannot wrap. In a
            // file of 1000 bytes, an entry at 900 with a 20-byte header may have at most 80 bytes
            // of data.
            if (offset > uint64_t(size) ||
                uint64_t(size) - offset < uint64_t(headerLength) + entry.dwCompressedLength)
                return fail(which + ": its data runs past the end");
            if (entry.wFlag != FLAG_STORED && entry.wFlag != FLAG_ZLIB)
                return fail(which + ": unknown compression " + std::to_string(entry.wFlag));
            if (entry.wFlag == FLAG_STORED && entry.dwCompressedLength != entry.dwLength)
                return fail(which + ": stored data of two different lengths");
            entry.iDataOffset = int64_t(offset) + headerLength;
            // Different names with the same hash are refused as well, since only the hash is known
            // here.
            if (!m_entries.emplace(hash, entry).second)
                return fail(which + ": a second entry of the same name");
        }
    }
    return true;
}

const CUopContainer::CEntry* CUopContainer::Find(uint64_t hash) const
{
    // The pointer goes into the map, so it is good only until the next Read clears it or the
    // container is destroyed.
    auto found = m_entries.find(hash);
    return found == m_entries.end() ? nullptr : &found->second;
}

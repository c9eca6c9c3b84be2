#pragma once
// The record of checksums that the DE405 set-up writes into a JPL folder (de405.sfv: lines "<file> <CRC-32 in
// 8 hex digits>", CRLF), made by the tests with a CRC-32 of their own: bit by bit, as the polynomial defines it.

#include <cstdint>
#include <string>
#include <string_view>

inline uint32_t BitwiseCrc32(std::string_view bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// The line of the record for the file `name` holding `bytes`.
inline std::string ChecksumLine(const std::string& name, std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex(8, '0');
    const uint32_t crc = BitwiseCrc32(bytes);
    for (int i = 0; i < 8; ++i)
        hex[static_cast<std::size_t>(7 - i)] = digits[(crc >> (4 * i)) & 0xF];
    return name + " " + hex + "\r\n";
}

/*
 * Makes random ids for new history entries and checks ids read from the index before they become
 * file names.
 */
#include "history/history_id.h"

#include <array>
#include <cstdint>

#include "platform/random_bytes.h"

namespace moss {

Result<std::string, std::string> new_history_id() {
    std::array<std::uint8_t, 16> bytes{};
    if (auto filled = fill_random_bytes(bytes.data(), bytes.size()); !filled) {
        return Unexpected(filled.error());
    }
    // Sets the version nibble of byte 6 to 4 and the top two bits of byte 8 to 10, the marks of a
    // random UUID. The other 122 bits stay random.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 hex digits: 32 digits plus
        // 4 hyphens, or 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            id.push_back('-');
        }
        id.push_back(kHex[bytes[i] >> 4]);
        id.push_back(kHex[bytes[i] & 0x0F]);
    }
    return id;
}

bool is_plain_file_name(std::string_view id) {
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string_view::npos &&
           id.find('\0') == std::string_view::npos;
}

}  // namespace moss

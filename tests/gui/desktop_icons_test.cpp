// The logo rendered at build time as the desktop's PNG icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

// Width and height from a PNG file's header, or zeros when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> png_size(const std::filesystem::path& file) {
    // The read needs all 24 bytes; a shorter file leaves `in` failed, so the function returns
    // zeros and the size checks report a mismatch instead of reading garbage.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || !std::equal(signature, signature + 8, header)) {
        return {0, 0};
    }
    // PNG stores numbers big-endian, with the first byte the highest: bytes 00 00 01 00 give 256.
    auto be32 = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | header[at + 3];
    };
    // The 8-byte signature is followed by the first chunk's 4-byte length and 4-byte type, so the
    // header's width starts at byte 16 and its height at byte 20.
    return {be32(16), be32(20)};
}

TEST(DesktopIcons, EverySizeIsASquarePng) {
    // The icons are looked up beside the built executable, in the hicolor theme layout of
    // NNxNN/apps folders.
    const auto root =
        std::filesystem::path(MOSS_EXECUTABLE).parent_path() / "data" / "icons" / "hicolor";
    for (std::uint32_t side : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const auto [width, height] = png_size(root / size / "apps" / "moss-grange.png");
        EXPECT_EQ(width, side) << size;
        EXPECT_EQ(height, side) << size;
    }
}

TEST(DesktopIcons, MenuEntryNamesTheProgramAndItsIcon) {
    std::ifstream in(std::filesystem::path(MOSS_SOURCE_DIR) / "data" / "moss-grange.desktop");
    const std::string entry((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with a start of 0 can only match at position 0, so this requires the group header to
    // open the file.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    // The newlines on both sides make each key match a whole line, so a longer value or a key with
    // a prefix does not count.
    EXPECT_NE(entry.find("\nName=Mossgrange\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=moss-grange\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=moss-grange\n"), std::string::npos);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
}

}  // namespace

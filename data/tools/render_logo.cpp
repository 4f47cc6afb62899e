// Renders the logo into <dir>/<n>x<n>/apps/moss-grange.png for every size given.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/logo.h"
#include "platform/gui/svg_raster.h"

// Turns each size argument into a square rendering of the built-in logo SVG and writes it as a PNG
// under the icon folder. It stops at the first bad size or failed render or write.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <icon folder> <size>...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const unsigned long side = std::strtoul(argv[i], &end, 10);
        // This rejects an empty argument, trailing text such as "48px", zero, and anything above
        // 4096.
        if (end == argv[i] || *end != '\0' || side == 0 || side > 4096) {
            std::fprintf(stderr, "not an icon size: %s\n", argv[i]);
            return 2;
        }
        const auto image =
            moss::svg_to_square_icon(moss::LOGO_SVG, static_cast<std::uint32_t>(side));
        if (!image) {
            std::fprintf(stderr, "the logo could not be rendered at %lu px\n", side);
            return 1;
        }
        // For example, side 48 gives root/48x48/apps.
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::filesystem::path folder = root / size / "apps";
        std::error_code error;
        // This is the error_code overload, so a failure does not throw. It is checked together
        // with the PNG write below.
        std::filesystem::create_directories(folder, error);
        const std::string file = (folder / "moss-grange.png").string();
        if (error || !moss::write_png(*image, file.c_str())) {
            std::fprintf(stderr, "could not write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}

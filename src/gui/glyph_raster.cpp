#include "gui/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <span>

#include "gui/font_file_check.h"

namespace moss {

namespace {

// A FreeType library and the face opened in it: one thread at a time uses it.
struct Reader {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

std::unique_ptr<Reader> open_reader(const std::string& bytes, int index) {
    auto reader = std::make_unique<Reader>();
    if (FT_Init_FreeType(&reader->library) != 0 ||
        FT_New_Memory_Face(reader->library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), index, &reader->face) != 0 ||
        (reader->face->face_flags & FT_FACE_FLAG_SCALABLE) == 0 ||
        reader->face->charmap == nullptr) {
        return nullptr;
    }
    return reader;
}

// A face's line height (ascent − descent) against its em: one baked at a size scales every
// glyph by the size over the line height, so a face a unit high would have each glyph drawn
// thousands of times its size. No sound face comes near these bounds.
bool line_height_fits_em(long line_height, long em) {
    constexpr long kLeastPerEm = 4;  // a quarter of the em
    constexpr long kMostEms = 8;
    return em > 0 && line_height * kLeastPerEm >= em && line_height <= em * kMostEms;
}

// A glyph box many lines high or wide is no letter of a name: none is drawn.
constexpr float kMostGlyphLines = 8.0f;

// The glyph's outline in font units; false when it cannot be read.
bool load_outline(FT_Face face, FT_UInt glyph) {
    return FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) ==
               0 &&
           face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

// Each texel the mean of the `kernel` texels up to it, as the atlas builder's filter makes it;
// the row's last kernel − 1 texels start out empty.
void box_filter_rows(GlyphBitmap& bitmap, int kernel) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bitmap.width));
    for (int y = 0; y < bitmap.height; ++y) {
        std::uint8_t* texels = bitmap.alpha.data() +
                               static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width);
        std::copy(texels, texels + bitmap.width, row.begin());
        unsigned total = 0;
        for (int x = 0; x < bitmap.width; ++x) {
            total += row[static_cast<std::size_t>(x)];
            if (x >= kernel) {
                total -= row[static_cast<std::size_t>(x - kernel)];
            }
            texels[x] = static_cast<std::uint8_t>(total / static_cast<unsigned>(kernel));
        }
    }
}

}  // namespace

struct FontFace::Parsed {
    std::string bytes;
    int index = 0;
    float units_high = 0.0f;  // ascent − descent of the horizontal header, in font units
    std::mutex mutex;
    std::vector<std::unique_ptr<Reader>> idle;  // readers no thread uses now

    // A reader for this thread alone, given back when dropped.
    struct Lease {
        Parsed* owner;
        std::unique_ptr<Reader> reader;
        Lease(Parsed* from, std::unique_ptr<Reader> taken)
            : owner(from), reader(std::move(taken)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            if (reader) {
                const std::lock_guard lock(owner->mutex);
                owner->idle.push_back(std::move(reader));
            }
        }
    };
    Lease lease() {
        {
            const std::lock_guard lock(mutex);
            if (!idle.empty()) {
                std::unique_ptr<Reader> reader = std::move(idle.back());
                idle.pop_back();
                return Lease(this, std::move(reader));
            }
        }
        return Lease(this, open_reader(bytes, index));
    }
};

std::optional<FontFace> FontFace::parse(std::string bytes, int index) {
    if (!font_file_whole(bytes, index)) {
        return std::nullopt;
    }
    auto parsed = std::make_shared<Parsed>();
    parsed->bytes = std::move(bytes);
    parsed->index = index;
    std::unique_ptr<Reader> reader = open_reader(parsed->bytes, index);
    if (!reader) {
        return std::nullopt;
    }
    const auto* header =
        static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(reader->face, FT_SFNT_HHEA));
    // The horizontal header scales the glyphs added here; FreeType's own figures scale a bake
    // through FreeType: neither may be out of proportion.
    const FT_Face face = reader->face;
    if (header == nullptr ||
        !line_height_fits_em(header->Ascender - header->Descender, face->units_per_EM) ||
        !line_height_fits_em(face->ascender - face->descender, face->units_per_EM)) {
        return std::nullopt;
    }
    parsed->units_high = static_cast<float>(header->Ascender - header->Descender);
    parsed->idle.push_back(std::move(reader));
    return FontFace(std::move(parsed));
}

bool FontFace::has_glyph(char32_t code) const {
    const Parsed::Lease lease = parsed_->lease();
    return lease.reader && FT_Get_Char_Index(lease.reader->face, code) != 0;
}

bool FontFace::reads_glyphs(char32_t first, char32_t last) const {
    const Parsed::Lease lease = parsed_->lease();
    if (!lease.reader) {
        return false;
    }
    for (char32_t code = first; code <= last; ++code) {
        const FT_UInt glyph = FT_Get_Char_Index(lease.reader->face, code);
        if (glyph != 0 && !load_outline(lease.reader->face, glyph)) {
            return false;
        }
    }
    return true;
}

std::optional<GlyphBitmap> FontFace::rasterize(char32_t code, float pixel_height, int oversample,
                                               TexelSize largest) const {
    const Parsed::Lease lease = parsed_->lease();
    if (!lease.reader) {
        return std::nullopt;
    }
    FT_Face face = lease.reader->face;
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    if (glyph == 0 || !load_outline(face, glyph)) {
        return std::nullopt;
    }
    oversample = std::clamp(oversample, 1, 8);
    // The atlas builder's scale: the pixel height over ascent − descent, in floats as it does.
    const float scale = pixel_height / parsed_->units_high;
    const float scale_x = scale * static_cast<float>(oversample);
    FT_Outline& outline = face->glyph->outline;
    GlyphBitmap out;
    out.advance = scale * static_cast<float>(face->glyph->metrics.horiAdvance);
    if (outline.n_points == 0) {
        return out;  // nothing to draw, as for a space
    }
    FT_BBox units{};
    FT_Outline_Get_CBox(&outline, &units);
    const float left = std::floor(static_cast<float>(units.xMin) * scale_x);
    const float right = std::ceil(static_cast<float>(units.xMax) * scale_x);
    const float top = std::floor(static_cast<float>(-units.yMax) * scale);
    const float bottom = std::ceil(static_cast<float>(-units.yMin) * scale);
    // Measured before anything is allocated for it (and before its edges become integers).
    const float most = kMostGlyphLines * pixel_height;
    if (!(right - left + static_cast<float>(oversample - 1) <=
              std::min(static_cast<float>(largest.width), most * static_cast<float>(oversample)) &&
          bottom - top <= std::min(static_cast<float>(largest.height), most))) {
        return std::nullopt;
    }
    const int x0 = static_cast<int>(left);
    const int x1 = static_cast<int>(right);
    const int y0 = static_cast<int>(top);
    const int y1 = static_cast<int>(bottom);
    if (x1 <= x0 || y1 <= y0) {
        return out;
    }
    // The same box as the atlas builder's: the filter widens it by oversample − 1 texels.
    out.width = x1 - x0 + oversample - 1;
    out.height = y1 - y0;
    out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);

    // Into 26.6 texels with the box's bottom left corner at the origin.
    for (FT_Vector& point : std::span(outline.points, static_cast<std::size_t>(outline.n_points))) {
        point.x = std::lround((static_cast<double>(point.x) * scale_x - x0) * 64.0);
        point.y = std::lround((static_cast<double>(point.y) * scale + y1) * 64.0);
    }
    FT_Bitmap target{};
    target.rows = static_cast<unsigned>(out.height);
    target.width = static_cast<unsigned>(x1 - x0);
    target.pitch = out.width;
    target.buffer = out.alpha.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(lease.reader->library, &outline, &target) != 0) {
        return std::nullopt;
    }
    if (oversample > 1) {
        box_filter_rows(out, oversample);
    }
    const float texel = 1.0f / static_cast<float>(oversample);
    // The filter moves the glyph right by half its width less a texel.
    const float shift =
        -static_cast<float>(oversample - 1) / (2.0f * static_cast<float>(oversample));
    out.x0 = static_cast<float>(x0) * texel + shift;
    out.x1 = static_cast<float>(x0 + out.width) * texel + shift;
    out.y0 = static_cast<float>(y0);
    out.y1 = static_cast<float>(y0 + out.height);
    return out;
}

}  // namespace moss

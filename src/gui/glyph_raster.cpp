#include "gui/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <mutex>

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

// How the interface's atlas builder loads glyphs: outlines only, light hinting where the face has
// hints of its own (fonts.cpp).
constexpr FT_Int32 kBakeLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_AUTOHINT;

// The builder's size: ascent − descent made whole pixels high, the fraction dropped.
bool request_bake_size(FT_Face face, float pixel_height) {
    FT_Size_RequestRec size{};
    size.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    size.height = static_cast<FT_Long>(static_cast<std::uint32_t>(pixel_height)) * 64;
    return FT_Request_Size(face, &size) == 0;
}

struct TexelBox {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The bitmap a loaded outline renders to, measured without rendering it: its box in 26.6 pixels
// rounded outwards, as the rasteriser rounds it.
TexelBox rendered_box(const FT_Outline& outline) {
    FT_BBox box{};
    FT_Outline_Get_CBox(&outline, &box);
    return {((std::int64_t{box.xMax} + 63) >> 6) - (std::int64_t{box.xMin} >> 6),
            ((std::int64_t{box.yMax} + 63) >> 6) - (std::int64_t{box.yMin} >> 6)};
}

// The glyph's outline in font units; false when it cannot be read.
bool load_outline(FT_Face face, FT_UInt glyph) {
    return FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) ==
               0 &&
           face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

}  // namespace

struct FontFace::Parsed {
    std::string bytes;
    int index = 0;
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
    // FreeType's line height scales every glyph, baked or added for names; it comes from the
    // horizontal header or from the OS/2 table: neither may be out of proportion.
    const FT_Face face = reader->face;
    if (header == nullptr ||
        !line_height_fits_em(header->Ascender - header->Descender, face->units_per_EM) ||
        !line_height_fits_em(face->ascender - face->descender, face->units_per_EM)) {
        return std::nullopt;
    }
    parsed->idle.push_back(std::move(reader));
    return FontFace(std::move(parsed));
}

std::string_view FontFace::bytes() const {
    return parsed_->bytes;
}

bool FontFace::has_glyph(char32_t code) const {
    const Parsed::Lease lease = parsed_->lease();
    return lease.reader && FT_Get_Char_Index(lease.reader->face, code) != 0;
}

double FontFace::line_ems() const {
    const Parsed::Lease lease = parsed_->lease();
    if (!lease.reader) {
        return 0.0;
    }
    const FT_Face face = lease.reader->face;
    return static_cast<double>(face->ascender - face->descender) / face->units_per_EM;
}

std::optional<double> FontFace::advance_ems(char32_t code) const {
    const Parsed::Lease lease = parsed_->lease();
    if (!lease.reader) {
        return std::nullopt;
    }
    const FT_Face face = lease.reader->face;
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    FT_Fixed advance = 0;
    if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) {
        return std::nullopt;
    }
    return static_cast<double>(advance) / face->units_per_EM;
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

std::optional<GlyphBitmap> FontFace::rasterize(char32_t code, float pixel_height,
                                               TexelSize largest) const {
    const Parsed::Lease lease = parsed_->lease();
    if (!lease.reader || !(pixel_height >= 1.0f)) {
        return std::nullopt;
    }
    FT_Face face = lease.reader->face;
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    if (glyph == 0 || !request_bake_size(face, pixel_height) ||
        FT_Load_Glyph(face, glyph, kBakeLoadFlags) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return std::nullopt;
    }
    // Measured before anything is rendered or allocated for it.
    const TexelBox box = rendered_box(face->glyph->outline);
    const double most = kMostGlyphLines * pixel_height;
    if (static_cast<double>(box.width) > std::min<double>(largest.width, most) ||
        static_cast<double>(box.height) > std::min<double>(largest.height, most) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(from, from + out.width,
                  out.alpha.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    }
    out.x0 = static_cast<float>(slot->bitmap_left);
    out.y0 = static_cast<float>(-slot->bitmap_top);
    out.x1 = out.x0 + static_cast<float>(out.width);
    out.y1 = out.y0 + static_cast<float>(out.height);
    // Whole pixels, rounded up as the builder rounds them.
    out.advance = static_cast<float>(((slot->advance.x + 63) & -64) / 64);
    return out;
}

std::optional<BakedBoxes> FontFace::baked_boxes(char32_t first, char32_t last,
                                                float pixel_height) const {
    const Parsed::Lease lease = parsed_->lease();
    BakedBoxes boxes;
    if (!lease.reader || !(pixel_height >= 1.0f) ||
        !request_bake_size(lease.reader->face, pixel_height)) {
        return boxes;
    }
    FT_Face face = lease.reader->face;
    for (char32_t code = first; code <= last; ++code) {
        const FT_UInt glyph = FT_Get_Char_Index(face, code);
        // A glyph that does not load is left out of the bake.
        if (glyph == 0 || FT_Load_Glyph(face, glyph, kBakeLoadFlags) != 0) {
            continue;
        }
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            return std::nullopt;
        }
        const TexelBox box = rendered_box(face->glyph->outline);
        const std::int64_t texels = (box.width + 2) * (box.height + 2);
        ++boxes.glyphs;
        boxes.widest = std::max(boxes.widest, box.width + 2);
        boxes.largest = std::max(boxes.largest, texels);
        boxes.texels += texels;
    }
    return boxes;
}

}  // namespace moss

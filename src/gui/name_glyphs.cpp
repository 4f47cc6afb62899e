#include "gui/name_glyphs.h"

#include <algorithm>
#include <thread>

#include "platform/file_ops.h"
#include "platform/sys_info.h"

namespace moss {

namespace {

constexpr int kRegularFace = 0;
constexpr int kBoldFace = 1;
constexpr int kFirstFallback = 2;
// Fewer glyphs than this a thread are not worth a thread.
constexpr std::size_t kGlyphsPerThread = 256;

struct Job {
    const FontFace* face = nullptr;
    float pixels = 0.0f;
    char32_t code = 0;
    TexelSize room;  // a larger bitmap could not be placed
    std::optional<GlyphBitmap> bitmap;
};

// Rasterising dominates adding glyphs (thousands of CJK glyphs over several sizes): the jobs are
// independent, so they are split over the processors.
void rasterize_all(std::vector<Job>& jobs) {
    const std::size_t processors = std::max<std::uint32_t>(logical_processor_count(), 1);
    const std::size_t threads = std::min(processors, jobs.size() / kGlyphsPerThread + 1);
    const auto run = [&jobs, threads](std::size_t part) {
        for (std::size_t i = part; i < jobs.size(); i += threads) {
            Job& job = jobs[i];
            job.bitmap = job.face->rasterize(job.code, job.pixels, job.room);
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < threads; ++part) {
        helpers.emplace_back(run, part);
    }
    run(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

bool in_interface_ranges(char32_t code) {
    for (const ImWchar* range = interface_glyph_ranges(); range[0] != 0; range += 2) {
        if (code >= range[0] && code <= range[1]) {
            return true;
        }
    }
    return false;
}

// Font files are a few MiB; the largest collections of CJK faces some tens.
constexpr std::size_t kMaxFontFileBytes = std::size_t{128} << 20;

std::optional<FontFace> read_face(const FontFileFace& file) {
    auto bytes = read_whole_file(file.path, kMaxFontFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return FontFace::parse(std::move(*bytes), file.index);
}

}  // namespace

std::optional<FontFace> read_interface_face(const std::optional<std::string>& file) {
    std::optional<FontFace> face = file ? read_face({*file, 0}) : std::nullopt;
    if (face && !reads_interface_glyphs(*face)) {
        face.reset();
    }
    return face;
}

namespace {

// Codes rasterised and placed together: enough to keep every processor busy, few enough that
// little is rasterised past the point where the texture is full.
constexpr std::size_t kCodesPerBatch = 1024;

void merge(TextureChange& into, const TextureChange& change) {
    if (!change.any()) {
        return;
    }
    into.first_row = into.any() ? std::min(into.first_row, change.first_row) : change.first_row;
    into.end_row = std::max(into.end_row, change.end_row);
    into.grown = into.grown || change.grown;
}

}  // namespace

GlyphSources system_glyph_sources(std::shared_ptr<const FontLookup> lookup) {
    GlyphSources sources;
    sources.regular_file = lookup->sans_font(false);
    sources.bold_file = lookup->sans_font(true);
    sources.regular = read_interface_face(sources.regular_file);
    sources.bold = read_interface_face(sources.bold_file);
    sources.find_fonts = [lookup](std::span<const char32_t> chars) {
        return lookup->covering(chars);
    };
    sources.load_face = read_face;
    return sources;
}

const FontFace* NameGlyphs::face(int number) const {
    if (number == kRegularFace) {
        return sources_.regular ? &*sources_.regular : nullptr;
    }
    if (number == kBoldFace) {
        return sources_.bold ? &*sources_.bold : nullptr;
    }
    const auto at = static_cast<std::size_t>(number - kFirstFallback);
    return number >= kFirstFallback && at < fallbacks_.size() && fallbacks_[at] ? &*fallbacks_[at]
                                                                                : nullptr;
}

int NameGlyphs::fallback_number(const FontFileFace& file) {
    const auto found = std::find(fallback_files_.begin(), fallback_files_.end(), file);
    if (found != fallback_files_.end()) {
        return kFirstFallback + static_cast<int>(found - fallback_files_.begin());
    }
    fallback_files_.push_back(file);
    fallbacks_.push_back(sources_.load_face ? sources_.load_face(file) : std::nullopt);
    return kFirstFallback + static_cast<int>(fallbacks_.size() - 1);
}

int NameGlyphs::loaded_fallback_with(char32_t code) const {
    for (std::size_t i = 0; i < fallbacks_.size(); ++i) {
        if (fallbacks_[i] && fallbacks_[i]->has_glyph(code)) {
            return kFirstFallback + static_cast<int>(i);
        }
    }
    return -1;
}

void NameGlyphs::choose(std::span<const char32_t> chars) {
    std::vector<char32_t> uncovered;
    for (const char32_t code : chars) {
        if (choices_.contains(code)) {
            continue;
        }
        Choice choice;
        if (sources_.regular && sources_.regular->has_glyph(code)) {
            choice = {GlyphOrigin::Interface, kRegularFace, kRegularFace};
            if (sources_.bold && sources_.bold->has_glyph(code)) {
                choice.bold_face = kBoldFace;
            }
        } else if (const int number = loaded_fallback_with(code); number >= 0) {
            // Asking fontconfig takes some milliseconds: a scan that brings new CJK characters
            // frame after frame finds them in the face it already read.
            choice = {GlyphOrigin::Fallback, number, number};
        } else {
            uncovered.push_back(code);
        }
        choices_.emplace(code, choice);
    }
    if (uncovered.empty() || !sources_.find_fonts) {
        return;
    }
    for (const CoveringFont& covering : sources_.find_fonts(uncovered)) {
        const int number = fallback_number(covering.face);
        const FontFace* fallback = face(number);
        if (fallback == nullptr) {
            continue;
        }
        for (const char32_t code : covering.covers) {
            Choice& choice = choices_[code];
            if (choice.origin == GlyphOrigin::None && fallback->has_glyph(code)) {
                // No bold face has it either: the regular shape is drawn in bold text.
                choice = {GlyphOrigin::Fallback, number, number};
            }
        }
    }
}

TextureChange NameGlyphs::add(ImFontAtlas& atlas, const FontSet& fonts,
                              std::span<const char32_t> chars) {
    if (!sources_.regular) {
        return {};  // the toolkit's own font: nothing to match
    }
    if (placer_ready_ && placer_.full()) {
        return {};  // no glyph more can be shown
    }
    std::vector<char32_t> wanted;
    for (const char32_t code : chars) {
        if (code <= 0xFFFF && !in_interface_ranges(code) && !choices_.contains(code)) {
            wanted.push_back(code);
        }
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    choose(wanted);
    std::erase_if(wanted,
                  [this](char32_t code) { return choices_.at(code).origin == GlyphOrigin::None; });
    added_.insert(added_.end(), wanted.begin(), wanted.end());
    return place(atlas, fonts, wanted);
}

TextureChange NameGlyphs::restore(ImFontAtlas& atlas, const FontSet& fonts) {
    placer_ready_ = false;
    return place(atlas, fonts, added_);
}

TextureChange NameGlyphs::place(ImFontAtlas& atlas, const FontSet& fonts,
                                std::span<const char32_t> codes) {
    if (codes.empty()) {
        return {};
    }
    if (atlas.TexPixelsAlpha8 == nullptr) {
        atlas.Build();
        placer_ready_ = false;
    }
    if (!placer_ready_) {
        placer_.start_below(atlas);
        placer_ready_ = true;
    }
    TextureChange change;
    for (std::size_t at = 0; at < codes.size() && !placer_.full(); at += kCodesPerBatch) {
        merge(change, place_batch(atlas, fonts,
                                  codes.subspan(at, std::min(kCodesPerBatch, codes.size() - at))));
    }
    return change;
}

TextureChange NameGlyphs::place_batch(ImFontAtlas& atlas, const FontSet& fonts,
                                      std::span<const char32_t> codes) {
    // A regular and a bold face of one size that both take a glyph from the same face (a
    // fallback has no bold) share its bitmap and its place in the texture.
    std::vector<Job> jobs;
    std::vector<std::pair<ImFont*, std::size_t>> uses;  // font, job
    const TexelSize room = placer_.room(atlas);
    for (const char32_t code : codes) {
        const Choice& choice = choices_.at(code);
        const std::size_t first_job = jobs.size();
        for (const FontSet::Entry& entry : fonts.entries) {
            const int number = entry.bold ? choice.bold_face : choice.regular_face;
            const FontFace* source = face(number);
            // Where the toolkit's own font stands in for a face, glyphs of other faces do not
            // match its look, but a name drawn in two styles beats one drawn as "?".
            if (!entry.takes_names || entry.font == nullptr || source == nullptr) {
                continue;
            }
            const float pixels = entry.font->FontSize;
            std::size_t job = first_job;
            while (job < jobs.size() && !(jobs[job].face == source && jobs[job].pixels == pixels)) {
                ++job;
            }
            if (job == jobs.size()) {
                jobs.push_back({source, pixels, code, room, {}});
            }
            uses.emplace_back(entry.font, job);
        }
    }
    rasterize_all(jobs);
    std::vector<NewGlyph> glyphs;
    glyphs.reserve(uses.size());
    for (const auto& [font, job] : uses) {
        // A glyph that cannot be read stays U+FFFD.
        if (jobs[job].bitmap) {
            glyphs.push_back({font, jobs[job].code, &*jobs[job].bitmap});
        }
    }
    return placer_.add(atlas, glyphs);
}

bool NameGlyphs::send(ImFontAtlas& atlas, const TextureChange& change,
                      const SendTexture& send_texture) {
    const TextureSent sent = send_texture(change);
    if (sent.taken) {
        return true;
    }
    placer_.cut_back(atlas, sent.height);
    // What the change wrote above the kept texture's end has yet to reach it.
    const int end = std::min(change.end_row, atlas.TexHeight);
    if (change.first_row < end) {
        send_texture(TextureChange{false, change.first_row, end});
    }
    return false;
}

bool NameGlyphs::send_bake(ImFontAtlas& atlas, const SendTexture& send_texture) {
    if (send_texture(TextureChange{true, 0, atlas.TexHeight}).taken) {
        return true;
    }
    if (!placer_ready_) {
        // Nothing was restored: the atlas holds only what the bake placed.
        placer_.start_below(atlas);
        placer_ready_ = true;
    }
    placer_.cut_back(atlas, 0);
    send_texture(TextureChange{true, 0, atlas.TexHeight});
    return false;
}

std::optional<GlyphOrigin> NameGlyphs::origin_of(char32_t code) const {
    const auto found = choices_.find(code);
    if (found == choices_.end()) {
        return std::nullopt;
    }
    return found->second.origin;
}

}  // namespace moss

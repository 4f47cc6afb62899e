// Names in scripts beyond the interface's ranges. A folder of 3,000 files, each named with its own
// CJK character, plus 40 Greek and 40 Romanian names, scanned into a headless App:
// - adding the glyphs their characters need (fontconfig's lookup, reading the CJK face,
//   rasterising, placing in the atlas) once, against baking the interface's faces at start;
//   `texture_mb` is the font texture afterwards (RGBA, as uploaded), `all_threads_cpu_ms` the
//   processor time of every thread;
// - a whole frame (list view and treemap) before the glyphs were added (every CJK name drawn as
//   U+FFFD) and after, as `frame_ratio` = ms per frame ÷ 16 ms;
// - gathering the characters of 50,000 new names, a frame's share of a fast scan, ASCII and
//   Cyrillic, as `frame_ratio`;
// - adding the glyphs of 5,000 and of 40,000 distinct characters from U+3400 on (the second fills
//   the font texture to its cap), and of 5,000 more once it is full: time, the rise of the
//   process's peak resident memory during the step (`peak_rise_mb`) and what it keeps after it
//   (`kept_mb`). Read 40,000 against 5,000 from the same run.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "gui/fonts.h"
#include "gui/glyph_needs.h"
#include "gui/mod.h"
#include "gui/name_glyphs.h"
#include "headless_app.h"
#include "platform/gui/font_lookup.h"

namespace {

using moss::Clock;

std::string utf8(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

const char* const kGreek[] = {"Ωμέγα", "Αλφα", "βήτα", "γάμμα", "Δέλτα", "έψιλον", "ζήτα", "ήτα"};
const char* const kRomanian[] = {"știință", "țară",  "Școală", "Țesătură",
                                 "înțeles", "mâine", "Brașov", "Timișoara"};

// The folder of names, in a scratch home.
class NamesFolder {
  public:
    NamesFolder() {
        for (char32_t i = 0; i < 3000; ++i) {
            write(utf8(0x4E00 + i) + ".txt", 100 + i);
        }
        for (int i = 0; i < 5; ++i) {
            for (const char* name : kGreek) {
                write(std::string(name) + std::to_string(i), 50 + i);
            }
            for (const char* name : kRomanian) {
                write(std::string(name) + std::to_string(i), 60 + i);
            }
        }
    }

    std::filesystem::path data() const { return home_.data(); }

  private:
    void write(const std::string& name, std::size_t size) {
        std::ofstream(data() / name) << std::string(size, 'x');
    }
    moss::bench::ScratchHome home_{"moss-names-bench"};
};

double texture_mb(const ImFontAtlas& atlas) {
    return static_cast<double>(atlas.TexWidth) * atlas.TexHeight * 4.0 / (1024.0 * 1024.0);
}

// The App with the folder scanned, its fonts baked from the system's faces as the window bakes
// them, and the characters its names brought.
class ScannedNames {
  public:
    ScannedNames() {
        moss::bench::start_headless_toolkit(ImVec2(1200, 800));
        bake();
        app_ = moss::bench::app_on(folder_.data());
        moss::bench::run_until_scanned(*app_, fonts_, 5,
                                       [this](const moss::Frame& frame) { take_chars(frame); });
    }
    ~ScannedNames() {
        app_.reset();
        ImGui::DestroyContext();
    }
    ScannedNames(const ScannedNames&) = delete;
    ScannedNames& operator=(const ScannedNames&) = delete;

    // The interface's faces anew, as at start.
    void bake() {
        ImGuiIO& io = ImGui::GetIO();
        fonts_ = moss::build_fonts(*io.Fonts, 1.0f, regular_, bold_);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        glyphs_ = std::make_unique<moss::NameGlyphs>(moss::system_glyph_sources(lookup_));
    }

    moss::TextureChange add_glyphs() { return glyphs_->add(*ImGui::GetIO().Fonts, fonts_, chars_); }

    void frame() { take_chars(moss::bench::app_frame(*app_, fonts_)); }

    moss::App& app() { return *app_; }
    std::size_t char_count() const { return chars_.size(); }

  private:
    void take_chars(const moss::Frame& frame) {
        chars_.insert(chars_.end(), frame.new_name_chars.begin(), frame.new_name_chars.end());
    }

    NamesFolder folder_;
    std::shared_ptr<const moss::FontLookup> lookup_ = std::make_shared<const moss::FontLookup>();
    std::optional<moss::FontFace> regular_ = moss::read_interface_face(lookup_->sans_font(false));
    std::optional<moss::FontFace> bold_ = moss::read_interface_face(lookup_->sans_font(true));
    moss::FontSet fonts_;
    std::unique_ptr<moss::NameGlyphs> glyphs_;
    std::unique_ptr<moss::App> app_;
    std::vector<char32_t> chars_;
};

void BM_BakeInterfaceFaces(benchmark::State& state) {
    ScannedNames names;
    for (auto _ : state) {
        names.bake();
    }
    state.counters["texture_mb"] = texture_mb(*ImGui::GetIO().Fonts);
}
BENCHMARK(BM_BakeInterfaceFaces)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AddNameGlyphsOnce(benchmark::State& state) {
    ScannedNames names;
    std::clock_t processor = 0;  // of every thread, the rasterising helpers included
    for (auto _ : state) {
        state.PauseTiming();
        names.bake();
        const std::clock_t start = std::clock();
        state.ResumeTiming();
        benchmark::DoNotOptimize(names.add_glyphs());
        state.PauseTiming();
        processor += std::clock() - start;
        state.ResumeTiming();
    }
    state.counters["chars"] = static_cast<double>(names.char_count());
    state.counters["all_threads_cpu_ms"] = 1000.0 * static_cast<double>(processor) /
                                           CLOCKS_PER_SEC / static_cast<double>(state.iterations());
    state.counters["texture_mb"] = texture_mb(*ImGui::GetIO().Fonts);
}
BENCHMARK(BM_AddNameGlyphsOnce)->Unit(benchmark::kMillisecond)->Iterations(5);

// range(0): 0 list view, 1 treemap; range(1): 1 once the glyphs were added.
void BM_NamesFrame(benchmark::State& state) {
    ScannedNames names;
    names.app().active().view_mode =
        state.range(0) == 0 ? moss::ViewMode::Pyramid : moss::ViewMode::Treemap;
    names.app().active().list_kind = moss::ListKind::Files;
    names.app().active().invalidate_layout(Clock::now());
    if (state.range(1) != 0) {
        names.add_glyphs();
    }
    for (int i = 0; i < 5; ++i) {
        names.frame();
    }
    for (auto _ : state) {
        names.frame();
    }
    const ImDrawData* drawn = ImGui::GetDrawData();
    state.counters["vertices"] = drawn != nullptr ? drawn->TotalVtxCount : 0;
    state.SetLabel(std::string(state.range(0) == 0 ? "list" : "treemap") +
                   (state.range(1) != 0 ? ", glyphs added" : ", U+FFFD"));
    state.counters["frame_ratio"] = benchmark::Counter(
        0.016, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NamesFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// range(0): 0 ASCII names, 1 Cyrillic names.
void BM_GatherCharsOfAFrame(benchmark::State& state) {
    constexpr int kNamesPerFrame = 50'000;
    const std::string stem = state.range(0) == 0 ? "IMG_2024_holiday_photo_" : "фотография_отпуск_";
    moss::GlyphNeeds needs;
    moss::Tree tree;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kNamesPerFrame; ++i) {
            moss::Node node;
            node.name = stem + std::to_string(frames * kNamesPerFrame + i) + ".jpg";
            tree.push_node(node);
        }
        ++frames;
        state.ResumeTiming();
        needs.note_tree(tree);
        benchmark::DoNotOptimize(needs.take_new());
    }
    state.SetLabel(state.range(0) == 0 ? "ascii" : "cyrillic");
    state.counters["frame_ratio"] = benchmark::Counter(
        0.016, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GatherCharsOfAFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

namespace {

// A figure of /proc/self/status in MiB ("VmRSS", "VmHWM").
double status_mb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            std::istringstream value(line.substr(field.size() + 1));
            double kb = 0.0;
            value >> kb;
            return kb / 1024.0;
        }
    }
    return 0.0;
}

// Starts the peak resident memory again from the present one.
void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::vector<char32_t> distinct_chars(char32_t first, std::size_t count) {
    std::vector<char32_t> chars(count);
    for (std::size_t i = 0; i < count; ++i) {
        chars[i] = first + static_cast<char32_t>(i);
    }
    return chars;
}

// range(0): characters added; range(1): 1 when 40,000 were added before (the texture is full).
void BM_GlyphsOfManyCharacters(benchmark::State& state) {
    moss::bench::start_headless_toolkit(ImVec2(1200, 800));
    const auto lookup = std::make_shared<const moss::FontLookup>();
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const bool filled = state.range(1) != 0;
    double peak_rise = 0.0;
    double kept = 0.0;
    double texture = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ImGuiIO& io = ImGui::GetIO();
        moss::GlyphSources sources = moss::system_glyph_sources(lookup);
        const moss::FontSet fonts =
            moss::build_fonts(*io.Fonts, 1.0f, sources.regular, sources.bold);
        auto glyphs = std::make_unique<moss::NameGlyphs>(std::move(sources));
        char32_t first = 0x3400;
        if (filled) {
            glyphs->add(*io.Fonts, fonts, distinct_chars(first, 40'000));
            first += 40'000;
        }
        const std::vector<char32_t> chars = distinct_chars(first, count);
        const double before = status_mb("VmRSS");
        reset_peak_memory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(glyphs->add(*io.Fonts, fonts, chars));
        state.PauseTiming();
        peak_rise += status_mb("VmHWM") - before;
        kept += status_mb("VmRSS") - before;
        texture = texture_mb(*io.Fonts);
        glyphs.reset();
        io.Fonts->Clear();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["peak_rise_mb"] = peak_rise / iterations;
    state.counters["kept_mb"] = kept / iterations;
    state.counters["texture_mb"] = texture;
    state.SetLabel(filled ? "after 40,000" : "from start");
    ImGui::DestroyContext();
}
BENCHMARK(BM_GlyphsOfManyCharacters)
    ->Args({5'000, 0})
    ->Args({40'000, 0})
    ->Args({5'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

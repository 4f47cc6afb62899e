// Headless frames of the whole application: a toolkit context with a built font atlas and no
// window, the settings and history in a temporary home.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/mod.h"
#include "support/temp_dir.h"

namespace moss::testing {

class AppFrames : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void store_settings(const std::string& json);

    // The App as the shell would make it, with `dialog` as its folder picker.
    std::unique_ptr<App> make_app(std::optional<std::filesystem::path> start_folder = std::nullopt,
                                  FolderDialog dialog = {});

    // A frame with the fonts filled in; the caller may set input first.
    Frame frame_at(Instant now) const;
    Frame run_frame(App& app, Instant now, WindowGeometry geometry = {});
    void run_frame(App& app, Frame& frame);

    // Runs frames until no tab scans (or ten seconds pass); true when all finished.
    bool run_until_scans_end(App& app);

    static TextureLoader fake_loader();

    TempDir home_;
    FontSet fonts_;
};

// An App whose tab shows the finished scan of a small folder (a.txt, sub/b.bin), driven as the
// shell drives it: every frame is followed by the frames it asks for at once (a few at most, so
// that a control that keeps asking cannot spin the test).
class ScannedAppFrames : public AppFrames {
  protected:
    void SetUp() override;
    // The files scanned in SetUp, under data_.
    virtual void write_data();

    // One frame with these key presses of the shell and these typed characters.
    void frame(std::vector<KeyPress> keys = {}, const char* typed = nullptr);
    // One frame with the primary button down or up at the position.
    void pointer(ImVec2 position, bool down);

    TempDir data_;
    std::unique_ptr<App> app_;
    Instant now_ = Clock::now();
};

}  // namespace moss::testing

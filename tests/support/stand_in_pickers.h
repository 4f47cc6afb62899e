// A desktop whose only folder pickers are the stand-ins a test makes: PATH holds just their
// folder and the session bus cannot be reached, so no portal answers. Both are put back when
// dropped.
#pragma once

#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace moss::testing {

class StandInPickers {
  public:
    StandInPickers();
    ~StandInPickers();
    StandInPickers(const StandInPickers&) = delete;
    StandInPickers& operator=(const StandInPickers&) = delete;

    // A picker program `name` made of shell builtins only, running `body`.
    void add(const std::string& name, const std::string& body) const;
    // The folder PATH holds, for files of a test's own beside the pickers.
    const TempDir& folder() const { return bin_; }

  private:
    TempDir bin_;
    std::optional<std::string> path_;
    std::optional<std::string> bus_;
};

}  // namespace moss::testing

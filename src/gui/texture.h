// Textures the window draws with, whoever uploads them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <imgui.h>

#include "gui/image.h"

namespace moss {

// One uploaded texture; released when the last handle to it goes.
class Texture {
  public:
    Texture(ImTextureID id, std::uint32_t width, std::uint32_t height, std::string name,
            std::function<void()> release)
        : id_(id),
          width_(width),
          height_(height),
          name_(std::move(name)),
          release_(std::move(release)) {}
    ~Texture() {
        if (release_) {
            release_();
        }
    }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    ImTextureID id() const { return id_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    const std::string& name() const { return name_; }

  private:
    ImTextureID id_;
    std::uint32_t width_;
    std::uint32_t height_;
    std::string name_;
    std::function<void()> release_;
};

using TextureHandle = std::shared_ptr<const Texture>;

// Uploads premultiplied RGBA pixels under a name (linear filtering, clamped edges, no mipmaps);
// null when the upload fails.
using TextureLoader = std::function<TextureHandle(RgbaImage premultiplied, std::string name)>;

}  // namespace moss

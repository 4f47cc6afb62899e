// Texture uploads to the window's OpenGL context.
#pragma once

#include "gui/texture.h"

namespace moss {

// Uploads through the OpenGL context current on this thread. The toolkit blends straight alpha,
// so the pixels are unpremultiplied first. Textures must be released while the context exists.
TextureLoader gl_texture_loader();

}  // namespace moss

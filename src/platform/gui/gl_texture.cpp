/*
 * Builds the TextureLoader that uploads an RGBA image into a new OpenGL texture and returns a
 * shared handle whose release deletes that texture.
 */
#include "platform/gui/gl_texture.h"

#include <GL/gl.h>

#include <cstdint>

namespace moss {

TextureLoader gl_texture_loader() {
    return [](RgbaImage image, std::string name) -> TextureHandle {
        // An empty image, or a failed texture name, gives a null handle instead of a texture.
        if (image.width == 0 || image.height == 0) {
            return nullptr;
        }
        unpremultiply_alpha(image);
        GLuint id = 0;
        glGenTextures(1, &id);
        if (id == 0) {
            return nullptr;
        }
        // The earlier binding is restored afterwards, so the caller's OpenGL state is left as it
        // was.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // RGBA rows hold four bytes per pixel, so alignment 4 never pads. Row length 0 reads the
        // rows as tightly packed at the image's width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width),
                     static_cast<GLsizei>(image.height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        return std::make_shared<const Texture>(
            reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)), image.width,
            image.height, std::move(name), [id] { glDeleteTextures(1, &id); });
    };
}

}  // namespace moss

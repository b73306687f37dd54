// Texture objects and the texture environment. ES samples a texture without a picture as
// black; GL 1.x leaves such a unit out, so the layer keeps what each texture holds. Pictures of
// alpha alone keep the fragment's colour, as GL 1.x's GL_ALPHA textures do under GL_REPLACE and
// GL_MODULATE alike.
#include <unordered_map>

#include "platform/fixed_function/layer.h"

namespace {

struct TextureInfo {
    bool picture = false;     // level 0 given
    bool mipmaps = false;     // every level given
    bool mipmapped = true;    // the minifying filter reads levels (a new texture's does)
    bool alphaOnly = false;
};

struct Textures {
    std::unordered_map<GLuint, TextureInfo> info;  // by name; 0 is the default texture
    GLuint bound = 0;
    GLenum envMode = GL_MODULATE;
};

Textures textures;

bool complete(const TextureInfo& t) { return t.picture && (!t.mipmapped || t.mipmaps); }

}  // namespace

TextureEnv activeTextureEnv() {
    if (!texturingEnabled() || !complete(textures.info[textures.bound])) return TextureEnv::Off;
    return textures.envMode == GL_REPLACE ? TextureEnv::Replace : TextureEnv::Modulate;
}

bool boundTextureAlphaOnly() { return textures.info[textures.bound].alphaOnly; }

void uploadTextureLevel(GLint level, GLsizei width, GLsizei height, GLenum format,
                        int alignment, const void* pixels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    TextureInfo& t = textures.info[textures.bound];
    if (level == 0) {
        t.picture = true;
        t.alphaOnly = format == GL_ALPHA;
        t.mipmaps = width == 1 && height == 1;
    } else if (width == 1 && height == 1) {
        t.mipmaps = true;
    }
}

void resetTextures() { textures = Textures{}; }

void fixedGenTextures(GLsizei count, GLuint* names) { glGenTextures(count, names); }

void fixedDeleteTextures(GLsizei count, const GLuint* names) {
    for (GLsizei i = 0; i < count; ++i) {
        if (names[i] == 0) continue;
        textures.info.erase(names[i]);
        if (textures.bound == names[i]) textures.bound = 0;
    }
    glDeleteTextures(count, names);
}

void fixedBindTexture(GLenum target, GLuint name) {
    textures.bound = name;
    glBindTexture(target, name);
}

void fixedTexParameteri(GLenum target, GLenum name, GLint param) {
    if (name == GL_TEXTURE_MIN_FILTER) {
        textures.info[textures.bound].mipmapped = param != GL_LINEAR && param != GL_NEAREST;
    }
    glTexParameteri(target, name, param);
}

// Alpha pictures of unsigned bytes, rows aligned to 4 as GL's unpacking has them by default.
void fixedTexImage2D(GLenum, GLint level, GLint, GLsizei width, GLsizei height, GLint,
                     GLenum format, GLenum, const void* pixels) {
    uploadTextureLevel(level, width, height, format, 4, pixels);
}

void fixedTexEnvf(GLenum, GLenum name, GLfloat param) {
    if (name == GL_TEXTURE_ENV_MODE) textures.envMode = static_cast<GLenum>(param);
}

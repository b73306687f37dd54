#pragma once
// What the layer's parts tell one another. Each part keeps its own piece of the GL 1.x state,
// starting as a new context's, and puts it back so on reset.
#include <GLES3/gl3.h>

#include <cstdint>

#include "GL/fixed_function_api.h"

// A 4 x 4 matrix in OpenGL's column-major order.
struct Matrix {
    float m[16];
};

// Matrices (matrices.cpp).
Matrix multiplied(const Matrix& a, const Matrix& b);  // a b
const Matrix& modelViewMatrix();
const Matrix& projectionMatrix();
const Matrix& textureMatrix();
// Multiplies the current matrix by m on the right, as glMultMatrix does.
void multiplyCurrentMatrix(const Matrix& m);
void resetMatrices();

// Enable state and shading (state.cpp).
bool texturingEnabled();
bool lightingEnabled();
bool light0Enabled();
bool flatShading();
void resetEnables();

// The current vertex attributes (immediate.cpp): what a vertex takes when no array gives it.
struct CurrentAttributes {
    float colour[4];
    float texCoord[4];
    float normal[3];
};
const CurrentAttributes& currentAttributes();
void resetImmediate();

// Client arrays (client_arrays.cpp).
void resetClientArrays();

// Light, light model and material as the shaders take them (lighting.cpp): the light's products
// with the material, the scene colour and the light's direction and half vector in eye space.
struct LightingTerms {
    float sceneColour[4];
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float direction[3];
    float halfVector[3];
    float shininess;
    bool separateSpecular;
};
LightingTerms lightingTerms();
void resetLighting();

// Textures (textures.cpp). Texturing takes effect only while the bound texture is complete, as
// GL 1.x has it: a texture without a picture leaves the fragment's colour as it is.
enum class TextureEnv { Off, Replace, Modulate };
TextureEnv activeTextureEnv();
bool boundTextureAlphaOnly();
// Uploads one level of the bound texture: GL_RGB or GL_ALPHA bytes, rows aligned to alignment.
void uploadTextureLevel(GLint level, GLsizei width, GLsizei height, GLenum format,
                        int alignment, const void* pixels);
void resetTextures();

// Drawing (draw.cpp): vertices streamed to buffer objects, the program chosen by the state.
// Attribute locations the shaders and the streams share.
enum Attribute : GLuint { positionAttribute, colourAttribute, texCoordAttribute, normalAttribute };
constexpr int attributeCount = 4;
// Where one attribute's values are: size floats per vertex every stride bytes from data, or,
// with data null, the one constant value.
struct AttributeSource {
    const void* data;
    GLint size;
    GLsizei stride;
    const float* constant;
};
// Draws vertexCount vertices (in index order when indices is not null).
void drawStreamed(GLenum mode, const AttributeSource (&sources)[attributeCount],
                  GLsizei vertexCount, const uint32_t* indices, GLsizei indexCount);
int openStreams();
void closeStreams();

// Programs (shaders.cpp): every variant compiled at open, one chosen and fed per draw.
int openPrograms();
void closePrograms();
void useProgramForState();

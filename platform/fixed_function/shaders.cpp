// The programs: one per combination of lighting, texture environment and shade model, all
// compiled at open. They do per vertex and per fragment what GL 1.x's fixed pipeline does: the
// vertex lit in eye space and its colours clamped before they are interpolated (or, flat, taken
// from the last vertex), the texture applied by its environment, the separate specular colour
// added after it, and the result clamped.
#include <cstdio>
#include <string>

#include "platform/fixed_function/layer.h"

namespace {

// Compiled after a prefix that defines LIGHTING, TEXTURE and SHADE, where SHADE expands to the
// flat or smooth qualifier on the outputs. Lit vertices ignore the colour attribute. Specular is
// zero when the normal faces away from the light. With separate specular, the highlight goes
// clamped into secondary and is left out of primary; otherwise it is folded into primary and
// secondary is zero. Alpha comes from sceneColour.a, which lightingTerms sets to the material's
// diffuse alpha.
const char* const vertexShader = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec4 texCoord;
layout(location = 3) in vec3 normal;
uniform mat4 modelViewProjection;
uniform mat4 textureMatrix;
SHADE out vec4 primary;
out vec4 pictureCoord;
#if LIGHTING
uniform mat3 normalMatrix;
uniform vec4 sceneColour;
uniform vec4 ambientProduct;
uniform vec4 diffuseProduct;
uniform vec4 specularProduct;
uniform vec3 lightDirection;
uniform vec3 halfVector;
uniform float shininess;
uniform bool separateSpecular;
SHADE out vec4 secondary;
#endif
void main() {
    gl_Position = modelViewProjection * position;
    pictureCoord = textureMatrix * texCoord;
#if LIGHTING
    vec3 eyeNormal = normalMatrix * normal;
    float toLight = dot(eyeNormal, lightDirection);
    float toHalf = dot(eyeNormal, halfVector);
    float diffuse = max(toLight, 0.0);
    float specular = toLight > 0.0 ? pow(max(toHalf, 0.0), shininess) : 0.0;
    vec3 lit = diffuse * diffuseProduct.rgb + (ambientProduct.rgb + sceneColour.rgb);
    vec3 highlight = specular * specularProduct.rgb;
    primary = clamp(vec4(separateSpecular ? lit : highlight + lit, sceneColour.a), 0.0, 1.0);
    secondary = vec4(separateSpecular ? clamp(highlight, 0.0, 1.0) : vec3(0.0), 0.0);
#else
    primary = clamp(colour, 0.0, 1.0);
#endif
}
)";

// TEXTURE takes the values of TextureEnv: 0 is Off, 1 is Replace and 2 is Modulate. An alpha-only
// picture replaces or multiplies only the alpha; any other picture replaces or multiplies the rgb.
// textureProj divides the coordinate by its q.
const char* const fragmentShader = R"(
precision highp float;
SHADE in vec4 primary;
in vec4 pictureCoord;
#if LIGHTING
SHADE in vec4 secondary;
#endif
uniform sampler2D picture;
uniform bool alphaPicture;
out vec4 fragmentColour;
void main() {
    vec4 colour = primary;
#if TEXTURE != 0
    vec4 texel = textureProj(picture, pictureCoord);
#endif
#if TEXTURE == 1
    colour = alphaPicture ? vec4(colour.rgb, texel.a) : vec4(texel.rgb, colour.a);
#elif TEXTURE == 2
    colour = alphaPicture ? vec4(colour.rgb, colour.a * texel.a) : vec4(colour.rgb * texel.rgb, colour.a);
#endif
#if LIGHTING
    colour.rgb += secondary.rgb;
#endif
    fragmentColour = clamp(colour, 0.0, 1.0);
}
)";

// These values index both uniformNames and Program::at. The two must stay in the same order, with
// uniformCount last.
enum Uniform {
    modelViewProjection, textureMatrixUniform, normalMatrix, sceneColour, ambientProduct,
    diffuseProduct, specularProduct, lightDirection, halfVector, shininess, separateSpecular,
    alphaPicture, uniformCount
};
const char* const uniformNames[uniformCount] = {
    "modelViewProjection", "textureMatrix", "normalMatrix", "sceneColour", "ambientProduct",
    "diffuseProduct", "specularProduct", "lightDirection", "halfVector", "shininess",
    "separateSpecular", "alphaPicture",
};

// A name of 0 means unlinked. A -1 location makes the glUniform calls for it do nothing, so unlit
// or untextured variants can be fed without checks.
struct Program {
    GLuint name = 0;
    GLint at[uniformCount] = {};  // locations, -1 where the variant has none
};

// 2 lighting choices × 3 texture environments × 2 shade models.
constexpr int variantCount = 2 * 3 * 2;
Program programs[variantCount];

// For example, lighting with Modulate and flat shading gives 6 + 2 × 2 + 1 = 11. link decodes the
// same number back, so the two must agree.
int variantOf(bool lighting, TextureEnv env, bool flat) {
    return (lighting ? 6 : 0) + static_cast<int>(env) * 2 + (flat ? 1 : 0);
}

// Whether object's status holds; when it does not, says why on standard error.
template <typename Query, typename Log>
bool holds(GLuint object, GLenum status, Query query, Log log, const char* failure) {
    GLint held = 0;
    query(object, status, &held);
    // The info log is read into 1024 bytes, and longer logs are cut off there.
    if (!held) {
        char text[1024] = "";
        log(object, sizeof text, nullptr, text);
        std::fprintf(stderr, "fixed-function %s: %s\n", failure, text);
    }
    return held;
}

// On failure the shader is deleted and 0 is returned.
GLuint compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    if (holds(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
              "shader does not compile")) {
        return shader;
    }
    glDeleteShader(shader);
    return 0;
}

GLuint link(int variant) {
    const bool lighting = variant >= 6;
    // Variant 11 decodes to lighting on, TEXTURE (11 % 6) / 2 = 2 and flat shading. The #version
    // line has to come first in the source, which is why the defines begin with it.
    const int texture = (variant % 6) / 2;
    const bool flat = variant % 2;
    const std::string defines = "#version 300 es\n#define LIGHTING " +
                                std::to_string(lighting ? 1 : 0) + "\n#define TEXTURE " +
                                std::to_string(texture) + "\n#define SHADE " +
                                (flat ? "flat" : "smooth") + "\n";
    const GLuint vertex = compile(GL_VERTEX_SHADER, defines + vertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, defines + fragmentShader);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        if (!holds(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                   "program does not link")) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Both shaders are deleted whether or not linking worked. A name of 0 is ignored by
    // glDeleteShader, and attached shaders live on with their program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

void findUniforms(Program& p) {
    for (int u = 0; u < uniformCount; ++u) p.at[u] = glGetUniformLocation(p.name, uniformNames[u]);
    glUseProgram(p.name);
    // The sampler is tied to texture unit 0 once, here. This leaves the program bound.
    glUniform1i(glGetUniformLocation(p.name, "picture"), 0);
}

// The inverse transpose of m's upper 3 x 3, which carries normals into eye space: the
// cofactors over the determinant, column-major.
void normalMatrixOf(const Matrix& matrix, float* n) {
    // The cyclic indices (r + 1, r + 2 mod 3) give each cofactor its sign with no explicit
    // (-1)^(r+c). Storing cofactor[r][c] at column-major (r, c) yields the cofactor matrix over
    // the determinant, which equals the inverse transpose. A uniform scale by 2 gives diagonal
    // cofactors of 4 and a determinant of 8, so the normal matrix is 0.5 times the identity.
    const auto m = [&](int r, int c) { return matrix.m[c * 4 + r]; };
    float cofactor[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[r][c] = m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1);
        }
    }
    // The determinant is expanded along row 0.
    const float determinant =
        m(0, 0) * cofactor[0][0] + m(0, 1) * cofactor[0][1] + m(0, 2) * cofactor[0][2];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) n[c * 3 + r] = cofactor[r][c] / determinant;
    }
}

void setLightingUniforms(const Program& p) {
    // The terms and the normal matrix are recomputed on each draw, from the current modelview and
    // light state.
    const LightingTerms terms = lightingTerms();
    float normals[9];
    normalMatrixOf(modelViewMatrix(), normals);
    glUniformMatrix3fv(p.at[normalMatrix], 1, GL_FALSE, normals);
    glUniform4fv(p.at[sceneColour], 1, terms.sceneColour);
    glUniform4fv(p.at[ambientProduct], 1, terms.ambient);
    glUniform4fv(p.at[diffuseProduct], 1, terms.diffuse);
    glUniform4fv(p.at[specularProduct], 1, terms.specular);
    glUniform3fv(p.at[lightDirection], 1, terms.direction);
    glUniform3fv(p.at[halfVector], 1, terms.halfVector);
    glUniform1f(p.at[shininess], terms.shininess);
    glUniform1i(p.at[separateSpecular], terms.separateSpecular);
}

}  // namespace

// Links the variants in order 0 to 11 and returns 0 at the first failure, leaving the ones already
// made in programs. Returns 1 only when all twelve link.
int openPrograms() {
    for (int v = 0; v < variantCount; ++v) {
        programs[v].name = link(v);
        if (!programs[v].name) return 0;
        findUniforms(programs[v]);
    }
    return 1;
}

void closePrograms() {
    // The program is unbound before deleting. Entries never made have name 0, which
    // glDeleteProgram ignores.
    glUseProgram(0);
    for (Program& p : programs) {
        glDeleteProgram(p.name);
        p = Program{};
    }
}

void useProgramForState() {
    const bool lighting = lightingEnabled();
    const TextureEnv env = activeTextureEnv();
    const Program& p = programs[variantOf(lighting, env, flatShading())];
    glUseProgram(p.name);
    // Projection × modelview, so the modelview acts on the position first.
    const Matrix mvp = multiplied(projectionMatrix(), modelViewMatrix());
    glUniformMatrix4fv(p.at[modelViewProjection], 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(p.at[textureMatrixUniform], 1, GL_FALSE, textureMatrix().m);
    // alphaPicture is only sent when a texture environment is active.
    if (env != TextureEnv::Off) glUniform1i(p.at[alphaPicture], boundTextureAlphaOnly());
    if (lighting) setLightingUniforms(p);
}

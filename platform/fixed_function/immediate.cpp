// glBegin and glEnd: the vertices gathered with the current attributes and streamed as one
// draw. Quads become two triangles that both end on the quad's last vertex, which ES, like GL
// 1.x, takes as the flat-shaded colour.
#include <cstddef>
#include <vector>

#include "platform/fixed_function/layer.h"

namespace {

// One vertex as plain float arrays. The whole struct is the stride, so all four attribute streams
// read interleaved out of one vector.
struct ImmediateVertex {
    float position[4];
    float colour[4];
    float texCoord[4];
    float normal[3];
};

// The current values a new context starts with: white colour, texture coordinate (0, 0, 0, 1) and
// normal (0, 0, 1), in CurrentAttributes' field order of colour, texCoord, normal.
constexpr CurrentAttributes newContextAttributes = {{1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 1}};

// The current attributes outlive each glBegin/glEnd pair. Only the gathered vertices are cleared
// at begin.
struct Immediate {
    CurrentAttributes current = newContextAttributes;
    GLenum mode = GL_TRIANGLES;
    std::vector<ImmediateVertex> vertices;
};

// resetImmediate replaces this whole object, which puts back both the attributes and the mode.
Immediate immediate;

// Each vertex copies the current attributes as they stand at this call, so a colour set after a
// vertex reaches only later vertices. The w coordinate is always 1.
void addVertex(float x, float y, float z) {
    const CurrentAttributes& c = immediate.current;
    immediate.vertices.push_back({{x, y, z, 1},
                                  {c.colour[0], c.colour[1], c.colour[2], c.colour[3]},
                                  {c.texCoord[0], c.texCoord[1], c.texCoord[2], c.texCoord[3]},
                                  {c.normal[0], c.normal[1], c.normal[2]}});
}

// Each whole quad (a b c d) as the triangles (a b d) and (b c d).
std::vector<ImmediateVertex> quadTriangles(const std::vector<ImmediateVertex>& quads) {
    std::vector<ImmediateVertex> triangles;
    // The test q + 3 < size drops a trailing partial quad: with 6 vertices only q = 0 runs, since
    // at q = 4, 7 < 6 fails, and 6 triangle vertices come out.
    for (std::size_t q = 0; q + 3 < quads.size(); q += 4) {
        // The quad at q = 4 yields 4 5 7 5 6 7.
        for (const std::size_t k : {0, 1, 3, 1, 2, 3}) triangles.push_back(quads[q + k]);
    }
    return triangles;
}

}  // namespace

const CurrentAttributes& currentAttributes() { return immediate.current; }
void resetImmediate() { immediate = Immediate{}; }

// Vertices left from a begin that had no end are discarded here.
void fixedBegin(GLenum mode) {
    immediate.mode = mode;
    immediate.vertices.clear();
}

void fixedEnd() {
    const bool quads = immediate.mode == GL_QUADS;
    const std::vector<ImmediateVertex> triangles =
        quads ? quadTriangles(immediate.vertices) : std::vector<ImmediateVertex>{};
    const std::vector<ImmediateVertex>& drawn = quads ? triangles : immediate.vertices;
    // Zero vertices, or quads with fewer than four, leave nothing to draw, and no draw call is
    // made.
    if (drawn.empty()) return;
    constexpr GLsizei stride = sizeof(ImmediateVertex);
    const ImmediateVertex& first = drawn.front();
    // Each source points at a field of the first vertex and steps by the struct size. A null
    // constant marks it as per-vertex data.
    const AttributeSource sources[attributeCount] = {
        {first.position, 4, stride, nullptr},
        {first.colour, 4, stride, nullptr},
        {first.texCoord, 4, stride, nullptr},
        {first.normal, 3, stride, nullptr},
    };
    // Quads go to ES as GL_TRIANGLES, since ES has no quad mode. Every other mode is passed
    // through unchanged.
    drawStreamed(quads ? GL_TRIANGLES : immediate.mode, sources,
                 static_cast<GLsizei>(drawn.size()), nullptr, 0);
}

void fixedVertex2i(GLint x, GLint y) {
    addVertex(static_cast<float>(x), static_cast<float>(y), 0);
}
void fixedVertex2f(GLfloat x, GLfloat y) { addVertex(x, y, 0); }
void fixedVertex3f(GLfloat x, GLfloat y, GLfloat z) { addVertex(x, y, z); }
void fixedVertex3fv(const GLfloat* v) { addVertex(v[0], v[1], v[2]); }

// A two-component coordinate sets r to 0 and q to 1, so a projective texture lookup divides by 1.
void fixedTexCoord2f(GLfloat s, GLfloat t) {
    float* texCoord = immediate.current.texCoord;
    texCoord[0] = s;
    texCoord[1] = t;
    texCoord[2] = 0;
    texCoord[3] = 1;
}
void fixedTexCoord2d(GLdouble s, GLdouble t) {
    fixedTexCoord2f(static_cast<float>(s), static_cast<float>(t));
}

void fixedColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    float* colour = immediate.current.colour;
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
    colour[3] = alpha;
}
void fixedColor3f(GLfloat red, GLfloat green, GLfloat blue) { fixedColor4f(red, green, blue, 1); }
// Bytes map onto 0 to 1: 255 gives 1.0 and 128 about 0.502.
void fixedColor3ub(GLubyte red, GLubyte green, GLubyte blue) {
    fixedColor4f(red / 255.0f, green / 255.0f, blue / 255.0f, 1);
}

void fixedNormal3fv(const GLfloat* v) {
    float* normal = immediate.current.normal;
    normal[0] = v[0];
    normal[1] = v[1];
    normal[2] = v[2];
}

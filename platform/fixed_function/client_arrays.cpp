// Vertex, colour and texture coordinate arrays in client memory, with glInterleavedArrays and
// the client attribute stack. WebGL2 draws from buffer objects only, so each draw streams the
// range of vertices its indices name.
#include <algorithm>
#include <vector>

#include "platform/fixed_function/layer.h"

namespace {

struct ClientArray {
    bool enabled = false;
    GLint size = 4;
    GLsizei stride = 0;  // 0: tightly packed
    const void* pointer = nullptr;
};

struct ClientArrays {
    ClientArray vertex;
    ClientArray colour;
    ClientArray texCoord;
};

struct ClientState {
    ClientArrays arrays;
    std::vector<ClientArrays> pushed;
};

ClientState client;

ClientArray* arrayOf(GLenum array) {
    switch (array) {
        case GL_VERTEX_ARRAY: return &client.arrays.vertex;
        case GL_COLOR_ARRAY: return &client.arrays.colour;
        case GL_TEXTURE_COORD_ARRAY: return &client.arrays.texCoord;
        default: return nullptr;
    }
}

// Only float arrays are taken: the show gives no other type.
void setPointer(ClientArray& array, GLint size, GLsizei stride, const void* pointer) {
    array.size = size;
    array.stride = stride;
    array.pointer = pointer;
}

// The source of first's vertex on, or the constant when the array is off.
AttributeSource sourceOf(const ClientArray& array, uint32_t first, const float* constant) {
    if (!array.enabled) return {nullptr, 4, 0, constant};
    const GLsizei stride =
        array.stride ? array.stride : static_cast<GLsizei>(array.size * sizeof(float));
    return {static_cast<const unsigned char*>(array.pointer) + static_cast<size_t>(first) * stride,
            array.size, stride, nullptr};
}

}  // namespace

void resetClientArrays() { client = ClientState{}; }

void fixedEnableClientState(GLenum array) {
    if (ClientArray* a = arrayOf(array)) a->enabled = true;
}

void fixedDisableClientState(GLenum array) {
    if (ClientArray* a = arrayOf(array)) a->enabled = false;
}

void fixedVertexPointer(GLint size, GLenum, GLsizei stride, const void* pointer) {
    setPointer(client.arrays.vertex, size, stride, pointer);
}

void fixedColorPointer(GLint size, GLenum, GLsizei stride, const void* pointer) {
    setPointer(client.arrays.colour, size, stride, pointer);
}

void fixedTexCoordPointer(GLint size, GLenum, GLsizei stride, const void* pointer) {
    setPointer(client.arrays.texCoord, size, stride, pointer);
}

// GL_T2F_V3F, the one format the show uses: two texture coordinates, then three position
// floats; the colour array goes off.
void fixedInterleavedArrays(GLenum, GLsizei stride, const void* pointer) {
    constexpr GLsizei packed = 5 * sizeof(float);
    const GLsizei step = stride ? stride : packed;
    const auto* bytes = static_cast<const unsigned char*>(pointer);
    client.arrays.colour.enabled = false;
    client.arrays.texCoord = {true, 2, step, bytes};
    client.arrays.vertex = {true, 3, step, bytes + 2 * sizeof(float)};
}

// Unsigned int indices, the show's only kind.
void fixedDrawElements(GLenum mode, GLsizei count, GLenum, const void* indices) {
    if (count <= 0 || !client.arrays.vertex.enabled) return;
    const auto* given = static_cast<const uint32_t*>(indices);
    const auto [lowest, highest] = std::minmax_element(given, given + count);
    const uint32_t first = *lowest;
    std::vector<uint32_t> rebased(given, given + count);
    for (uint32_t& index : rebased) index -= first;

    const CurrentAttributes& current = currentAttributes();
    const AttributeSource sources[attributeCount] = {
        sourceOf(client.arrays.vertex, first, nullptr),
        sourceOf(client.arrays.colour, first, current.colour),
        sourceOf(client.arrays.texCoord, first, current.texCoord),
        {nullptr, 3, 0, current.normal},
    };
    drawStreamed(mode, sources, static_cast<GLsizei>(*highest - first + 1), rebased.data(), count);
}

// GL_CLIENT_VERTEX_ARRAY_BIT, the one group the show saves.
void fixedPushClientAttrib(GLbitfield) { client.pushed.push_back(client.arrays); }

void fixedPopClientAttrib() {
    if (client.pushed.empty()) return;
    client.arrays = client.pushed.back();
    client.pushed.pop_back();
}

// The streams every draw goes through: its vertices copied attribute by attribute into one
// buffer object, its indices into another, then drawn with the program the state chooses.
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/fixed_function/layer.h"

namespace {

// One vertex array object and two buffer objects, made once and refilled by every draw; staging
// keeps its capacity across draws, since clear does not free it.
struct Streams {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    std::vector<unsigned char> staging;
};

Streams streams;

// Appends the source's values, tightly packed, to staging; the offset they start at.
std::size_t stage(const AttributeSource& source, GLsizei vertexCount) {
    const std::size_t start = streams.staging.size();
    const std::size_t valueBytes = static_cast<size_t>(source.size) * sizeof(float);
    streams.staging.resize(start + valueBytes * vertexCount);
    const auto* from = static_cast<const unsigned char*>(source.data);
    for (GLsizei v = 0; v < vertexCount; ++v) {
        std::memcpy(&streams.staging[start + v * valueBytes], from + v * source.stride, valueBytes);
    }
    return start;
}

}  // namespace

// All three objects stay bound from here on; drawStreamed's glBufferData calls rely on that. The
// element buffer binding belongs to the vertex array object, so that object is bound first.
int openStreams() {
    glGenVertexArrays(1, &streams.vertexArray);
    glBindVertexArray(streams.vertexArray);
    glGenBuffers(1, &streams.vertices);
    glGenBuffers(1, &streams.indices);
    glBindBuffer(GL_ARRAY_BUFFER, streams.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streams.indices);
    return streams.vertexArray && streams.vertices && streams.indices;
}

void closeStreams() {
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &streams.vertexArray);
    glDeleteBuffers(1, &streams.vertices);
    glDeleteBuffers(1, &streams.indices);
    streams = Streams{};
}

void drawStreamed(GLenum mode, const AttributeSource (&sources)[attributeCount],
                  GLsizei vertexCount, const uint32_t* indices, GLsizei indexCount) {
    streams.staging.clear();
    // An attribute taken from a constant keeps offset 0 and adds nothing to staging.
    std::size_t offsets[attributeCount] = {};
    for (int a = 0; a < attributeCount; ++a) {
        if (sources[a].data) offsets[a] = stage(sources[a], vertexCount);
    }
    // Each draw replaces the whole vertex buffer's contents with this frame's packed values.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streams.staging.size()),
                 streams.staging.data(), GL_STREAM_DRAW);
    for (GLuint a = 0; a < attributeCount; ++a) {
        const AttributeSource& source = sources[a];
        if (source.data) {
            glEnableVertexAttribArray(a);
            // Stride 0, because stage packed the values tightly; the offset counts bytes into the
            // bound vertex buffer.
            glVertexAttribPointer(a, source.size, GL_FLOAT, GL_FALSE, 0,
                                  reinterpret_cast<const void*>(offsets[a]));
        } else {
            glDisableVertexAttribArray(a);
            // Only the normal constant is three floats; colour and texture coordinate constants
            // pass all four.
            if (source.size == 3) {
                glVertexAttrib3fv(a, source.constant);
            } else {
                glVertexAttrib4fv(a, source.constant);
            }
        }
    }
    useProgramForState();
    // Without indices, vertices 0 to vertexCount - 1 are drawn in order.
    if (indices) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
                     indices, GL_STREAM_DRAW);
        glDrawElements(mode, indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawArrays(mode, 0, vertexCount);
    }
}

// Enable state and the calls ES 3.0 has as they are, or nearly: texturing, lighting and the
// shade model choose the program; the rest passes to the driver.
#include "platform/fixed_function/layer.h"

namespace {

// These four are held here rather than sent to ES 3.0, which has no lighting or fixed texturing
// capability. They choose the program.
struct Enables {
    bool texture2D = false;
    bool lighting = false;
    bool light0 = false;
    bool flat = false;
};

Enables enables;

void setCapability(GLenum cap, bool on) {
    switch (cap) {
        case GL_TEXTURE_2D: enables.texture2D = on; return;
        case GL_LIGHTING: enables.lighting = on; return;
        case GL_LIGHT0: enables.light0 = on; return;
        // Any other capability goes straight to the ES driver, and the driver reports it if it is
        // invalid.
        default: on ? glEnable(cap) : glDisable(cap);
    }
}

}  // namespace

bool texturingEnabled() { return enables.texture2D; }
bool lightingEnabled() { return enables.lighting; }
bool light0Enabled() { return enables.light0; }
bool flatShading() { return enables.flat; }
void resetEnables() { enables = Enables{}; }

void fixedEnable(GLenum cap) { setCapability(cap, true); }
void fixedDisable(GLenum cap) { setCapability(cap, false); }
// Any mode other than GL_FLAT counts as smooth.
void fixedShadeModel(GLenum mode) { enables.flat = mode == GL_FLAT; }

void fixedClear(GLbitfield mask) { glClear(mask); }
void fixedClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    glClearColor(red, green, blue, alpha);
}
// The double-precision GL 1.x values are narrowed to the float variants that ES provides.
void fixedClearDepth(GLclampd depth) { glClearDepthf(static_cast<float>(depth)); }
void fixedViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    glViewport(x, y, width, height);
}
void fixedBlendFunc(GLenum source, GLenum destination) { glBlendFunc(source, destination); }
void fixedDepthFunc(GLenum func) { glDepthFunc(func); }
void fixedDepthMask(GLboolean flag) { glDepthMask(flag); }
// Narrowed to float as well, for glDepthRangef.
void fixedDepthRange(GLclampd nearValue, GLclampd farValue) {
    glDepthRangef(static_cast<float>(nearValue), static_cast<float>(farValue));
}
void fixedCullFace(GLenum mode) { glCullFace(mode); }

// The modelview, projection and texture stacks, in single precision with the products summed
// in the order GL 1.x implementations use, so that vertices land where they land there.
#include <cmath>
#include <vector>

#include "platform/fixed_function/layer.h"

namespace {

// Column-major order, so translations sit in elements 12 to 14.
constexpr Matrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Each stack starts as a single identity, and the mode starts as modelview, as in a new context.
struct MatrixStacks {
    std::vector<Matrix> modelView{identity};
    std::vector<Matrix> projection{identity};
    std::vector<Matrix> texture{identity};
    GLenum mode = GL_MODELVIEW;
};

MatrixStacks stacks;

// Any mode other than projection or texture selects the modelview stack.
std::vector<Matrix>& currentStack() {
    switch (stacks.mode) {
        case GL_PROJECTION: return stacks.projection;
        case GL_TEXTURE: return stacks.texture;
        default: return stacks.modelView;
    }
}

// The stack is never empty, because fixedPopMatrix keeps its last entry.
Matrix& current() { return currentStack().back(); }

// Element at row r, column c.
float& at(Matrix& m, int r, int c) { return m.m[c * 4 + r]; }
// For example, row 1 and column 2 is element 9.
float at(const Matrix& m, int r, int c) { return m.m[c * 4 + r]; }

// The rotation by s = sin, c = cos of the angle about the unit axis (x, y, z); about a
// coordinate axis only the four entries that turn are written, as exactly as they come.
Matrix rotation(float s, float c, float x, float y, float z) {
    Matrix r = identity;
    // An axis along z is used without normalising; only the sign of z matters. The formula below
    // with z = 1 gives -s at (0, 1), and a negative z flips the sign, which turns by minus the
    // angle.
    if (x == 0 && y == 0) {
        at(r, 0, 0) = at(r, 1, 1) = c;
        at(r, 0, 1) = z < 0 ? s : -s;
        at(r, 1, 0) = -at(r, 0, 1);
    } else if (x == 0 && z == 0) {
        at(r, 0, 0) = at(r, 2, 2) = c;
        at(r, 0, 2) = y < 0 ? -s : s;
        at(r, 2, 0) = -at(r, 0, 2);
    } else if (y == 0 && z == 0) {
        at(r, 1, 1) = at(r, 2, 2) = c;
        at(r, 1, 2) = x < 0 ? s : -s;
        at(r, 2, 1) = -at(r, 1, 2);
    } else {
        // This general form needs a unit axis, which fixedRotatef supplies by normalising first.
        const float xx = x * x, yy = y * y, zz = z * z;
        const float xy = x * y, yz = y * z, zx = z * x;
        const float xs = x * s, ys = y * s, zs = z * s;
        const float oneMinusC = 1.0f - c;
        at(r, 0, 0) = oneMinusC * xx + c;
        at(r, 0, 1) = oneMinusC * xy - zs;
        at(r, 0, 2) = oneMinusC * zx + ys;
        at(r, 1, 0) = oneMinusC * xy + zs;
        at(r, 1, 1) = oneMinusC * yy + c;
        at(r, 1, 2) = oneMinusC * yz - xs;
        at(r, 2, 0) = oneMinusC * zx - ys;
        at(r, 2, 1) = oneMinusC * yz + xs;
        at(r, 2, 2) = oneMinusC * zz + c;
    }
    return r;
}

}  // namespace

// Computes the product a × b. Each entry sums its four products in the order k = 0, 1, 2, 3, left
// to right.
Matrix multiplied(const Matrix& a, const Matrix& b) {
    Matrix p;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            at(p, i, j) = at(a, i, 0) * at(b, 0, j) + at(a, i, 1) * at(b, 1, j) +
                          at(a, i, 2) * at(b, 2, j) + at(a, i, 3) * at(b, 3, j);
        }
    }
    return p;
}

const Matrix& modelViewMatrix() { return stacks.modelView.back(); }
const Matrix& projectionMatrix() { return stacks.projection.back(); }
const Matrix& textureMatrix() { return stacks.texture.back(); }

// Multiplying on the right makes the new transform act on vertices before those already in the
// matrix.
void multiplyCurrentMatrix(const Matrix& m) { current() = multiplied(current(), m); }

void resetMatrices() { stacks = MatrixStacks{}; }

void fixedMatrixMode(GLenum mode) { stacks.mode = mode; }
void fixedLoadIdentity() { current() = identity; }

void fixedPushMatrix() {
    std::vector<Matrix>& stack = currentStack();
    // The top is duplicated. The stack has no depth limit.
    stack.push_back(stack.back());
}

void fixedPopMatrix() {
    std::vector<Matrix>& stack = currentStack();
    // Popping the last entry is ignored, which keeps current() valid.
    if (stack.size() > 1) stack.pop_back();
}

void fixedTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    Matrix& m = current();
    for (int r = 0; r < 4; ++r) {
        // This is M × T with T a translation. Only column 3 changes, since T's other columns are
        // the identity. Starting from the identity, (2, 3, 4) makes column 3 equal (2, 3, 4, 1).
        at(m, r, 3) = at(m, r, 0) * x + at(m, r, 1) * y + at(m, r, 2) * z + at(m, r, 3);
    }
}

void fixedRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    // Degrees are converted and the sine and cosine taken in double, then rounded to float. At 90
    // degrees s is 1 and c is a tiny nonzero value rather than 0.
    const double radians = angle * M_PI / 180.0;
    const float s = static_cast<float>(std::sin(radians));
    const float c = static_cast<float>(std::cos(radians));
    // An axis with two zero components takes rotation()'s exact branch without normalising.
    const bool onAxis = (x == 0 && y == 0) || (x == 0 && z == 0) || (y == 0 && z == 0);
    if (!onAxis) {
        const float length = std::sqrt(x * x + y * y + z * z);
        // An off-axis vector of length 1.0e-4 or less leaves the matrix unchanged.
        if (length <= 1.0e-4f) return;
        x /= length;
        y /= length;
        z /= length;
    } else if (x == 0 && y == 0 && z == 0) {
        return;
    }
    multiplyCurrentMatrix(rotation(s, c, x, y, z));
}

void fixedOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearValue,
                GLdouble farValue) {
    const float l = static_cast<float>(left), r = static_cast<float>(right);
    const float b = static_cast<float>(bottom), t = static_cast<float>(top);
    const float n = static_cast<float>(nearValue), f = static_cast<float>(farValue);
    Matrix o = identity;
    // With left 0 and right 640, this scale is 2/640 and the offset below is -1, so x = 0 maps to
    // -1 and x = 640 maps to 1.
    at(o, 0, 0) = 2.0f / (r - l);
    at(o, 0, 3) = -(r + l) / (r - l);
    at(o, 1, 1) = 2.0f / (t - b);
    at(o, 1, 3) = -(t + b) / (t - b);
    at(o, 2, 2) = -2.0f / (f - n);
    at(o, 2, 3) = -(f + n) / (f - n);
    multiplyCurrentMatrix(o);
}

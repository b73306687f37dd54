// Light 0, the light model and the front material, and the terms the lit program takes from
// them, computed on the CPU as GL 1.x does: the light's position in eye space as the modelview
// stood at glLightfv, the products of light and material colours, the scene colour. The show's
// light is directional (w = 0), the viewer at infinity.
#include <cmath>

#include "platform/fixed_function/layer.h"

namespace {

struct Light {
    float ambient[4] = {0, 0, 0, 1};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {1, 1, 1, 1};
    float eyePosition[4] = {0, 0, 1, 0};
};

struct Material {
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    float specular[4] = {0, 0, 0, 1};
    float emission[4] = {0, 0, 0, 1};
    float shininess = 0;
};

struct Lighting {
    Light light;
    Material material;
    float modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    bool separateSpecular = false;
};

Lighting lighting;

void copy4(float* to, const float* from) {
    for (int i = 0; i < 4; ++i) to[i] = from[i];
}

void product(float* to, const float* a, const float* b) {
    for (int i = 0; i < 4; ++i) to[i] = a[i] * b[i];
}

// Scales v to unit length, a zero vector left as it is.
void normalise(float* v) {
    const float lengthSquared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (lengthSquared == 0) return;
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    for (int i = 0; i < 3; ++i) v[i] *= inverse;
}

}  // namespace

LightingTerms lightingTerms() {
    const Light& l = lighting.light;
    const Material& m = lighting.material;
    LightingTerms terms{};
    for (int i = 0; i < 3; ++i) {
        terms.sceneColour[i] = lighting.modelAmbient[i] * m.ambient[i] + m.emission[i];
    }
    terms.sceneColour[3] = m.diffuse[3];
    if (light0Enabled()) {
        product(terms.ambient, l.ambient, m.ambient);
        product(terms.diffuse, l.diffuse, m.diffuse);
        product(terms.specular, l.specular, m.specular);
    }
    for (int i = 0; i < 3; ++i) terms.direction[i] = l.eyePosition[i];
    normalise(terms.direction);
    const float eyeDirection[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) terms.halfVector[i] = terms.direction[i] + eyeDirection[i];
    normalise(terms.halfVector);
    terms.shininess = m.shininess;
    terms.separateSpecular = lighting.separateSpecular;
    return terms;
}

void resetLighting() { lighting = Lighting{}; }

void fixedLightfv(GLenum light, GLenum name, const GLfloat* params) {
    if (light != GL_LIGHT0) return;
    Light& l = lighting.light;
    switch (name) {
        case GL_DIFFUSE: copy4(l.diffuse, params); break;
        case GL_SPECULAR: copy4(l.specular, params); break;
        case GL_POSITION: {
            const Matrix& mv = modelViewMatrix();
            for (int r = 0; r < 4; ++r) {
                l.eyePosition[r] = mv.m[r] * params[0] + mv.m[4 + r] * params[1] +
                                   mv.m[8 + r] * params[2] + mv.m[12 + r] * params[3];
            }
            break;
        }
        default: break;
    }
}

void fixedLightModelfv(GLenum name, const GLfloat* params) {
    if (name == GL_LIGHT_MODEL_AMBIENT) copy4(lighting.modelAmbient, params);
}

void fixedLightModeli(GLenum name, GLint param) {
    if (name == GL_LIGHT_MODEL_COLOR_CONTROL) {
        lighting.separateSpecular = param == GL_SEPARATE_SPECULAR_COLOR;
    }
}

// The front face's material, the only one the show lights.
void fixedMaterialfv(GLenum, GLenum name, const GLfloat* params) {
    Material& m = lighting.material;
    switch (name) {
        case GL_AMBIENT_AND_DIFFUSE:
            copy4(m.ambient, params);
            copy4(m.diffuse, params);
            break;
        case GL_SPECULAR: copy4(m.specular, params); break;
        case GL_SHININESS: m.shininess = params[0]; break;
        default: break;
    }
}

#pragma once
// The GL 1.x calls the show makes, as the fixed-function layer provides them over OpenGL ES 3.0:
// the types (the same as Khronos' own, so that the layer may see both), the enums that ES 3.0
// lacks, and the layer's functions. The show reaches them through GL/gl.h, GL/glext.h and
// GL/glu.h, which name them as the show does; the layer, which also calls ES 3.0 functions of the
// same names, includes only this.
typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef int GLint;
typedef int GLsizei;
typedef unsigned int GLuint;
typedef unsigned char GLubyte;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

#define GL_QUADS 0x0007
#define GL_LIGHTING 0x0B50
#define GL_LIGHT_MODEL_AMBIENT 0x0B53
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
#define GL_POSITION 0x1203
#define GL_SHININESS 0x1601
#define GL_AMBIENT_AND_DIFFUSE 0x1602
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
#define GL_FLAT 0x1D00
#define GL_SMOOTH 0x1D01
#define GL_MODULATE 0x2100
#define GL_TEXTURE_ENV_MODE 0x2200
#define GL_TEXTURE_ENV 0x2300
#define GL_T2F_V3F 0x2A27
#define GL_LIGHT0 0x4000
#define GL_VERTEX_ARRAY 0x8074
#define GL_COLOR_ARRAY 0x8076
#define GL_TEXTURE_COORD_ARRAY 0x8078
#define GL_BGR_EXT 0x80E0
#define GL_LIGHT_MODEL_COLOR_CONTROL 0x81F8
#define GL_SINGLE_COLOR 0x81F9
#define GL_SEPARATE_SPECULAR_COLOR 0x81FA
#define GL_CLIENT_VERTEX_ARRAY_BIT 0x00000002

// Enable state, clearing and the per-fragment operations (state.cpp).
void fixedEnable(GLenum cap);
void fixedDisable(GLenum cap);
void fixedShadeModel(GLenum mode);
void fixedClear(GLbitfield mask);
void fixedClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void fixedClearDepth(GLclampd depth);
void fixedViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void fixedBlendFunc(GLenum source, GLenum destination);
void fixedDepthFunc(GLenum func);
void fixedDepthMask(GLboolean flag);
void fixedDepthRange(GLclampd nearValue, GLclampd farValue);
void fixedCullFace(GLenum mode);

// Matrix stacks (matrices.cpp).
void fixedMatrixMode(GLenum mode);
void fixedLoadIdentity();
void fixedPushMatrix();
void fixedPopMatrix();
void fixedTranslatef(GLfloat x, GLfloat y, GLfloat z);
void fixedRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void fixedOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearValue,
                GLdouble farValue);

// Immediate mode and the current vertex attributes (immediate.cpp).
void fixedBegin(GLenum mode);
void fixedEnd();
void fixedVertex2i(GLint x, GLint y);
void fixedVertex2f(GLfloat x, GLfloat y);
void fixedVertex3f(GLfloat x, GLfloat y, GLfloat z);
void fixedVertex3fv(const GLfloat* v);
void fixedTexCoord2f(GLfloat s, GLfloat t);
void fixedTexCoord2d(GLdouble s, GLdouble t);
void fixedColor3f(GLfloat red, GLfloat green, GLfloat blue);
void fixedColor3ub(GLubyte red, GLubyte green, GLubyte blue);
void fixedColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void fixedNormal3fv(const GLfloat* v);

// Client arrays (client_arrays.cpp).
void fixedEnableClientState(GLenum array);
void fixedDisableClientState(GLenum array);
void fixedVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void fixedColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void fixedTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void fixedInterleavedArrays(GLenum format, GLsizei stride, const void* pointer);
void fixedDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void fixedPushClientAttrib(GLbitfield mask);
void fixedPopClientAttrib();

// Light, light model and material (lighting.cpp).
void fixedLightfv(GLenum light, GLenum name, const GLfloat* params);
void fixedLightModelfv(GLenum name, const GLfloat* params);
void fixedLightModeli(GLenum name, GLint param);
void fixedMaterialfv(GLenum face, GLenum name, const GLfloat* params);

// Textures and the texture environment (textures.cpp).
void fixedGenTextures(GLsizei count, GLuint* names);
void fixedDeleteTextures(GLsizei count, const GLuint* names);
void fixedBindTexture(GLenum target, GLuint name);
void fixedTexParameteri(GLenum target, GLenum name, GLint param);
void fixedTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                     GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels);
void fixedTexEnvf(GLenum target, GLenum name, GLfloat param);

// The two GLU calls (glu.cpp).
void fixedGluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
GLint fixedGluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                             GLenum format, GLenum type, const void* data);

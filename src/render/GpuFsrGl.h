#pragma once
// The OpenGL back end's shared pieces: the entry points looked up by name, shader compilation and linking,
// the full-viewport quad and the guard that every pass draws under.
//
// SDL's OpenGL renderer caches its viewport, bound texture, program and blend state and sends them only when
// they change. A pass therefore flushes SDL's queue first, then puts back the program, viewport, blend factors,
// blending and scissoring it found, and releases its textures through SDL (`unbindGlTexture`), which makes SDL
// bind its own texture again on its next draw.

#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

namespace kx1 {

namespace GpuFsr {

struct Gl {
    void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(APIENTRY* Begin)(GLenum) = nullptr;
    void(APIENTRY* End)() = nullptr;
    void(APIENTRY* Vertex2f)(GLfloat, GLfloat) = nullptr;
    void(APIENTRY* GetIntegerv)(GLenum, GLint*) = nullptr;
    GLboolean(APIENTRY* IsEnabled)(GLenum) = nullptr;
    void(APIENTRY* Enable)(GLenum) = nullptr;
    void(APIENTRY* Disable)(GLenum) = nullptr;
    void(APIENTRY* BlendFuncSeparate)(GLenum, GLenum, GLenum, GLenum) = nullptr;
    GLuint(APIENTRY* CreateShader)(GLenum) = nullptr;
    void(APIENTRY* ShaderSource)(GLuint, GLsizei, const GLchar* const*, const GLint*) = nullptr;
    void(APIENTRY* CompileShader)(GLuint) = nullptr;
    void(APIENTRY* GetShaderiv)(GLuint, GLenum, GLint*) = nullptr;
    void(APIENTRY* GetShaderInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*) = nullptr;
    GLuint(APIENTRY* CreateProgram)() = nullptr;
    void(APIENTRY* AttachShader)(GLuint, GLuint) = nullptr;
    void(APIENTRY* LinkProgram)(GLuint) = nullptr;
    void(APIENTRY* GetProgramiv)(GLuint, GLenum, GLint*) = nullptr;
    void(APIENTRY* GetProgramInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*) = nullptr;
    void(APIENTRY* UseProgram)(GLuint) = nullptr;
    GLint(APIENTRY* GetUniformLocation)(GLuint, const GLchar*) = nullptr;
    void(APIENTRY* Uniform1i)(GLint, GLint) = nullptr;
    void(APIENTRY* Uniform1f)(GLint, GLfloat) = nullptr;
    void(APIENTRY* Uniform2f)(GLint, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* Uniform4f)(GLint, GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* CopyTexSubImage2D)(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei) = nullptr;
    // Looked up without being required.
    void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint) = nullptr;
    void(APIENTRY* ActiveTexture)(GLenum) = nullptr;
    void(APIENTRY* BindTexture)(GLenum, GLuint) = nullptr;
};

extern Gl gl;

// Looks every entry point up; false when a required one is missing (each logged).
bool loadGlFunctions();
// The shader, or 0: the compiler's log goes to `error` when given (up to 4095 characters), else to the log.
GLuint compileGlShader(GLenum type, const std::string& source, const char* name, std::string* error = nullptr);
// The fragment source linked with the pass-through vertex shader, or 0 (logged, or in `error` when given).
GLuint linkGlProgram(const std::string& fragment, const char* name, std::string* error = nullptr);
// One triangle strip over the whole viewport.
void drawQuad();
// The program's uniform, when it declares it.
void uniform1i(GLuint program, const char* name, int value);
void uniform1f(GLuint program, const char* name, float value);
void uniform2f(GLuint program, const char* name, float x, float y);
void uniform4f(GLuint program, const char* name, float x, float y, float z, float w);

// Taken after `SDL_RenderFlush`: the program, viewport, blend factors, blending and scissoring; switches
// blending and scissoring off and puts everything back when it goes.
struct SavedGl {
    GLint program = 0;
    GLint viewport[4] = {};
    GLint blend[4] = {};
    bool blending = false;
    bool scissor = false;

    SavedGl();
    ~SavedGl();
    SavedGl(const SavedGl&) = delete;
    SavedGl& operator=(const SavedGl&) = delete;
};

// The fragment sources of the back end's own passes.
extern const char* const easuSource;
extern const char* const rcasSource;
extern const char* const stylizedSource;
extern const char* const colourSource;

// A texture the back end keeps for reuse, with its size.
struct OwnTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

// The OpenGL back end's programs and textures, all of the renderer it was set up on (the passes do nothing on
// another one); when that renderer is destroyed, everything is forgotten and the back end is off.
struct GlState {
    SDL_Renderer* renderer = nullptr;
    GLuint easu = 0, rcas = 0, colour = 0, stylized = 0;
    OwnTexture layers[2];
    OwnTexture intermediates[2];
    OwnTexture effectCopy;
    OwnTexture frameCopy;
};
GlState& glState();
// The slot's texture at exactly w x h (see `layerTexture`).
SDL_Texture* ownTexture(SDL_Renderer* renderer, OwnTexture& slot, int w, int h);
// Gives back the textures (while their renderer lives) and forgets the programs: before a new set-up.
void resetGlState();
// The back end's renderer was destroyed (defined with the module state): the back end is off.
void backEndGone();
// The stylized pass is chosen in place of RCAS.
bool stylizedChosen();

} // namespace GpuFsr

} // namespace kx1

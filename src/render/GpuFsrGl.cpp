/*
 * Holds the OpenGL entry points, the programs and textures of one renderer, and the helpers that
 * the passes draw with. loadGlFunctions fills the function table, and everything else here that
 * touches OpenGL calls through it, so it must run first with a context current. A pass then takes
 * a SavedGl, puts a program in use, sets its uniforms by name and calls drawQuad; the guard's
 * destructor puts the former state back. Textures are made on demand through ownTexture and stay
 * in the shared state until they are given back or their renderer is destroyed.
 */
#include "render/GpuFsrGl.h"

#include "render/GpuFsr.h"
#include "render/RenderScale.h"

namespace kx1 {

namespace GpuFsr {

Gl gl;

namespace {

GlState state;

// Stores whatever the lookup gives, null included. An optional function that is missing still
// answers true, so its users have to test the pointer before calling it.
template <class F> bool look(F& slot, const char* name, bool required) {
    slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (!slot && required)
        SDL_Log("[GpuFsr] missing OpenGL function %s", name);
    return slot != nullptr || !required;
}

void giveBack(OwnTexture& t) {
    if (t.texture)
        SDL_DestroyTexture(t.texture);
    // Clearing the size along with the pointer leaves an empty slot, and the next ownTexture call
    // on it creates a texture afresh.
    t = OwnTexture{};
}

void giveBackTextures() {
    for (OwnTexture& t : state.layers)
        giveBack(t);
    for (OwnTexture& t : state.intermediates)
        giveBack(t);
    giveBack(state.effectCopy);
    giveBack(state.frameCopy);
}

// SDL destroys a renderer's textures with it: they and the programs of its context are only forgotten.
void watchRenderers() {
    // The static local registers the callback once, however often the back end is set up. The
    // callback reads the current state when it runs, so it follows whichever renderer was set up
    // last and ignores the others.
    static const int token = RenderScale::watchRenderers([](SDL_Renderer* gone) {
        if (gone != state.renderer)
            return;
        state = GlState{};
        backEndGone();
    });
    (void)token;
}

} // namespace

bool loadGlFunctions() {
    bool ok = true;
    // The &= operator evaluates its right side even when ok is already false, so one run looks up
    // and logs each missing function; && would stop at the first.
    ok &= look(gl.Viewport, "glViewport", true);
    ok &= look(gl.Begin, "glBegin", true);
    ok &= look(gl.End, "glEnd", true);
    ok &= look(gl.Vertex2f, "glVertex2f", true);
    ok &= look(gl.GetIntegerv, "glGetIntegerv", true);
    ok &= look(gl.IsEnabled, "glIsEnabled", true);
    ok &= look(gl.Enable, "glEnable", true);
    ok &= look(gl.Disable, "glDisable", true);
    ok &= look(gl.BlendFuncSeparate, "glBlendFuncSeparate", true);
    ok &= look(gl.CreateShader, "glCreateShader", true);
    ok &= look(gl.ShaderSource, "glShaderSource", true);
    ok &= look(gl.CompileShader, "glCompileShader", true);
    ok &= look(gl.GetShaderiv, "glGetShaderiv", true);
    ok &= look(gl.GetShaderInfoLog, "glGetShaderInfoLog", true);
    ok &= look(gl.CreateProgram, "glCreateProgram", true);
    ok &= look(gl.AttachShader, "glAttachShader", true);
    ok &= look(gl.LinkProgram, "glLinkProgram", true);
    ok &= look(gl.GetProgramiv, "glGetProgramiv", true);
    ok &= look(gl.GetProgramInfoLog, "glGetProgramInfoLog", true);
    ok &= look(gl.UseProgram, "glUseProgram", true);
    ok &= look(gl.GetUniformLocation, "glGetUniformLocation", true);
    ok &= look(gl.Uniform1i, "glUniform1i", true);
    ok &= look(gl.Uniform1f, "glUniform1f", true);
    ok &= look(gl.Uniform2f, "glUniform2f", true);
    ok &= look(gl.Uniform4f, "glUniform4f", true);
    ok &= look(gl.CopyTexSubImage2D, "glCopyTexSubImage2D", true);
    look(gl.TexParameteri, "glTexParameteri", false);
    look(gl.ActiveTexture, "glActiveTexture", false);
    look(gl.BindTexture, "glBindTexture", false);
    return ok;
}

GLuint compileGlShader(GLenum type, const std::string& source, const char* name, std::string* error) {
    const GLuint shader = gl.CreateShader(type);
    const GLchar* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint status = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status)
        return shader;
    char log[4096] = {};
    // The buffer starts zeroed and the limits stay below its size, so the log is terminated even
    // when it is cut short or the driver writes nothing.
    gl.GetShaderInfoLog(shader, error ? 4095 : 2047, nullptr, log);
    if (error)
        *error = log;
    else
        SDL_Log("[GpuFsr] %s shader failed to compile: %s", name, log);
    return 0;
}

GLuint linkGlProgram(const std::string& fragment, const char* name, std::string* error) {
    // The corners pass through as clip coordinates and no varyings are written, so a fragment
    // shader has to work out its position from gl_FragCoord and uniforms.
    static const std::string vertexSource = "\n#version 120\nvoid main() { gl_Position = gl_Vertex; }\n";
    // The vertex shader's failure is always logged: a caller's error text is for its own source.
    const GLuint vertex = compileGlShader(GL_VERTEX_SHADER, vertexSource, error ? "mod vertex" : name);
    if (!vertex) {
        if (error)
            *error = "the pass-through vertex shader didn't compile";
        return 0;
    }
    const GLuint fragmentShader = compileGlShader(GL_FRAGMENT_SHADER, fragment, name, error);
    if (!fragmentShader)
        return 0;
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragmentShader);
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    char log[4096] = {};
    gl.GetProgramInfoLog(program, error ? 4095 : 2047, nullptr, log);
    if (error)
        *error = log;
    else
        SDL_Log("[GpuFsr] %s program failed to link: %s", name, log);
    return 0;
}

// The four corners span clip space from -1 to 1, and the strip's two triangles share the diagonal
// from (1, -1) to (-1, 1). The viewport set beforehand therefore decides which pixels are covered.
void drawQuad() {
    gl.Begin(GL_TRIANGLE_STRIP);
    gl.Vertex2f(-1, -1);
    gl.Vertex2f(1, -1);
    gl.Vertex2f(-1, 1);
    gl.Vertex2f(1, 1);
    gl.End();
}

// glUniform calls write to the program in use, so `program` must be that one. A name the program
// doesn't declare, or that its linker dropped as unused, gives -1 and is skipped.
void uniform1i(GLuint program, const char* name, int value) {
    const GLint at = gl.GetUniformLocation(program, name);
    if (at >= 0)
        gl.Uniform1i(at, value);
}

void uniform1f(GLuint program, const char* name, float value) {
    const GLint at = gl.GetUniformLocation(program, name);
    if (at >= 0)
        gl.Uniform1f(at, value);
}

void uniform2f(GLuint program, const char* name, float x, float y) {
    const GLint at = gl.GetUniformLocation(program, name);
    if (at >= 0)
        gl.Uniform2f(at, x, y);
}

void uniform4f(GLuint program, const char* name, float x, float y, float z, float w) {
    const GLint at = gl.GetUniformLocation(program, name);
    if (at >= 0)
        gl.Uniform4f(at, x, y, z, w);
}

// Reads everything before switching anything off, since the destructor relies on the values found
// here.
SavedGl::SavedGl() {
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    gl.GetIntegerv(GL_BLEND_SRC_RGB, &blend[0]);
    gl.GetIntegerv(GL_BLEND_DST_RGB, &blend[1]);
    gl.GetIntegerv(GL_BLEND_SRC_ALPHA, &blend[2]);
    gl.GetIntegerv(GL_BLEND_DST_ALPHA, &blend[3]);
    blending = gl.IsEnabled(GL_BLEND);
    scissor = gl.IsEnabled(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);
}

SavedGl::~SavedGl() {
    gl.UseProgram(static_cast<GLuint>(program));
    gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    gl.BlendFuncSeparate(static_cast<GLenum>(blend[0]), static_cast<GLenum>(blend[1]), static_cast<GLenum>(blend[2]),
                         static_cast<GLenum>(blend[3]));
    // Blending is set either way because a pass may have enabled it under the guard, as drawLayer
    // does. Scissoring was switched off by the constructor, so it only needs enabling again.
    if (blending)
        gl.Enable(GL_BLEND);
    else
        gl.Disable(GL_BLEND);
    if (scissor)
        gl.Enable(GL_SCISSOR_TEST);
}

GlState& glState() {
    return state;
}

SDL_Texture* ownTexture(SDL_Renderer* renderer, OwnTexture& slot, int w, int h) {
    return layerTexture(renderer, slot.texture, slot.w, slot.h, w, h);
}

void resetGlState() {
    watchRenderers();
    // The textures go before the state is overwritten, because the state holds the only record of
    // them here.
    giveBackTextures();
    state = GlState{};
}

void releaseLayers(SDL_Renderer* renderer) {
    // The programs stay: the watch forgets them when the renderer itself goes.
    if (renderer && renderer == glState().renderer)
        giveBackTextures();
}

} // namespace GpuFsr

} // namespace kx1

// The OpenGL back end's mods' shaders: entry points looked up by name, mod fragment programs linked with the
// pass-through vertex shader, full-frame passes over the frame drawn so far, and sprites drawn through a
// program into a target texture. Every pass puts back the OpenGL state it changed (program, viewport,
// texture bindings, blending, scissoring), which SDL's renderer keeps cached and would not send again.

#include "render/GpuFsr.h"
#include "render/RenderScale.h"

#include <SDL_opengl.h>

#include <cmath>
#include <cstring>

namespace kx1 {

namespace GpuFsr {

namespace {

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

Gl gl;
bool glReady = false;             // the entry points were found on an OpenGL renderer with plain 2D textures
SDL_Texture* frameCopy = nullptr; // the effect copy of the frame, at the output size
int frameCopyW = 0, frameCopyH = 0;
SDL_Renderer* copyRenderer = nullptr;

template <class F> bool look(F& slot, const char* name, bool required) {
    slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (!slot && required)
        SDL_Log("[GpuFsr] missing OpenGL function %s", name);
    return slot != nullptr || !required;
}

bool loadGlFunctions() {
    bool ok = true;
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

GLuint compileShader(GLenum type, const std::string& source, const char* name, std::string* error) {
    const GLuint shader = gl.CreateShader(type);
    const GLchar* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint status = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status)
        return shader;
    char log[4096] = {};
    gl.GetShaderInfoLog(shader, error ? 4095 : 2047, nullptr, log);
    if (error)
        *error = log;
    else
        SDL_Log("[GpuFsr] %s shader failed to compile: %s", name, log);
    return 0;
}

void drawQuad() {
    gl.Begin(GL_TRIANGLE_STRIP);
    gl.Vertex2f(-1, -1);
    gl.Vertex2f(1, -1);
    gl.Vertex2f(-1, 1);
    gl.Vertex2f(1, 1);
    gl.End();
}

// The OpenGL state a pass changes, taken before and put back after it.
struct SavedGl {
    GLint program = 0;
    GLint viewport[4] = {};
    GLint blend[4] = {};
    bool blending = false;
    bool scissor = false;

    SavedGl() {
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
    ~SavedGl() {
        gl.UseProgram(static_cast<GLuint>(program));
        gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        gl.BlendFuncSeparate(static_cast<GLenum>(blend[0]), static_cast<GLenum>(blend[1]),
                             static_cast<GLenum>(blend[2]), static_cast<GLenum>(blend[3]));
        if (blending)
            gl.Enable(GL_BLEND);
        if (scissor)
            gl.Enable(GL_SCISSOR_TEST);
    }
    SavedGl(const SavedGl&) = delete;
    SavedGl& operator=(const SavedGl&) = delete;
};

std::string rendererName(SDL_Renderer* renderer) {
    RendererInfo info;
    return renderer && getRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
}

} // namespace

bool initModShaders(SDL_Renderer* renderer) {
    glReady = false;
    if (rendererName(renderer) != "opengl" || !loadGlFunctions())
        return false;
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
    float scale = 0;
    if (probe && bindGlTexture(probe, &scale, nullptr) == 0)
        unbindGlTexture(probe);
    if (probe)
        SDL_DestroyTexture(probe);
    if (std::fabs(scale - 1.0f) >= 0.001f) {
        SDL_Log("[GpuFsr] rectangle textures are not supported");
        return false;
    }
    glReady = true;
    return true;
}

bool modShadersOnOpenGl() {
    return glReady;
}

void setShaderParams(unsigned program, float width, float height, const std::vector<Param>& params) {
    const GLuint p = static_cast<GLuint>(program);
    const GLint size = gl.GetUniformLocation(p, "uSize");
    if (size >= 0)
        gl.Uniform2f(size, width, height);
    const GLint time = gl.GetUniformLocation(p, "uTime");
    if (time >= 0)
        gl.Uniform1f(time, static_cast<float>(SDL_GetTicks()) / 1000.0f);
    for (const Param& param : params) {
        const GLint at = gl.GetUniformLocation(p, param.name.c_str());
        if (at >= 0)
            gl.Uniform1f(at, param.value);
    }
}

int compileModShader(const std::string& source, std::string& error) {
    error.clear();
    if (!glReady) {
        error = "mods' shaders need the OpenGL renderer";
        return 0;
    }
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, "\n#version 120\nvoid main() { gl_Position = gl_Vertex; }\n",
                                        "mod vertex", nullptr);
    if (!vertex) {
        error = "the pass-through vertex shader didn't compile";
        return 0;
    }
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, source, "mod", &error);
    if (!fragment)
        return 0;
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[4096] = {};
        gl.GetProgramInfoLog(program, 4095, nullptr, log);
        error = log;
        return 0;
    }
    return static_cast<int>(program);
}

bool applyShader(SDL_Renderer* renderer, int program, const std::vector<Param>& params, bool linear) {
    if (!glReady || program == 0 || !renderer)
        return false;
    SDL_Texture* remembered = RenderScale::getRenderTarget(renderer);
    const RenderScale::View view = RenderScale::state(renderer).current;
    RenderScale::setRenderTarget(renderer, nullptr);
    // The remembered target and its view come back on every way out.
    struct Restore {
        SDL_Renderer* r;
        SDL_Texture* target;
        RenderScale::View view;
        ~Restore() {
            RenderScale::setRenderTarget(r, target);
            RenderScale::state(r).current = view;
            RenderScale::reapply(r);
        }
    } restore{renderer, remembered, view};

    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1)
        return false;
    // The copy goes with its renderer.
    static const int watch = RenderScale::watchRenderers([](SDL_Renderer* gone) {
        if (gone == copyRenderer) {
            frameCopy = nullptr;
            copyRenderer = nullptr;
        }
    });
    (void)watch;
    if (!frameCopy || copyRenderer != renderer || frameCopyW != w || frameCopyH != h) {
        if (frameCopy && copyRenderer == renderer)
            SDL_DestroyTexture(frameCopy);
        frameCopy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        copyRenderer = renderer;
        frameCopyW = w;
        frameCopyH = h;
        if (!frameCopy)
            return false;
        SDL_SetTextureBlendMode(frameCopy, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frameCopy, SDL_ScaleModeNearest);
    }
    // Binding flushes SDL's queued drawing and makes its context current.
    if (bindGlTexture(frameCopy, nullptr, nullptr) != 0)
        return false;
    {
        SavedGl saved;
        gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
        const bool filtered = linear && gl.TexParameteri;
        if (filtered) {
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        gl.Viewport(0, 0, w, h);
        gl.UseProgram(static_cast<GLuint>(program));
        const GLint colour = gl.GetUniformLocation(static_cast<GLuint>(program), "uColor");
        if (colour >= 0)
            gl.Uniform1i(colour, 0);
        setShaderParams(static_cast<unsigned>(program), static_cast<float>(w), static_cast<float>(h), params);
        drawQuad();
        if (filtered) {
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }
    unbindGlTexture(frameCopy);
    return true;
}

bool drawWithModShader(SDL_Renderer* renderer, int program, SDL_Texture* colour, SDL_Texture* normal,
                       SDL_Texture* target, int width, int height, const std::vector<Param>& params) {
    if (!glReady || !renderer || program == 0 || !colour || !normal || !target || !gl.ActiveTexture || !gl.BindTexture)
        return false;
    SDL_Texture* remembered = RenderScale::getRenderTarget(renderer);
    const RenderScale::View view = RenderScale::state(renderer).current;
    RenderScale::setRenderTarget(renderer, target);
    SDL_SetTextureScaleMode(colour, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(normal, SDL_ScaleModeNearest);
    bool drawn = false;
    gl.ActiveTexture(GL_TEXTURE1);
    if (bindGlTexture(normal, nullptr, nullptr) == 0) {
        gl.ActiveTexture(GL_TEXTURE0);
        if (bindGlTexture(colour, nullptr, nullptr) == 0) {
            {
                SavedGl saved;
                gl.Viewport(0, 0, width, height);
                const GLuint p = static_cast<GLuint>(program);
                gl.UseProgram(p);
                const GLint c = gl.GetUniformLocation(p, "uColor");
                if (c >= 0)
                    gl.Uniform1i(c, 0);
                const GLint n = gl.GetUniformLocation(p, "uNormal");
                if (n >= 0)
                    gl.Uniform1i(n, 1);
                setShaderParams(static_cast<unsigned>(program), static_cast<float>(width), static_cast<float>(height),
                                params);
                drawQuad();
            }
            unbindGlTexture(colour);
            drawn = true;
        }
        gl.ActiveTexture(GL_TEXTURE1);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        gl.Disable(GL_TEXTURE_2D);
    }
    gl.ActiveTexture(GL_TEXTURE0);
    RenderScale::setRenderTarget(renderer, remembered);
    RenderScale::state(renderer).current = view;
    RenderScale::reapply(renderer);
    return drawn;
}

} // namespace GpuFsr

} // namespace kx1

// Full-frame passes (the post effects and the mods' screen shaders) over the frame drawn so far, and sprites
// drawn through a mod's program into a target texture, on the OpenGL back end.

#include "render/GpuFsr.h"
#include "render/GpuFsrGl.h"
#include "render/RenderScale.h"
#include "render/RenderTargetGuard.h"

namespace kx1 {

namespace GpuFsr {

// The program must already be in use. Time is in seconds since SDL started, so 1500 ticks become
// 1.5. The parameters are set last, so one named "uTime" replaces the clock, and one that the
// shader doesn't declare is ignored.
void setShaderParams(unsigned program, float width, float height, const std::vector<Param>& params) {
    const GLuint p = static_cast<GLuint>(program);
    uniform2f(p, "uSize", width, height);
    uniform1f(p, "uTime", static_cast<float>(SDL_GetTicks()) / 1000.0f);
    for (const Param& param : params)
        uniform1f(p, param.name.c_str(), param.value);
}

int compileModShader(const std::string& source, std::string& error) {
    error.clear();
    if (!onOpenGl()) {
        error = "mods' shaders need the OpenGL renderer";
        return 0;
    }
    return static_cast<int>(linkGlProgram(source, "mod", &error));
}

int compileEffect(const std::string& glsl, std::string& error) {
    error.clear();
    switch (backEnd()) {
    case Direct3d11:
        error = "no Direct3D device";
        return 0;
    case SdlGpu:
        error = "no SDL GPU device";
        return 0;
    // With no back end at all this also lands here, and compileModShader gives the refusal.
    default:
        return compileModShader(glsl, error);
    }
}

bool applyShader(SDL_Renderer* renderer, int effect, const std::vector<Param>& params, bool linear) {
    GlState& s = glState();
    if (!onOpenGl() || effect == 0 || !renderer || renderer != s.renderer)
        return false;
    RenderTargetGuard restore(renderer);
    // A pass works on the window even when called with another target set, and the output size is
    // the window's only once the window is the target.
    RenderScale::setRenderTarget(renderer, nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1)
        return false;
    SDL_Texture* copy = ownTexture(renderer, s.effectCopy, w, h);
    if (!copy)
        return false;
    // The frame so far may still sit in SDL's queue; without the flush the copy below would miss
    // it.
    SDL_RenderFlush(renderer);
    if (bindGlTexture(copy, nullptr, nullptr) != 0)
        return false;
    {
        SavedGl saved;
        // Reads from the window's framebuffer into the bound copy, as a shader can't sample the
        // surface it is drawing on. Row 0 is the window's bottom row, so the copy runs the same
        // way up as gl_FragCoord.
        gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
        // Without glTexParameteri a request for linear filtering is quietly dropped and the pass
        // still runs.
        const bool filtered = linear && gl.TexParameteri;
        if (filtered) {
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        gl.Viewport(0, 0, w, h);
        const GLuint program = static_cast<GLuint>(effect);
        gl.UseProgram(program);
        uniform1i(program, "uColor", 0);
        setShaderParams(program, static_cast<float>(w), static_cast<float>(h), params);
        drawQuad();
        // The copy is kept for later passes, and one that asks for no filtering expects to find it
        // at nearest.
        if (filtered) {
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }
    unbindGlTexture(copy);
    return true;
}

bool drawWithModShader(SDL_Renderer* renderer, int program, SDL_Texture* colour, SDL_Texture* normal,
                       SDL_Texture* target, int width, int height, const std::vector<Param>& params) {
    // The last two functions are optional when the entry points are loaded, so they are tested
    // here, where two texture units are needed.
    if (!onOpenGl() || !renderer || renderer != glState().renderer || program == 0 || !colour || !normal || !target ||
        !gl.ActiveTexture || !gl.BindTexture)
        return false;
    RenderTargetGuard restore(renderer);
    RenderScale::setRenderTarget(renderer, target);
    SDL_RenderFlush(renderer);
    // Both textures keep nearest scaling after the call.
    SDL_SetTextureScaleMode(colour, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(normal, SDL_ScaleModeNearest);
    bool drawn = false;
    // The normal map goes on unit 1 first, so that unit 0 is the active one when the colour
    // texture is bound and the quad is drawn. The sampler values 0 and 1 below match these units.
    gl.ActiveTexture(GL_TEXTURE1);
    if (bindGlTexture(normal, nullptr, nullptr) == 0) {
        gl.ActiveTexture(GL_TEXTURE0);
        if (bindGlTexture(colour, nullptr, nullptr) == 0) {
            {
                SavedGl saved;
                gl.Viewport(0, 0, width, height);
                const GLuint p = static_cast<GLuint>(program);
                gl.UseProgram(p);
                uniform1i(p, "uColor", 0);
                uniform1i(p, "uNormal", 1);
                setShaderParams(p, static_cast<float>(width), static_cast<float>(height), params);
                drawQuad();
            }
            unbindGlTexture(colour);
            drawn = true;
        }
        gl.ActiveTexture(GL_TEXTURE1);
        if (!drawn)
            unbindGlTexture(normal);
        // Unit 1 is left with no texture and with texturing off, so that it adds nothing to later
        // fixed-function drawing.
        gl.BindTexture(GL_TEXTURE_2D, 0);
        gl.Disable(GL_TEXTURE_2D);
    }
    // Reached even when the normal map couldn't be bound: later texture binds act on the active
    // unit, and the passes in this program expect that to be unit 0.
    gl.ActiveTexture(GL_TEXTURE0);
    return drawn;
}

} // namespace GpuFsr

} // namespace kx1

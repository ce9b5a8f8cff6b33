// The OpenGL lighting's readiness, depth uploads and receiver draws, and the state guard they draw under.

#include "lighting/GpuLighting.h"

#include "lighting/GpuLightingImpl.h"
#include "render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace {

// Prefixed to the shadow source, because GLSL wants the version directive ahead of all other code.
// Version 430 matches the OpenGL 4.3 check in ready, and the compatibility profile suits a context
// that SDL's renderer shares.
constexpr const char* kVersion = "#version 430 compatibility\n";

// Process-wide, so one override applies to every GpuLighting object. While it holds a value, the
// environment variable is not consulted.
std::optional<std::string> switchOverride;

// The switch, read on every use: exactly one of the four values turns the card's paths on.
bool switchedOn() {
    // The pointer may lead into the override string, so it is used at once and not kept past a
    // later overrideSwitch.
    const char* value = GpuLighting::switchValue();
    if (!value)
        return false;
    for (const char* on : {"1", "ground", "surface", "atlas"})
        if (std::strcmp(value, on) == 0)
            return true;
    return false;
}

// The name is compared exactly, so SDL's other renderers, such as "opengles2" or "direct3d", are
// turned down even where they offer a similar interface.
bool isOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "opengl") == 0;
}

// The size of what SDL draws into now: the target texture, else the window's output.
void outputSize(SDL_Renderer* renderer, int& w, int& h) {
    // Both sizes are zeroed first, so a failing SDL query leaves 0 by 0 rather than whatever the
    // caller's variables held.
    w = h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        return;
    }
    SDL_GetRendererOutputSize(renderer, &w, &h);
}

// Stores the address even when it is null, so an optional entry point can be tested later through
// its slot.
template <class F> bool look(F& slot, const char* name) {
    slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return slot != nullptr;
}

// The texture binding call of the mask bind, looked up once per process.
using BindTextureFn = void(APIENTRY*)(GLenum, GLuint);
BindTextureFn maskBindTexture() {
    // The first answer is kept even when it is null; drawSurfaces checks for that and refuses the
    // call.
    static const BindTextureFn fn = reinterpret_cast<BindTextureFn>(SDL_GL_GetProcAddress("glBindTexture"));
    return fn;
}

// backendName and stats return references, so the values they give before an Impl exists need
// static storage.
const GpuLighting::Stats kNoStats{};
const std::string kCpuReference = "CPU reference";

} // namespace

GpuLighting::Impl::Impl() {
    // A stamp of -1 marks both slots as not built yet.
    built[0].stamp = built[1].stamp = -1;
}

// Object names mean something only in the context that made them. With another context current, or
// none, the deletes could hit foreign objects, so nothing is deleted then. A failed ready has
// already removed its own programs, which is why isReady can stand for the whole set.
GpuLighting::Impl::~Impl() {
    if (!isReady || SDL_GL_GetCurrentContext() != context)
        return;
    gl.DeleteProgram(groundProgram);
    gl.DeleteProgram(surfaceProgram);
    if (atlasProgram)
        gl.DeleteProgram(atlasProgram);
    const GLuint buffers[] = {groundVertices,  facesBuffer,     finalHeights[0],  finalHeights[1],
                              finalOwners[0],  finalOwners[1],  staticHeights[0], staticHeights[1],
                              staticOwners[0], staticOwners[1], staticCasters,    dynamicCasters,
                              ranks,           opacityBuffer};
    for (GLuint b : buffers)
        if (b)
            gl.DeleteBuffers(1, &b);
    for (IndexCacheEntry& e : indexCache)
        if (e.buffer)
            gl.DeleteBuffers(1, &e.buffer);
    gl.DeleteVertexArrays(1, &vertexArray);
    for (TimerSlot& t : timers) {
        gl.DeleteQueries(1, &t.start);
        gl.DeleteQueries(1, &t.end);
    }
}

// Fills the table of OpenGL functions through SDL and reports whether all the required ones were
// found. The &= form does not short-circuit, so the lookups go on after a miss and every slot gets
// a definite value.
bool GpuLighting::Impl::loadEntryPoints() {
    bool ok = true;
    ok &= look(gl.GetIntegerv, "glGetIntegerv");
    ok &= look(gl.IsEnabled, "glIsEnabled");
    ok &= look(gl.Enable, "glEnable");
    ok &= look(gl.Disable, "glDisable");
    ok &= look(gl.Viewport, "glViewport");
    ok &= look(gl.Scissor, "glScissor");
    ok &= look(gl.DrawElements, "glDrawElements");
    ok &= look(gl.DrawArrays, "glDrawArrays");
    ok &= look(gl.BindTexture, "glBindTexture");
    ok &= look(gl.ActiveTexture, "glActiveTexture");
    ok &= look(gl.Uniform1i, "glUniform1i");
    ok &= look(gl.GetIntegeri_v, "glGetIntegeri_v");
    ok &= look(gl.GenBuffers, "glGenBuffers");
    ok &= look(gl.DeleteBuffers, "glDeleteBuffers");
    ok &= look(gl.BindBuffer, "glBindBuffer");
    ok &= look(gl.BufferData, "glBufferData");
    ok &= look(gl.BindBufferBase, "glBindBufferBase");
    ok &= look(gl.DispatchCompute, "glDispatchCompute");
    ok &= look(gl.MemoryBarrier, "glMemoryBarrier");
    ok &= look(gl.GenVertexArrays, "glGenVertexArrays");
    ok &= look(gl.DeleteVertexArrays, "glDeleteVertexArrays");
    ok &= look(gl.BindVertexArray, "glBindVertexArray");
    ok &= look(gl.EnableVertexAttribArray, "glEnableVertexAttribArray");
    ok &= look(gl.VertexAttribPointer, "glVertexAttribPointer");
    ok &= look(gl.CreateShader, "glCreateShader");
    ok &= look(gl.ShaderSource, "glShaderSource");
    ok &= look(gl.CompileShader, "glCompileShader");
    ok &= look(gl.GetShaderiv, "glGetShaderiv");
    ok &= look(gl.GetShaderInfoLog, "glGetShaderInfoLog");
    ok &= look(gl.DeleteShader, "glDeleteShader");
    ok &= look(gl.CreateProgram, "glCreateProgram");
    ok &= look(gl.AttachShader, "glAttachShader");
    ok &= look(gl.LinkProgram, "glLinkProgram");
    ok &= look(gl.GetProgramiv, "glGetProgramiv");
    ok &= look(gl.GetProgramInfoLog, "glGetProgramInfoLog");
    ok &= look(gl.DeleteProgram, "glDeleteProgram");
    ok &= look(gl.UseProgram, "glUseProgram");
    ok &= look(gl.GetUniformLocation, "glGetUniformLocation");
    ok &= look(gl.Uniform1f, "glUniform1f");
    ok &= look(gl.Uniform2f, "glUniform2f");
    ok &= look(gl.Uniform4f, "glUniform4f");
    ok &= look(gl.BlendFuncSeparate, "glBlendFuncSeparate");
    ok &= look(gl.BlendEquationSeparate, "glBlendEquationSeparate");
    ok &= look(gl.GenQueries, "glGenQueries");
    ok &= look(gl.DeleteQueries, "glDeleteQueries");
    ok &= look(gl.QueryCounter, "glQueryCounter");
    ok &= look(gl.GetQueryObjectiv, "glGetQueryObjectiv");
    ok &= look(gl.GetQueryObjectui64v, "glGetQueryObjectui64v");
    // The result is left out of ok on purpose: only readAtlas needs this function, and it tests
    // the slot for null before use.
    look(gl.GetBufferSubData, "glGetBufferSubData");
    return ok;
}

// Returns the shader name, or 0 after deleting the failed shader and leaving the compiler's log in
// status. 0 is never a valid shader name, so callers can test the result directly.
GLuint GpuLighting::Impl::compileShader(GLenum type, const std::string& source) {
    const GLuint shader = gl.CreateShader(type);
    const GLchar* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    // The array starts zeroed and one byte less than its size is offered, so the text is
    // terminated even if the log fills it.
    char log[4096] = {};
    gl.GetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    status = log;
    gl.DeleteShader(shader);
    return 0;
}

// Takes over the shaders: they are deleted whether or not the link succeeds, so callers must not
// delete or reuse them. On failure the program goes too, status holds the linker's log and the
// result is 0.
GLuint GpuLighting::Impl::linkProgram(std::initializer_list<GLuint> shaders) {
    const GLuint program = gl.CreateProgram();
    for (GLuint s : shaders)
        gl.AttachShader(program, s);
    gl.LinkProgram(program);
    // OpenGL only flags an attached shader for deletion and frees it when its program goes, so
    // this is valid before the link status is read.
    for (GLuint s : shaders)
        gl.DeleteShader(s);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    char log[4096] = {};
    gl.GetProgramInfoLog(program, sizeof log - 1, nullptr, log);
    status = log;
    gl.DeleteProgram(program);
    return 0;
}

// Sets a uniform of the program in use, so UseProgram must come first; the program argument serves
// only to find the location. A name the linker dropped as unused gives -1 and is skipped, as in
// the other uniform helpers.
void GpuLighting::Impl::uniform1i(GLuint program, const char* name, int value) {
    const GLint at = gl.GetUniformLocation(program, name);
    if (at >= 0)
        gl.Uniform1i(at, value);
}

void GpuLighting::Impl::uniform1f(GLuint program, const char* name, float value) {
    const GLint at = gl.GetUniformLocation(program, name);
    if (at >= 0)
        gl.Uniform1f(at, value);
}

void GpuLighting::Impl::uniform2f(GLuint program, const char* name, float x, float y) {
    const GLint at = gl.GetUniformLocation(program, name);
    if (at >= 0)
        gl.Uniform2f(at, x, y);
}

void GpuLighting::Impl::uniform4f(GLuint program, const char* name, float x, float y, float z, float w) {
    const GLint at = gl.GetUniformLocation(program, name);
    if (at >= 0)
        gl.Uniform4f(at, x, y, z, w);
}

// Replaces the whole storage of the buffer and leaves it bound to target. An empty upload still
// allocates 4 bytes, with undefined contents, so the buffer can be bound as shader storage before
// real data arrives.
void GpuLighting::Impl::bufferData(GLenum target, GLuint buffer, size_t bytes, const void* data, GLenum usage) {
    gl.BindBuffer(target, buffer);
    gl.BufferData(target, static_cast<GLsizeiptr>(std::max<size_t>(bytes, 4)), bytes ? data : nullptr, usage);
}

// Ordinary alpha blending for colour, while the alpha channel accumulates coverage: a source alpha
// of 0.25 over a stored 0.5 gives 0.25 + 0.5 * 0.75 = 0.625. The changes are undone by the
// caller's GlStateGuard.
void GpuLighting::Impl::receiverBlend() {
    gl.Enable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Sets the viewport, scissor and projection so that receivers land where SDL's own draws would.
// The program must be in use, and a GlStateGuard must be alive to put the viewport and scissor
// back.
void GpuLighting::Impl::setTargetUniforms(GLuint program) {
    RenderScale::State& st = RenderScale::state(renderer);
    const float scaleX = st.current.scaleX, scaleY = st.current.scaleY;
    // With the scale held at 1, the viewport and clip are read in output pixels instead of scaled
    // units. The real scale is put back below and goes to the shader as renderScale, so no early
    // return may come between the two.
    st.current.scaleX = st.current.scaleY = 1;
    SDL_Rect view{0, 0, 0, 0};
    RenderScale::getViewport(renderer, &view);
    const bool clipping = st.current.clipEnabled;
    const SDL_Rect clip{static_cast<int>(std::floor(st.current.clipX)), static_cast<int>(std::floor(st.current.clipY)),
                        static_cast<int>(std::floor(st.current.clipW)), static_cast<int>(std::floor(st.current.clipH))};
    st.current.scaleX = scaleX;
    st.current.scaleY = scaleY;
    int outW = 0, outH = 0;
    outputSize(renderer, outW, outH);
    SDL_Texture* target = RenderScale::getRenderTarget(renderer);
    uniform2f(program, "viewSize", static_cast<float>(view.w), static_cast<float>(view.h));
    uniform2f(program, "renderScale", scaleX, scaleY);
    uniform1f(program, "targetSign", target ? 1.0f : -1.0f);
    // The orthographic projection SDL's renderer loads for this viewport (glOrtho of 0..w by 0..h, upside down for
    // the window), in the same single-precision terms, so that the surfaces land on the pixels and mask texels its
    // own draws of the same vertices reach.
    const float w = static_cast<float>(std::max(view.w, 1)), h = static_cast<float>(std::max(view.h, 1));
    // Column by column, this maps x from 0..w to -1..1: at w = 640 the factor is 0.003125, so x =
    // 640 gives 2 - 1 = 1. For a window y runs downwards, so y = 0 gives 1 and y = h gives -1; for
    // a texture target the sign is turned round.
    uniform4f(program, "projection[0]", 2.0f / w, 0, 0, 0);
    uniform4f(program, "projection[1]", 0, target ? 2.0f / h : 2.0f / -h, 0, 0);
    uniform4f(program, "projection[2]", 0, 0, -2, 0);
    uniform4f(program, "projection[3]", -1, target ? -1.0f : 1.0f, -1, 1);
    // OpenGL counts window rows from the bottom, SDL from the top. In a window 720 high, a view at
    // y = 10 with height 200 starts at 720 - 10 - 200 = 510. A texture target needs no flip.
    gl.Viewport(view.x, target ? view.y : outH - view.y - view.h, view.w, view.h);
    if (clipping) {
        gl.Enable(GL_SCISSOR_TEST);
        // The clip is relative to the viewport, so the view's offset is added before the same
        // flip. With outH 720, view.y 10, clip.y 20 and clip.h 100, the lower edge is at 720 - 100
        // - 20 - 10 = 590.
        gl.Scissor(clip.x + view.x, target ? clip.y + view.y : outH - clip.h - clip.y - view.y, clip.w, clip.h);
    } else {
        gl.Disable(GL_SCISSOR_TEST);
    }
}

// Keeps a copy of the last table and compares by value, so an unchanged table costs no transfer. A
// null table counts as an empty one, which sets opacityCount to 0.
void GpuLighting::Impl::uploadOpacity(const std::vector<float>* table) {
    static const std::vector<float> none;
    const std::vector<float>& wanted = table ? *table : none;
    if (opacityUploaded == wanted)
        return;
    opacityUploaded = wanted;
    opacityCount = static_cast<int32_t>(wanted.size());
    bufferData(GL_SHADER_STORAGE_BUFFER, opacityBuffer, wanted.size() * sizeof(float), wanted.data(), GL_STREAM_DRAW);
    stats.uploadBytes += wanted.size() * sizeof(float);
}

// Binds the data both receiver programs share: heights and owners of map 0 at bindings 0 and 1,
// those of map 1 at 2 and 3, and the opacity table at 6. Binding 4 belongs to the faces in
// drawSurfaces. The program must already be in use.
void GpuLighting::Impl::bindShadowInputs(GLuint program, float strength) {
    const char* atlasNames[2] = {"atlas[0]", "atlas[1]"};
    const char* directionNames[2] = {"direction[0]", "direction[1]"};
    for (int k = 0; k < 2; ++k) {
        const AtlasView& v = current[k];
        uniform4f(program, atlasNames[k], v.originX, v.originY, v.span, static_cast<float>(v.resolution));
        uniform2f(program, directionNames[k], v.offsetX, v.offsetY);
        uniform1f(program, k == 0 ? "softness[0]" : "softness[1]", v.softness);
        gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 2 * k, finalHeights[k]);
        gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 2 * k + 1, finalOwners[k]);
    }
    gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 6, opacityBuffer);
    uniform1i(program, "opacityCount", opacityCount);
    uniform1f(program, "sunBlend", sunBlend);
    uniform1f(program, "sunStrength", strength);
}

// Records the state that the receiver draws change, so that SDL's renderer finds the context as it
// left it. Create the guard after SDL_RenderFlush, since the flush itself changes the state to be
// recorded.
GpuLighting::Impl::GlStateGuard::GlStateGuard(const Gl& g) : gl(g) {
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    gl.GetIntegerv(GL_SHADER_STORAGE_BUFFER_BINDING, &storageBuffer);
    // Covers bindings 0 to 6, the range the receiver draws use. A new binding above 6 needs this
    // loop, the one in the destructor, the storage array and the limit check in ready to grow
    // together.
    for (GLuint i = 0; i < 7; ++i)
        gl.GetIntegeri_v(GL_SHADER_STORAGE_BUFFER_BINDING, i, &storage[i]);
    gl.GetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // The texture binding and the GL_TEXTURE_2D switch belong to a texture unit, and the masks go
    // on unit 0, so that unit is the one read. The caller's active unit is selected again at the
    // end.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &texture2d);
    texture2dEnabled = gl.IsEnabled(GL_TEXTURE_2D);
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    gl.GetIntegerv(GL_SCISSOR_BOX, scissorBox);
    gl.GetIntegerv(GL_BLEND_SRC_RGB, &blend[0]);
    gl.GetIntegerv(GL_BLEND_DST_RGB, &blend[1]);
    gl.GetIntegerv(GL_BLEND_SRC_ALPHA, &blend[2]);
    gl.GetIntegerv(GL_BLEND_DST_ALPHA, &blend[3]);
    gl.GetIntegerv(GL_BLEND_EQUATION_RGB, &equation[0]);
    gl.GetIntegerv(GL_BLEND_EQUATION_ALPHA, &equation[1]);
    blending = gl.IsEnabled(GL_BLEND);
    depthTest = gl.IsEnabled(GL_DEPTH_TEST);
    cullFace = gl.IsEnabled(GL_CULL_FACE);
    scissor = gl.IsEnabled(GL_SCISSOR_TEST);
    gl.ActiveTexture(static_cast<GLenum>(activeTexture));
}

GpuLighting::Impl::GlStateGuard::~GlStateGuard() {
    auto toggle = [&](GLenum cap, bool on) { on ? gl.Enable(cap) : gl.Disable(cap); };
    gl.UseProgram(static_cast<GLuint>(program));
    // The element buffer binding is part of the vertex array object, so restoring the object
    // brings the caller's index buffer back without a separate save.
    gl.BindVertexArray(static_cast<GLuint>(vertexArray));
    gl.BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    for (GLuint i = 0; i < 7; ++i)
        gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, i, static_cast<GLuint>(storage[i]));
    gl.ActiveTexture(GL_TEXTURE0);
    // Once masks were bound through SDL and unbound again, the recorded texture no longer matches
    // SDL's own idea of the state, so unit 0 is left with no texture and with 2D texturing off.
    gl.BindTexture(GL_TEXTURE_2D, textureTouched ? 0 : static_cast<GLuint>(texture2d));
    toggle(GL_TEXTURE_2D, !textureTouched && texture2dEnabled);
    gl.ActiveTexture(static_cast<GLenum>(activeTexture));
    // Has to follow the loop above, because BindBufferBase also overwrites the general storage
    // buffer binding.
    gl.BindBuffer(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(storageBuffer));
    gl.BlendFuncSeparate(static_cast<GLenum>(blend[0]), static_cast<GLenum>(blend[1]), static_cast<GLenum>(blend[2]),
                         static_cast<GLenum>(blend[3]));
    gl.BlendEquationSeparate(static_cast<GLenum>(equation[0]), static_cast<GLenum>(equation[1]));
    toggle(GL_BLEND, blending);
    toggle(GL_DEPTH_TEST, depthTest);
    toggle(GL_CULL_FACE, cullFace);
    toggle(GL_SCISSOR_TEST, scissor);
    gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    gl.Scissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
}

// An override wins over the environment variable, and the result is null when neither is set. A
// pointer into the override string lasts only until the override is changed.
const char* GpuLighting::switchValue() {
    return switchOverride ? switchOverride->c_str() : std::getenv("KX_LIGHTING_GPU");
}

// Passing nullopt removes the override and lets the environment variable decide again. The change
// shows at the next ready call.
void GpuLighting::overrideSwitch(const std::optional<std::string>& value) {
    switchOverride = value;
}

const std::optional<std::string>& GpuLighting::overriddenSwitch() {
    return switchOverride;
}

GpuLighting::GpuLighting() = default;
// Defined here rather than in the class, because destroying the owned Impl needs its complete
// type.
GpuLighting::~GpuLighting() = default;

// Does the whole set-up on the first call with the switch on, and afterwards only checks that the
// renderer and the current context are still the same. Switching off makes it return false but
// keeps the objects, so switching on again needs no rebuild.
bool GpuLighting::ready(SDL_Renderer* renderer) {
    if (!switchedOn())
        return false;
    if (!impl)
        impl = std::make_unique<Impl>();
    Impl& m = *impl;
    if (m.attempted)
        return m.isReady && renderer == m.renderer && SDL_GL_GetCurrentContext() == m.context;
    // Set before any check, so a failure is final for this object: later calls return false
    // without compiling again, and status keeps the reason.
    m.attempted = true;
    m.renderer = renderer;
    m.context = SDL_GL_GetCurrentContext();
    if (!m.context || !renderer || !isOpenGl(renderer)) {
        m.status = "requires SDL OpenGL renderer";
        return false;
    }
    if (!m.loadEntryPoints()) {
        m.status = "missing GL entry points";
        return false;
    }
    GLint major = 0, minor = 0;
    m.gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    m.gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    // Compares major and minor as a pair: 4.2 fails, while 4.3 and 5.0 pass.
    if (major < 4 || (major == 4 && minor < 3)) {
        m.status = "requires OpenGL 4.3";
        return false;
    }
    GLint vertexBlocks = 0, geometryBlocks = 0, bindings = 0;
    m.gl.GetIntegerv(GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS, &vertexBlocks);
    m.gl.GetIntegerv(GL_MAX_GEOMETRY_SHADER_STORAGE_BLOCKS, &geometryBlocks);
    m.gl.GetIntegerv(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS, &bindings);
    // The limits follow the bindings in use: a ground draw binds five storage buffers (0 to 3 and
    // 6), a surface draw adds the faces for six, and a highest index of 6 needs seven binding
    // points.
    if (vertexBlocks < 5 || geometryBlocks < 6 || bindings < 7) {
        m.status = "insufficient shader storage bindings";
        return false;
    }
    // SDL queues its draws. They are sent out first so that they run under SDL's own state and the
    // guard below records what they leave behind.
    if (SDL_RenderFlush(renderer) != 0) {
        m.status = "SDL could not flush the active renderer";
        return false;
    }

    Impl::GlStateGuard guard(m.gl);
    const std::string shadow = std::string(kVersion) + gpulighting::shadowSource;
    const GLuint groundVertex = m.compileShader(GL_VERTEX_SHADER, shadow + gpulighting::groundVertexSource);
    const GLuint colourFragment =
        groundVertex ? m.compileShader(GL_FRAGMENT_SHADER, gpulighting::colourFragmentSource) : 0;
    // Either compile may have failed. The fragment shader is tried only after the vertex shader
    // succeeded, so the vertex shader is the only one that can be left over to delete.
    if (!groundVertex || !colourFragment) {
        if (groundVertex)
            m.gl.DeleteShader(groundVertex);
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "[GpuLighting] CPU fallback: %s", m.status.c_str());
        return false;
    }
    m.groundProgram = m.linkProgram({groundVertex, colourFragment});
    if (!m.groundProgram)
        return false;
    GLuint stages[3] = {0, 0, 0};
    stages[0] = m.compileShader(GL_VERTEX_SHADER, gpulighting::surfaceVertexSource);
    if (stages[0])
        stages[1] = m.compileShader(GL_GEOMETRY_SHADER, shadow + gpulighting::surfaceGeometrySource);
    if (stages[1])
        stages[2] = m.compileShader(GL_FRAGMENT_SHADER, gpulighting::surfaceFragmentSource);
    // Each stage is compiled only if the one before it succeeded, so testing the last covers all
    // three. The ground program is dropped too, since readiness means both receivers work.
    if (!stages[2]) {
        for (GLuint s : stages)
            if (s)
                m.gl.DeleteShader(s);
        m.gl.DeleteProgram(m.groundProgram);
        m.groundProgram = 0;
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "[GpuLighting] surface CPU fallback: %s", m.status.c_str());
        return false;
    }
    m.surfaceProgram = m.linkProgram({stages[0], stages[1], stages[2]});
    if (!m.surfaceProgram) {
        m.gl.DeleteProgram(m.groundProgram);
        m.groundProgram = 0;
        return false;
    }

    m.gl.GenVertexArrays(1, &m.vertexArray);
    m.gl.GenBuffers(1, &m.groundVertices);
    for (int k = 0; k < 2; ++k) {
        m.gl.GenBuffers(1, &m.finalHeights[k]);
        m.gl.GenBuffers(1, &m.finalOwners[k]);
        // Gives each buffer its minimum storage, so a draw before the first uploadDepth still
        // binds real buffers.
        m.bufferData(GL_SHADER_STORAGE_BUFFER, m.finalHeights[k], 0, nullptr, GL_STREAM_DRAW);
        m.bufferData(GL_SHADER_STORAGE_BUFFER, m.finalOwners[k], 0, nullptr, GL_STREAM_DRAW);
    }
    m.gl.GenBuffers(1, &m.facesBuffer);
    m.gl.GenBuffers(1, &m.opacityBuffer);
    m.bufferData(GL_SHADER_STORAGE_BUFFER, m.opacityBuffer, 0, nullptr, GL_STREAM_DRAW);
    for (Impl::TimerSlot& t : m.timers) {
        m.gl.GenQueries(1, &t.start);
        m.gl.GenQueries(1, &t.end);
    }
    m.gl.BindVertexArray(m.vertexArray);
    m.gl.BindBuffer(GL_ARRAY_BUFFER, m.groundVertices);
    // Passes a byte offset in the pointer form that VertexAttribPointer takes. The layout is three
    // floats at 0, three at 12 and two at 24, in all the 32 bytes that drawGround counts per
    // vertex; a change to GroundVertex must be carried into both places.
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    m.gl.EnableVertexAttribArray(0);
    m.gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GroundVertex), at(0));
    m.gl.EnableVertexAttribArray(1);
    m.gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GroundVertex), at(12));
    m.gl.EnableVertexAttribArray(2);
    m.gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GroundVertex), at(24));

    // Set last, once every object exists, because the destructor relies on it to decide whether
    // there is anything to delete.
    m.isReady = true;
    m.status = "hybrid-development: GPU ground/surface receivers and clipping, CPU sun atlases/local rays";
    SDL_Log("[GpuLighting] %s", m.status.c_str());
    return true;
}

// Copies both sun maps and the opacity table to the card for the draws that follow. Each map must
// be square, with one height and one id per texel; a negative resolution counts as 0.
bool GpuLighting::uploadDepth(SDL_Renderer* renderer, const LightingAssets::SunDepth& map0,
                              const LightingAssets::SunDepth& map1, float sunBlend, float sunStrength) {
    if (!ready(renderer))
        return false;
    Impl& m = *impl;
    SDL_RenderFlush(renderer);
    Impl::GlStateGuard guard(m.gl);
    m.sunBlend = sunBlend;
    m.sunStrength = sunStrength;
    m.atlasBytes = 0;
    const LightingAssets::SunDepth* maps[2] = {&map0, &map1};
    for (int k = 0; k < 2; ++k) {
        const LightingAssets::SunDepth& map = *maps[k];
        const size_t n = static_cast<size_t>(std::max(map.resolution, 0)) * std::max(map.resolution, 0);
        // Checked before the slot changes: a view may never claim more texels than its buffers hold.
        if (map.heights.size() != n || map.ids.size() != n)
            return false;
        m.current[k] = AtlasView{map.resolution, map.originX, map.originY, map.extent,
                                 map.shiftX,     map.shiftY,  map.hour,    map.softness};
        m.finalResolution[k] = map.resolution;
        m.bufferData(GL_SHADER_STORAGE_BUFFER, m.finalHeights[k], n * 4, map.heights.data(), GL_STREAM_DRAW);
        m.bufferData(GL_SHADER_STORAGE_BUFFER, m.finalOwners[k], n * 4, map.ids.data(), GL_STREAM_DRAW);
        // One 4-byte height and one 4-byte id per texel: a map of 1024 by 1024 adds 8,388,608
        // bytes.
        m.stats.uploadBytes += 8 * n;
        m.atlasBytes += 8 * n;
    }
    m.uploadOpacity(map0.opacity);
    return true;
}

// Draws the ground triangles with the shadow data of the last uploadDepth. The vertices are sent
// again only when key or their number changes, so a caller that edits them without changing the
// number must pass a new key. An empty index list counts as success.
bool GpuLighting::drawGround(SDL_Renderer* renderer, const std::vector<GroundVertex>& vertices,
                             const std::vector<uint32_t>& indices, uint64_t key, float originX, float originY) {
    if (!ready(renderer))
        return false;
    if (indices.empty())
        return true;
    Impl& m = *impl;
    SDL_RenderFlush(renderer);
    Impl::GlStateGuard guard(m.gl);

    // Collects the timings of earlier draws that are finished. Availability is asked for first,
    // because fetching an unfinished result would make the processor wait for the card.
    for (Impl::TimerSlot& t : m.timers) {
        if (!t.pending)
            continue;
        GLint available = 0;
        m.gl.GetQueryObjectiv(t.end, GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available)
            continue;
        GLuint64 start = 0, end = 0;
        m.gl.GetQueryObjectui64v(t.start, GL_QUERY_RESULT, &start);
        m.gl.GetQueryObjectui64v(t.end, GL_QUERY_RESULT, &end);
        // The timestamps are in nanoseconds, so a difference of 2,500,000 is stored as 2.5 ms.
        m.stats.groundGpuMs = static_cast<double>(end - start) / 1e6;
        t.pending = false;
    }
    // The slots are used in turn. If the next one still waits for its result, this draw goes
    // untimed, since reusing its queries would lose the pending measurement.
    Impl::TimerSlot& timer = m.timers[m.frameTick++ % m.timers.size()];
    const bool timing = !timer.pending;
    if (timing)
        m.gl.QueryCounter(timer.start, GL_TIMESTAMP);

    // Bound before any index buffer, because GL_ELEMENT_ARRAY_BUFFER is recorded in the current
    // vertex array.
    m.gl.BindVertexArray(m.vertexArray);
    m.gl.BindBuffer(GL_ARRAY_BUFFER, m.groundVertices);
    if (key != m.vertexKey || vertices.size() != m.vertexCount) {
        m.gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(vertices.size() * 32, 4)),
                        vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
        m.vertexKey = key;
        m.vertexCount = vertices.size();
        m.stats.uploadBytes += vertices.size() * 32;
    }

    Impl::IndexCacheEntry* entry = nullptr;
    // Matches by content, not by address, so an equal list in another vector finds its buffer.
    // Unused entries hold no indices and cannot match, since an empty list has already returned.
    for (Impl::IndexCacheEntry& e : m.indexCache)
        if (e.indices.size() == indices.size() &&
            std::memcmp(e.indices.data(), indices.data(), indices.size() * 4) == 0) {
            entry = &e;
            break;
        }
    if (entry) {
        m.gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry->buffer);
    } else {
        // No match, so the entry with the oldest lastUse is overwritten, and its buffer object is
        // reused if it has one.
        entry = &m.indexCache[0];
        for (Impl::IndexCacheEntry& e : m.indexCache)
            if (e.lastUse < entry->lastUse)
                entry = &e;
        if (!entry->buffer)
            m.gl.GenBuffers(1, &entry->buffer);
        m.gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry->buffer);
        m.gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                        GL_STATIC_DRAW);
        // The copy is what later calls compare with, so it must change together with the buffer's
        // contents.
        entry->indices = indices;
        m.stats.uploadBytes += indices.size() * 4;
    }
    entry->lastUse = ++m.useTick;

    m.gl.UseProgram(m.groundProgram);
    m.bindShadowInputs(m.groundProgram, m.sunStrength);
    m.uniform2f(m.groundProgram, "origin", originX, originY);
    m.setTargetUniforms(m.groundProgram);
    m.receiverBlend();
    // The null pointer is an offset of 0 into the bound index buffer.
    m.gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++m.stats.groundDraws;
    if (timing) {
        m.gl.QueryCounter(timer.end, GL_TIMESTAMP);
        timer.pending = true;
    }
    uint64_t cached = 0;
    for (const Impl::IndexCacheEntry& e : m.indexCache)
        cached += e.indices.size() * 4;
    // Adds up the ground vertices, both maps and the cached index lists. The face and opacity
    // buffers are not part of the sum.
    m.stats.residentBytes = m.vertexCount * 32 + m.atlasBytes + cached;
    return true;
}

// Draws the faces as one point each, in batches that share a mask. All masks are resolved before
// the first draw, so a false result means that no batch was drawn. The strength comes from the
// argument here, not from the value uploadDepth stored.
bool GpuLighting::drawSurfaces(SDL_Renderer* renderer, const std::vector<Face>& faces,
                               const std::vector<SurfaceBatch>& batches, float surfaceScale, float originX,
                               float originY, float sunX, float sunY, float sunZ, float sunDirect, float reference,
                               float lamps, float sunStrength) {
    if (!ready(renderer))
        return false;
    if (faces.empty())
        return true;
    Impl& m = *impl;
    SDL_RenderFlush(renderer);
    Impl::GlStateGuard guard(m.gl);
    m.gl.UseProgram(m.surfaceProgram);
    m.gl.BindVertexArray(m.vertexArray);
    m.bufferData(GL_SHADER_STORAGE_BUFFER, m.facesBuffer, faces.size() * sizeof(Face), faces.data(), GL_STREAM_DRAW);
    m.gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 4, m.facesBuffer);
    m.stats.uploadBytes += faces.size() * sizeof(Face);
    m.bindShadowInputs(m.surfaceProgram, sunStrength);
    m.uniform1f(m.surfaceProgram, "surfaceScale", surfaceScale);
    m.uniform1f(m.surfaceProgram, "lamps", lamps);
    m.uniform1f(m.surfaceProgram, "reference", reference);
    m.uniform4f(m.surfaceProgram, "sun", sunX, sunY, sunZ, sunDirect);
    m.uniform2f(m.surfaceProgram, "origin", originX, originY);
    m.setTargetUniforms(m.surfaceProgram);
    m.receiverBlend();
    m.gl.ActiveTexture(GL_TEXTURE0);
    m.uniform1i(m.surfaceProgram, "mask", 0);

    // The masks of this call, bound through SDL (which flushes the texture's renderer) on unit 0. SDL's OpenGL
    // renderer binds a texture on its own target; with 2D cleared first, a texture that is not a 2D texture
    // leaves the 2D binding empty and is refused, as a null mask is.
    struct Mask {
        SDL_Texture* texture;
        GLuint name;
    };
    Mask table[4];
    int masks = 0;
    SDL_Texture* lastBound = nullptr;
    bool failed = false;
    const BindTextureFn bindTexture = maskBindTexture();
    for (const SurfaceBatch& batch : batches) {
        bool known = false;
        // Batches often repeat a mask, so each texture is bound through SDL once and its OpenGL
        // name remembered.
        for (int i = 0; i < masks; ++i)
            known |= table[i].texture == batch.mask;
        if (known)
            continue;
        // The table holds four different masks. A fifth refuses the whole call, while any number
        // of batches may share the four.
        if (masks == 4 || !batch.mask || !bindTexture) {
            failed = true;
            break;
        }
        bindTexture(GL_TEXTURE_2D, 0);
        if (bindGlTexture(batch.mask, nullptr, nullptr) != 0) {
            failed = true;
            break;
        }
        lastBound = batch.mask;
        GLint name = 0;
        m.gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        if (name == 0) {
            failed = true;
            break;
        }
        table[masks++] = {batch.mask, static_cast<GLuint>(name)};
    }
    if (lastBound) {
        unbindGlTexture(lastBound);
        // Tells the guard to leave unit 0 empty instead of restoring the earlier texture. It is
        // set before the failure return, so a refused call is cleaned up the same way.
        guard.textureTouched = true;
    }
    if (failed)
        return false;
    // SDL's texture bind switched to its own program state; ours is made current again for the draws.
    m.gl.UseProgram(m.surfaceProgram);
    m.gl.ActiveTexture(GL_TEXTURE0);
    for (const SurfaceBatch& batch : batches) {
        // Also protects the subtraction below, which is unsigned and would wrap for a firstFace
        // beyond the list.
        if (batch.faceCount == 0 || batch.firstFace >= faces.size())
            continue;
        GLuint name = 0;
        for (int i = 0; i < masks; ++i)
            if (table[i].texture == batch.mask)
                name = table[i].name;
        bindTexture(GL_TEXTURE_2D, name);
        // Cuts the batch at the end of the list: with 10 faces, firstFace 8 and faceCount 5, only
        // 10 - 8 = 2 are drawn.
        const uint32_t count =
            std::min<uint32_t>(batch.faceCount, static_cast<uint32_t>(faces.size()) - batch.firstFace);
        m.gl.DrawArrays(GL_POINTS, static_cast<GLint>(batch.firstFace), static_cast<GLsizei>(count));
        ++m.stats.surfaceDraws;
    }
    return true;
}

// Gives the outcome of the set-up: the working mode, the reason for a failure, or the processor
// path's name while no Impl exists. The reference follows later changes of status and ends with
// this object.
const std::string& GpuLighting::backendName() const {
    return impl ? impl->status : kCpuReference;
}

const GpuLighting::Stats& GpuLighting::stats() const {
    return impl ? impl->stats : kNoStats;
}

// A slot other than 0 or 1, or an object not yet set up, yields a default view instead of an
// error.
GpuLighting::AtlasView GpuLighting::atlasView(int slot) const {
    return impl && (slot == 0 || slot == 1) ? impl->current[slot] : AtlasView{};
}

// Reads one uploaded map back from the card. The outputs are emptied first, so a false result
// never leaves old data in them. The copy waits for the card to finish with the buffers, which
// makes it costly within a frame.
bool GpuLighting::readAtlas(SDL_Renderer* renderer, int slot, std::vector<float>& heights,
                            std::vector<uint32_t>& owners) {
    heights.clear();
    owners.clear();
    if ((slot != 0 && slot != 1) || !ready(renderer) || !impl->gl.GetBufferSubData)
        return false;
    Impl& m = *impl;
    const size_t n = static_cast<size_t>(m.current[slot].resolution) * m.current[slot].resolution;
    // Nothing is read unless the view and the buffers agree on the size, as n decides how many
    // bytes are fetched.
    if (n == 0 || m.finalResolution[slot] != m.current[slot].resolution)
        return false;
    SDL_RenderFlush(renderer);
    Impl::GlStateGuard guard(m.gl);
    heights.resize(n);
    owners.resize(n);
    // Makes earlier shader writes to buffers visible to the reads below; without it OpenGL does
    // not promise their order.
    m.gl.MemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    m.gl.BindBuffer(GL_SHADER_STORAGE_BUFFER, m.finalHeights[slot]);
    m.gl.GetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(n * 4), heights.data());
    m.gl.BindBuffer(GL_SHADER_STORAGE_BUFFER, m.finalOwners[slot]);
    m.gl.GetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(n * 4), owners.data());
    return true;
}

// Splits the quad along the diagonal from corner 0 to corner 2, so the corners must be given in
// order round its edge. Both triangles keep that winding.
void GpuLighting::addQuadTriangles(std::vector<Triangle>& list, const LightingAssets::Point (&p)[4],
                                   const LightingAssets::Point& normal, uint32_t owner) {
    auto corner = [](float(&out)[4], const LightingAssets::Point& c, float w) {
        out[0] = c.x;
        out[1] = c.y;
        out[2] = c.z;
        out[3] = w;
    };
    static const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : triangles) {
        Triangle r;
        // The normal travels in the fourth components: x with the first corner, y with the second,
        // z with the third. It belongs to the whole triangle, not to the single corners.
        corner(r.a, p[t[0]], normal.x);
        corner(r.b, p[t[1]], normal.y);
        corner(r.c, p[t[2]], normal.z);
        r.owner[0] = owner;
        list.push_back(r);
    }
}

} // namespace kx1

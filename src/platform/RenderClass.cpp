// The renderer over GL 3.3 core: one shader pair reproduces the fixed-function states the game uses.
#include "platform/RenderClass.h"

#include <SDL.h>
// Draws screen-space sprites, rectangles and polygons by collecting them in a batch and sending it
// to GL later. The setters change state_; Queue copies it with the texture into a run, and
// SendDraws applies the runs and draws them in order. Clears wait too: pending_ for the bound
// target, backPending_ for the back buffer while another target is bound, depthWaiting_ for the
// depth of other targets. EnsureDevice goes before GL work and builds the device objects again for
// a new context. The texture loaders open a picture with BmpDecoder and give its rows to
// DeviceTexture.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/BmpDecoder.h"
#include "platform/D3DDeviceData.h"
#include "platform/DecodePool.h"
#include "platform/DeviceTexture.h"
#include "platform/ErrorReport.h"
#include "platform/GlyphAtlas.h"
#include "platform/MappedBytes.h"
#include "platform/PackFile.h"

namespace {

// Pixel centres at integers, y down, in the current target's pixels; depth 0..1 as given. Edges that
// fall on pixel centres (rectangles at integer coordinates) cover what they would under the classic
// top-left rule whatever the driver's own rule: the geometry moves up and left by one sub-pixel step
// and the fragment shader takes the texture coordinates back to where they were. Every vertex has
// w = 1, so interpolation in screen space gives the perspective-correct values exactly, without
// the division by the interpolated 1/w the rasteriser would do for every fragment.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUV;
uniform vec2 uTarget;
noperspective out vec4 vColour;
noperspective out vec2 vUV;
void main()
{
    const float kNudge = 1.0 / 256.0;
    gl_Position = vec4((aPos.x + 0.5 - kNudge) / uTarget.x * 2.0 - 1.0, 1.0 - (aPos.y + 0.5 - kNudge) / uTarget.y * 2.0,
                       aPos.z * 2.0 - 1.0, 1.0);
    vColour = aColour;
    vUV = aUV;
}
)";

// Stage 0: colour = op(texture, diffuse), alpha = texture * diffuse; alpha 0 is discarded (alpha
// test greater than 0), so it neither draws nor writes depth. No texture reads white. Each program
// is this source with its choices defined: ALPHA_TEST (left out for opaque draws, whose every
// fragment passes it: without a discard the software rasteriser takes its fast path for opaque
// triangles), USE_TEX (1 a texture, 2 a rectangle texture, sampled in texels) and COLOUR_OP.
const char* kFragmentVersion = "#version 330 core\n";
// The UV correction subtracts the 1/256 pixel step in x and adds it in y, because dFdy counts
// upwards on screen. The alpha limit of 0.5 / 255 is half an 8-bit step: the lowest stored alpha
// above 0, 1 / 255, passes. An operation with no branch of its own falls to the last one, texture
// times diffuse.
const char* kFragmentShader = R"(
noperspective in vec4 vColour;
noperspective in vec2 vUV;
#if USE_TEX == 2
uniform sampler2DRect uTex;
#else
uniform sampler2D uTex;
#endif
out vec4 fragColour;
void main()
{
#if USE_TEX
    const float kNudge = 1.0 / 256.0;
    vec2 uv = vUV - kNudge * dFdx(vUV) + kNudge * dFdy(vUV);
    vec4 t = texture(uTex, uv);
#else
    vec4 t = vec4(1.0);
#endif
    vec4 d = vColour;
    vec3 rgb;
#if COLOUR_OP == 7
    rgb = min(t.rgb + d.rgb, vec3(1.0));
#elif COLOUR_OP == 2
    rgb = t.rgb;
#elif COLOUR_OP == 3 || COLOUR_OP == 1
    rgb = d.rgb;
#elif COLOUR_OP == 5
    rgb = min(t.rgb * d.rgb * 2.0, vec3(1.0));
#elif COLOUR_OP == 6
    rgb = min(t.rgb * d.rgb * 4.0, vec3(1.0));
#elif COLOUR_OP == 8
    rgb = clamp(t.rgb + d.rgb - 0.5, 0.0, 1.0);
#elif COLOUR_OP == 10
    rgb = max(t.rgb - d.rgb, vec3(0.0));
#else
    rgb = t.rgb * d.rgb;
#endif
    float a = t.a * d.a;
#if ALPHA_TEST
    if (a < 0.5 / 255.0) discard;
#endif
    fragColour = vec4(rgb, a);
}
)";

// The parts are joined as head, define, source, because GLSL wants the #version line before the
// defines. The vertex shader carries its version in its own text and passes neither. A compile
// error is logged, the shader object is freed and 0 comes back.
GLuint Compile(GLenum kind, const char* source, const char* head = "", const char* define = "")
{
    GLuint s = glCreateShader(kind);
    const char* parts[3] = {head, define, source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        SDL_Log("shader: %s", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Turns z round: a larger z gives a smaller depth and so lies nearer under GL_LEQUAL. With
// farDepth 1000, z 250 gives 0.75 and z 1000 or more gives 0; z of 0 or below counts as 0.001,
// just short of depth 1.
float MapDepth(float z, float farDepth)
{
    if (z <= 0.0f) z = 0.001f;
    if (z > farDepth) z = farDepth;
    float d = 1.0f - z / farDepth;
    return std::clamp(d, 0.0f, 1.0f);
}

// Blend factors of modes 1 to 6 (source, destination); the same factors act on the alpha.
const GLenum kBlend[7][2] = {
    {GL_ONE, GL_ZERO},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE},
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ZERO, GL_ONE_MINUS_SRC_COLOR},
    {GL_ONE_MINUS_DST_COLOR, GL_ZERO},
    {GL_ZERO, GL_SRC_COLOR},
};

}  // namespace

int RenderClass::TextureKind(const DrawState& s) { return s.texture == 0 ? 0 : s.rect ? 2 : 1; }

// Numbers the programs without overlap: 2 alpha-test choices times 3 texture kinds make 6 slots
// for one operation. An opaque draw with a rectangle texture and operation 2 gets 1 + 4 + 12 = 17.
// Operations from kOpKinds on share the modulate slot.
int RenderClass::ProgramIndex(bool opaque, int textureKind, uint32_t colourOp)
{
    const int op = colourOp < kOpKinds ? static_cast<int>(colourOp) : kOpModulate;
    return (opaque ? 1 : 0) + 2 * textureKind + 6 * op;
}

// Gives the program for a state, made on first use, and leaves it current. There are two sets, one
// for the back buffer and one for other framebuffers, because a program keeps its own uTarget and
// BindTarget refreshes just the set in use. After a failed compile or link the slot stays empty
// and program_ is unchanged.
const RenderClass::Program* RenderClass::UseProgram(const DrawState& s)
{
    Program& p = programs_[framebuffer_ == 0 ? 0 : 1][ProgramIndex(s.opaque, TextureKind(s), s.colourOp)];
    if (p.name == 0) {
        const std::string defines = std::string("#define ALPHA_TEST ") + (s.opaque ? "0" : "1") +
                                    "\n#define USE_TEX " + std::to_string(TextureKind(s)) + "\n#define COLOUR_OP " +
                                    std::to_string(s.colourOp < kOpKinds ? s.colourOp : kOpModulate) + "\n";
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, kFragmentVersion, defines.c_str());
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            if (fs) glDeleteShader(fs);
            return nullptr;
        }
        GLuint prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &linked);
        if (!linked) {
            glDeleteProgram(prog);
            return nullptr;
        }
        p.name = prog;
        ++programsMade_;
        p.uTarget = glGetUniformLocation(prog, "uTarget");
        glUseProgram(prog);
        glUniform1i(glGetUniformLocation(prog, "uTex"), 0);
        // BindTarget sets the size in programs that exist when it runs; one made later takes the
        // current size here.
        glUniform2f(p.uTarget, static_cast<float>(targetW_), static_cast<float>(targetH_));
    }
    program_ = p.name;
    glUseProgram(p.name);
    return &p;
}

// Resets the wanted state to its defaults, except depth writing, which a second call carries over.
// No GL call is made here: deviceDirty_ has EnsureDevice apply the whole state by force the next
// time.
bool RenderClass::InitRenderState()
{
    textureFormat = 21;
    farDepth = 1000.0f;
    DrawState fresh;
    if (statesSet_) fresh.zwrite = state_.zwrite;
    state_ = fresh;
    statesSet_ = true;
    deviceDirty_ = true;
    return true;
}

void RenderClass::ReleaseSurface() { FlushAll(); }

// Tells whether GL may be used now. Off the drawing thread it is false; on it, a known context
// with a program passes at once. context_ is recorded after the first program was made, so a
// failure there leads to a full new try on the next call.
bool RenderClass::EnsureDevice()
{
    D3DDeviceData* dev = D3DDeviceData::GetInstance();
    if (!dev->IsDrawingThread()) return false;
    if (context_ == dev->context() && program_) {
        if (deviceDirty_) {
            ApplyState(state_, true);
            deviceDirty_ = false;
        }
        return true;
    }
    // A new context: make the device objects for it.
    batch_.clear();
    // Queued draws and waiting clears name textures and framebuffers of the old context, so they
    // are dropped and not sent.
    runs_.clear();
    pending_ = PendingClear{};
    backPending_ = PendingClear{};
    depthWaiting_.clear();
    firstDrawCovers_ = false;
    transparency_.clear();
    mayHoldTransparent_ = true;
    for (auto& set : programs_)
        for (Program& p : set) p = Program{};
    program_ = 0;
    if (UseProgram(state_) == nullptr) return false;
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    vao_ = vao;
    vbo_ = vbo;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    vboVertices_ = 0;
    vboUsed_ = 0;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    // The offsets follow ScreenVertex: four floats, the colour at byte 16, two floats from byte
    // 20. GL_BGRA fits a colour of the form 0xAARRGGBB in little-endian memory, where blue comes
    // first.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ScreenVertex), reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<void*>(20));
    for (auto& kind : samplers_)
        for (auto& row : kind)
            for (unsigned& s : row) s = 0;
    context_ = dev->context();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depths outside 0 to 1 are clamped instead of clipped; DrawRect and DrawPolygon pass on
    // depths they do not limit.
    glEnable(GL_DEPTH_CLAMP);
    glFrontFace(GL_CW);  // clockwise on screen (y down) is the front
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    boundTexture_ = kUnknownBinding;
    if (!statesSet_) InitRenderState();
    BindTarget(0, static_cast<uint32_t>(dev->backBufferWidth()), static_cast<uint32_t>(dev->backBufferHeight()));
    ApplyState(state_, true);
    deviceDirty_ = false;
    return true;
}

bool RenderClass::PrepareDevice() { return EnsureDevice() && GlyphAtlas::MakeFirstPage(); }

// Sampler objects are made on demand and kept by texture kind, filter and address mode. A filter
// other than point counts as linear and an address outside 1 to 4 as clamp, which also keeps the
// indexes within the table.
unsigned RenderClass::Sampler(uint32_t filter, uint32_t address, bool rect)
{
    uint32_t f = filter == kFilterPoint ? 1 : 2;
    uint32_t a = address >= 1 && address <= 4 ? address : kAddressClamp;
    // Rectangle textures have sampler objects of their own: the driver derives the sampling of
    // texel coordinates from the texture a sampler object was first used with.
    unsigned& s = samplers_[rect ? 1 : 0][f][a];
    if (!s) {
        GLuint name = 0;
        glGenSamplers(1, &name);
        GLint gf = f == 1 ? GL_NEAREST : GL_LINEAR;
        GLint ga = a == kAddressWrap ? GL_REPEAT
                 : a == kAddressMirror ? GL_MIRRORED_REPEAT
                 : a == kAddressBorder ? GL_CLAMP_TO_BORDER
                                       : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, gf);
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, gf);
        glSamplerParameteri(name, GL_TEXTURE_WRAP_S, ga);
        glSamplerParameteri(name, GL_TEXTURE_WRAP_T, ga);
        s = name;
    }
    return s;
}

// Makes the device match s by comparing it with deviceState_, the last state sent, and issuing the
// calls that differ; force skips the comparison. deviceState_ must stay a true copy of the device,
// so code that changes GL state elsewhere has to put it back, as SendClear does with the depth
// mask.
void RenderClass::ApplyState(const DrawState& s, bool force)
{
    const DrawState& d = deviceState_;
    if (force || s.blend != d.blend) {
        if (s.blend == 0) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(kBlend[s.blend][0], kBlend[s.blend][1]);
        }
    }
    if (force || s.zwrite != d.zwrite) glDepthMask(s.zwrite ? GL_TRUE : GL_FALSE);
    if (force || s.depthTest != d.depthTest) {
        if (s.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }
    if (force || s.cull != d.cull) {
        if (s.cull == kCullNone) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s.cull == kCullCCW ? GL_BACK : GL_FRONT);
        }
    }
    if (force || ProgramIndex(s.opaque, TextureKind(s), s.colourOp) !=
                     ProgramIndex(d.opaque, TextureKind(d), d.colourOp))
        UseProgram(s);
    // The texture is compared with what was bound last, so force alone does not bind it again; for
    // a new context boundTexture_ is set to kUnknownBinding.
    if (s.texture != boundTexture_ || s.rect != boundRect_) {
        // One texture bound at a time: the other kind's binding is cleared.
        glBindTexture(s.rect ? GL_TEXTURE_2D : GL_TEXTURE_RECTANGLE, 0);
        glBindTexture(s.rect ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D, s.texture);
        boundTexture_ = s.texture;
        boundRect_ = s.rect;
    }
    if (force || s.filter != d.filter || s.address != d.address || s.rect != d.rect)
        glBindSampler(0, Sampler(s.filter, s.address, s.rect));
    deviceState_ = s;
}

// Binds a framebuffer and sets what depends on it: viewport, transparency flag, uTarget and
// program. Positions are in target pixels and divided by uTarget, so the viewport may have another
// size: a back buffer 852 wide on a drawable 1704 wide is drawn twice as wide.
void RenderClass::BindTarget(unsigned framebuffer, uint32_t w, uint32_t h)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The back buffer fills the window as presenting would stretch it, should the window not have
    // taken the back buffer's size (a display switch the window system did not follow).
    int vw = static_cast<int>(w), vh = static_cast<int>(h);
    if (framebuffer == 0) {
        int dw = 0, dh = 0;
        if (SDL_Window* win = D3DDeviceData::GetInstance()->window()) SDL_GL_GetDrawableSize(win, &dw, &dh);
        if (dw > 0 && dh > 0) {
            vw = dw;
            vh = dh;
        }
    }
    glViewport(0, 0, vw, vh);
    viewWidth_ = static_cast<uint32_t>(vw);
    viewHeight_ = static_cast<uint32_t>(vh);
    // mayHoldTransparent_ speaks for the bound framebuffer. Its value is stored under the old name
    // on leaving, and the value stored for the new one comes in; a framebuffer with no entry
    // counts as holding transparent texels.
    if (framebuffer != framebuffer_) {
        SetTransparency(framebuffer_, mayHoldTransparent_);
        mayHoldTransparent_ = true;
        for (const auto& [name, may] : transparency_)
            if (name == framebuffer) mayHoldTransparent_ = may;
    }
    framebuffer_ = framebuffer;
    targetW_ = w;
    targetH_ = h;
    for (const Program& p : programs_[framebuffer == 0 ? 0 : 1]) {
        if (p.name == 0) continue;
        glUseProgram(p.name);
        glUniform2f(p.uTarget, static_cast<float>(w), static_cast<float>(h));
    }
    // The program of the device's state, from the set of this kind of target.
    if (program_ == 0 || UseProgram(deviceState_) == nullptr) glUseProgram(program_);
}

void RenderClass::SetTransparency(unsigned framebuffer, bool may)
{
    for (auto& entry : transparency_)
        if (entry.first == framebuffer) {
            entry.second = may;
            return;
        }
    transparency_.emplace_back(framebuffer, may);
}

bool RenderClass::MayHoldTransparent(const RenderSurface& surface) const
{
    if (surface.framebuffer == framebuffer_) return mayHoldTransparent_;
    for (const auto& [name, may] : transparency_)
        if (name == surface.framebuffer) return may;
    return true;
}

// Draws queued so far must reach the old target before the new one is bound. An offscreen target's
// colour clear is sent on leaving, as its texture may be sampled next, while its depth clear is
// parked. The new target then gets back the depth clear parked under its own name, even when it
// was bound already.
void RenderClass::SetRenderTarget(uint32_t index, const RenderSurface* surface)
{
    if (index != 0 || !surface || !surface->framebuffer) return;
    // The back buffer's clear waits for what comes onto it after this target (often the whole
    // target copied over it).
    if (framebuffer_ == 0) {
        SendDraws();
        backPending_ = pending_;
        pending_ = PendingClear{};
    } else {
        SendCurrent();
        ParkDepthClear();
    }
    if (!EnsureDevice()) return;
    BindTarget(surface->framebuffer, surface->width, surface->height);
    pending_ = TakeDepthClear(surface->framebuffer);
}

// Coming from another target, the back buffer's waiting clear returns from backPending_ to
// pending_, so a full-screen copy or draw that follows can still make it unnecessary. With the
// back buffer already bound, pending_ stays where it is.
void RenderClass::ResetRenderTarget()
{
    const bool fromOther = framebuffer_ != 0;
    if (fromOther) {
        SendCurrent();
        ParkDepthClear();
    } else {
        SendDraws();
    }
    if (!EnsureDevice()) return;
    D3DDeviceData* dev = D3DDeviceData::GetInstance();
    BindTarget(0, static_cast<uint32_t>(dev->backBufferWidth()), static_cast<uint32_t>(dev->backBufferHeight()));
    if (fromOther) {
        pending_ = backPending_;
        backPending_ = PendingClear{};
    }
}

void RenderClass::SetBlendMode(uint32_t mode)
{
    // The mode indexes the seven rows of kBlend, so anything above 6 is ignored.
    if (mode > 6) return;
    state_.blend = mode;
}

bool RenderClass::SetTexFilter(uint32_t, uint32_t filter)
{
    state_.filter = filter == kFilterPoint || filter == 0 ? kFilterPoint : kFilterLinear;
    return true;
}

bool RenderClass::SetTexAddress(uint32_t, uint32_t mode)
{
    if (mode >= 1 && mode <= 4) state_.address = mode;
    return true;
}

void RenderClass::SetColorOp(uint32_t stage, uint32_t op)
{
    if (stage == 0) state_.colourOp = op;
}

void RenderClass::SetCullMode(uint32_t mode)
{
    if (mode >= 1 && mode <= 3) state_.cull = mode;
}

void RenderClass::SetZWriteEnable(bool on) { state_.zwrite = on; }

void RenderClass::SetDepthTest(bool on) { state_.depthTest = on; }

void RenderClass::SetVertex(ScreenVertex* v, float x, float y, float z, float u, float v2, uint32_t colour)
{
    *v = ScreenVertex{x, y, z, 1.0f, colour, u, v2};
}

// Works out the corners of a sprite in the order top left, top right, bottom right, bottom left,
// with depths and texture coordinates. The order of steps matters: transform, edge pin, half-pixel
// shift, alignment, mirroring. Alignment uses the scaled size: with kCentreX a sprite of width 100
// at scale 2 moves left by 100.
void RenderClass::ComputeSpriteQuad(const SpriteDesc& desc, float x, float y, float z, const Transform2D* t,
                                    uint32_t mode, ScreenVertex out[4], float farDepth)
{
    const float w = desc.w, h = desc.h;
    float px[4] = {x, x + w, x + w, x};
    float py[4] = {y, y, y + h, y + h};
    float pz[4] = {z, z, z, z};
    const float W = static_cast<float>(desc.texWidth), H = static_cast<float>(desc.texHeight);
    const float uL = desc.x / W, uR = (desc.x + w) / W;
    float vT = desc.y / H, vB = (desc.y + h) / H;

    float sx = 1.0f, sy = 1.0f;
    if (t) {
        sx = t->scaleX;
        sy = t->scaleY;
        float pvx = t->pivotX, pvy = t->pivotY;
        // The flags add to the given pivot: 1 half the width, 2 half the height, 4 the full
        // height.
        if (t->pivotFlags & 1) pvx += w / 2.0f;
        if (t->pivotFlags & 2) pvy += h / 2.0f;
        if (t->pivotFlags & 4) pvy += h;
        const float c = std::cos(t->angle), s = std::sin(t->angle), st = std::sin(t->tilt);
        for (int i = 0; i < 4; ++i) {
            float dx = px[i] - x, dy = py[i] - y;
            float X, Y;
            // With bit 0 clear the corner is scaled and then turned; with it set, it is turned
            // first and the result is scaled along the screen axes, which skews a turned sprite
            // when the two scales differ.
            if ((t->orderFlags & 1) == 0) {
                float A = (dx - pvx + t->offsetX) * sx;
                float B = (dy - pvy + t->offsetY) * sy;
                X = A * c - B * s;
                Y = A * s + B * c;
            } else {
                float A = dx - pvx + t->offsetX * sx;
                float B = dy - pvy + t->offsetY * sy;
                X = (A * c - B * s) * sx;
                Y = (A * s + B * c) * sy;
            }
            // Adding the scaled pivot back keeps an unturned sprite's left and top edges at x and
            // y. With width 100, pivot 50, scale 2 and no offset, the left corner lands at -100 +
            // 100 = 0 and the right one at 100 + 100 = 200 from x.
            px[i] = x + X + sx * pvx;
            py[i] = y + Y + sy * pvy;
            pz[i] = z - Y * st;
        }
        // The pin overrides the transformed x of one side. That is the left side or, when
        // mirrored, the right one, which the swap below gives the texture's left edge; so the same
        // edge of the picture is pinned both ways. Zero means no pin.
        if (t->edgePin != 0.0f) {
            if (mode & kMirrorX) {
                px[1] = px[2] = x + t->edgePin;
            } else {
                px[0] = px[3] = x - t->edgePin;
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Pixel centres lie at integers, so the quad moves by half a pixel: x 10 with width 4
        // spans 9.5 to 13.5 and covers pixels 10 to 13.
        px[i] -= 0.5f;
        py[i] -= 0.5f;
    }
    if (mode & kCentreX)
        for (float& v : px) v -= w / 2.0f * sx;
    if (mode & kCentreY)
        for (float& v : py) v -= h / 2.0f * sy;
    if (mode & kBottom)
        for (float& v : py) v -= h * sy;
    // Mirroring in x swaps corner positions, which reverses the winding; DrawSprite therefore asks
    // Queue not to cull such a quad. Mirroring in y swaps the v values and leaves the winding as
    // it is.
    if (mode & kMirrorX) {
        std::swap(px[0], px[1]);
        std::swap(py[0], py[1]);
        std::swap(pz[0], pz[1]);
        std::swap(px[2], px[3]);
        std::swap(py[2], py[3]);
        std::swap(pz[2], pz[3]);
    }
    if (mode & kMirrorY) std::swap(vT, vB);
    const float us[4] = {uL, uR, uR, uL};
    const float vs[4] = {vT, vT, vB, vB};
    for (int i = 0; i < 4; ++i) SetVertex(&out[i], px[i], py[i], MapDepth(pz[i], farDepth), us[i], vs[i], desc.colour);
}

// Adds a fan of corners to the batch as triangles under a copy of state_, so later setter calls do
// not touch it. Texture 0 means none. It also works out what lets later steps save work: whether
// the alpha test is needed, whether the draw hides a clear before it, and whether the target may
// hold texels of alpha 0.
void RenderClass::Queue(const ScreenVertex* fan, uint32_t count, unsigned texture, bool noCull, bool opaqueTexels,
                        bool binaryTexels, bool rectTexture)
{
    if (count < 3 || discardDraws_ || !EnsureDevice()) return;
    DrawState s = state_;
    s.texture = texture;
    s.rect = texture != 0 && rectTexture;
    bool opaqueVertices = true;
    for (uint32_t i = 0; opaqueVertices && i < count; ++i) opaqueVertices = (fan[i].diffuse >> 24) == 0xFF;
    // Opaque drawing of texels that are all opaque, with opaque vertex colours, discards nothing
    // (border addressing reads transparent texels outside the texture).
    s.opaque = s.blend == 0 && opaqueTexels && s.address != kAddressBorder && opaqueVertices;
    // A draw that must not be culled keeps the cull state (and so its run): it is turned to face
    // the viewer instead. Clockwise on screen (y down) has a positive area.
    bool reverse = false;
    if (noCull && s.cull != kCullNone) {
        // The sum is twice the signed area of the outline. kCullCCW would drop a negative area and
        // kCullCW a positive one, and in those cases the corner order is reversed.
        float area = 0.0f;
        for (uint32_t i = 0; i < count; ++i) {
            const ScreenVertex& a = fan[i];
            const ScreenVertex& b = fan[(i + 1) % count];
            area += a.x * b.y - b.x * a.y;
        }
        reverse = s.cull == kCullCCW ? area < 0.0f : area > 0.0f;
    }
    // Over texels of alpha above 0, modes 0 to 3 leave alpha above 0: mode 0 writes a source
    // alpha that passed the alpha test (half a step above 0), modes 1 to 3 add to what they keep
    // of the destination's. Mode 6 multiplies the two, which keeps the destination's only where
    // the source's is 1 wherever it passes (point sampled texels of alpha 0 or 255, or none, with
    // opaque vertex colours). Modes 4 and 5 can leave 0. An opaque draw over the whole target
    // makes every texel opaque; the first one after a colour clear makes that clear dead.
    const bool wholeAlpha = binaryTexels && (texture == 0 || s.filter == kFilterPoint) && opaqueVertices;
    // An empty batch means that no draw has been queued since the waiting clear, so this is read
    // before the batch grows.
    const bool afterClear = batch_.empty();
    const bool covers = s.opaque && CoversTarget(s, fan, count, reverse, afterClear && pending_.depth);
    if (s.blend == 4 || s.blend == 5 || (s.blend == 6 && !wholeAlpha)) mayHoldTransparent_ = true;
    if (covers) mayHoldTransparent_ = false;
    if (afterClear) firstDrawCovers_ = covers;
    // Draws keep their order, and one joins the last run when its state is equal. Going back and
    // forth between two textures therefore starts a run each time.
    if (runs_.empty() || !(runs_.back().state == s))
        runs_.push_back(Run{s, static_cast<uint32_t>(batch_.size()), 0});
    // A quad becomes the triangles 0 1 2 and 0 2 3, or 0 2 1 and 0 3 2 when reversed: 3 * (4 - 2)
    // = 6 vertices.
    for (uint32_t i = 1; i + 1 < count; ++i) {
        batch_.push_back(fan[0]);
        batch_.push_back(fan[reverse ? i + 1 : i]);
        batch_.push_back(fan[reverse ? i : i + 1]);
    }
    runs_.back().count += 3 * (count - 2);
}

// A true result lets a colour clear be left out and marks the target as free of transparent
// texels, so it must mean that the draw writes every pixel. Doubtful cases answer false, which
// costs no more than a clear. afterDepthClear says that a depth clear waits with no draw queued
// behind it.
bool RenderClass::CoversTarget(const DrawState& s, const ScreenVertex* fan, uint32_t count, bool reverse,
                               bool afterDepthClear) const
{
    if (count != 4 || s.blend != 0 || !s.opaque) return false;
    // A rectangle in fan order: each edge moves along one axis only.
    float x0 = fan[0].x, x1 = fan[0].x, y0 = fan[0].y, y1 = fan[0].y;
    for (uint32_t i = 0; i < 4; ++i) {
        const ScreenVertex& a = fan[i];
        const ScreenVertex& b = fan[(i + 1) % 4];
        // Equal results mean a slanted edge (no coordinate shared) or a repeated corner (both
        // shared).
        if ((a.x == b.x) == (a.y == b.y)) return false;
        x0 = std::min(x0, a.x);
        x1 = std::max(x1, a.x);
        y0 = std::min(y0, a.y);
        y1 = std::max(y1, a.y);
    }
    // Every pixel centre (at the integers) lies well inside.
    const float w = static_cast<float>(targetW_), h = static_cast<float>(targetH_);
    // The last centre of 852 columns is 851, so an edge at 851.5 is enough. A sprite of that width
    // at 0 spans -0.5 to 851.5 and a DrawRect 0 to 852; both reach far enough.
    if (!(x0 <= 0.0f && y0 <= 0.0f && x1 >= w - 0.5f && y1 >= h - 0.5f)) return false;
    if (s.cull != kCullNone) {
        // Clockwise on screen (y down), a positive area, is the front (turned when reversed).
        float area = 0.0f;
        for (uint32_t i = 0; i < 4; ++i) {
            const ScreenVertex& a = fan[i];
            const ScreenVertex& b = fan[(i + 1) % 4];
            area += a.x * b.y - b.x * a.y;
        }
        if (reverse) area = -area;
        if (s.cull == kCullCCW ? !(area > 0.0f) : !(area < 0.0f)) return false;
    }
    if (!s.depthTest) return true;
    // One depth for the whole rectangle, at the nearest or not behind the depth it was cleared to.
    const float z = fan[0].z;
    for (uint32_t i = 1; i < 4; ++i)
        if (!(fan[i].z == z)) return false;
    // Depth 0 passes GL_LEQUAL against whatever the buffer holds. A farther one needs the waiting
    // clear: after a clear to 1, a rectangle at 0.75 passes everywhere.
    if (z <= 0.0f) return true;
    return afterDepthClear && z <= std::clamp(pending_.depthValue, 0.0f, 1.0f);
}

// Sends the waiting clears of the bound target in one glClear, right before the first draw that
// follows them. dropColour leaves out the colour part when that draw covers the whole target; the
// depth part goes out all the same.
void RenderClass::SendClear(bool dropColour)
{
    const PendingClear c = pending_;
    pending_ = PendingClear{};
    firstDrawCovers_ = false;
    GLbitfield bits = 0;
    if (c.colour && !dropColour) {
        glClearColor(((c.argb >> 16) & 0xFF) / 255.0f, ((c.argb >> 8) & 0xFF) / 255.0f, (c.argb & 0xFF) / 255.0f,
                     (c.argb >> 24) / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (c.depth) {
        glClearDepth(c.depthValue);
        glDepthMask(GL_TRUE);  // a clear writes depth whatever the scene set
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    deviceClears_ += (bits & GL_COLOR_BUFFER_BIT ? 1 : 0) + (bits & GL_DEPTH_BUFFER_BIT ? 1 : 0);
    // Puts back the depth mask that deviceState_ records; otherwise ApplyState would see no
    // difference and skip a needed change.
    if (c.depth) glDepthMask(deviceState_.zwrite ? GL_TRUE : GL_FALSE);
}

// Sends the colour part alone and leaves a depth clear waiting: colour may be read or shown before
// another draw, while depth matters to the draws that follow.
void RenderClass::SendColourClear()
{
    const PendingClear c = pending_;
    pending_.colour = false;
    firstDrawCovers_ = false;
    if (!c.colour) return;
    glClearColor(((c.argb >> 16) & 0xFF) / 255.0f, ((c.argb >> 8) & 0xFF) / 255.0f, (c.argb & 0xFF) / 255.0f,
                 (c.argb >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ++deviceClears_;
}

// Stores the bound offscreen target's depth clear under its framebuffer name until that target is
// bound again. Taking out an older entry first keeps one entry for a name. A colour part would be
// lost here, so the callers run SendCurrent before.
void RenderClass::ParkDepthClear()
{
    if (pending_.depth && framebuffer_ != 0) {
        PendingClear depth = pending_;
        depth.colour = false;
        TakeDepthClear(framebuffer_);
        depthWaiting_.emplace_back(framebuffer_, depth);
    }
    pending_ = PendingClear{};
}

RenderClass::PendingClear RenderClass::TakeDepthClear(unsigned framebuffer)
{
    for (auto it = depthWaiting_.begin(); it != depthWaiting_.end(); ++it)
        if (it->first == framebuffer) {
            const PendingClear c = it->second;
            depthWaiting_.erase(it);
            return c;
        }
    return PendingClear{};
}

// A clear that no draw has followed goes on waiting; SendCurrent and FlushAll send its colour
// part.
void RenderClass::Flush() { SendDraws(); }

void RenderClass::SendCurrent()
{
    SendDraws();
    if (!pending_.colour) return;
    if (EnsureDevice())
        SendColourClear();
    else
        pending_ = PendingClear{};
}

// Sends what could still change a picture: the bound target's draws and colour clear, then the
// back buffer's colour clear set aside while another target is bound. SendColourClear works on
// pending_, so the two records are swapped around the call, with framebuffer 0 bound for that
// time.
void RenderClass::FlushAll()
{
    SendCurrent();
    if (!backPending_.colour) return;
    if (!EnsureDevice()) {
        backPending_ = PendingClear{};
        return;
    }
    std::swap(pending_, backPending_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SendColourClear();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    std::swap(pending_, backPending_);
}

// Copies an offscreen picture over the back buffer by a blit, or returns false when that cannot
// stand in for a draw. A blit moves raw texels without shader or blending, hence the conditions:
// equal sizes, an unscaled view, blend mode 0, an operation that can keep the texture's colour, no
// culling of front faces, and no source texels of alpha 0, which the alpha test would have
// skipped.
bool RenderClass::CopyWhole(const RenderSurface& surface)
{
    if (discardDraws_ || framebuffer_ != 0 || surface.framebuffer == 0 || !EnsureDevice()) return false;
    if (surface.width != targetW_ || surface.height != targetH_ || viewWidth_ != targetW_ || viewHeight_ != targetH_)
        return false;
    const bool keepsColour = state_.colourOp == kOpModulate || state_.colourOp == kOpSelectTexture;
    if (state_.blend != 0 || !keepsColour || state_.cull == kCullCW || MayHoldTransparent(surface)) return false;
    // Earlier draws must land before the copy goes over them. A waiting depth clear is left for
    // the next draw.
    SendDraws();
    // Every texel of the back buffer is written: its colour clear is dead.
    pending_.colour = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const GLint w = static_cast<GLint>(surface.width), h = static_cast<GLint>(surface.height);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++deviceDraws_;
    return true;
}

// Carries the batch to the device: waiting clears, vertices, then one glDrawArrays for each run.
// An empty batch returns before the clears, which is how a clear stays open to being dropped.
// Without a device the queued draws are lost.
void RenderClass::SendDraws()
{
    if (batch_.empty()) return;
    if (!EnsureDevice()) {
        batch_.clear();
        runs_.clear();
        return;
    }
    if (pending_.colour || pending_.depth) SendClear(firstDrawCovers_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // One buffer for every flush: each batch is written behind the last one without waiting for
    // the draws that read it, and the storage is renewed only when the buffer is full.
    const uint32_t n = static_cast<uint32_t>(batch_.size());
    // With room for 1000 vertices, 900 used and 200 to come, the batch does not fit and the buffer
    // starts again at 0. glBufferData without data gives new storage while earlier draws keep the
    // old one. The size grows when one batch is larger than the whole buffer.
    if (vboUsed_ + n > vboVertices_) {
        if (n > vboVertices_) vboVertices_ = std::max<uint32_t>(n, kVertexBufferVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboVertices_ * sizeof(ScreenVertex)), nullptr,
                     GL_STREAM_DRAW);
        vboUsed_ = 0;
    }
    // Mapping without synchronisation works because this range has not been written since the
    // storage was made, so no earlier draw reads it.
    void* dst = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(vboUsed_ * sizeof(ScreenVertex)),
                                 static_cast<GLsizeiptr>(n * sizeof(ScreenVertex)),
                                 GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (dst != nullptr) {
        std::copy_n(batch_.data(), n, static_cast<ScreenVertex*>(dst));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    const uint32_t base = vboUsed_;
    vboUsed_ += n;
    for (const Run& run : runs_) {
        ApplyState(run.state, false);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(base + run.first), static_cast<GLsizei>(run.count));
        ++deviceDraws_;
    }
    batch_.clear();
    runs_.clear();
    // Comes after the runs are emptied, when no queued draw names a texture any more.
    DeviceTexture::FreeDropped();
}

// Builds the quad, passes its UVs through the texture's MapUV and queues it. MakeWhole comes
// first, so that MapUV, name() and rect() are asked about the texture in its final form. A null
// texture reads as white and counts as opaque.
void RenderClass::DrawSprite(const SpriteDesc* desc, DeviceTexture* texture, float x, float y, float z,
                             const Transform2D* transform, uint32_t mode)
{
    if (!desc || discardDraws_) return;  // a dropped draw needs no quad
    // A texture stored in part has no wrapping or mirrored addressing: it becomes whole first.
    if (texture && texture->rect() && (state_.address == kAddressWrap || state_.address == kAddressMirror) &&
        EnsureDevice())
        texture->MakeWhole();
    ScreenVertex v[4];
    ComputeSpriteQuad(*desc, x, y, z, transform, mode, v, farDepth);
    if (texture)
        for (ScreenVertex& c : v) texture->MapUV(c.u, c.v);
    Queue(v, 4, texture ? texture->name() : 0, (mode & kMirrorX) != 0, texture == nullptr || texture->opaque(),
          texture == nullptr || texture->binaryAlpha(), texture != nullptr && texture->rect());
}

// Corners go in as given, without the half-pixel shift of sprites: x 10 and width 4 cover pixels
// 10 to 13 by the top-left rule. z is turned round as in MapDepth but not clamped.
void RenderClass::DrawRect(float x, float y, float w, float h, uint32_t colour, float z)
{
    if (z == 0.0f) z = 0.01f;
    float d = 1.0f - z / farDepth;
    ScreenVertex v[4];
    SetVertex(&v[0], x, y, d, 0, 0, colour);
    SetVertex(&v[1], x + w, y, d, 0, 0, colour);
    SetVertex(&v[2], x + w, y + h, d, 0, 0, colour);
    SetVertex(&v[3], x, y + h, d, 0, 0, colour);
    Queue(v, 4, 0, false, true, true);
}

// points holds x, y and z for each corner. The triangles fan out from point 0, so the whole
// outline has to be visible from there, as it is in a convex shape.
void RenderClass::DrawPolygon(const float* points, const uint32_t* colours, uint32_t count)
{
    if (!points || !colours || count < 3) return;
    std::vector<ScreenVertex> v(count);
    for (uint32_t i = 0; i < count; ++i) {
        float z = points[3 * i + 2];
        if (z == 0.0f) z = 0.01f;
        SetVertex(&v[i], points[3 * i], points[3 * i + 1], 1.0f - z / farDepth, 0, 0, colours[i]);
    }
    Queue(v.data(), count, 0, false, true, true);
}

// Draws queued earlier belong before the clear and are sent first. The clear itself is only noted,
// so a covering draw can make it unnecessary and a second clear can replace it. Colour and depth
// are noted apart: clearing one keeps a waiting clear of the other.
void RenderClass::Clear(uint32_t flags, uint32_t colour, float depth)
{
    SendDraws();
    if (discardDraws_ || !EnsureDevice()) return;
    if (flags & D3DDeviceData::kClearTarget) {
        pending_.colour = true;
        pending_.argb = colour;
        // A colour clear settles this for the whole target: 0xFF000000 leaves no texel of alpha 0,
        // while 0x00000000 makes them all so.
        mayHoldTransparent_ = (colour >> 24) == 0;
    }
    if (flags & D3DDeviceData::kClearZBuffer) {
        pending_.depth = true;
        pending_.depthValue = depth;
    }
}

// Returns w * h pixels as 0xAARRGGBB with the top row first, or nothing for an empty size or
// without a device. Waiting draws and the colour clear are sent first so that they show in the
// result.
std::vector<uint32_t> RenderClass::ReadPixels(int x, int y, int w, int h)
{
    std::vector<uint32_t> out;
    SendCurrent();
    if (w <= 0 || h <= 0 || !EnsureDevice()) return out;
    std::vector<uint32_t> up(static_cast<size_t>(w) * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // GL counts rows from the bottom: in a view 480 high, y 10 and h 20 start at row 450. The loop
    // below turns the rows round.
    glReadPixels(x, static_cast<GLint>(viewHeight_) - y - h, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, up.data());
    out.resize(up.size());
    for (int r = 0; r < h; ++r)
        std::copy_n(up.begin() + static_cast<ptrdiff_t>(h - 1 - r) * w, w, out.begin() + static_cast<ptrdiff_t>(r) * w);
    return out;
}

bool RenderClass::CreateTex(uint32_t width, uint32_t height, DeviceTexture** out, uint32_t usage)
{
    if (!out) return false;
    *out = DeviceTexture::Create(width, height, nullptr);
    if (!*out) {
        ErrorReport::Show(u"テクスチャ作成失敗");
        return false;
    }
    // Drawing puts y 0 at the top of clip space, which is the high end of v in the target's
    // texture.
    if (usage == kUsageRenderTarget) (*out)->SetFlippedV(true);
    return true;
}

bool RenderClass::DecodeTex(const uint8_t* bytes, uint32_t size, uint32_t colourKey, uint32_t width, uint32_t height,
                            DecodedImage& out)
{
    if (!bytes) return false;
    return BmpDecoder::Decode(std::span<const uint8_t>(bytes, size), colourKey, width, height, out) ==
           BmpDecoder::Error::None;
}

void RenderClass::SetTexOpenRetry(uint32_t attempts, uint32_t sleepMs)
{
    retryAttempts_ = attempts ? attempts : 1;
    retrySleepMs_ = sleepMs;
}

bool RenderClass::UploadTex(const DecodedImage& image, DeviceTexture** out)
{
    return UploadWithRetry([&image] { return DeviceTexture::Create(image); }, out);
}

bool RenderClass::UploadRows(uint32_t width, uint32_t height,
                             const std::function<void(uint32_t first, uint32_t count, uint32_t* out)>& rows,
                             DeviceTexture** out)
{
    return UploadWithRetry([&] { return DeviceTexture::Create(width, height, rows); }, out);
}

// Calls make until it gives a texture or the attempts run out, so make must bear being called
// again. Off the drawing thread it is not called and the failure is shown at once. The pause falls
// between tries: 3 attempts with 100 ms sleep 200 ms at most.
bool RenderClass::UploadWithRetry(const std::function<DeviceTexture*()>& make, DeviceTexture** out)
{
    if (!out) return false;
    *out = nullptr;
    // Only the device can fail here (a decoded picture does not change between tries).
    bool canDraw = D3DDeviceData::GetInstance()->IsDrawingThread();
    for (uint32_t i = 0; canDraw && i < retryAttempts_; ++i) {
        *out = make();
        if (*out) return true;
        if (retrySleepMs_ && i + 1 < retryAttempts_)
            std::this_thread::sleep_for(std::chrono::milliseconds(retrySleepMs_));
    }
    ErrorReport::Show(u"テクスチャ読み込み失敗(メモリ）::TexMemOpen");
    return false;
}

namespace {
// The rows of a picture, decoded by the load passes' pool a band at a time.
DeviceTexture::RowSource PictureRows(const BmpDecoder::Picture& picture)
{
    // Holds a reference, so the picture and its bytes must outlive the function.
    return [&picture](uint32_t first, uint32_t count, uint32_t* out) {
        DecodePool::Shared().DecodeRows(picture, first, count, out, picture.width);
    };
}

// The same rows from the picture's bytes kept with them, for a texture made late (the caller's
// bytes are gone by then): `bytes` holds what picture.bytes views (a copy, or the very vector),
// or else `mapped` does.
DeviceTexture::RowSource KeptPictureRows(std::vector<uint8_t> bytes, const BmpDecoder::Picture& picture,
                                         std::unique_ptr<MappedBytes> mapped = nullptr)
{
    struct Kept {
        std::vector<uint8_t> bytes;
        std::unique_ptr<MappedBytes> mapped;
        BmpDecoder::Picture picture;
    };
    // Shared ownership lets copies of the returned function use one set of bytes; a unique_ptr
    // captured directly would make it impossible to copy.
    auto kept = std::make_shared<Kept>();
    kept->bytes = std::move(bytes);
    kept->mapped = std::move(mapped);
    kept->picture = picture;
    if (!kept->mapped) kept->picture.bytes = std::span<const uint8_t>(kept->bytes.data(), kept->bytes.size());
    return [kept](uint32_t first, uint32_t count, uint32_t* out) {
        DecodePool::Shared().DecodeRows(kept->picture, first, count, out, kept->picture.width);
    };
}

// The same, keeping the very bytes the picture was opened over where it views them whole.
DeviceTexture::RowSource KeptRows(std::vector<uint8_t>&& bytes, const BmpDecoder::Picture& picture)
{
    // When the picture views a part of the bytes or another buffer, that view is copied, because
    // KeptPictureRows takes the vector as the whole of picture.bytes.
    if (picture.bytes.data() != bytes.data() || picture.bytes.size() != bytes.size())
        return KeptPictureRows(std::vector<uint8_t>(picture.bytes.begin(), picture.bytes.end()), picture);
    return KeptPictureRows(std::move(bytes), picture);
}

// A texture of a picture padded to width x height, made when first needed where late making is
// on (from `kept`, or from a copy of the picture's bytes), else at once.
DeviceTexture* PictureTexture(const BmpDecoder::Picture& picture, uint32_t width, uint32_t height,
                              const DeviceTexture::RowSource* kept = nullptr)
{
    if (DeviceTexture::makeLate())
        return DeviceTexture::CreatePaddedLate(
            width, height, picture.pictureWidth, picture.pictureRows,
            kept ? *kept
                 : KeptPictureRows(std::vector<uint8_t>(picture.bytes.begin(), picture.bytes.end()), picture));
    return DeviceTexture::CreatePadded(width, height, picture.pictureWidth, picture.pictureRows,
                                       PictureRows(picture));
}
}  // namespace

bool RenderClass::TexMemOpen(const uint8_t* bytes, uint32_t size, DeviceTexture** out, uint32_t colourKey, void*,
                             uint32_t width, uint32_t height)
{
    if (!out) return false;
    *out = nullptr;
    // The rows go from the member straight into the texture, a band at a time.
    BmpDecoder::Picture picture;
    if (!bytes || BmpDecoder::Open(std::span<const uint8_t>(bytes, size), colourKey, width, height, picture) !=
                      BmpDecoder::Error::None) {
        ErrorReport::Show(u"テクスチャ読み込み失敗(メモリ）::TexMemOpen");
        return false;
    }
    return UploadWithRetry([&] { return PictureTexture(picture, picture.width, picture.height); }, out);
}

bool RenderClass::TexMemOpen(std::vector<uint8_t>&& bytes, DeviceTexture** out, uint32_t colourKey, uint32_t width,
                             uint32_t height)
{
    if (!out) return false;
    *out = nullptr;
    BmpDecoder::Picture picture;
    if (bytes.empty() || BmpDecoder::Open(std::span<const uint8_t>(bytes.data(), bytes.size()), colourKey, width,
                                          height, picture) != BmpDecoder::Error::None) {
        ErrorReport::Show(u"テクスチャ読み込み失敗(メモリ）::TexMemOpen");
        return false;
    }
    if (!DeviceTexture::makeLate())
        return UploadWithRetry([&] { return PictureTexture(picture, picture.width, picture.height); }, out);
    // The bytes are moved once, outside the lambda, so that a retry works from the same rows.
    const DeviceTexture::RowSource rows = KeptRows(std::move(bytes), picture);
    return UploadWithRetry([&] { return PictureTexture(picture, picture.width, picture.height, &rows); }, out);
}

bool RenderClass::TexMemOpen(std::unique_ptr<MappedBytes>&& mapped, DeviceTexture** out, uint32_t colourKey,
                             uint32_t width, uint32_t height)
{
    if (!out) return false;
    *out = nullptr;
    BmpDecoder::Picture picture;
    if (!mapped ||
        BmpDecoder::Open(mapped->bytes(), colourKey, width, height, picture) != BmpDecoder::Error::None) {
        ErrorReport::Show(u"テクスチャ読み込み失敗(メモリ）::TexMemOpen");
        return false;
    }
    if (!DeviceTexture::makeLate())
        return UploadWithRetry([&] { return PictureTexture(picture, picture.width, picture.height); }, out);
    const DeviceTexture::RowSource rows = KeptPictureRows({}, picture, std::move(mapped));
    return UploadWithRetry([&] { return PictureTexture(picture, picture.width, picture.height, &rows); }, out);
}

// When a pack reader fails, this returns false without a message of its own, as the reader has
// shown one. PackMapMember can succeed without a mapping, for a small member or an image in
// memory, and the member is then read into bytes.
bool RenderClass::TexPackOpen(std::u16string_view pack, std::u16string_view member, DeviceTexture** out,
                              uint32_t colourKey, uint32_t width, uint32_t height)
{
    if (!out) return false;
    *out = nullptr;
    std::unique_ptr<MappedBytes> mapped;
    std::vector<uint8_t> bytes;
    // A texture made late keeps the member mapped from its pack until it is made: no copy.
    if (!DeviceTexture::makeLate()) {
        if (PackReadMember(pack, member, bytes) == 0) return false;
    } else if (PackMapMember(pack, member, mapped) == 0) {
        return false;
    } else if (!mapped && PackReadMember(pack, member, bytes) == 0) {
        return false;
    }
    if (mapped) return TexMemOpen(std::move(mapped), out, colourKey, width, height);
    return TexMemOpen(std::move(bytes), out, colourKey, width, height);
}

namespace {
// The palette swap of LoadTexSurfaceMem, with its messages.
bool SwapPalette(std::span<uint8_t> image, const uint8_t* palette)
{
    // Without a palette the image passes as it is. With one, the image itself is changed, so the
    // swap comes before the rows are decoded and the bytes must be writable.
    if (!palette) return true;
    BmpDecoder::PaletteError e = BmpDecoder::ReplacePalette(image, palette);
    if (e == BmpDecoder::PaletteError::NotIndexed) {
        ErrorReport::Show(u"256色BMPではありません。::LoadTexSurfaceMem");
        return false;
    }
    if (e != BmpDecoder::PaletteError::None) {
        ErrorReport::Show(u"サーフェイス書き込み失敗。::LoadTexSurfaceMem");
        return false;
    }
    return true;
}
}  // namespace

bool RenderClass::CreateTexSurfaceMem(uint32_t width, uint32_t height, uint8_t* bytes, uint32_t size,
                                      DeviceTexture** out, uint32_t colourKey, const uint8_t* palette)
{
    if (!out) return false;
    *out = nullptr;
    if (!bytes) {
        ErrorReport::Show(u"サーフェイス取得失敗。::LoadTexSurfaceMem");
        return false;
    }
    std::span<uint8_t> image(bytes, size);
    if (!SwapPalette(image, palette)) return false;
    BmpDecoder::Picture picture;
    if (BmpDecoder::Open(image, colourKey, width, height, picture) != BmpDecoder::Error::None) {
        ErrorReport::Show(u"サーフェイス書き込み失敗。::LoadTexSurfaceMem");
        return false;
    }
    *out = PictureTexture(picture, width, height);
    if (!*out) {
        ErrorReport::Show(u"テクスチャ作成失敗");
        return false;
    }
    return true;
}

// Takes the bytes over for a texture made late. Otherwise the overload on a plain pointer does the
// work, as the vector lives until this returns; an empty vector goes there as null and gets its
// message.
bool RenderClass::CreateTexSurfaceMem(uint32_t width, uint32_t height, std::vector<uint8_t>&& bytes,
                                      DeviceTexture** out, uint32_t colourKey, const uint8_t* palette)
{
    if (!DeviceTexture::makeLate() || bytes.empty())
        return CreateTexSurfaceMem(width, height, bytes.empty() ? nullptr : bytes.data(),
                                   static_cast<uint32_t>(bytes.size()), out, colourKey, palette);
    if (!out) return false;
    *out = nullptr;
    std::span<uint8_t> image(bytes.data(), bytes.size());
    if (!SwapPalette(image, palette)) return false;
    BmpDecoder::Picture picture;
    if (BmpDecoder::Open(image, colourKey, width, height, picture) != BmpDecoder::Error::None) {
        ErrorReport::Show(u"サーフェイス書き込み失敗。::LoadTexSurfaceMem");
        return false;
    }
    const DeviceTexture::RowSource rows = KeptRows(std::move(bytes), picture);
    *out = PictureTexture(picture, width, height, &rows);
    if (!*out) {
        ErrorReport::Show(u"テクスチャ作成失敗");
        return false;
    }
    return true;
}

// Works like the vector overload, but keeps the mapping itself until the texture is made. A null
// mapping goes to the pointer overload, which refuses it with a message.
bool RenderClass::CreateTexSurfaceMem(uint32_t width, uint32_t height, std::unique_ptr<MappedBytes>&& mapped,
                                      DeviceTexture** out, uint32_t colourKey, const uint8_t* palette)
{
    if (!mapped || !DeviceTexture::makeLate())
        return CreateTexSurfaceMem(width, height, mapped ? mapped->bytes().data() : nullptr,
                                   mapped ? static_cast<uint32_t>(mapped->bytes().size()) : 0, out, colourKey, palette);
    if (!out) return false;
    *out = nullptr;
    if (!SwapPalette(mapped->bytes(), palette)) return false;
    BmpDecoder::Picture picture;
    if (BmpDecoder::Open(mapped->bytes(), colourKey, width, height, picture) != BmpDecoder::Error::None) {
        ErrorReport::Show(u"サーフェイス書き込み失敗。::LoadTexSurfaceMem");
        return false;
    }
    const DeviceTexture::RowSource rows = KeptPictureRows({}, picture, std::move(mapped));
    *out = PictureTexture(picture, width, height, &rows);
    if (!*out) {
        ErrorReport::Show(u"テクスチャ作成失敗");
        return false;
    }
    return true;
}

// Puts a picture into an existing texture, opened at that texture's size; only level 0 is
// accepted. A failed open and a failed fill end in the same message.
bool RenderClass::LoadTexSurfaceMem(uint8_t* bytes, uint32_t size, DeviceTexture* texture, uint32_t colourKey,
                                    const uint8_t* palette, uint32_t level)
{
    if (!texture || level != 0 || !bytes) {
        ErrorReport::Show(u"サーフェイス取得失敗。::LoadTexSurfaceMem");
        return false;
    }
    std::span<uint8_t> image(bytes, size);
    if (!SwapPalette(image, palette)) return false;
    BmpDecoder::Picture picture;
    bool ok = BmpDecoder::Open(image, colourKey, texture->width(), texture->height(), picture) ==
              BmpDecoder::Error::None;
    const DeviceTexture::RowSource rows = PictureRows(picture);
    if (ok && texture->shared()) {
        // A texture on a shared page takes the whole picture at once.
        DecodedImage decoded;
        decoded.width = picture.width;
        decoded.height = picture.height;
        decoded.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
        rows(0, picture.height, decoded.pixels.data());
        ok = texture->Fill(decoded);
    } else if (ok) {
        ok = texture->FillPadded(picture.pictureWidth, picture.pictureRows, rows);
    }
    if (!ok) {
        ErrorReport::Show(u"サーフェイス書き込み失敗。::LoadTexSurfaceMem");
        return false;
    }
    return true;
}

// Gives a texture a framebuffer and a depth buffer of the same size, so that it can be a render
// target. On failure out is empty. The texture stays the caller's: ReleaseRenderSurface frees the
// framebuffer and the depth buffer but not the texture.
bool RenderClass::CreateRenderSurface(DeviceTexture* colour, RenderSurface& out)
{
    out = RenderSurface{};
    if (!colour || !EnsureDevice()) return false;
    Flush();
    colour->ForgetAlpha();  // drawn into from now on
    GLuint fbo = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(colour->width()),
                          static_cast<GLsizei>(colour->height()));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->name(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The calls above went past BindTarget, so the current target is bound again to keep
    // framebuffer_ true.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (!complete) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
        return false;
    }
    SetTransparency(fbo, true);  // a new texture is transparent black
    TakeDepthClear(fbo);         // nothing waits for a framebuffer of that name now
    out.framebuffer = fbo;
    out.depthBuffer = depth;
    out.width = colour->width();
    out.height = colour->height();
    return true;
}

// Draws are sent and the back buffer is bound before the names go, because deleting the bound
// framebuffer would leave framebuffer_ naming one that is gone. The surface ends up empty even
// when there was no device to free it on.
void RenderClass::ReleaseRenderSurface(RenderSurface& surface)
{
    if (surface.framebuffer && EnsureDevice()) {
        Flush();
        if (framebuffer_ == surface.framebuffer) ResetRenderTarget();
        GLuint fbo = surface.framebuffer, depth = surface.depthBuffer;
        // Comes after the reset, which stores a flag under this name. GL may hand the name out
        // again, and its next owner must not inherit that flag or a parked depth clear.
        SetTransparency(fbo, true);
        TakeDepthClear(fbo);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
    }
    surface = RenderSurface{};
}

// The renderer: fixed render states, seven blend modes, sprites with their transform, rectangles and
// polygons, render targets, and textures from pictures in memory. Drawing runs on the drawing thread
// (the one that holds the device's context); consecutive draws with one state share a draw call.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DecodedImage.h"
#include "platform/MappedBytes.h"
#include "platform/RenderSurface.h"
#include "platform/ScreenVertex.h"
#include "platform/Singleton.h"
#include "platform/SpriteDesc.h"
#include "platform/Transform2D.h"

class DeviceTexture;

class RenderClass : public Singleton<RenderClass> {
public:
    // DrawSprite mode bits.
    static constexpr uint32_t kCentreX = 1, kCentreY = 2, kBottom = 4, kMirrorX = 8, kMirrorY = 16;
    // Filters, address modes, cull modes and colour operations by their classic numbers.
    static constexpr uint32_t kFilterPoint = 1, kFilterLinear = 2;
    static constexpr uint32_t kAddressWrap = 1, kAddressMirror = 2, kAddressClamp = 3, kAddressBorder = 4;
    static constexpr uint32_t kCullNone = 1, kCullCW = 2, kCullCCW = 3;
    static constexpr uint32_t kOpSelectTexture = 2, kOpSelectDiffuse = 3, kOpModulate = 4, kOpModulate2x = 5,
                              kOpModulate4x = 6, kOpAdd = 7, kOpAddSigned = 8, kOpSubtract = 10;
    static constexpr uint32_t kUsageRenderTarget = 1;

    // Sets the texture format, the far depth and every fixed state (any thread; the drawing thread
    // applies them at its next draw). Depth writes are switched on the first time only: later calls,
    // after a reset or a display switch, keep what the scene set.
    bool InitRenderState();
    // Makes the drawing thread's device objects (its first program, the vertex buffer, the fixed
    // states, the first glyph page) now, as the device is opened, instead of at the first call
    // that needs them: the shader compiler's one-time set-up and the page would otherwise fall
    // into the first scene's load.
    bool PrepareDevice();
    // Programs compiled and linked so far in the process.
    uint32_t programsMade() const { return programsMade_; }
    // Before a reset: forgets the saved back buffer (nothing to free with this device).
    void ReleaseSurface();
    // Draws into the surface from now on (index 0 only).
    void SetRenderTarget(uint32_t index, const RenderSurface* surface);
    // Draws into the back buffer again.
    void ResetRenderTarget();

    void SetBlendMode(uint32_t mode);
    bool SetTexFilter(uint32_t sampler, uint32_t filter);
    bool SetTexAddress(uint32_t sampler, uint32_t mode);
    // Texture stage 0's colour operation (kOpModulate after start-up).
    void SetColorOp(uint32_t stage, uint32_t op);
    void SetCullMode(uint32_t mode);
    void SetZWriteEnable(bool on);
    // The depth test (on unless turned off; off, depth is neither tested nor written).
    void SetDepthTest(bool on);
    bool zWriteEnable() const { return state_.zwrite; }
    uint32_t blendMode() const { return state_.blend; }
    // Tests and the tournament driver: while set, every draw and clear is dropped before it reaches
    // the device (the scenes still run their draw passes, which change no game state). Game thread.
    void SetDiscardDraws(bool on) { discardDraws_ = on; }
    bool discardDraws() const { return discardDraws_; }
    uint32_t texFilter() const { return state_.filter; }

    // One textured quad; see ComputeSpriteQuad. A null texture draws white.
    void DrawSprite(const SpriteDesc* desc, DeviceTexture* texture, float x, float y, float z,
                    const Transform2D* transform, uint32_t mode);
    // The four corners of a sprite, in fan order 0-1-2-3, with depth mapped to 0..1.
    static void ComputeSpriteQuad(const SpriteDesc& desc, float x, float y, float z, const Transform2D* transform,
                                  uint32_t mode, ScreenVertex out[4], float farDepth = 1000.0f);
    // An untextured rectangle (corners clockwise from x, y); depth 0 is taken as 0.01.
    void DrawRect(float x, float y, float w, float h, uint32_t colour, float z);
    // An untextured triangle fan: points are x, y, depth triples, one colour per point.
    void DrawPolygon(const float* points, const uint32_t* colours, uint32_t count);
    static void SetVertex(ScreenVertex* v, float x, float y, float z, float u, float v2, uint32_t colour);

    // Clears the current render target (kClearTarget 1, kClearZBuffer 2). The clear reaches the
    // device before the target is next drawn into, read or shown; its colour is left out where
    // what comes first covers every texel anyway (another clear, an opaque draw over the whole
    // target that passes the depth test everywhere, a whole copy onto the back buffer).
    void Clear(uint32_t flags, uint32_t colour, float depth);
    // Sends the queued draws to the device (with the clear before them).
    void Flush();
    // Sends everything that shows in a target's texels: the draws, the colour of the current
    // target's clear, and of the back buffer's kept while another target is drawn into (before
    // presenting or reading). A clear's depth waits for the next draw into its target, as
    // nothing else reads depth; a depth clear that another one follows first is never sent.
    void FlushAll();
    // Copies the surface onto the back buffer texel for texel, in place of a sprite over the whole
    // back buffer with the current states, where the two give the same picture: the back buffer
    // is current and of the surface's size, the states copy the texels unchanged (blend mode 0, a
    // colour operation that keeps the texture's colour, culling that keeps the sprite), and no
    // texel of the surface can hold alpha 0 (which the alpha test would leave out). False, doing
    // nothing, otherwise.
    bool CopyWhole(const RenderSurface& surface);
    // Whether a texel of the surface may hold alpha 0: after a clear to alpha 0 or a draw in blend
    // mode 4 or 5, or in mode 6 with a source alpha below 1 (the other modes keep a texel's alpha
    // above 0), until a clear to another alpha or an opaque draw over the whole surface. True for
    // a new one.
    bool MayHoldTransparent(const RenderSurface& surface) const;
    // Draw calls and whole copies sent to the device since the start.
    uint64_t deviceDraws() const { return deviceDraws_; }
    // Buffers the device was asked to clear since the start (colour and depth one each).
    uint64_t deviceClears() const { return deviceClears_; }
    // The current target's texels (ARGB, rows from the top) in x, y, w, h (the back buffer's in
    // window pixels).
    std::vector<uint32_t> ReadPixels(int x, int y, int w, int h);
    // Size of the current render target.
    uint32_t targetWidth() const { return targetW_; }
    uint32_t targetHeight() const { return targetH_; }
    // Whether the current target's pixels are the device's one for one (the back buffer can be
    // shown stretched over a window of another size).
    bool viewMatchesTarget() const { return viewWidth_ == targetW_ && viewHeight_ == targetH_; }

    // A blank texture (transparent black); usage kUsageRenderTarget makes one that can be drawn into.
    bool CreateTex(uint32_t width, uint32_t height, DeviceTexture** out, uint32_t usage);
    // A texture from a picture in memory with a colour key; width and height 0 take the picture's
    // size rounded up to powers of two. Drawing thread. False after one message.
    bool TexMemOpen(const uint8_t* bytes, uint32_t size, DeviceTexture** out, uint32_t colourKey, void* paletteOut,
                    uint32_t width, uint32_t height);
    // The same for a picture whose bytes the texture may keep (no copy is made of them).
    bool TexMemOpen(std::vector<uint8_t>&& bytes, DeviceTexture** out, uint32_t colourKey, uint32_t width,
                    uint32_t height);
    // The same for a member mapped from its pack (kept until the texture is made).
    bool TexMemOpen(std::unique_ptr<MappedBytes>&& mapped, DeviceTexture** out, uint32_t colourKey, uint32_t width,
                    uint32_t height);
    // The same for a member of a pack (with the reader's messages when it cannot be read).
    bool TexPackOpen(std::u16string_view pack, std::u16string_view member, DeviceTexture** out, uint32_t colourKey,
                     uint32_t width, uint32_t height);
    // The two halves of TexMemOpen for pictures loaded on other threads: decode anywhere (no
    // message), upload on the drawing thread (false after one message).
    static bool DecodeTex(const uint8_t* bytes, uint32_t size, uint32_t colourKey, uint32_t width, uint32_t height,
                          DecodedImage& out);
    bool UploadTex(const DecodedImage& image, DeviceTexture** out);
    // The same for a picture kept elsewhere, written into the texture a band of rows at a time
    // (rows(first, count, out) writes `count` rows of `width` texels; DeviceTexture::RowSource).
    bool UploadRows(uint32_t width, uint32_t height,
                    const std::function<void(uint32_t first, uint32_t count, uint32_t* out)>& rows, DeviceTexture** out);
    // Replaces the colour table of an 8-bit picture (256 RGBA entries) and loads it into level 0 of
    // an existing texture. The bytes are changed in place.
    bool LoadTexSurfaceMem(uint8_t* bytes, uint32_t size, DeviceTexture* texture, uint32_t colourKey,
                           const uint8_t* palette, uint32_t level);
    // CreateTex of width x height and LoadTexSurfaceMem into it in one step: the texels are written
    // once, from the picture (with the messages of the two; *out is null after a failure).
    bool CreateTexSurfaceMem(uint32_t width, uint32_t height, uint8_t* bytes, uint32_t size, DeviceTexture** out,
                             uint32_t colourKey, const uint8_t* palette);
    // The same for bytes the texture may keep (no copy is made of them).
    bool CreateTexSurfaceMem(uint32_t width, uint32_t height, std::vector<uint8_t>&& bytes, DeviceTexture** out,
                             uint32_t colourKey, const uint8_t* palette);
    bool CreateTexSurfaceMem(uint32_t width, uint32_t height, std::unique_ptr<MappedBytes>&& mapped,
                             DeviceTexture** out, uint32_t colourKey, const uint8_t* palette);
    // A framebuffer drawing into the texture, with its own depth buffer.
    bool CreateRenderSurface(DeviceTexture* colour, RenderSurface& out);
    void ReleaseRenderSurface(RenderSurface& surface);

    // How often a failed upload is tried before it is reported, and the pause between the tries.
    void SetTexOpenRetry(uint32_t attempts, uint32_t sleepMs);
    // The texture bound for drawing may have changed (an upload, a read, a deletion): the next
    // draw binds its own again.
    void ForgetTextureBinding() { boundTexture_ = kUnknownBinding; }

    uint32_t textureFormat = 0;  // 21 (A8R8G8B8) once the states are set
    float farDepth = 1000.0f;

private:
    friend class Singleton<RenderClass>;
    RenderClass() = default;

    struct DrawState {
        unsigned texture = 0;
        uint32_t blend = 1;
        uint32_t filter = kFilterPoint;
        uint32_t address = kAddressClamp;
        uint32_t cull = kCullCCW;
        uint32_t colourOp = kOpModulate;
        bool zwrite = true;
        bool depthTest = true;
        bool opaque = false;  // drawn by the program without the alpha test
        bool rect = false;    // the texture is a rectangle texture (sampled in texels)
        bool operator==(const DrawState&) const = default;
    };

    bool EnsureDevice();
    uint32_t programsMade_ = 0;
    // Makes a texture, trying again as the device may need, with the message of a last failure.
    bool UploadWithRetry(const std::function<DeviceTexture*()>& make, DeviceTexture** out);
    void ApplyState(const DrawState& s, bool force);
    void BindTarget(unsigned framebuffer, uint32_t w, uint32_t h);
    // A fan of the texture's texels; opaqueTexels: every one has alpha 255, binaryTexels: 0 or 255.
    void Queue(const ScreenVertex* fan, uint32_t count, unsigned texture, bool noCull, bool opaqueTexels,
               bool binaryTexels, bool rectTexture = false);
    // Whether the fan, drawn with the state, writes every texel of the current target whatever it
    // held: an opaque draw of a rectangle over the whole target, kept by culling, passing the
    // depth test everywhere (off, at the nearest depth, or not behind a depth clear sent with it).
    bool CoversTarget(const DrawState& s, const ScreenVertex* fan, uint32_t count, bool reverse,
                      bool afterDepthClear) const;
    // Sends the queued draws (after the pending clear).
    void SendDraws();
    // SendDraws, then the colour of the current target's pending clear (its depth part waits).
    void SendCurrent();
    // Sends the pending clear, without its colour when dropColour.
    void SendClear(bool dropColour);
    void SetTransparency(unsigned framebuffer, bool may);
    unsigned Sampler(uint32_t filter, uint32_t address, bool rect);

    // Queued draws: runs of triangles sharing one state, in draw order, over one vertex array
    // that goes to the device in one upload.
    struct Run {
        DrawState state;
        uint32_t first = 0, count = 0;
    };

    // A clear asked for and not yet sent to the device.
    struct PendingClear {
        bool colour = false, depth = false;
        uint32_t argb = 0;
        float depthValue = 1.0f;
    };
    PendingClear pending_;          // the current target's
    PendingClear backPending_;      // the back buffer's, while another target is current
    std::vector<std::pair<unsigned, PendingClear>> depthWaiting_;  // of render targets not current
    // Sends the colour part of the pending clear only.
    void SendColourClear();
    // Leaving a render target: its pending depth clear waits with the target's name.
    void ParkDepthClear();
    // The depth clear waiting for the framebuffer (none: nothing pending), no longer waiting.
    PendingClear TakeDepthClear(unsigned framebuffer);
    bool firstDrawCovers_ = false;  // the first queued draw writes every texel (its colour clear is dead)
    bool mayHoldTransparent_ = true;                        // of the current target
    std::vector<std::pair<unsigned, bool>> transparency_;  // of the other framebuffers
    uint64_t deviceDraws_ = 0;
    uint64_t deviceClears_ = 0;

    DrawState state_;        // what the callers set
    bool discardDraws_ = false;
    DrawState deviceState_;  // what the device has
    bool statesSet_ = false;
    bool deviceDirty_ = true;
    std::vector<ScreenVertex> batch_;
    std::vector<Run> runs_;

    void* context_ = nullptr;  // the context the device objects below belong to
    // One fragment program per combination of the alpha test (left out for opaque draws), the
    // kind of texture (none, ordinary, rectangle), and the colour operation, made when first drawn with: each computes only
    // what its draws need, which the software rasteriser would otherwise do for every branch.
    struct Program {
        unsigned name = 0;
        int uTarget = -1;
    };
    static constexpr int kOpKinds = 11;  // colour operations 0..10 (those without a formula modulate)
    static int TextureKind(const DrawState& s);
    static int ProgramIndex(bool opaque, int textureKind, uint32_t colourOp);
    const Program* UseProgram(const DrawState& s);
    // A set for the back buffer and one for render targets: once a program has drawn into the
    // back buffer, the software rasteriser samples its later draws into a render target 2/256 of
    // a texel lower (the nudge's vertical correction goes the other way), so a linear-filtered
    // picture's pixels would depend on what was drawn before.
    Program programs_[2][2 * 3 * kOpKinds];
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    static constexpr uint32_t kVertexBufferVertices = 65536;
    uint32_t vboVertices_ = 0, vboUsed_ = 0;  // the vertex buffer's size and its part written
    static constexpr unsigned kUnknownBinding = ~0u;
    unsigned boundTexture_ = kUnknownBinding;
    bool boundRect_ = false;
    unsigned samplers_[2][3][5] = {};
    unsigned framebuffer_ = 0;  // current target; 0 = back buffer
    uint32_t targetW_ = 852, targetH_ = 480;
    uint32_t viewHeight_ = 480;  // rows of the current target's pixels as the device holds them
    uint32_t viewWidth_ = 852;
    uint32_t retryAttempts_ = 20, retrySleepMs_ = 5;
};

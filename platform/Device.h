#pragma once
// The drawing device: pre-transformed screen vertices drawn with fixed-function state.
// Conventions, those of a Direct3D 9 device: pixel centres lie on integer coordinates (a quad
// from (-0.5, -0.5) to (799.5, 599.5) covers the 800 x 600 screen exactly), nearest filtering
// (unless SetMinFilter asks for linear minification), wrap addressing, no culling, no depth test,
// and with no texture set the vertex colour is drawn.
// Valid between the device-created and device-destroyed callbacks; main thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The 28-byte screen vertex: position (z and rhw carried, not used), ARGB colour, texture coordinates.
struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t color = 0xFFFFFFFF;
    float u = 0, v = 0;
};
static_assert(sizeof(ScreenVertex) == 28);

// One point sprite: a square of `size` pixels centred on (x, y) in screen pixels, the stage-0
// texture stretched over it (top row at the top), tinted by the ARGB colour. The size is drawn
// clamped to 1-64 pixels, the range this device draws.
struct PointSprite {
    float x = 0, y = 0;
    float size = 1;
    uint32_t color = 0xFFFFFFFF;
};

enum class PrimitiveType { PointList, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };

enum class Blend {
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor
};

enum class TextureOp { Disable, SelectArg1, SelectArg2, Modulate, Add };
// How a texture drawn smaller than its texels is sampled; drawn larger, it is always nearest.
enum class Filter { Point, Linear };
enum class TextureArg { Diffuse, Texture, Current };

// Texture-stage 0 state, with the device's defaults.
struct TextureStage {
    TextureOp colorOp = TextureOp::Modulate;
    TextureArg colorArg1 = TextureArg::Texture;
    TextureArg colorArg2 = TextureArg::Current;
    TextureOp alphaOp = TextureOp::SelectArg1;
    TextureArg alphaArg1 = TextureArg::Texture;
    TextureArg alphaArg2 = TextureArg::Current;
};

// Pixels are ARGB words (alpha bits 24-31), rows top to bottom.
class Texture {
public:
    Texture(int width, int height, const uint32_t* pixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void Fill(const uint32_t* pixels);
    unsigned Handle() const { return handle_; }

private:
    int width_;
    int height_;
    unsigned handle_ = 0;
};

namespace device {

// The state that the setters below change, for a caller that draws with its own state and then
// puts the caller's back.
struct DrawState {
    bool alphaBlend = false;
    Blend source = Blend::One;
    Blend destination = Blend::Zero;
    TextureStage stage;
    Filter minFilter = Filter::Point;
    const Texture* texture = nullptr;
};

// Null while no device exists (tests without a window, or after the device was destroyed).
bool Exists();

void SetAlphaBlendEnable(bool enable);
void SetBlend(Blend source, Blend destination);
void SetTextureStage(const TextureStage& stage);
// The state scenes and dialogs draw with: alpha blending of source alpha over the destination, and
// colour and alpha each the texture's times the vertex colour's.
void SetAlphaBlendedDrawing();
void SetMinFilter(Filter filter);
void SetTexture(const Texture* texture);  // null: the vertex colour alone
DrawState GetDrawState();
void SetDrawState(const DrawState& drawState);

void BeginScene();
void Clear(uint32_t argb);
// The count is of primitives, not vertices, as Direct3D 9 counts them: 2 for a quad's triangle fan.
void DrawPrimitive(PrimitiveType type, unsigned primitiveCount, const ScreenVertex* vertices);
// One draw call for the whole array, with the blending and texture-stage state already set; the
// drawing state is as before when it returns.
void DrawPointSprites(const PointSprite* sprites, unsigned count);
void EndScene();

// The rendered frame before it is presented, ARGB rows top to bottom, at the back buffer's size.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
FrameImage CaptureFrame();

}  // namespace device
}  // namespace platform

#include "platform/Device.h"

#include "platform/FrameworkInternal.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace platform {
namespace {

struct DeviceState {
    bool exists = false;
    // Textures made on the current context, each with the minification filter its GL object
    // holds. A texture made before the device, or on a context that has since been destroyed, is
    // not here and is never bound or deleted.
    std::unordered_map<const Texture*, Filter> textures;
    const Texture* current = nullptr;
    device::DrawState draw;  // as last set; its texture is `current`
    int viewportX = 0;
    int viewportY = 0;
    int viewportWidth = internal::kLogicalWidth;
    int viewportHeight = internal::kLogicalHeight;
    GLsync previousFrame = nullptr;  // the end of the frame before the one just ended
};

// A frame that has not finished a second after the next one was issued is not waited for longer.
constexpr GLuint64 kFrameWaitNanoseconds = 1000000000;

DeviceState state;

// Triangles of consecutive draws that share the texture and the drawing state wait here and go to
// the driver as one array in one call, in the order they were issued: any change of state, texture
// or texture contents, a clear, a read of the frame and the end of the scene draw them first.
// (An indexed array, four vertices a quad instead of six, measured slower on the software
// rasteriser.) The buffer is kept from frame to frame, so drawing allocates nothing once it has
// grown.
std::vector<ScreenVertex> batch;
// A batch is handed over once it holds 256 quads: the rasteriser starts on a frame while the rest
// of it is still being issued, instead of waiting for its end (measured: a third of the frame
// time of 10 000 sprites on a software rasteriser).
constexpr size_t kBatchVertices = 6 * 256;

void SetVertexArrays(const ScreenVertex* vertices) {
    constexpr GLsizei stride = sizeof(ScreenVertex);
    // The colour word is B, G, R, A in memory on the little-endian machines this runs on.
    glVertexPointer(2, GL_FLOAT, stride, &vertices->x);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, &vertices->color);
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices->u);
}

void FlushBatch() {
    if (batch.empty()) return;
    if (state.exists) {
        SetVertexArrays(batch.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    }
    batch.clear();
}

// Each triangle keeps the vertex order the driver gives it in a fan or a strip, so the pixels are
// those of drawing the primitive on its own.
void AppendTriangles(PrimitiveType type, unsigned triangles, const ScreenVertex* v) {
    for (unsigned i = 0; i < triangles; ++i) {
        if (type == PrimitiveType::TriangleList) {
            batch.insert(batch.end(), {v[3 * i], v[3 * i + 1], v[3 * i + 2]});
        } else if (type == PrimitiveType::TriangleFan) {
            batch.insert(batch.end(), {v[0], v[i + 1], v[i + 2]});
        } else if (i % 2 == 0) {
            batch.insert(batch.end(), {v[i], v[i + 1], v[i + 2]});
        } else {
            batch.insert(batch.end(), {v[i + 1], v[i], v[i + 2]});
        }
    }
}

// GL keeps the filter in the texture, not in the device: the bound texture is given the device's
// filter when it differs.
void ApplyMinFilter() {
    const auto held = state.textures.find(state.current);
    if (held == state.textures.end() || held->second == state.draw.minFilter) return;
    held->second = state.draw.minFilter;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, held->second == Filter::Linear ? GL_LINEAR : GL_NEAREST);
}

// Without texturing the stage's arguments never reach the fragment: the vertex colour is drawn.
void BindTexture(const Texture* texture) {
    state.current = texture;
    if (texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->Handle());
        ApplyMinFilter();
    } else {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

bool IsTriangles(PrimitiveType type) {
    return type == PrimitiveType::TriangleList || type == PrimitiveType::TriangleFan ||
           type == PrimitiveType::TriangleStrip;
}

// 0 while point sprites cannot be drawn on the current context.
GLuint pointProgram = 0;

// The size attribute, kept off 0, which some drivers alias with the position.
constexpr GLuint kSizeAttribute = 1;

// Only the size needs a program: everything after the vertex stage stays fixed-function, so the
// texture-stage combiners apply to point sprites as they do to quads. A point of even size on a
// pixel centre has its edges, and its texel edges, on pixel centres too: this device takes the top
// row and left column, and at each pixel centre the texel right of and below it. Moving
// every point up and left by 1/64 pixel (above the rasteriser's snapping, far below anything
// visible) makes GL decide both the same way.
const char* const kPointSpriteShader = R"(#version 120
attribute float pointSize;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * (gl_Vertex - vec4(0.015625, 0.015625, 0.0, 0.0));
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = vec4(0.0, 0.0, 0.0, 1.0);
    gl_PointSize = clamp(pointSize, 1.0, 64.0);
}
)";

void BuildPointSpriteProgram() {
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &kPointSpriteShader, nullptr);
    glCompileShader(shader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glBindAttribLocation(program, kSizeAttribute, "pointSize");
    glLinkProgram(program);
    glDeleteShader(shader);  // freed with the program
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    pointProgram = linked == GL_TRUE ? program : 0;
    // Texture coordinates run across each point from its top-left corner, the texture's top row at
    // the top (GL's default origin for point sprites is the upper left).
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
}

bool Live(const Texture* texture) { return texture && state.textures.count(texture) != 0; }

// ARGB words read as 32-bit values come out in the right order on any byte order.
void Upload(const Texture& texture, const uint32_t* pixels, bool replace) {
    FlushBatch();
    glBindTexture(GL_TEXTURE_2D, texture.Handle());
    if (replace) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    }
    glBindTexture(GL_TEXTURE_2D, state.current ? state.current->Handle() : 0);
}

GLenum BlendFactor(Blend blend) {
    switch (blend) {
        case Blend::Zero: return GL_ZERO;
        case Blend::One: return GL_ONE;
        case Blend::SrcColor: return GL_SRC_COLOR;
        case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case Blend::SrcAlpha: return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case Blend::DestAlpha: return GL_DST_ALPHA;
        case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case Blend::DestColor: return GL_DST_COLOR;
        case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

// On stage 0 the current colour is the vertex colour.
GLint Source(TextureArg arg) {
    switch (arg) {
        case TextureArg::Diffuse: return GL_PRIMARY_COLOR;
        case TextureArg::Texture: return GL_TEXTURE;
        case TextureArg::Current: return GL_PREVIOUS;
    }
    return GL_PREVIOUS;
}

struct Combiner {
    GLenum mode;
    GLenum source0;
    GLenum source1;
    GLenum operand0;
    GLenum operand1;
    GLint operand;  // GL_SRC_COLOR for colour, GL_SRC_ALPHA for alpha
};

void SetCombiner(const Combiner& combiner, TextureOp op, TextureArg arg1, TextureArg arg2) {
    GLint mode = GL_REPLACE;
    GLint source0 = Source(arg1);
    GLint source1 = Source(arg2);
    switch (op) {
        // A disabled stage 0 passes the vertex colour through.
        case TextureOp::Disable: source0 = GL_PRIMARY_COLOR; break;
        case TextureOp::SelectArg1: break;
        case TextureOp::SelectArg2: source0 = source1; break;
        case TextureOp::Modulate: mode = GL_MODULATE; break;
        case TextureOp::Add: mode = GL_ADD; break;
    }
    glTexEnvi(GL_TEXTURE_ENV, combiner.mode, mode);
    glTexEnvi(GL_TEXTURE_ENV, combiner.source0, source0);
    glTexEnvi(GL_TEXTURE_ENV, combiner.source1, source1);
    glTexEnvi(GL_TEXTURE_ENV, combiner.operand0, combiner.operand);
    glTexEnvi(GL_TEXTURE_ENV, combiner.operand1, combiner.operand);
}

GLenum Mode(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList: return GL_POINTS;
        case PrimitiveType::LineList: return GL_LINES;
        case PrimitiveType::LineStrip: return GL_LINE_STRIP;
        case PrimitiveType::TriangleList: return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
        case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_POINTS;
}

uint64_t VertexCount(PrimitiveType type, unsigned primitives) {
    const uint64_t count = primitives;
    switch (type) {
        case PrimitiveType::PointList: return count;
        case PrimitiveType::LineList: return count * 2;
        case PrimitiveType::LineStrip: return count + 1;
        case PrimitiveType::TriangleList: return count * 3;
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan: return count + 2;
    }
    return 0;
}

void SetFixedFunctionDefaults() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    glDisable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL puts pixel centres at +0.5; shifting the projection by half a pixel puts them on the
    // integers, as in Direct3D 9, the convention the engine's coordinates follow.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, internal::kLogicalWidth - 0.5, internal::kLogicalHeight - 0.5, -0.5, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The back buffer keeps no alpha channel: destination alpha always reads as opaque.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
}

}  // namespace

Texture::Texture(int width, int height, const uint32_t* pixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (!device::Exists()) return;
    FlushBatch();  // the binding below changes what the waiting triangles would be drawn with
    glGenTextures(1, &handle_);
    glBindTexture(GL_TEXTURE_2D, handle_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    state.textures.emplace(this, Filter::Point);
    Upload(*this, pixels, false);
}

Texture::~Texture() {
    if (state.textures.erase(this) == 0) return;
    FlushBatch();
    if (state.current == this) device::SetTexture(nullptr);
    glDeleteTextures(1, &handle_);
}

void Texture::Fill(const uint32_t* pixels) {
    if (pixels && Live(this) && width_ > 0 && height_ > 0) Upload(*this, pixels, true);
}

namespace device {

bool Exists() { return state.exists; }

void SetAlphaBlendEnable(bool enable) {
    if (!state.exists) return;
    FlushBatch();
    state.draw.alphaBlend = enable;
    if (enable) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void SetBlend(Blend source, Blend destination) {
    if (!state.exists) return;
    FlushBatch();
    state.draw.source = source;
    state.draw.destination = destination;
    glBlendFunc(BlendFactor(source), BlendFactor(destination));
}

void SetTextureStage(const TextureStage& stage) {
    if (!state.exists) return;
    FlushBatch();
    state.draw.stage = stage;
    SetCombiner({GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_SRC_COLOR},
                stage.colorOp, stage.colorArg1, stage.colorArg2);
    SetCombiner(
        {GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_SRC_ALPHA},
        stage.alphaOp, stage.alphaArg1, stage.alphaArg2);
}

void SetAlphaBlendedDrawing() {
    SetAlphaBlendEnable(true);
    SetBlend(Blend::SrcAlpha, Blend::InvSrcAlpha);
    TextureStage stage;
    stage.colorOp = TextureOp::Modulate;
    stage.colorArg1 = TextureArg::Texture;
    stage.colorArg2 = TextureArg::Diffuse;
    stage.alphaOp = TextureOp::Modulate;
    stage.alphaArg1 = TextureArg::Texture;
    stage.alphaArg2 = TextureArg::Diffuse;
    SetTextureStage(stage);
}

void SetMinFilter(Filter filter) {
    if (!state.exists || filter == state.draw.minFilter) return;
    FlushBatch();
    state.draw.minFilter = filter;
    ApplyMinFilter();
}

void SetTexture(const Texture* texture) {
    if (!state.exists) return;
    const Texture* wanted = Live(texture) && texture->Handle() != 0 ? texture : nullptr;
    if (wanted == state.current) return;  // the batch goes on
    FlushBatch();
    BindTexture(wanted);
}

DrawState GetDrawState() {
    DrawState current = state.draw;
    current.texture = state.current;
    return current;
}

void SetDrawState(const DrawState& drawState) {
    SetAlphaBlendEnable(drawState.alphaBlend);
    SetBlend(drawState.source, drawState.destination);
    SetTextureStage(drawState.stage);
    SetMinFilter(drawState.minFilter);
    SetTexture(drawState.texture);
}

void BeginScene() {}

void Clear(uint32_t argb) {
    if (!state.exists) return;
    FlushBatch();
    const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(channel(16), channel(8), channel(0), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void DrawPrimitive(PrimitiveType type, unsigned primitiveCount, const ScreenVertex* vertices) {
    if (!state.exists || !vertices || primitiveCount == 0) return;
    const uint64_t count = VertexCount(type, primitiveCount);
    if (count > static_cast<uint64_t>(INT_MAX)) return;
    if (IsTriangles(type)) {
        if (batch.size() + uint64_t{primitiveCount} * 3 > static_cast<uint64_t>(INT_MAX)) FlushBatch();
        AppendTriangles(type, primitiveCount, vertices);
        if (batch.size() >= kBatchVertices) FlushBatch();
        return;
    }
    FlushBatch();
    SetVertexArrays(vertices);
    glDrawArrays(Mode(type), 0, static_cast<GLsizei>(count));
}

void DrawPointSprites(const PointSprite* sprites, unsigned count) {
    if (!state.exists || !pointProgram || !sprites || count == 0 || count > static_cast<unsigned>(INT_MAX)) return;
    FlushBatch();  // what was drawn before lies under the points
    constexpr GLsizei stride = sizeof(PointSprite);
    glEnable(GL_POINT_SPRITE);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glUseProgram(pointProgram);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, &sprites->x);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, &sprites->color);
    glVertexAttribPointer(kSizeAttribute, 1, GL_FLOAT, GL_FALSE, stride, &sprites->size);
    glEnableVertexAttribArray(kSizeAttribute);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
    glDisableVertexAttribArray(kSizeAttribute);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glUseProgram(0);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glDisable(GL_POINT_SPRITE);
}

// Hands the frame's commands to the driver. Mesa's offscreen surfaces do nothing on a swap, so
// without this every frame's commands stay queued and a headless run grows by each frame's draws.
void EndScene() {
    if (!state.exists) return;
    FlushBatch();
    glFlush();
    // At most one frame in flight. Presenting an offscreen surface waits for nothing, so without
    // this the frames would queue up in the driver, and its memory grow, as fast as they are issued.
    if (state.previousFrame) {
        glClientWaitSync(state.previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
        glDeleteSync(state.previousFrame);
    }
    state.previousFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

FrameImage CaptureFrame() {
    FrameImage frame;
    if (!state.exists || state.viewportWidth <= 0 || state.viewportHeight <= 0) return frame;
    FlushBatch();
    frame.width = state.viewportWidth;
    frame.height = state.viewportHeight;
    std::vector<uint32_t> bottomUp(static_cast<size_t>(frame.width) * frame.height);
    glReadPixels(state.viewportX, state.viewportY, frame.width, frame.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 bottomUp.data());
    frame.pixels.resize(bottomUp.size());
    for (int row = 0; row < frame.height; ++row) {
        const auto source = bottomUp.begin() + static_cast<ptrdiff_t>(frame.height - 1 - row) * frame.width;
        std::copy(source, source + frame.width, frame.pixels.begin() + static_cast<ptrdiff_t>(row) * frame.width);
    }
    return frame;
}

}  // namespace device

namespace internal {

void DeviceCreated() {
    state.exists = true;
    state.textures.clear();
    state.current = nullptr;
    SetFixedFunctionDefaults();
    BuildPointSpriteProgram();
    glViewport(state.viewportX, state.viewportY, state.viewportWidth, state.viewportHeight);
    device::SetAlphaBlendEnable(false);
    device::SetBlend(Blend::One, Blend::Zero);
    device::SetTextureStage({});
    state.draw.minFilter = Filter::Point;  // what every texture is made with
    BindTexture(nullptr);
}

void DeviceDestroyed() {
    // The context goes next: what was waiting is no longer drawn.
    batch.clear();
    if (state.previousFrame) glDeleteSync(state.previousFrame);
    state.previousFrame = nullptr;
    state.exists = false;
    pointProgram = 0;  // goes with the context
    state.textures.clear();
    state.current = nullptr;
}

void SetViewport(int x, int y, int width, int height) {
    if (state.exists) FlushBatch();
    state.viewportX = x;
    state.viewportY = y;
    state.viewportWidth = width;
    state.viewportHeight = height;
    if (state.exists) glViewport(x, y, width, height);
}

}  // namespace internal
}  // namespace platform

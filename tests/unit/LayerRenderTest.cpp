// A layer draws its sprites at the camera centre scaled by its parallax, in foot-line order with
// actors under props on equal foot lines.
#include "scene/Layer.h"

#include "DeviceFixture.h"
#include "particles/LuaParticleSystem.h"
#include "platform/Image.h"
#include "scene/Camera.h"
#include "scene/LuaActor.h"
#include "scene/LuaProp.h"
#include "scene/ResourceCache.h"
#include "script/CueManager.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

// Every operator new of this test binary is counted, so a test can see what a frame allocates.
// All the forms are replaced together, so that what one form allocates another may free.
namespace {
std::atomic<long> gAllocations{0};
void* Allocate(std::size_t size, std::size_t alignment) noexcept {
    ++gAllocations;
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return alignment <= alignof(std::max_align_t) ? std::malloc(rounded ? rounded : 1)
                                                  : std::aligned_alloc(alignment, rounded ? rounded : alignment);
}
void* CountedAllocation(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    if (void* memory = Allocate(size, alignment)) return memory;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t a) { return CountedAllocation(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return CountedAllocation(size, std::size_t(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, std::size_t(a));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// 10 x 10 squares with their feet at the bottom-left corner.
const SpriteDefinitions kSquares = {
    {"Red", {{"a", SpriteDef{1, 10, 10, 0, 10, {1}}}}},
    {"Blue", {{"a", SpriteDef{1, 10, 10, 0, 10, {1}}}}},
};

void SaveSquare(const std::string& path, uint32_t color) {
    platform::Image image{10, 10, {}};
    image.pixels.assign(100, color);
    ASSERT_TRUE(platform::SavePng(image, path));
}

class LayerRender : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        if (HasFatalFailure()) return;
        host_.emplace(std::map<std::string, std::string>{{"Resources/Sprites/Red/readme.txt", ""},
                                                         {"Resources/Sprites/Blue/readme.txt", ""},
                                                         {"Resources/Sprites/Particle/readme.txt", ""}},
                      HostGlobals::Options{.runScripts = false});
        SaveSquare("Resources/Sprites/Red/a.png", kRed);
        SaveSquare("Resources/Sprites/Blue/a.png", kBlue);
        SaveSquare("Resources/Sprites/Particle/blue.png", kBlue);
        SetFrameRenderState();
        platform::device::Clear(0xFF000000);
    }
    void TearDown() override {
        // The layers destroy their objects through the registry, and the textures go while the
        // device still exists.
        layers_.clear();
        host_.reset();
    }

    Layer& NewLayer(float parallaxX, float parallaxY) {
        layers_.push_back(std::make_unique<Layer>());
        layers_.back()->parallaxX = parallaxX;
        layers_.back()->parallaxY = parallaxY;
        return *layers_.back();
    }

    template <typename T>
    void Place(Layer& layer, const char* sprite, float footX, float footY) {
        auto* object = new T("", "");
        TheScriptManager->Register(object);
        object->SetSprite(sprite, kSquares);
        object->SetAnimation("a");
        object->SetPositionXY(footX, footY);
        if constexpr (std::is_same_v<T, LuaProp>)
            layer.props.ids.insert(object->id);
        else
            layer.actors.ids.insert(object->id);
    }

    static uint32_t PixelAt(const platform::device::FrameImage& frame, int x, int y) {
        return frame.pixels[static_cast<size_t>(y) * frame.width + x];
    }

    // A particle system named "fx" on the layer, with one emitter of blue particles.
    ParticleEmitter& AddEmitter(Layer& layer, int capacity) {
        auto* system = new LuaParticleSystem("", "");
        TheScriptManager->Register(system);
        layer.particleSystems["fx"] = system->id;
        return *system->AddEmitter(std::make_unique<ParticleEmitter>(system->id, "e", "blue", 10, 10, capacity));
    }

    std::optional<HostGlobals> host_;
    std::vector<std::unique_ptr<Layer>> layers_;
};

TEST_F(LayerRender, EachLayerScrollsByItsParallaxAndStoresItsOrigin) {
    Camera camera;
    camera.centre = {100, 50, 0};
    const struct {
        float parallax;
        int screenX, screenY;  // of the scene point (0, 0): minus centre * parallax, plus half the view
    } cases[] = {{0, 400, 300}, {0.5f, 350, 275}, {1, 300, 250}};
    for (const auto& c : cases) {
        Layer& layer = NewLayer(c.parallax, c.parallax);
        Place<LuaActor>(layer, "Red", 0, 10);
        layer.Render(camera);
        EXPECT_EQ(camera.viewOrigin, (Vector{-c.screenX + 0.0f, -c.screenY + 0.0f, 0}));
    }
    const auto frame = platform::device::CaptureFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parallax);
        EXPECT_EQ(PixelAt(frame, c.screenX, c.screenY), kRed);
        EXPECT_EQ(PixelAt(frame, c.screenX + 9, c.screenY + 9), kRed);
        EXPECT_EQ(PixelAt(frame, c.screenX - 1, c.screenY - 1), 0xFF000000u);
    }
}

TEST_F(LayerRender, LowerFeetDrawOverAndAPropCoversAnActorOnTheSameLine) {
    const struct {
        const char* name;
        float propFootY;
        uint32_t overlap;  // the colour where the two squares overlap
    } cases[] = {
        {"prop behind", 18, kRed},
        {"prop in front", 22, kBlue},
        {"same foot line", 20, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::device::Clear(0xFF000000);
        layers_.clear();
        Layer& layer = NewLayer(1, 1);
        // The prop is made first, so it has the smaller id: ids do not decide between the managers.
        Place<LuaProp>(layer, "Blue", 5, c.propFootY);
        Place<LuaActor>(layer, "Red", 0, 20);
        Camera camera;
        layer.Render(camera);
        const auto frame = platform::device::CaptureFrame();
        EXPECT_EQ(PixelAt(frame, 400 + 7, 300 + 15), c.overlap);
    }
}

// The draw set is rebuilt every frame; once the textures are loaded, a frame of many sprites
// allocates nothing.
TEST_F(LayerRender, AFrameAfterTheFirstAllocatesNothing) {
    Layer& layer = NewLayer(1, 1);
    for (int i = 0; i < 200; ++i) Place<LuaActor>(layer, i % 2 ? "Red" : "Blue", i % 40, i % 30);
    for (int i = 0; i < 100; ++i) Place<LuaProp>(layer, "Red", i % 30, i % 40);
    Camera camera;
    layer.Render(camera);
    const long before = gAllocations;
    layer.Render(camera);
    EXPECT_EQ(gAllocations - before, 0);
}

void IgnoreSprites(const platform::PointSprite*, unsigned) {}

// Particles die and are born every update, and are drawn over the layer's sprites, without an
// allocation of ours (the driver's own are left out: Mesa may compile new code at any draw).
TEST_F(LayerRender, ParticlesDrawOverTheSpritesAndAllocateNothingFrameByFrame) {
    Layer& layer = NewLayer(1, 1);
    Place<LuaActor>(layer, "Red", 0, 10);
    ParticleEmitter& emitter = AddEmitter(layer, 1000);
    emitter.position = {5, 5, 0};
    emitter.rateMin = emitter.rateMax = 600;
    emitter.lifetimeMin = 1;
    emitter.lifetimeMax = 3;
    emitter.sizeMin = emitter.sizeMax = 4;
    emitter.colorMin = emitter.colorMax = {255, 255, 255, 255};
    Camera camera;
    for (int frame = 0; frame < 120; ++frame) layer.Update(1.0f / 60);
    layer.Render(camera);
    EXPECT_EQ(PixelAt(platform::device::CaptureFrame(), 404, 304), kBlue);
    EXPECT_EQ(PixelAt(platform::device::CaptureFrame(), 402, 304), kRed);
    const long before = gAllocations;
    layer.Update(1.0f / 60);
    emitter.Render(camera, IgnoreSprites);
    EXPECT_EQ(gAllocations - before, 0);
}

}  // namespace

#pragma once
// A headless window and drawing device, made once for a suite of drawing tests.
#include "app/Callbacks.h"
#include "platform/Device.h"
#include "platform/Framework.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class DeviceFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char name[] = "unit_tests";
        char* argv[] = {name, nullptr};
        platform::SetCallbacks({});
        platform::Init(1, argv);
        platform::CreateWindow(u"Device test");
        platform::CreateDevice(800, 600, true, nullptr, nullptr);
    }
    static void TearDownTestSuite() { platform::Shutdown(0); }

    void SetUp() override { ASSERT_TRUE(platform::device::Exists()) << "no GL device on this machine"; }

    // The state the engine's frame render sets.
    static void SetEngineState() { SetFrameRenderState(); }

    // A screen-aligned quad as a triangle fan; pixel centres lie on integer coordinates, as in Direct3D 9.
    static void DrawQuad(float left, float top, float right, float bottom, uint32_t color, float uMax = 1,
                         float vMax = 1) {
        const platform::ScreenVertex quad[4] = {
            {left, top, 0, 1, color, 0, 0},
            {right, top, 0, 1, color, uMax, 0},
            {right, bottom, 0, 1, color, uMax, vMax},
            {left, bottom, 0, 1, color, 0, vMax},
        };
        platform::device::DrawPrimitive(platform::PrimitiveType::TriangleFan, 2, quad);
    }
};

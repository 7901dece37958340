#include "scene/MouseCursor.h"

#include "script/LuaPlay.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The cursor reads ThePlay's definitions; no device is needed for its geometry.
class MouseCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        play_ = std::make_unique<LuaPlay>();
        ThePlay = play_.get();
        auto& cursor = play_->spriteDefinitions["MouseCursor"];
        cursor["default"] = {1, 32, 32, 0, 0, {0.1f}};
        cursor["busy"] = {4, 16, 64, 5, 7, {0.1f, 0.2f}};
    }
    void TearDown() override { ThePlay = nullptr; }

    // Corners as left, top, right, bottom.
    static void ExpectQuad(const MouseCursor& cursor, float left, float top, float right, float bottom) {
        EXPECT_FLOAT_EQ(cursor.quad[0].x, left);
        EXPECT_FLOAT_EQ(cursor.quad[0].y, top);
        EXPECT_FLOAT_EQ(cursor.quad[2].x, right);
        EXPECT_FLOAT_EQ(cursor.quad[2].y, bottom);
        EXPECT_FLOAT_EQ(cursor.quad[1].x, right);
        EXPECT_FLOAT_EQ(cursor.quad[3].y, bottom);
    }

    std::unique_ptr<LuaPlay> play_;
};

TEST_F(MouseCursorTest, QuadSitsOnTheHotPointOfTheAnimationRegisteredLast) {
    MouseCursor cursor;
    cursor.Init();
    cursor.SetPosition({100, 50, 0});
    ExpectQuad(cursor, 99.5f, 49.5f, 131.5f, 81.5f);

    cursor.RegisterAnimation("busy");
    cursor.SetPosition({100, 50, 0});
    ExpectQuad(cursor, 94.5f, 42.5f, 126.5f, 74.5f);

    // A four-frame strip shows its top frame only, in place and in texture.
    cursor.SetAnimation("busy");
    cursor.SetPosition({100, 50, 0});
    ExpectQuad(cursor, 94.5f, 42.5f, 110.5f, 58.5f);
    EXPECT_FLOAT_EQ(cursor.quad[2].v, 0.25f);
    const auto& frames = cursor.animations.at("busy").frames;
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_FLOAT_EQ(frames[3].top, 48);
    EXPECT_FLOAT_EQ(frames[3].delay, 0.2f);
}

TEST_F(MouseCursorTest, NamesWithoutADefinitionArePassedOverAndAddNothing) {
    MouseCursor cursor;
    cursor.RegisterAnimation("none");
    cursor.SetAnimation("none");
    // Nothing to place: the position stays where it was.
    cursor.SetPosition({10, 10, 0});
    EXPECT_TRUE(cursor.animations.empty());
    EXPECT_EQ(cursor.position, Vector{});
    EXPECT_EQ(play_->spriteDefinitions.at("MouseCursor").count("none"), 0u);

    play_->spriteDefinitions.clear();
    cursor.Init();
    EXPECT_TRUE(play_->spriteDefinitions.empty());
    cursor.Render();  // no content and no device: nothing
}

}  // namespace

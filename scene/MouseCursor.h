#pragma once
// The software mouse cursor: a textured quad at the system cursor's client position, drawn last
// in the frame while MouseCursorEnabled is set. Its animations come from the sprite definition
// "MouseCursor" and its images from Resources\Sprites\MouseCursor\<animation>.png. It always
// shows frame 0 of its current animation: the other frames and all delays are kept but unused.
#include "common/Vector.h"
#include "platform/Device.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// One frame's place in the strip, in image pixels, and its delay in seconds.
struct FrameRect {
    float bottom = 0;
    float left = 0;
    float right = 0;
    float top = 0;
    float delay = 0;
};

// One registered animation. The texture is the whole strip, stretched to the fitted size; null
// while not loaded (no device yet, lost, or the image failed and waits for the next attempt).
struct CursorAnim {
    std::unique_ptr<platform::Texture> texture;
    float fittedWidth = 0;
    float fittedHeight = 0;
    float width = 0;   // frame width
    float height = 0;  // the whole strip
    float timer = 0;
    int frame = 0;
    int frameCount = 0;
    std::vector<FrameRect> frames;  // one per frame, never empty
};

class MouseCursor {
public:
    MouseCursor();
    ~MouseCursor();
    MouseCursor(const MouseCursor&) = delete;
    MouseCursor& operator=(const MouseCursor&) = delete;

    // At the end of start-up, after the sprite-definition scripts have run: "default" is
    // registered, selected and loaded, white and opaque, at (0, 0).
    void Init();
    // Reads ThePlay's definition "MouseCursor" -> name without adding to the table; a name with
    // no definition, or one already registered, changes nothing. The hot point of every
    // animation becomes that of the animation registered last.
    void RegisterAnimation(const std::string& name);
    // An unregistered name changes nothing.
    void SetAnimation(const std::string& name);
    // Client pixels of the hot point. Without a current animation there is no quad to place,
    // so nothing changes.
    void SetPosition(Vector p);
    // 0-255 floats, packed into the vertices as sprites pack theirs.
    void SetColor(float r, float g, float b, float a);
    // Loads every registered animation that has no texture; a failure shows a box and leaves the
    // texture null for the next attempt. Nothing without a device.
    void LoadTextures();
    void ReleaseTextures();
    // Nothing without a current animation; a texture that did not load draws the vertex colour.
    void Render() const;

    Vector position;
    float hotspot[2] = {0, 0};
    std::string currentAnimation;
    platform::ScreenVertex quad[4];  // fan order: top-left, top-right, bottom-right, bottom-left
    float color[4] = {255, 255, 255, 255};
    std::map<std::string, CursorAnim> animations;

private:
    const CursorAnim* Current() const;
};

// Made before start-up with no animation, initialised at its end, deleted last of all.
extern MouseCursor* TheMouseCursor;
// The software cursor is drawn, and the mouse buttons and the wheel raise their cues, only while
// this is set (SetMCEnabled); start-up clears it after the scripts have run.
extern bool MouseCursorEnabled;

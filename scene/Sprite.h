#pragma once
// The drawable, moving part of every actor and prop. Scene coordinates: y grows downward, so a
// positive rotation turns clockwise on the screen and the unrotated heading (0, -1) points up.
// `position` is the frame's top-left corner; everything a script sees as the sprite's position is
// its hotspot position, position + hotspot.
#include "audio/AudioEmitter.h"
#include "common/DebugView.h"
#include "common/Vector.h"
#include "scene/DrawList.h"
#include "scene/SpriteAnimation.h"
#include "scene/SpriteDef.h"
#include "script/LuaObject.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

class Camera;
class Region;

// The scene-unit rectangle a layer shows: the layer's view origin plus the view size.
struct ViewRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// How the owner's update moves the sprite; the stepping belongs to the owner.
enum class FollowMode { None = 0, Segment = 1, Path = 2, Object = 3 };

// The AudioEmitter part holds the sound cues registered on the sprite; its 3D cues sound from the
// frame's top-left corner, the position field.
class Sprite : public AudioEmitter {
public:
    Sprite() : AudioEmitter(&position) {}
    virtual ~Sprite() = default;
    // Never copied, and so never moved: the animations are owned, and other parts keep pointing
    // at the position field.
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Adds the definition's animations to those the sprite has (the first one given wins per
    // name) and starts again on the animation whose name comes first. False for an unknown name,
    // and then nothing changes.
    bool SetSprite(const std::string& name, const SpriteDefinitions& definitions);
    // Keeps an existing animation of that name; a definition without frames is not stored.
    void AddAnimation(const std::string& name, const SpriteDef& definition);
    // False for a name the sprite has no animation of, and then nothing changes.
    bool SetAnimation(const std::string& name);
    void Update(float dtSeconds);
    void SetPosition(Vector hotspotPosition);
    void SetPositionXY(float x, float y);
    void SetRotation(float radians);
    // A rotation of 0 switches rotation off and keeps the matrix, so the heading stays where the
    // last turn left it; any other rotation switches it on with a new matrix.
    void Rotate(float radians);
    // Turns the heading along (dx, dy). A zero or non-finite vector has no direction and leaves
    // the rotation as it is.
    void FaceDirection(double dx, double dy);
    // Mirrors the hotspot across the strip's fitted width when the flip changes; the frame's
    // top-left corner stays, so the position scripts read moves.
    void SetFlip(bool flip);
    // Takes the region, placed with its centre on the hotspot shifted by the offset; the region it
    // replaces is freed at the safe point, since a collision pass may stand on it.
    void ReplaceRegion(std::unique_ptr<Region> replacement, Vector offset);
    // A new path from the hotspot; the owner's next update places the sprite at its start.
    void StartPath(std::list<PathPoint> points, FollowMode mode);
    // Follows the hotspot of the object of that id, offset by whole units.
    void StartFollowing(int followedId, Vector offset);
    // A share of the velocity lost per update; DisableFriction also zeroes the share.
    void SetFriction(float share);
    void DisableFriction();
    // The thrust along the heading; DisableThrust also zeroes the factor, which ends the thrust
    // along the acceleration too.
    void SetThrustOnHeading(float factor);
    void DisableThrust();
    // A scale of 1 is no scaling; DisableScale goes back to 1.
    void SetScale(float factor);
    void DisableScale();
    // 0-255 channels; alpha 255 when not given.
    void SetColor(float r, float g, float b, float a);
    // The share of the current segment covered so far, not limited to 1; nothing when the cursor
    // is off the path. A segment without a positive duration is done at once, so it reads 1.
    std::optional<float> LerpTime() const;

    // Hands the current animation to the layer's draw set when it is shown and overlaps the view.
    void Render(DrawList& drawList, const ViewRect& view);
    // Acceleration, velocity and a cross at the hotspot, untextured, on the layer's view origin.
    void DebugRender(const DebugView& view);

    // Null until a definition with at least one animation was given.
    SpriteAnimation* CurrentAnimation() const;
    std::string GetSpriteName() const { return spriteName; }
    std::string GetAnimationName() const { return currentAnimation; }
    Vector HotspotPosition() const { return position + hotspot; }
    // (0, -1) turned by the rotation matrix.
    Vector Heading() const;

    Vector velocity;                // scene units per second
    Vector acceleration{0, -1, 0};  // thrust direction and size
    // Collision shape or null. Not owned here: the actor or prop deletes it, and a region that a
    // script replaces goes to the graveyard, since a collision pass may still stand on it.
    Region* region = nullptr;
    Vector regionOffset;        // where the region's centre sits relative to the hotspot
    Vector lastPosition;        // hotspot position before the latest SetPosition
    std::list<PathPoint> path;  // points to follow
    int pathIndex = 0;          // the point of `path` being approached
    Vector segmentStart;        // hotspot position where the current segment began
    Vector followOffset;        // from the followed object's hotspot, whole numbers
    Vector position;            // the frame's top-left corner
    float segmentElapsed = 0;   // seconds on the current segment
    int followedObject = 0;     // id followed in FollowMode::Object
    FollowMode followMode = FollowMode::None;
    // Row-vector convention, v' = v * M; rebuilt by SetRotation only.
    float rotationMatrix[2][2] = {{1, 0}, {0, 1}};
    float rotation = 0;  // radians
    float scale = 1;
    float friction = 0;  // share of the velocity lost per update, not per second
    bool visible = true;
    bool rotationOn = false;
    bool accelerateOnHeading = false;
    bool flipped = false;
    bool scaleOn = false;
    bool frictionOn = false;
    Vector hotspot;                         // the current animation's "CollisionHotspot"; (0, 0) without one
    Vector thrust;                          // worked out by the latest update
    float color[4] = {255, 255, 255, 255};  // r, g, b, a in 0-255
    float animationTimer = 0;               // seconds into the current frame
    float timeScale = 1;                    // factor on dt for the animation timer
    float textureHeight = 0;                // fitted size of the strip last chosen by SetAnimation
    float textureWidth = 0;
    float thrustFactor = 0;
    int frame = 0;
    std::string currentAnimation;
    std::string spriteName;
    std::map<std::string, std::unique_ptr<SpriteAnimation>> animations;

private:
    // The animation named by currentAnimation, found once when it is chosen; animations are only
    // ever added, so it stays valid.
    SpriteAnimation* current_ = nullptr;

    void AdvanceFrame(SpriteAnimation& animation, float dtSeconds);
    void HandRotation(SpriteAnimation& animation) const;
    void HandScale(SpriteAnimation& animation) const;
    void TurnRegion();
};

// An actor, a prop or a star as its sprite; null for other objects. The sprite is a second base
// of those objects, so the cast goes through their own class.
template <>
Sprite* ObjectCast<Sprite>(LuaObject* object);

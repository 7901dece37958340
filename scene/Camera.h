#pragma once
// The camera of one scene. Its centre is the scene point shown at the middle of the 800 x 600 view
// on a layer with parallax 1; each layer scales the centre by its own parallax when it draws.
#include "common/Screen.h"
#include "common/Vector.h"

#include <list>

enum class CameraMode {
    None = 0,          // the centre moves only when set directly
    FollowObject = 1,  // the centre follows the sprite of `followed`
    Waypoints = 2,     // the centre travels along `waypoints`
};

class Camera {
public:
    // Last in the scene's update, so it sees where the objects got to this frame. The frame that
    // reaches the last waypoint shouts "CameraArrived" with the centre before the clamp, and that
    // shout is the last thing the update does: a listener may destroy the scene holding the camera.
    void Update(float dtSeconds);
    // Travels the waypoints, then follows the object of that id (0: none) or stays.
    void FollowLines(const std::list<PathPoint>& points, int followedId);
    void Follow(int followedId);
    // A short waypoint path around the centre, then back to what was followed; only when neither
    // stopped in nor already travelling.
    void Shake();
    // Keeps the followed id, so a later shake follows it again.
    void Stop();

    // Clamps the centre to these bounds after every update from now on.
    void Constrain(float left, float top, float right, float bottom);

    // Screen pixels to scene units, without parallax.
    Vector ScreenToWorld(float screenX, float screenY) const;
    // The top-left corner of the view of a layer with these parallax factors; z is 0.
    Vector ViewOrigin(float parallaxX, float parallaxY) const;

    bool constrained = false;  // the centre is clamped to the bounds after every update
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    float viewWidth = kScreenWidth;
    float viewHeight = kScreenHeight;
    float segmentElapsed = 0;  // seconds on the current waypoint segment
    Vector centre;
    Vector segmentStart;
    Vector viewOrigin;  // of the layer being drawn; stored by the layer for the particles
    std::list<PathPoint> waypoints;
    int followed = 0;  // object id, 0 for none; looked up every update, never held
    CameraMode mode = CameraMode::None;

private:
    void LookAtFollowed();
    // True in the frame the last waypoint is reached.
    bool TravelWaypoints(float dtSeconds);
    void Clamp();
};

#include "scene/Camera.h"

#include "scene/Sprite.h"
#include "script/CueManager.h"
#include "script/ScriptManager.h"

#include <algorithm>

void Camera::Update(float dtSeconds) {
    bool arrived = false;
    switch (mode) {
        case CameraMode::None: break;
        case CameraMode::FollowObject: LookAtFollowed(); break;
        case CameraMode::Waypoints: arrived = TravelWaypoints(dtSeconds); break;
    }
    const Vector unclamped = centre;
    Clamp();
    if (arrived && TheCueManager) TheCueManager->ShoutCue("CameraArrived", ScriptArgs{unclamped.x, unclamped.y});
}

void Camera::FollowLines(const std::list<PathPoint>& points, int followedId) {
    followed = followedId;
    mode = CameraMode::Waypoints;
    waypoints = points;
    segmentStart = centre;
    segmentElapsed = 0;
}

void Camera::Follow(int followedId) {
    followed = followedId;
    waypoints.clear();
    mode = CameraMode::FollowObject;
}

void Camera::Shake() {
    if (mode != CameraMode::None && mode != CameraMode::FollowObject) return;
    const float x = centre.x;
    const float y = centre.y;
    const float step = 0.01f;
    FollowLines({{x + 5, y + 5, 0, step},
                 {x + 5, y - 5, 0, step},
                 {x - 5, y - 6, 0, step},
                 {x + 3, y + 5, 0, step},
                 {x - 5, y + 2, 0, step},
                 {x, y, 0, step}},
                followed);
}

void Camera::Stop() {
    mode = CameraMode::None;
    waypoints.clear();
}

Vector Camera::ScreenToWorld(float screenX, float screenY) const {
    return Vector{screenX + centre.x - viewWidth * 0.5f, screenY + centre.y - viewHeight * 0.5f, 0};
}

void Camera::Constrain(float left, float top, float right, float bottom) {
    constrained = true;
    minX = left;
    minY = top;
    maxX = right;
    maxY = bottom;
}

Vector Camera::ViewOrigin(float parallaxX, float parallaxY) const {
    return Vector{centre.x * parallaxX - viewWidth * 0.5f, centre.y * parallaxY - viewHeight * 0.5f, 0};
}

// The sprite's hotspot raised by half its strip's texture height, so a character's body rather
// than its feet sits in the middle of the view.
void Camera::LookAtFollowed() {
    const Sprite* sprite = FindObject<Sprite>(followed);
    if (!sprite) {
        // Gone: stay where the camera looked last.
        followed = 0;
        mode = CameraMode::None;
        return;
    }
    centre.x = sprite->position.x + sprite->hotspot.x;
    centre.y = sprite->position.y + sprite->hotspot.y - sprite->textureHeight * 0.5f;
}

// The position of a frame is worked out before that frame's dt is added, so the centre lags one
// frame behind the clock; the frame that reaches a waypoint does not move on, and the time left
// over is dropped. An empty list arrives at once.
bool Camera::TravelWaypoints(float dtSeconds) {
    if (!waypoints.empty()) {
        const PathPoint target = waypoints.front();
        // Written so a zero, negative or NaN duration counts as reached, never divided by.
        if (segmentElapsed < target.duration) {
            const float t = segmentElapsed / target.duration;
            centre = segmentStart + (Vector{target.x, target.y, target.z} - segmentStart) * t;
            segmentElapsed += dtSeconds;
            return false;
        }
        centre = Vector{target.x, target.y, target.z};
        waypoints.pop_front();
        if (!waypoints.empty()) {
            segmentStart = centre;
            segmentElapsed = 0;
            return false;
        }
    }
    mode = followed != 0 ? CameraMode::FollowObject : CameraMode::None;
    return true;
}

// The minimum wins when it exceeds the maximum.
void Camera::Clamp() {
    if (!constrained) return;
    centre.x = std::max(minX, std::min(centre.x, maxX));
    centre.y = std::max(minY, std::min(centre.y, maxY));
}

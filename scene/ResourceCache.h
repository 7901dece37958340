#pragma once
// The texture cache: each animation image is loaded on first use, cut into one texture per frame,
// and kept among at most 50 images; the least recently used goes first. Device loss empties it;
// images come back on their next use.
#include "platform/Image.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Texture;
}
class SpriteAnimation;

class IResource {
public:
    virtual ~IResource() = default;
    virtual bool Load() = 0;
    // Null for a frame that was not made (a failed or half-failed image).
    virtual const platform::Texture* GetFrame(int index) = 0;
    virtual std::string GetName() const = 0;
};

class TextureResource : public IResource {
public:
    TextureResource(std::string fileName, float width, float height, int frameCount);
    // The strip stretched (linear filter) to width x height, cut into frame bands, each band
    // stretched into a texture of the device's fitted frame size.
    bool Load() override;
    const platform::Texture* GetFrame(int index) override;
    std::string GetName() const override { return fileName_; }

private:
    std::vector<std::unique_ptr<platform::Texture>> frames_;
    float width_;
    float height_;
    int frameCount_;
    std::string fileName_;
};

class ResourceCache {
public:
    ResourceCache();
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // Does not change the recency order.
    IResource* Find(const std::string& fileName) const;
    // Makes the resource the most recent and returns its frame.
    const platform::Texture* Acquire(IResource* resource, int frameIndex);
    // Loads a resource sized from the animation; a failed load is kept all the same, so a missing
    // image is not retried every frame.
    const platform::Texture* Load(const SpriteAnimation& animation, const std::string& fileName, int frameIndex);
    void EvictOldest();
    void Clear();  // evicts until empty

    // Makes the resource for a file, named by that file; empty: a TextureResource. Tests put a fake
    // loader here.
    using Factory = std::function<std::unique_ptr<IResource>(const std::string& fileName, float width, float height,
                                                             int frameCount)>;
    Factory makeResource;

    std::list<IResource*> recency;  // front: most recently used
    std::map<std::string, IResource*> byName;
    int capacity = 50;
    int count = 0;
};

extern ResourceCache* TheResourceCache;  // null before start-up and after shutdown

// The device's texture limits, set by the device acceptance test: textures must be square, or
// have power-of-two sides.
extern bool SquareTexturesOnly;
extern bool PowerOfTwoTexturesOnly;

struct TextureSize {
    float width = 0;
    float height = 0;
};
// The texture size for an image of the given size under the device's square and power-of-two limits.
TextureSize FitTextureSize(float width, float height);

// The frame images of a strip: stretched to width x height, cut into frameCount bands of
// height / frameCount rows (edges truncated), each band stretched to the fitted frame size.
// Empty when a size is unusable (not finite, below 1 pixel, or too large to hold).
std::vector<platform::Image> CutFrames(const platform::Image& strip, float width, float height, int frameCount);

// The one cache lookup every user makes: Find, then Acquire or Load.
const platform::Texture* CachedFrame(ResourceCache& cache, const SpriteAnimation& animation, int frameIndex);

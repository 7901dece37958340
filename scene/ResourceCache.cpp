/*
 * Cuts sprite strips into one texture per frame and keeps the results by file name, dropping the
 * least recently used when full. CachedFrame moves a held resource to the front of the recency
 * list, or has Load make, fill and enter a new one. The list, the name index and the count
 * describe the same set and must change together. The cache owns the resources through raw
 * pointers, and a TextureResource owns its frames, so a returned texture is good only until its
 * resource is evicted.
 */
#include "scene/ResourceCache.h"

#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "scene/SpriteAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

ResourceCache* TheResourceCache = nullptr;
// Both switches are read at each fitting, so a change leaves textures already made at their old
// size.
bool SquareTexturesOnly = false;
bool PowerOfTwoTexturesOnly = false;

namespace {

// The largest power of two not above the integer part, except that exactly 1 becomes 2 (the
// fitting rule's one exception); 0 and what lies between 1 and 2 become 1. Negative, NaN and huge sides give 1
// or the largest power that fits.
float PowerOfTwoSide(float side) {
    if (side == 1.0f) return 2.0f;
    if (!(side >= 2.0f)) return 1.0f;
    // Capped while still a double, so the conversion to an integer stays in range even for
    // infinity.
    const double whole = std::min<double>(std::floor(side), 1u << 30);
    long long value = static_cast<long long>(whole);
    long long power = 1;
    // Each halving doubles the result: 100 goes 50, 25, 12, 6, 3, 1, six steps, giving 64.
    while (value > 1) {
        value /= 2;
        power *= 2;
    }
    return static_cast<float>(power);
}

void ShowLoadFailure() { platform::ShowMessageBox("bla", "TEXTURE DID NOT LOAD!"); }

// Sizes come from sprite definitions that scripts write: a side truncated to whole pixels, when it
// is at least one pixel and within the image limits.
std::optional<int> PixelSide(float side) {
    // The negated range also refuses NaN, and it guards the cast. A side of 85.33 gives 85; 0.9
    // gives nothing.
    if (!(side >= 1 && side <= platform::kMaxImageSide)) return std::nullopt;
    return static_cast<int>(side);
}

}  // namespace

TextureSize FitTextureSize(float width, float height) {
    TextureSize size{width, height};
    if (PowerOfTwoTexturesOnly) {
        size.width = PowerOfTwoSide(size.width);
        size.height = PowerOfTwoSide(size.height);
    }
    // Done after the rounding, so a squared side is still a power of two: 100 x 30 becomes 64 x
    // 16, then 64 x 64.
    if (SquareTexturesOnly) size.width = size.height = std::max(size.width, size.height);
    return size;
}

// Width and height are those of the whole strip, not of one frame. No file is read until Load.
TextureResource::TextureResource(std::string fileName, float width, float height, int frameCount)
    : width_(width), height_(height), frameCount_(frameCount), fileName_(std::move(fileName)) {}

// Appends to frames_, so it is meant to run once per object. After a failure there are no frames,
// and GetFrame gives null for every index.
bool TextureResource::Load() {
    const std::optional<platform::Image> strip = platform::LoadImage(platform::NativePath(fileName_));
    if (!strip) {
        ShowLoadFailure();
        return false;
    }
    const std::vector<platform::Image> images = CutFrames(*strip, width_, height_, frameCount_);
    for (const platform::Image& image : images) {
        frames_.push_back(std::make_unique<platform::Texture>(image.width, image.height, image.pixels.data()));
    }
    if (images.empty()) {
        ShowLoadFailure();
        return false;
    }
    return true;
}

const platform::Texture* TextureResource::GetFrame(int index) {
    if (index < 0 || static_cast<size_t>(index) >= frames_.size()) return nullptr;
    return frames_[static_cast<size_t>(index)].get();
}

// The strip is first stretched to its declared size, whatever the file's own, then cut into bands
// that are each stretched to the fitted frame size. An unusable size or count gives an empty list,
// not a partial one.
std::vector<platform::Image> CutFrames(const platform::Image& strip, float width, float height, int frameCount) {
    const std::optional<int> stripWidth = PixelSide(width);
    const std::optional<int> stripHeight = PixelSide(height);
    if (!stripWidth || !stripHeight || frameCount < 1) return {};
    if (int64_t{*stripWidth} * *stripHeight > platform::kMaxImagePixels) return {};

    const float bandHeight = height / static_cast<float>(frameCount);
    const TextureSize fitted = FitTextureSize(width, bandHeight);
    const std::optional<int> frameWidth = PixelSide(fitted.width);
    const std::optional<int> frameHeight = PixelSide(fitted.height);
    if (!frameWidth || !frameHeight) return {};
    // The limit applies to all frames together, so an excessive count is refused before memory is
    // reserved or pixels are touched.
    if (int64_t{*frameWidth} * *frameHeight * frameCount > platform::kMaxImagePixels) return {};

    const platform::Image loaded = platform::Stretch(strip, *stripWidth, *stripHeight);
    std::vector<platform::Image> frames;
    frames.reserve(static_cast<size_t>(frameCount));
    for (int i = 0; i < frameCount; ++i) {
        // Float products, truncated: bands of 85.33 rows are rows 0-85, 85-170 and 170-256.
        const int top = static_cast<int>(static_cast<float>(i) * bandHeight);
        // The same product as the next band's top, so neighbouring bands neither overlap nor leave
        // a gap.
        const int bottom = static_cast<int>(static_cast<float>(i + 1) * bandHeight);
        const platform::Image band = platform::Cut(loaded, 0, top, *stripWidth, bottom - top);
        frames.push_back(platform::Stretch(band, *frameWidth, *frameHeight));
    }
    return frames;
}

ResourceCache::ResourceCache() = default;

ResourceCache::~ResourceCache() { Clear(); }

IResource* ResourceCache::Find(const std::string& fileName) const {
    const auto found = byName.find(fileName);
    return found == byName.end() ? nullptr : found->second;
}

// The pointer is only compared until it is found in the list, so one the cache does not hold gives
// null without being dereferenced. The splice relinks the node and leaves byName valid.
const platform::Texture* ResourceCache::Acquire(IResource* resource, int frameIndex) {
    const auto held = std::find(recency.begin(), recency.end(), resource);
    if (held == recency.end()) return nullptr;
    recency.splice(recency.begin(), recency, held);
    return resource->GetFrame(frameIndex);
}

const platform::Texture* ResourceCache::Load(const SpriteAnimation& animation, const std::string& fileName,
                                             int frameIndex) {
    // Loading a held name again would leave two resources under one key.
    if (IResource* held = Find(fileName)) return Acquire(held, frameIndex);
    std::unique_ptr<IResource> resource =
        makeResource ? makeResource(fileName, animation.textureWidth, animation.textureHeight, animation.frameCount)
                     : std::make_unique<TextureResource>(fileName, animation.textureWidth, animation.textureHeight,
                                                         animation.frameCount);
    // Nothing has been entered yet, so a factory that returns null leaves the cache as it was, and
    // the next request asks it again.
    if (!resource) return nullptr;
    // Kept even when it failed, so a missing image is not loaded again on every frame.
    if (!resource->Load()) ShowLoadFailure();
    // Evicting before the insertion keeps the new resource from being the one dropped. Even with a
    // capacity of 0 the newest stays until the next load, so the frame returned below is still
    // alive.
    if (count >= capacity) EvictOldest();
    // From here the cache's containers are the only owner; EvictOldest does the delete.
    IResource* added = resource.release();
    recency.push_front(added);
    byName.emplace(fileName, added);
    ++count;
    return added->GetFrame(frameIndex);
}

void ResourceCache::EvictOldest() {
    if (recency.empty()) return;
    IResource* oldest = recency.back();
    recency.pop_back();
    // GetName must give the name Load entered, or the index would keep a pointer to a deleted
    // resource. It is read before the delete because it belongs to the object.
    byName.erase(oldest->GetName());
    --count;
    delete oldest;
}

// Going through EvictOldest brings list, index and count down together, so the cache can be filled
// again afterwards.
void ResourceCache::Clear() {
    while (!recency.empty()) EvictOldest();
}

// The file name alone is the key: animations naming the same file share one resource, cut with the
// sizes of whichever loaded it first.
const platform::Texture* CachedFrame(ResourceCache& cache, const SpriteAnimation& animation, int frameIndex) {
    if (IResource* resource = cache.Find(animation.textureFile)) return cache.Acquire(resource, frameIndex);
    return cache.Load(animation, animation.textureFile, frameIndex);
}

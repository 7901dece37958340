#pragma once
// The collision passes of a layer, in this order: "ActorCollision" (each listening actor of the
// layer against the layer's other actors), "PropCollision" (against its props whose region is
// active) and "RegionCollision" (any listening sprite against the layer's active regions). Each
// cue is whispered to the listener with the other party's id or name, the region number, the
// contact point and the normal. Handlers run between two pair tests and may do anything: every
// object and region is looked up again after a handler, regions are walked by name rather than
// with a shared cursor, and the passes stop once the layer is retired.
class Layer;

void DispatchCollisions(const Layer& layer);

// The broad phase is on; a comparison test turns it off to get the plain double loop.
void SetCollisionBroadPhase(bool enabled);

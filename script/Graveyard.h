#pragma once
// What is unlinked while a walk may still stand on it (a scene, a layer, a region, the objects of
// a destroyed scene or layer) waits here and is freed at the safe point of the frame: the end of
// the frame move, after ThePlay's update, and at shutdown. By then no walk, pass or handler holds
// it; everything else reaches it only through ids and names, which no longer find it.
#include <memory>

// Keeps the owner alive until FreeBuried.
void BuryUntilSafePoint(std::shared_ptr<void> owner);

// The shared_ptr deletes through T, so a LuaObject goes through its virtual destructor.
template <typename T>
void Bury(T* thing) {
    if (thing) BuryUntilSafePoint(std::shared_ptr<T>(thing));
}

// Frees everything buried, in the order of burial, including what those destructors bury.
void FreeBuried();

/*
 * Splits an id into a chunk index (high bits) and a slot (low 12 bits): id 5000 is chunk 1, slot
 * 904. Insert creates chunks on demand, and each chunk's live count tells Erase when to free it
 * and NextId when to skip it. The table does not own the objects: neither Erase nor Clear deletes
 * one.
 */
#include "script/ObjectTable.h"

bool ObjectTable::Insert(int id, LuaObject* object) {
    if (id < 1 || !object) return false;
    const size_t chunk = static_cast<size_t>(id) >> kChunkBits;
    if (chunk >= chunks_.size()) chunks_.resize(chunk + 1);
    if (!chunks_[chunk]) chunks_[chunk] = std::make_unique<Chunk>();
    LuaObject*& slot = chunks_[chunk]->slots[static_cast<size_t>(id) & kSlotMask];
    if (slot) return false;
    slot = object;
    ++chunks_[chunk]->live;
    ++count_;
    return true;
}

LuaObject* ObjectTable::Erase(int id) {
    if (id < 0) return nullptr;
    const size_t chunk = static_cast<size_t>(id) >> kChunkBits;
    if (chunk >= chunks_.size() || !chunks_[chunk]) return nullptr;
    LuaObject*& slot = chunks_[chunk]->slots[static_cast<size_t>(id) & kSlotMask];
    LuaObject* object = slot;
    if (!object) return nullptr;
    slot = nullptr;
    --count_;
    // The last chunk stays: the next ids go there.
    if (--chunks_[chunk]->live == 0 && chunk + 1 != chunks_.size()) chunks_[chunk].reset();
    return object;
}

int ObjectTable::NextId(int after) const {
    // Widened before the addition, so INT_MAX cannot overflow.
    size_t id = after < 0 ? 0 : static_cast<size_t>(after) + 1;
    // Only the first chunk may start midway; the step resets id to the next chunk's slot 0.
    for (size_t chunk = id >> kChunkBits; chunk < chunks_.size(); ++chunk, id = chunk << kChunkBits) {
        if (!chunks_[chunk] || chunks_[chunk]->live == 0) continue;
        for (size_t slot = id & kSlotMask; slot <= kSlotMask; ++slot)
            if (chunks_[chunk]->slots[slot]) return static_cast<int>((chunk << kChunkBits) | slot);
    }
    return 0;
}

void ObjectTable::Clear() {
    chunks_.clear();
    count_ = 0;
}

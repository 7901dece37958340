#pragma once
// The id registry's storage. Ids are dense and never reused, so a table indexed by id finds an
// object in two steps without a search. The table is cut into chunks: a chunk whose objects are
// all gone is freed, so a game that makes and destroys objects for hours keeps only the chunks of
// the ids still in use (and one pointer per 4096 ids ever given).
#include <array>
#include <memory>
#include <vector>

class LuaObject;

class ObjectTable {
public:
    // Null for an id that holds nothing, however large or negative.
    LuaObject* Find(int id) const {
        if (id < 0) return nullptr;
        const size_t chunk = static_cast<size_t>(id) >> kChunkBits;
        if (chunk >= chunks_.size() || !chunks_[chunk]) return nullptr;
        return chunks_[chunk]->slots[static_cast<size_t>(id) & kSlotMask];
    }
    // Takes the id's slot; false (and nothing stored) for an id below 1 or one already held.
    bool Insert(int id, LuaObject* object);
    // Empties the id's slot; the object it held, or null.
    LuaObject* Erase(int id);
    size_t Count() const { return count_; }
    // The smallest id above `after` that holds an object, or 0 when none: walks that look up the
    // next id afresh at every step stand on nothing a callee could free.
    int NextId(int after) const;
    void Clear();

private:
    static constexpr int kChunkBits = 12;
    static constexpr size_t kSlotMask = (size_t{1} << kChunkBits) - 1;
    struct Chunk {
        std::array<LuaObject*, size_t{1} << kChunkBits> slots{};
        size_t live = 0;
    };
    std::vector<std::unique_ptr<Chunk>> chunks_;
    size_t count_ = 0;
};

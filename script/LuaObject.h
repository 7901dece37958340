#pragma once
#include <cstdint>
#include <map>
#include <string>

class LuaScene;

// Ids come from one counter and are never given twice, so a script holding an old id can never
// reach a newer object by mistake. Once the counter reaches the largest int it stays there and
// every object made after that gets id 0, which the registry refuses: creators then make nothing.
extern int LastObjectId;

// What an object is, read by the typed lookups instead of a dynamic_cast: scripts name objects by
// id, and every script function asks whether the id is of the kind it works on.
enum class ObjectKind : uint8_t { Plain, Play, Process, Scene, Actor, Prop, ParticleSystem, GUI };

// The base of every object a script can name by id.
class LuaObject {
public:
    LuaObject();
    LuaObject(std::string script, std::string type, ObjectKind kind = ObjectKind::Plain);
    LuaObject(const LuaObject&) = delete;
    LuaObject& operator=(const LuaObject&) = delete;

    // Calls <script>_Update(id, dt).
    virtual void Update(float dt);
    virtual ~LuaObject();
    static bool IsKind(ObjectKind) { return true; }

    // <script>_Update, made again only when the script name has changed since the last call.
    const std::string& UpdateFunction();

    bool HasNumber(const std::string& name) const { return numbers.count(name) != 0; }
    bool HasString(const std::string& name) const { return strings.count(name) != 0; }
    bool HasBoolean(const std::string& name) const { return booleans.count(name) != 0; }
    const int id;  // 0 when the ids ran out
    const ObjectKind kind;
    std::string script;  // prefix of the object's Lua callbacks; empty: no _Init and no _Update
    std::string type;
    std::map<std::string, std::string> strings;
    std::map<std::string, double> numbers;
    std::map<std::string, bool> booleans;
    bool dead = false;          // destruction requested; acted on by the managers that own the object
    LuaScene* owner = nullptr;  // the scene whose member the object is, or null

private:
    std::string updateScript_;  // the script name updateFunction_ was made from
    std::string updateFunction_;
};

// The object as T when its kind is T's, else null. A class that scripts can name by kind says
// which kinds it admits with `static bool IsKind(ObjectKind)`.
template <typename T>
T* ObjectCast(LuaObject* object) {
    return object && T::IsKind(object->kind) ? static_cast<T*>(object) : nullptr;
}

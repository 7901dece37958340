#pragma once
#include <map>
#include <string>

class LuaScene;

// Ids come from one counter and are never given twice, so a script holding an old id can never
// reach a newer object by mistake.
extern int LastObjectId;

// The base of every object a script can name by id.
class LuaObject {
public:
    LuaObject();
    LuaObject(std::string script, std::string type);
    LuaObject(const LuaObject&) = delete;
    LuaObject& operator=(const LuaObject&) = delete;

    // Calls <script>_Update(id, dt).
    virtual void Update(float dt);
    virtual ~LuaObject();

    bool HasNumber(const std::string& name) const { return numbers.count(name) != 0; }
    bool HasString(const std::string& name) const { return strings.count(name) != 0; }
    bool HasBoolean(const std::string& name) const { return booleans.count(name) != 0; }

    int id;
    std::string script;  // prefix of the object's Lua callbacks; empty: no _Init and no _Update
    std::string type;
    std::map<std::string, std::string> strings;
    std::map<std::string, double> numbers;
    std::map<std::string, bool> booleans;
    bool dead = false;  // destruction requested; acted on by the managers that own the object
    LuaScene* owner = nullptr;
};

#pragma once
#include <functional>
#include <memory>

class LuaObject;
class Manager;

// The one way a script object comes to life: it is registered, its id joins `manager` (the set
// that updates it and, once it is dead, removes it), and its <script>_Init runs, in that order,
// so _Init already finds the object by its id and in its set. Returns the id, or 0 when nothing
// was made (the ids ran out: the object is deleted unregistered). What _Init does to the object,
// up to destroying it, is the script's; callers look it up again before touching it.
int CreateObject(std::unique_ptr<LuaObject> object, Manager& manager);

// The same for an object no Manager holds: `join` enters the new id where its owner keeps it,
// before _Init.
int CreateObject(std::unique_ptr<LuaObject> object, const std::function<void(int id)>& join);

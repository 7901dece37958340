#pragma once
#include "script/LuaObject.h"
#include "script/Manager.h"

#include <string>

// A script object that only runs its <script>_Update each frame, and that can name the process
// taking its place when it is deleted.
class LuaProcess : public LuaObject {
public:
    LuaProcess(std::string script, std::string type);
    static bool IsKind(ObjectKind kind) { return kind == ObjectKind::Process; }
    void SetNextProcess(std::string script, std::string type);

    std::string nextScript;  // empty: deletion removes the process
    std::string nextType;
};

// Removes dead processes, or restarts them in place as their next process, then updates the rest.
class ProcessManager : public Manager {
public:
    ProcessManager() = default;
    ProcessManager(const ProcessManager&) = delete;
    ProcessManager& operator=(const ProcessManager&) = delete;
    ~ProcessManager() { DestroyAll(); }
    void Update(float dt) override;

private:
    void RemoveOrRestartDead();
};

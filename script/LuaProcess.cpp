#include "script/LuaProcess.h"

#include "script/ScriptManager.h"

#include <utility>

LuaProcess::LuaProcess(std::string script_, std::string type_)
    : LuaObject(std::move(script_), std::move(type_), ObjectKind::Process) {}

void LuaProcess::SetNextProcess(std::string script_, std::string type_) {
    nextScript = std::move(script_);
    nextType = std::move(type_);
}

void ProcessManager::Update(float dt) {
    RemoveOrRestartDead();
    // Also processes a script marks dead during this pass; they go in the next frame's first pass.
    // A process made during this pass has the largest id and is updated here after its _Init.
    Manager::Update(dt);
}

void ProcessManager::RemoveOrRestartDead() {
    for (size_t at = 0; at < ids.size();) {
        const int id = ids[at];
        auto* process = FindObject<LuaProcess>(id);
        if (process && process->dead) {
            if (process->nextScript.empty()) {
                Remove(id);
            } else {
                process->strings.clear();
                process->numbers.clear();
                process->booleans.clear();
                process->script = process->nextScript;
                process->type = process->nextType;
                process->dead = false;
                TheScriptManager->CallInit(process);
            }
        }
        at = ids.after(at, id);
    }
}

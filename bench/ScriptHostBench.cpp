// The hot paths of the script host: a process update (one protected call into Lua) and a shout
// to many listeners. Run: build/release/bench/proscenium_bench
#include "script/CueManager.h"
#include "script/LuaPlay.h"
#include "script/LuaProcess.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <benchmark/benchmark.h>

namespace {

struct Host {
    // The id also joins the play's process set, because ProcessUpdates drives the processes
    // through ThePlay->Update.
    int AddProcess() {
        auto* process = new LuaProcess("P", "");
        TheScriptManager->Register(process);
        ThePlay->processes.ids.insert(process->id);
        return process->id;
    }
    // The functions carry the process name P as prefix, so updates land in P_Update and the cue
    // Tick in P_Tick.
    HostGlobals globals{{{"Resources/main.lua",
                          "count = 0\n"
                          "function P_Update(id, dt) count = count + 1 end\n"
                          "function P_Tick(id, a, b) count = count + a end\n"}}};
};

void ProcessUpdates(benchmark::State& state) {
    Host host;
    for (int i = 0; i < state.range(0); ++i) host.AddProcess();
    for (auto _ : state) ThePlay->Update(0.016f);
    // One item per process and iteration: 10 iterations over 100 processes count as 1000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ProcessUpdates)->Arg(1)->Arg(100)->Arg(1000);

void ShoutToListeners(benchmark::State& state) {
    Host host;
    for (int i = 0; i < state.range(0); ++i) TheCueManager->ListenForCue("Tick", host.AddProcess());
    // The first argument arrives as a, so with 100 listeners one shout raises count by 100.
    for (auto _ : state) TheCueManager->ShoutCue("Tick", ScriptArgs{1.0, 2});
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ShoutToListeners)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace

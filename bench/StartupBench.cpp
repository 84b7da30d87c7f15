// Start-up in fresh processes, one per iteration: loading the plug-in module as a browser does (dlopen,
// NP_Initialize, NP_GetEntryPoints) against loading a module linked only with the GL libraries, what the first movie
// adds by loading the media module, and kubhost from its start to the page's "onload" of the sample interior. A
// load's time is what the loader measured around it; kubhost's is the child's whole life. child_cpu_ms is the
// child's CPU time. The goal: KubPlugin within 3x the GL-only module.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

struct ChildRun {
    bool ok = false;
    double seconds = 0, cpuSeconds = 0;
    std::string output;
};

double Seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Runs the program with its arguments, standard error discarded, and waits for it.
ChildRun Run(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    ChildRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(out[1], 1);
        dup2(null, 2);
        close(out[0]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(got));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// timed: the child writes the microseconds of what is measured as its output; else its whole life counts.
void Measure(benchmark::State& state, const std::vector<std::string>& command, bool timed)
{
    double cpu = 0;
    for (auto _ : state) {
        const ChildRun run = Run(command);
        if (!run.ok) {
            state.SkipWithError(("failed: " + command.back()).c_str());
            return;
        }
        state.SetIterationTime(timed ? std::strtod(run.output.c_str(), nullptr) / 1e6 : run.seconds);
        cpu += run.cpuSeconds;
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_LoadGLOnlyModule(benchmark::State& state)
{
    Measure(state, {KUB_LOAD_MODULE, KUB_GL_ONLY_MODULE}, true);
}

void BM_LoadKubPlugin(benchmark::State& state)
{
    Measure(state, {KUB_LOAD_MODULE, KUB_PLUGIN_MODULE}, true);
}

// What the first movie adds: the media module and FFmpeg loaded into a process that holds the player's module.
void BM_LoadMediaAfterKubPlugin(benchmark::State& state)
{
    Measure(state, {KUB_LOAD_MODULE, KUB_PLUGIN_MODULE, KUB_MEDIA_MODULE}, true);
}

// kubhost embeds the sample interior at 800 x 600, as scripts/demo does, and stops when the page hears "onload".
void BM_KubhostToOnload(benchmark::State& state)
{
    const std::string steps = "/tmp/kub_startup_steps_" + std::to_string(getpid()) + ".txt";
    std::ofstream(steps) << "wait onload\n";
    const std::string site = KUB_SAMPLE_SITE;
    Measure(state,
            {KUB_HOST, "--site", site, "--base", "http://kub.test/", "--size", "800x600", "--script", steps,
             site + "/room.kub"},
            false);
    std::remove(steps.c_str());
}

} // namespace

BENCHMARK(BM_LoadGLOnlyModule)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_LoadKubPlugin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_LoadMediaAfterKubPlugin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_KubhostToOnload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

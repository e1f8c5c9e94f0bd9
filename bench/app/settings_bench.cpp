// Reading the settings file at its largest (64 KB): the window and
// kelvane-batch --window-settings read it at start. Lines of distinct names,
// and one name over and over; the time should grow with the file's lines,
// not with their square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings/settings_key.h"

namespace {

namespace fs = std::filesystem;

// Lines from Line(0), Line(1), ... for as long as they fit in 64 KB.
template <typename F>
std::string FullFile(F Line)
{
    std::string Text;
    for (int I = 0;; ++I) {
        const std::string Next = Line(I) + "\n";
        if (Text.size() + Next.size() > 64 * 1024)
            return Text;
        Text += Next;
    }
}

void ReadSettings(benchmark::State& State, const std::string& Text)
{
    const fs::path File = fs::temp_directory_path() / "kelvane_settings_bench.conf";
    std::ofstream(File, std::ios::binary) << Text;
    for (auto _ : State)
        benchmark::DoNotOptimize(TSettingsKey::OpenExisting(File));
    fs::remove(File);
}

void BM_SettingsOfDistinctShortNames(benchmark::State& State)
{
    ReadSettings(State, FullFile([](int I) { return "V" + std::to_string(I) + "=dword 1"; }));
}

void BM_SettingsOfOneNameOverAndOver(benchmark::State& State)
{
    ReadSettings(State, FullFile([](int) { return std::string("X=dword 1"); }));
}

void BM_SettingsOfUnreadableLines(benchmark::State& State)
{
    ReadSettings(State, FullFile([](int I) { return std::string(1, char('a' + I % 26)); }));
}

BENCHMARK(BM_SettingsOfDistinctShortNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsOfOneNameOverAndOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsOfUnreadableLines)->Unit(benchmark::kMillisecond);

}  // namespace

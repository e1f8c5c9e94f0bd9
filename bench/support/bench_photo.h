// The 12-megapixel JPEG photograph the preview benchmarks open, made at run
// time: nothing outside the checkout is needed.
#pragma once

#include <filesystem>
#include <string>

// The first JPEG file (by name) of the folder named by the environment
// variable KELVANE_BENCH_PHOTOS when that is set; otherwise a 4000 x 3000
// JPEG written as Name into Folder: a photograph of the test corpus scaled up
// with the engine's filter, with a fine grain added so that it codes like a
// photograph, at quality 92. Gives the file's path; raises std::runtime_error
// when the folder given holds no JPEG file.
std::string BenchPhoto(const std::filesystem::path& Folder, const std::string& Name);

// The picture corpus the tests read, kept in the repository.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A file of the corpus, by its path under the corpus folder.
std::string Corpus(const std::string& Path);

// Every picture file of the corpus (.bmp, .pcx, .jpg, .jpeg, .png, .webp, .gif,
// .tif, .tiff, .heic, .heif, .avif in any case), in the order of their paths.
std::vector<std::filesystem::path> CorpusPictures();

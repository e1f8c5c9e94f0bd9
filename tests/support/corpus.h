// The picture corpus the tests read, kept in the repository.
#pragma once

#include <string>

// A file of the corpus, by its path under the corpus folder.
std::string Corpus(const std::string& Path);

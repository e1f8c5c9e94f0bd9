#include "tests/support/corpus.h"

std::string Corpus(const std::string& Path)
{
    return std::string(KELVANE_TESTDATA) + "/" + Path;
}

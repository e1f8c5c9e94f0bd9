// The pictures of a folder as the file list shows them: the regular files
// whose names match the picture file mask, in the order users expect of a
// file list: names compared without regard to case, runs of digits by their
// value ("img2" before "img10"), exact byte order breaking ties.
#pragma once

#include <string>
#include <vector>

// Whether Name matches one of the ";"-separated wildcard patterns of Mask
// ("*" any run, "?" one character), letters compared without regard to case.
bool MatchesMask(const std::string& Name, const std::string& Mask);

// True when A sorts before B in the list.
bool ListOrderLess(const std::string& A, const std::string& B);

// The names (without folder) of Folder's files matching Mask, sorted.
// Raises EError with a clear message when the folder cannot be read.
std::vector<std::string> ListPictureFiles(const std::string& Folder, const std::string& Mask);

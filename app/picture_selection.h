// The pictures that folders and picture files given together name: every
// picture of each folder, in the list's order, and each picture file; each
// picture once, however often or by whichever path it is named.
#pragma once

#include <string>
#include <vector>

struct TSelectedPicture {
    std::string Folder;  // its folder: a folder as given (without trailing separators), or a file's own ("." for none)
    std::string Name;    // the file's name in the folder
    std::string Given;   // the path it was named by: the file as given, or Folder/Name
    std::string Absolute;  // its absolute path, lexically normal (Folder/Name when that cannot be had)
    bool InFolder;       // listed as one of a folder's pictures
};

struct TPictureSelection {
    std::vector<TSelectedPicture> Pictures;  // in the order given
    std::vector<std::string> NotPictures;    // files given whose names are no picture's: left out
    std::vector<std::string> EmptyFolders;   // folders given without pictures
};

// The selection Paths name, pictures being the files whose names match Mask.
// Raises EError naming the path when one does not exist, is neither a folder
// nor a regular file, or is a folder that cannot be listed.
TPictureSelection SelectPictures(const std::vector<std::string>& Paths, const std::string& Mask);

// Path without trailing separators (the root stays "/").
std::string WithoutTrailingSeparators(std::string Path);

// The path of Name within Folder, with no doubled separator in the root.
std::string PathIn(const std::string& Folder, const std::string& Name);

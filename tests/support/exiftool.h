// What exiftool (Debian's libimage-exiftool-perl, in the test tools) reads
// from picture files: tests check metadata as other programs see it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// "Group:Tag" to the value, as `exiftool -args -G1 -a -u -n` gives them: the
// group is where the tag lies (IFD0, ExifIFD, Canon, XMP-dc, IPTC, File...),
// numbers are given as numbers, and exiftool's warnings are
// "ExifTool:Warning".
using TExiftoolTags = std::map<std::string, std::string>;

// The tags exiftool reads from each of Files, in their order; Tags, when not
// empty, names which, as exiftool's arguments ("-MakerNotes:all -XMP:all").
// A file exiftool cannot read gives no tags.
std::vector<TExiftoolTags> ExiftoolTags(const std::vector<std::filesystem::path>& Files, const std::string& Tags = {});
// The same for one file.
TExiftoolTags ExiftoolTags(const std::filesystem::path& File, const std::string& Tags = {});

// "Make Picture": where the composed preview picture is written and how.
// The output goes into the subfolder "jpg", "bmp", "png" or "webp" of the
// list's folder, as its format says, under the source's name with its
// extension replaced by the subfolder's.
#pragma once

#include <string>

#include "app/jpeg_not_written.h"
#include "app/result_format.h"
#include "app/source_files.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"

// ListFolder + "/" + the format's extension ("jpg").
std::string OutputFolder(const std::string& ListFolder, TResultFormat Format);

// Folder + "/" + FileName (a name without folder) with the part from its
// last "." on replaced by the format's extension (".jpg"; appended when the
// name has no "."); the extension is always lower case.
std::string OutputFileIn(const std::string& Folder, const std::string& FileName, TResultFormat Format);
// The same in the output folder of ListFolder.
std::string OutputFileName(const std::string& ListFolder, const std::string& FileName, TResultFormat Format);

// Whether the file Result exists and was changed after the file Source: a
// result that "Skip existing" leaves as it is.
bool ResultUpToDate(const std::string& Source, const std::string& Result);

// Writes Preview as it stands: creates the output folder when missing, then
// the format's writer - JPEG and WebP at Quality (1 to 100) - replacing an
// existing file. Raises the BMP, PNG or WebP writer's error, or
// EJpegNotWritten with the cause. A picture without pixels (a composition 0 pixels wide or high)
// writes no file and raises EPictureNotWritten with the writer's message,
// "There is no picture to write". An output folder that cannot be created is
// reported as such, "Cannot create folder "%s". %s", as an EJpegNotWritten
// for a JPEG file, else an EFCreateError. An output file that is one
// of Sources, under its name or through a link, is left as it is and raises
// EPictureNotWritten naming both. With no file selected (FileName empty)
// nothing is written.
void MakePicture(TPicture& Preview, const std::string& ListFolder, const std::string& FileName,
                 TResultFormat Format, int Quality, const TSourceFiles& Sources);
// The same with the picture ListFolder/FileName as the only source.
void MakePicture(TPicture& Preview, const std::string& ListFolder, const std::string& FileName,
                 TResultFormat Format, int Quality);
// The same into Folder instead of the list folder's subfolder; a JPEG, PNG
// or WebP file carries what its format holds of Metadata (see KeptMetadata
// for what that is), a BMP file none of it.
void MakePictureIn(TPicture& Preview, const std::string& Folder, const std::string& FileName, TResultFormat Format,
                   int Quality, const TSourceFiles& Sources, const TPictureMetadata& Metadata = {});

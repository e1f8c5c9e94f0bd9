// Writing the preview picture as a JPEG file, for "Make Picture" and the batch run.
#pragma once

#include <string>

#include "pictures/jpeg/jpeg_metadata.h"

class TPicture;

// Writes Picture's bitmap (through its bitmap view) as a baseline colour JPEG
// file of Quality (1..100), carrying Metadata. Gives true on success and false on any failure,
// without showing anything; Cause, when given, then receives why: the
// system's reason when the file could not be written ("No space left on
// device"), else the encoder's message. A picture holding no image writes no
// file and gives false; a failed write leaves the file that stood there
// before, or none.
bool SaveAsJpeg(TPicture& Picture, const std::string& FileName, int Quality, std::string* Cause = nullptr,
                const TPictureMetadata& Metadata = {});

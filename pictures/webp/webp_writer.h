// Writing a bitmap as a lossy WebP file.
#pragma once

#include <string>

#include "pictures/bitmap.h"

// Writes Picture (any format, written as its 24-bit colours) as a lossy WebP
// file of Quality (1..100, as for JPEG), atomically: a failed write leaves
// the file that stood there, or none. The same picture and quality give the
// same bytes every time. Raises EInvalidGraphic "There is no picture to
// write" for an empty bitmap and for one WebP cannot hold (a side over
// 16383), EFCreateError "Cannot create file ..." when the file cannot be
// written, EOutOfMemory when the encoder runs out of memory.
void WriteWebpFile(const TBitmap& Picture, const std::string& FileName, int Quality);

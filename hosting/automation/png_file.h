// Pictures as PNG files, written and read through the platform's imaging component.
#pragma once

#include <string>

#include <windows.h>

#include "hosting/automation/picture.h"

// Writes the bitmap as a PNG file; true when the file was written. The file is made whole under
// a temporary name of its own beside the path (PATH.writing-XXXXXXXX) and then renamed to the
// path, so that the path never holds part of a picture, and a picture of that name already there
// stays whole until the new one replaces it. Where the environment's HISCORE_WRITING_LIST names
// a file, the temporary file's full name is added to it first, for whoever stops this program
// midway to remove.
bool SavePng(HBITMAP bitmap, const std::string& path);

// A PNG file's pixels; none (0 x 0) when it cannot be read.
Pixels PixelsOfPng(const std::string& path);

// Pictures as PNG files, written and read through the platform's imaging component.
#pragma once

#include <string>

#include <windows.h>

#include "hosting/automation/picture.h"

// Writes the bitmap as a PNG file; true when the file was written.
bool SavePng(HBITMAP bitmap, const std::string& path);

// A PNG file's pixels; none (0 x 0) when it cannot be read.
Pixels PixelsOfPng(const std::string& path);

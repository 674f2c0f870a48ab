// Entry points that the host calls. Their names and ordinals are listed in exports.def; every one
// is __stdcall with 32-bit arguments, and a 16-bit result is returned zero-extended.
#pragma once

#define HISCORE_EXPORT extern "C"

// The one bounded copy of a text: into a fixed room, always ended with a zero.
#pragma once

#include <cstddef>

// Copies as much of the source as fits before the zero that ends it in the room; what lies
// after that zero in the room is left as it was.
inline void CopyBoundedText(char* destination, size_t capacity, const char* source) {
    size_t length = 0;
    while (length + 1 < capacity && source[length] != '\0') {
        destination[length] = source[length];
        ++length;
    }
    destination[length] = '\0';
}

// A program that faults as a module's slip would, by writing through a null pointer, for the test
// of what a Wine session does with a program that crashes. Another thread waits meanwhile, as in
// the tests and the sandbox, whose image and font services keep threads of their own.
#include <cstdio>

#include <windows.h>

namespace {

// Read back from memory at the write, so that the compiler cannot know where it points.
int* volatile nowhere = nullptr;

DWORD WINAPI Wait(void*) {
    Sleep(INFINITE);
    return 0;
}

} // namespace

int main() {
    CloseHandle(CreateThread(nullptr, 0, Wait, nullptr, 0, nullptr));
    std::puts("writing through a null pointer");
    std::fflush(stdout);
    *nowhere = 1;
    std::puts("the write did not fault");
    return 0;
}

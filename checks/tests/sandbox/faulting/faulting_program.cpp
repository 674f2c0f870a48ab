// A program that faults as a module's slip would, by writing through a null pointer, for the test
// of what a Wine session does with a program that crashes. A thread of its own has come and gone
// before, as in the tests and the sandbox (their dialog drivers' threads, say): Wine run directly
// ends such a program under its crash debugger with the exit status 0.
#include <cstdio>

#include <windows.h>

namespace {

// Read back from memory at the write, so that the compiler cannot know where it points.
int* volatile nowhere = nullptr;

DWORD WINAPI EndAtOnce(void*) {
    return 0;
}

} // namespace

int main() {
    const HANDLE thread = CreateThread(nullptr, 0, EndAtOnce, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    std::puts("writing through a null pointer");
    std::fflush(stdout);
    *nowhere = 1;
    std::puts("the write did not fault");
    return 0;
}

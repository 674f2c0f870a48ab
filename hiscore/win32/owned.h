// One owner for everything that must be released (menus, fonts and other GDI objects, device
// contexts, local memory, files), so that every path out of a scope releases it; and two guards
// for what must be put back: a selected GDI object, and anything else. Win32 alone: an owner of
// something the host hands out lives beside the code that takes it.
#pragma once

#include <cstddef>
#include <utility>

#include <windows.h>

// The value that holds no resource: zero for most kinds.
template <typename T> constexpr T ZeroValue() {
    return T{};
}
// What CreateFileA answers when it opens nothing, where most calls that give a handle answer zero.
inline HANDLE InvalidHandleValue() {
    return INVALID_HANDLE_VALUE;
}

// What an owner needs to know of a kind of resource: its type, the value that holds none, and
// how one is released.
template <typename T, auto Close, T (*None)() = ZeroValue<T>> struct HandleTraits {
    using Type = T;
    static T Invalid() { return None(); }
    static bool IsValid(const T& value) { return value != None(); }
    static void Release(const T& value) { Close(value); }
};

// Owns one resource: get() lends it, release() hands it on, reset() releases it (and may take
// another). Moves, never copies.
template <typename Traits> class UniqueResource {
  public:
    using Type = typename Traits::Type;

    UniqueResource() = default;
    explicit UniqueResource(Type value) : value_(value) {}
    ~UniqueResource() { reset(); }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : value_(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }

    explicit operator bool() const { return Traits::IsValid(value_); }
    Type get() const { return value_; }
    Type release() {
        Type value = value_;
        value_ = Traits::Invalid();
        return value;
    }
    void reset(Type value = Traits::Invalid()) {
        Type previous = value_;
        value_ = value;
        if (Traits::IsValid(previous)) {
            Traits::Release(previous);
        }
    }

  private:
    Type value_ = Traits::Invalid();
};

template <typename T, auto Close, T (*None)() = ZeroValue<T>>
using UniqueHandle = UniqueResource<HandleTraits<T, Close, None>>;

using UniqueMenu = UniqueHandle<HMENU, DestroyMenu>;
using UniqueFont = UniqueHandle<HFONT, DeleteObject>;
using UniqueBrush = UniqueHandle<HBRUSH, DeleteObject>;
using UniqueBitmap = UniqueHandle<HBITMAP, DeleteObject>;
// A device context that this code created (CreateCompatibleDC).
using UniqueDc = UniqueHandle<HDC, DeleteDC>;
using UniqueLocal = UniqueHandle<HLOCAL, LocalFree>;
using UniqueModule = UniqueHandle<HMODULE, FreeLibrary>;
using UniqueHook = UniqueHandle<HHOOK, UnhookWindowsHookEx>;
// A file opened with CreateFileA.
using UniqueFile = UniqueHandle<HANDLE, CloseHandle, InvalidHandleValue>;
// A search of a folder begun with FindFirstFileA.
using UniqueFind = UniqueHandle<HANDLE, FindClose, InvalidHandleValue>;
// A loaded resource, released with FreeResource (which does nothing on 32-bit Windows, but the
// host's modules pair every load with it).
using UniqueLoadedResource = UniqueHandle<HGLOBAL, FreeResource>;

// A device context lent by a window (GetDC), given back to that window.
struct WindowDc {
    HWND window;
    HDC dc;
    bool operator==(const WindowDc&) const = default;
};
inline void ReleaseWindowDc(const WindowDc& lent) {
    ReleaseDC(lent.window, lent.dc);
}
using UniqueWindowDc = UniqueHandle<WindowDc, ReleaseWindowDc>;
inline UniqueWindowDc GetWindowDc(HWND window) {
    return UniqueWindowDc(WindowDc{window, GetDC(window)});
}

// A zero-filled block of the local heap, seen as the type it holds.
class LocalBuffer {
  public:
    explicit LocalBuffer(size_t size) : memory_(LocalAlloc(LPTR, size)) {}

    explicit operator bool() const { return static_cast<bool>(memory_); }
    template <typename T> T* As() const { return static_cast<T*>(memory_.get()); }

  private:
    UniqueLocal memory_;
};

// Selects an object into a device context and puts the previous one back when the scope ends.
class SelectObjectRestorer {
  public:
    SelectObjectRestorer(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectObjectRestorer() { SelectObject(dc_, previous_); }
    SelectObjectRestorer(const SelectObjectRestorer&) = delete;
    SelectObjectRestorer& operator=(const SelectObjectRestorer&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Runs a piece of code when the scope ends, unless dismissed first.
template <typename Code> class ScopeExit {
  public:
    explicit ScopeExit(Code code) : code_(std::move(code)) {}
    ~ScopeExit() {
        if (armed_) {
            code_();
        }
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    void Dismiss() { armed_ = false; }

  private:
    Code code_;
    bool armed_ = true;
};

// Small owners for what the module takes from the system, so that every path releases it.
#pragma once

#include <cstddef>

#include <windows.h>

// A zero-filled block of the local heap, released when the owner goes.
class LocalBuffer {
  public:
    explicit LocalBuffer(size_t size) : memory_(LocalAlloc(LPTR, size)) {}
    ~LocalBuffer() {
        if (memory_ != nullptr) {
            LocalFree(memory_);
        }
    }
    LocalBuffer(const LocalBuffer&) = delete;
    LocalBuffer& operator=(const LocalBuffer&) = delete;

    explicit operator bool() const { return memory_ != nullptr; }
    template <typename T> T* As() const { return static_cast<T*>(memory_); }

  private:
    HLOCAL memory_;
};

// A GDI object that this code created and must delete.
class OwnedGdiObject {
  public:
    explicit OwnedGdiObject(HGDIOBJ object) : object_(object) {}
    ~OwnedGdiObject() {
        if (object_ != nullptr) {
            DeleteObject(object_);
        }
    }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;

    explicit operator bool() const { return object_ != nullptr; }
    HGDIOBJ Get() const { return object_; }

  private:
    HGDIOBJ object_;
};

// A menu loaded or created here and not handed on.
class OwnedMenu {
  public:
    explicit OwnedMenu(HMENU menu) : menu_(menu) {}
    ~OwnedMenu() {
        if (menu_ != nullptr) {
            DestroyMenu(menu_);
        }
    }
    OwnedMenu(const OwnedMenu&) = delete;
    OwnedMenu& operator=(const OwnedMenu&) = delete;

    explicit operator bool() const { return menu_ != nullptr; }
    HMENU Get() const { return menu_; }
    // Hands the menu to its new owner.
    HMENU Release() {
        HMENU menu = menu_;
        menu_ = nullptr;
        return menu;
    }

  private:
    HMENU menu_;
};

// A resource of this module loaded for reading, released when the owner goes.
class LoadedResource {
  public:
    LoadedResource(HMODULE module, HRSRC found)
        : data_(found != nullptr ? LoadResource(module, found) : nullptr) {}
    ~LoadedResource() {
        if (data_ != nullptr) {
            FreeResource(data_);
        }
    }
    LoadedResource(const LoadedResource&) = delete;
    LoadedResource& operator=(const LoadedResource&) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    HGLOBAL Get() const { return data_; }

  private:
    HGLOBAL data_;
};

// A system library loaded here for one task, freed when the owner goes.
class LoadedLibrary {
  public:
    explicit LoadedLibrary(const char* name) : module_(LoadLibraryA(name)) {}
    ~LoadedLibrary() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    explicit operator bool() const { return module_ != nullptr; }
    HMODULE Get() const { return module_; }

  private:
    HMODULE module_;
};

// Puts a device context's previous object back, whichever way the scope ends.
class SelectionGuard {
  public:
    SelectionGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectionGuard() { SelectObject(dc_, previous_); }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

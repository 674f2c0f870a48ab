/*
 * Captures windows and drawings as GDI bitmaps and writes bitmaps to PNG files through the Windows
 * Imaging Component. SaveWindowPng joins the two halves: CaptureWindow copies the window's
 * rectangle from the screen, SavePng encodes the copy, and the bitmap is then deleted.
 * DrawingSurface is separate: it offers a memory device context to draw into and reads single
 * pixels back from the bitmap's own memory.
 */
#include "automation/picture.h"

#include <cstdint>

#include <wincodec.h>

namespace {

// Owns one COM reference and releases it on destruction; copying is deleted because two owners
// would release it twice.
template <typename T> class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_ != nullptr) {
            p_->Release();
        }
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // For calls that return a new reference. It releases nothing first, so use it on an empty
    // pointer.
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

  private:
    T* p_ = nullptr;
};

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    // With -1 the returned length counts the terminator: "a.png" gives 6 and is resized to 5. A
    // failed conversion returns 0 and leaves an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(),
                                           static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
    return wide;
}

} // namespace

bool SavePng(HBITMAP bitmap, const std::string& path) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    bool saved = false;
    {
        ComPtr<IWICImagingFactory> factory;
        ComPtr<IWICBitmap> source;
        ComPtr<IWICStream> stream;
        ComPtr<IWICBitmapEncoder> encoder;
        ComPtr<IWICBitmapFrameEncode> frame;
        const std::wstring widePath = Wide(path);
        // The chain stops at the first failure, so no step uses an interface that an earlier one
        // did not deliver. The frame must be committed before the encoder.
        saved =
            SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IWICImagingFactory,
                                       reinterpret_cast<void**>(factory.Out()))) &&
            SUCCEEDED(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha,
                                                       source.Out())) &&
            SUCCEEDED(factory->CreateStream(stream.Out())) &&
            SUCCEEDED(stream->InitializeFromFilename(widePath.c_str(), GENERIC_WRITE)) &&
            SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) &&
            SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
            SUCCEEDED(encoder->CreateNewFrame(frame.Out(), nullptr)) &&
            SUCCEEDED(frame->Initialize(nullptr)) &&
            SUCCEEDED(frame->WriteSource(source.Get(), nullptr)) && SUCCEEDED(frame->Commit()) &&
            SUCCEEDED(encoder->Commit());
    }
    // The block above has released its interfaces by now, which must happen before COM is shut
    // down. Initialisation fails if the thread already uses another apartment model; COM still
    // works then, but there is no call of ours to balance.
    if (SUCCEEDED(init)) {
        CoUninitialize();
    }
    return saved;
}

// Copies from the screen, so anything covering the window is in the picture. The caller owns the
// bitmap and must delete it.
HBITMAP CaptureWindow(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen's context, since a new memory context holds a monochrome bitmap and
    // would give a monochrome copy.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

bool SaveWindowPng(HWND window, const std::string& path) {
    HBITMAP bitmap = CaptureWindow(window);
    const bool saved = SavePng(bitmap, path);
    DeleteObject(bitmap);
    return saved;
}

std::string PicturePath(const char* name) {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string folder(program);
    // Cuts the program's name, then its folder: C:\work\bin\tool.exe leads to C:\work\pictures.
    folder = folder.substr(0, folder.find_last_of("\\/"));
    folder = folder.substr(0, folder.find_last_of("\\/")) + "\\pictures";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

DrawingSurface::DrawingSurface(int w, int h, COLORREF background) : width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height puts the top row first in memory, which the index in At relies on.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint32_t*>(bits);
    previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    GdiFlush();
}

DrawingSurface::~DrawingSurface() {
    // A bitmap cannot be deleted while selected, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

COLORREF DrawingSurface::At(int x, int y) const {
    // GDI batches its drawing; flushing completes it before memory is read directly.
    GdiFlush();
    // Rows of 32-bit pixels have no padding: at width 400, point (3, 2) is element 803. The point
    // must lie inside the surface.
    const uint32_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
    // The bitmap keeps red in the high colour byte and COLORREF in the lowest: 0x00FF8000 becomes
    // RGB(255, 128, 0).
    return RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}

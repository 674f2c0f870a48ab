#include "hosting/automation/picture.h"

#include <cstdint>

#include <wincodec.h>

#include "hiscore/win32/owned.h"

namespace {

template <typename T> void ReleaseComObject(T* object) {
    object->Release();
}
template <typename T> using UniqueCom = UniqueHandle<T*, ReleaseComObject<T>>;

// What a COM call made through its out parameter, owned; none when the call failed.
template <typename T, typename Make> UniqueCom<T> MakeCom(Make make) {
    T* made = nullptr;
    const HRESULT result = make(&made);
    UniqueCom<T> owned(made);
    if (FAILED(result)) {
        owned.reset();
    }
    return owned;
}

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(),
                                           static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
    return wide;
}

bool EncodePng(HBITMAP bitmap, const std::wstring& path) {
    const auto factory = MakeCom<IWICImagingFactory>([](IWICImagingFactory** made) {
        return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(made));
    });
    if (!factory) {
        return false;
    }
    const auto source = MakeCom<IWICBitmap>([&](IWICBitmap** made) {
        return factory.get()->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, made);
    });
    if (!source) {
        return false;
    }
    const auto stream =
        MakeCom<IWICStream>([&](IWICStream** made) { return factory.get()->CreateStream(made); });
    if (!stream || FAILED(stream.get()->InitializeFromFilename(path.c_str(), GENERIC_WRITE))) {
        return false;
    }
    const auto encoder = MakeCom<IWICBitmapEncoder>([&](IWICBitmapEncoder** made) {
        return factory.get()->CreateEncoder(GUID_ContainerFormatPng, nullptr, made);
    });
    if (!encoder || FAILED(encoder.get()->Initialize(stream.get(), WICBitmapEncoderNoCache))) {
        return false;
    }
    const auto frame = MakeCom<IWICBitmapFrameEncode>(
        [&](IWICBitmapFrameEncode** made) { return encoder.get()->CreateNewFrame(made, nullptr); });
    return frame && SUCCEEDED(frame.get()->Initialize(nullptr)) &&
           SUCCEEDED(frame.get()->WriteSource(source.get(), nullptr)) &&
           SUCCEEDED(frame.get()->Commit()) && SUCCEEDED(encoder.get()->Commit());
}

} // namespace

bool SavePng(HBITMAP bitmap, const std::string& path) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const bool saved = EncodePng(bitmap, Wide(path));
    if (SUCCEEDED(init)) {
        CoUninitialize();
    }
    return saved;
}

UniqueBitmap CaptureWindow(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const UniqueWindowDc screen = GetWindowDc(nullptr);
    const UniqueDc memory(CreateCompatibleDC(screen.get().dc));
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get().dc, width, height));
    const SelectObjectRestorer selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get().dc, bounds.left, bounds.top, SRCCOPY);
    return bitmap;
}

bool SaveWindowPng(HWND window, const std::string& path) {
    const UniqueBitmap bitmap = CaptureWindow(window);
    return SavePng(bitmap.get(), path);
}

std::string PicturePath(const char* name) {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string folder(program);
    folder = folder.substr(0, folder.find_last_of("\\/"));
    folder = folder.substr(0, folder.find_last_of("\\/")) + "\\pictures";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

DrawingSurface::DrawingSurface(int w, int h, COLORREF background) : width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ownedDc_.reset(CreateCompatibleDC(nullptr));
    dc = ownedDc_.get();
    ownedBitmap_.reset(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bitmap = ownedBitmap_.get();
    pixels = static_cast<uint32_t*>(bits);
    previous = SelectObject(dc, bitmap);
    const UniqueBrush brush(CreateSolidBrush(background));
    RECT all{0, 0, w, h};
    FillRect(dc, &all, brush.get());
    GdiFlush();
}

COLORREF DrawingSurface::At(int x, int y) const {
    GdiFlush();
    const uint32_t pixel =
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}

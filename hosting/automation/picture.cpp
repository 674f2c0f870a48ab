#include "hosting/automation/picture.h"

#include <algorithm>
#include <cstdint>

#include <wincodec.h>

#include "hosting/automation/window_waits.h"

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

namespace {

size_t IndexOf(const Pixels& picture, int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x);
}

bool Dark(uint32_t rgb) {
    const unsigned red = (rgb >> 16) & 0xff, green = (rgb >> 8) & 0xff, blue = rgb & 0xff;
    return red * 3 + green * 6 + blue < 100 * 10;
}

bool NoneMissing(const std::vector<std::string>& shown) {
    return std::none_of(shown.begin(), shown.end(),
                        [](const std::string& s) { return s.rfind("missing: ", 0) == 0; });
}

} // namespace

UniqueBitmap CaptureWhenDrawn(HWND window, DWORD timeoutMs) {
    UniqueBitmap picture;
    WaitUntil(
        [&] {
            picture = CaptureWindow(window);
            return NoneMissing(ShownControls(window, PixelsOf(picture.get())));
        },
        timeoutMs);
    return picture;
}

namespace {

bool DecodePng(const std::wstring& path, Pixels& picture) {
    const auto factory = MakeCom<IWICImagingFactory>([](IWICImagingFactory** made) {
        return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(made));
    });
    if (!factory) {
        return false;
    }
    const auto decoder = MakeCom<IWICBitmapDecoder>([&](IWICBitmapDecoder** made) {
        return factory.get()->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                        WICDecodeMetadataCacheOnDemand, made);
    });
    const auto frame = decoder ? MakeCom<IWICBitmapFrameDecode>([&](IWICBitmapFrameDecode** made) {
        return decoder.get()->GetFrame(0, made);
    })
                               : UniqueCom<IWICBitmapFrameDecode>();
    const auto converter = MakeCom<IWICFormatConverter>(
        [&](IWICFormatConverter** made) { return factory.get()->CreateFormatConverter(made); });
    UINT width = 0, height = 0;
    if (!frame || !converter || FAILED(frame.get()->GetSize(&width, &height)) ||
        FAILED(converter.get()->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR,
                                           WICBitmapDitherTypeNone, nullptr, 0,
                                           WICBitmapPaletteTypeCustom))) {
        return false;
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(static_cast<size_t>(width) * height);
    if (FAILED(converter.get()->CopyPixels(nullptr, width * 4,
                                           static_cast<UINT>(picture.rgb.size() * 4),
                                           reinterpret_cast<BYTE*>(picture.rgb.data())))) {
        return false;
    }
    for (uint32_t& pixel : picture.rgb) {
        pixel &= 0xffffff;
    }
    return true;
}

} // namespace

Pixels PixelsOfPng(const std::string& path) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Pixels picture;
    if (!DecodePng(Wide(path), picture)) {
        picture = Pixels{};
    }
    if (SUCCEEDED(init)) {
        CoUninitialize();
    }
    return picture;
}

Pixels PixelsOf(HBITMAP bitmap) {
    BITMAP shape{};
    GetObjectA(bitmap, sizeof shape, &shape);
    Pixels picture;
    picture.width = shape.bmWidth;
    picture.height = shape.bmHeight;
    picture.rgb.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const UniqueDc dc(CreateCompatibleDC(nullptr));
    if (GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(picture.height), picture.rgb.data(), &info,
                  DIB_RGB_COLORS) == 0) {
        picture.rgb.clear();
        picture.width = picture.height = 0;
    }
    for (uint32_t& pixel : picture.rgb) {
        pixel &= 0xffffff;
    }
    return picture;
}

namespace {

// Whether the glyphs drawn black on white on the surface appear in the picture within the area.
bool FindsGlyphs(const Pixels& picture, const RECT& area, const DrawingSurface& drawn) {
    int left = drawn.width, top = drawn.height, right = -1, bottom = -1;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (Dark(drawn.pixels[y * drawn.width + x])) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return false;
    }
    const int w = right - left + 1, h = bottom - top + 1;
    const auto glyph = [&](int x, int y) {
        return Dark(drawn.pixels[(top + y) * drawn.width + left + x]);
    };
    for (int y0 = area.top; y0 + h <= area.bottom; ++y0) {
        for (int x0 = area.left; x0 + w <= area.right; ++x0) {
            const auto at = [&](int x, int y) {
                return picture.rgb[IndexOf(picture, x0 + x, y0 + y)];
            };
            uint32_t ink = 0;
            bool inkSeen = false, same = true;
            for (int y = 0; y < h && same; ++y) {
                for (int x = 0; x < w && same; ++x) {
                    if (glyph(x, y)) {
                        if (!inkSeen) {
                            ink = at(x, y), inkSeen = true;
                        }
                        same = at(x, y) == ink;
                    }
                }
            }
            for (int y = 0; y < h && same; ++y) {
                for (int x = 0; x < w && same; ++x) {
                    same = glyph(x, y) || at(x, y) != ink;
                }
            }
            if (same) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool ShowsText(const Pixels& picture, const RECT& within, const std::string& text, HFONT font) {
    if (text.empty() || picture.rgb.empty()) {
        return false;
    }
    const RECT area{std::max<LONG>(within.left, 0), std::max<LONG>(within.top, 0),
                    std::min<LONG>(within.right, picture.width),
                    std::min<LONG>(within.bottom, picture.height)};
    // A "&" marks the next letter as the control's key: underlined, or not while the dialog
    // hides the keys' marks.
    const bool marked = text.find('&') != std::string::npos;
    for (const UINT marks : {marked ? UINT{DT_HIDEPREFIX} : UINT{DT_NOPREFIX}, UINT{0}}) {
        const UniqueDc dc(CreateCompatibleDC(nullptr));
        const SelectObjectRestorer fontChosen(dc.get(), font);
        RECT bounds{0, 0, 0, 0};
        DrawTextA(dc.get(), text.c_str(), -1, &bounds, DT_SINGLELINE | DT_CALCRECT | marks);
        DrawingSurface drawn(bounds.right + 2, bounds.bottom + 2, RGB(255, 255, 255));
        const SelectObjectRestorer drawnFont(drawn.dc, font);
        SetTextColor(drawn.dc, RGB(0, 0, 0));
        SetBkMode(drawn.dc, TRANSPARENT);
        RECT place{1, 1, bounds.right + 1, bounds.bottom + 1};
        DrawTextA(drawn.dc, text.c_str(), -1, &place, DT_SINGLELINE | DT_NOCLIP | marks);
        GdiFlush();
        if (FindsGlyphs(picture, area, drawn)) {
            return true;
        }
        if (!marked) {
            break;
        }
    }
    return false;
}

bool ShowsAnything(const Pixels& picture, const RECT& within) {
    const RECT area{std::max<LONG>(within.left, 0), std::max<LONG>(within.top, 0),
                    std::min<LONG>(within.right, picture.width),
                    std::min<LONG>(within.bottom, picture.height)};
    if (area.left >= area.right || area.top >= area.bottom) {
        return false;
    }
    const uint32_t first = picture.rgb[IndexOf(picture, area.left, area.top)];
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (picture.rgb[IndexOf(picture, x, y)] != first) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// Asked of the control itself: the system answers another program's control with its caption.
std::string TextOf(HWND window) {
    char text[512] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// A dialog without a font of its own, or another program's font, which is not this program's
// to use, draws in the system font.
HFONT FontOf(HWND control) {
    DWORD process = 0;
    GetWindowThreadProcessId(control, &process);
    const auto font = process == GetCurrentProcessId()
                          ? reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0))
                          : nullptr;
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The rectangle in the picture of the top window.
RECT PlaceIn(HWND top, HWND control, RECT rect) {
    RECT outer{};
    GetWindowRect(top, &outer);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    OffsetRect(&rect, -outer.left, -outer.top);
    return rect;
}

void AddListItems(HWND top, HWND list, const Pixels& picture, std::vector<std::string>& shown) {
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    RECT client{};
    GetClientRect(list, &client);
    const HFONT font = FontOf(list);
    for (int item = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); item < count;
         ++item) {
        RECT rect{};
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(&rect));
        if (rect.top >= client.bottom) {
            break;
        }
        const int length =
            static_cast<int>(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0));
        std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max(length, 0)));
        rect.bottom = std::min(rect.bottom, client.bottom);
        shown.push_back(ShowsText(picture, PlaceIn(top, list, rect), text, font)
                            ? text
                            : "missing: ListBox item \"" + text + "\"");
    }
}

} // namespace

std::vector<std::string> ShownControls(HWND window, const Pixels& picture) {
    std::vector<std::string> shown;
    for (HWND control = GetWindow(window, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        if (!IsWindowVisible(control)) {
            continue;
        }
        char kind[64] = {};
        GetClassNameA(control, kind, sizeof kind);
        const std::string text = TextOf(control);
        RECT rect{};
        GetClientRect(control, &rect);
        const RECT place = PlaceIn(window, control, rect);
        if (lstrcmpiA(kind, "ListBox") == 0) {
            AddListItems(window, control, picture, shown);
        } else if (!text.empty()) {
            shown.push_back(ShowsText(picture, place, text, FontOf(control))
                                ? text
                                : "missing: " + std::string(kind) + " \"" + text + "\"");
        } else {
            shown.push_back(ShowsAnything(picture, place) ? "[" + std::string(kind) + "]"
                                                          : "missing: " + std::string(kind));
        }
    }
    return shown;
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

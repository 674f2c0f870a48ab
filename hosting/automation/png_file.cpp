#include "hosting/automation/png_file.h"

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

bool SavePng(HBITMAP bitmap, const std::string& path) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const bool saved = EncodePng(bitmap, Wide(path));
    if (SUCCEEDED(init)) {
        CoUninitialize();
    }
    return saved;
}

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

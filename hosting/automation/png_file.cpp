/*
 * Writes a bitmap to a PNG file and reads one back through the Windows Imaging Component. Saving
 * encodes into a temporary file beside the target and renames it over the target only once it is
 * complete, so a failed encoding leaves an earlier picture as it was. Reading converts whatever
 * format the file has to the 0x00RRGGBB layout of Pixels. SavePng and PixelsOfPng set COM up
 * around the work, and the helpers hold each COM object in an owner that has released it before
 * COM is shut down again.
 */
#include "hosting/automation/png_file.h"

#include <cstdint>
#include <cstdio>

#include <wincodec.h>

#include "hiscore/win32/owned.h"

namespace {

template <typename T> void ReleaseComObject(T* object) {
    object->Release();
}
// UniqueHandle takes its deleter as a template argument, so Release is wrapped in a free function.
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
    // With -1 as the input length the count returned includes the terminator, which is cut off
    // again: "ab" gives 3 and leaves 2 characters. A failed conversion gives 0 and so an empty
    // string.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(),
                                           static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
    return wide;
}

// The platform's imaging component; none when it cannot be had.
UniqueCom<IWICImagingFactory> ImagingFactory() {
    return MakeCom<IWICImagingFactory>([](IWICImagingFactory** made) {
        return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(made));
    });
}

// The owners are destroyed in reverse order of declaration, so the frame and the encoder go before
// the stream they write to.
bool EncodePng(HBITMAP bitmap, const std::wstring& path) {
    const auto factory = ImagingFactory();
    if (!factory) {
        return false;
    }
    const auto source = MakeCom<IWICBitmap>([&](IWICBitmap** made) {
        // The fourth byte of a 32-bit GDI bitmap is often zero; read as alpha it would make the
        // picture transparent.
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
    // The order is fixed: the frame is initialised, filled and committed before the encoder's own
    // commit finishes the file. The first failure skips the rest.
    return frame && SUCCEEDED(frame.get()->Initialize(nullptr)) &&
           SUCCEEDED(frame.get()->WriteSource(source.get(), nullptr)) &&
           SUCCEEDED(frame.get()->Commit()) && SUCCEEDED(encoder.get()->Commit());
}

bool DecodePng(const std::wstring& path, Pixels& picture) {
    const auto factory = ImagingFactory();
    if (!factory) {
        return false;
    }
    const auto decoder = MakeCom<IWICBitmapDecoder>([&](IWICBitmapDecoder** made) {
        return factory.get()->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                        WICDecodeMetadataCacheOnDemand, made);
    });
    // Without a decoder the frame stays empty, which the check below turns into a failure.
    const auto frame = decoder ? MakeCom<IWICBitmapFrameDecode>([&](IWICBitmapFrameDecode** made) {
        return decoder.get()->GetFrame(0, made);
    })
                               : UniqueCom<IWICBitmapFrameDecode>();
    const auto converter = MakeCom<IWICFormatConverter>(
        [&](IWICFormatConverter** made) { return factory.get()->CreateFormatConverter(made); });
    UINT width = 0, height = 0;
    // 32bppBGR stores blue, green, red and an unused byte, which a little-endian uint32_t reads as
    // 0xXXRRGGBB.
    if (!frame || !converter || FAILED(frame.get()->GetSize(&width, &height)) ||
        FAILED(converter.get()->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR,
                                           WICBitmapDitherTypeNone, nullptr, 0,
                                           WICBitmapPaletteTypeCustom))) {
        return false;
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(static_cast<size_t>(width) * height);
    // The stride is in bytes, four a pixel without padding: a row of 3 pixels takes 12.
    if (FAILED(converter.get()->CopyPixels(nullptr, width * 4,
                                           static_cast<UINT>(picture.rgb.size() * 4),
                                           reinterpret_cast<BYTE*>(picture.rgb.data())))) {
        return false;
    }
    // The unused byte has no defined value, so it is cleared to let pixels be compared as whole
    // numbers.
    for (uint32_t& pixel : picture.rgb) {
        pixel &= 0xffffff;
    }
    return true;
}

// A name beside the path that no other picture being written has: two runs may write pictures
// of one name into one folder at once, from Wine sessions whose process ids may be the same.
std::string TemporaryPathFor(const std::string& path) {
    GUID unique{};
    if (FAILED(CoCreateGuid(&unique))) {
        // With no GUID to be had, the process id and the tick count make up the tag instead.
        unique.Data1 = GetCurrentProcessId() ^ GetTickCount();
    }
    char tag[16];
    // Always eight hex digits: 0x1a2b for "a.png" gives "a.png.writing-00001a2b".
    std::snprintf(tag, sizeof tag, "%08lx", static_cast<unsigned long>(unique.Data1));
    return path + ".writing-" + tag;
}

// Writes the temporary file's full name down at the end of the list that the environment names,
// if it names one, before the file is made: whoever stops this program midway removes what it
// finds there.
void NoteWriting(const std::string& temporary) {
    char list[MAX_PATH];
    const DWORD listLength = GetEnvironmentVariableA("HISCORE_WRITING_LIST", list, sizeof list);
    // Zero means the variable is unset or empty; a value too long for the buffer returns the size
    // it needs. Either way nothing is noted, and the picture is still saved.
    if (listLength == 0 || listLength >= sizeof list) {
        return;
    }
    char full[MAX_PATH];
    const DWORD fullLength = GetFullPathNameA(temporary.c_str(), sizeof full, full, nullptr);
    if (fullLength == 0 || fullLength >= sizeof full) {
        return;
    }
    // Append access alone puts each write at the file's current end, and the sharing flags let
    // other programs add to the list at the same time.
    const UniqueFile file(CreateFileA(list, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return;
    }
    // The name and its newline go out in one write, so that a line added by another program does
    // not split them.
    const std::string line = std::string(full, fullLength) + "\n";
    DWORD written = 0;
    WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

} // namespace

bool SavePng(HBITMAP bitmap, const std::string& path) {
    const std::string temporary = TemporaryPathFor(path);
    NoteWriting(temporary);
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // The encoder and its stream are released, and the file closed, before the rename.
    bool saved = EncodePng(bitmap, Wide(temporary));
    // Each successful CoInitializeEx, S_FALSE included, needs its own CoUninitialize. It fails
    // when the thread already has COM in another mode; that setup belongs to someone else and must
    // be left alone.
    if (SUCCEEDED(init)) {
        CoUninitialize();
    }
    // The rename is tried only after a complete encoding; if either fails, the temporary file is
    // deleted.
    saved = saved && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!saved) {
        DeleteFileA(temporary.c_str());
    }
    return saved;
}

Pixels PixelsOfPng(const std::string& path) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Pixels picture;
    if (!DecodePng(Wide(path), picture)) {
        // A failure while copying pixels leaves the size and buffer already set, so the picture is
        // reset and callers get 0 by 0.
        picture = Pixels{};
    }
    if (SUCCEEDED(init)) {
        CoUninitialize();
    }
    return picture;
}

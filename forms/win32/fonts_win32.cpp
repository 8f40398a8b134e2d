// SPDX-License-Identifier: MIT
#include "fonts_win32.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "font_faces.h"
#include "forms_win32.h"
#include "utf16_win32.h"

namespace forms::win32 {
namespace {

int CALLBACK collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM into) {
    // Faces named with "@" are the same faces set vertically.
    if (font->lfFaceName[0] != L'@') {
        reinterpret_cast<std::vector<std::wstring>*>(into)->emplace_back(font->lfFaceName);
    }
    return 1;
}

int CALLBACK noteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

// The installed simplified-Chinese faces, all of them, or only whether `face` is one: the
// system is asked for that face alone, which is much quicker than listing every face.
std::vector<std::wstring> installedChineseFaces() {
    std::vector<std::wstring> faces;
    LOGFONTW wanted{};
    wanted.lfCharSet = GB2312_CHARSET;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &collectFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, screen);
    return faces;
}

bool isInstalledChineseFace(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = GB2312_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &noteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The face chosen as every toolkit chooses (font_faces.h), from what the system has.
std::wstring resolveFace(Face face) {
    const std::string chosen = chooseFace(
        face,
        [](std::string_view name) { return isInstalledChineseFace(detail::widen(name).c_str()); },
        [] {
            const std::vector<std::wstring> installed = installedChineseFaces();
            std::vector<std::string> names(installed.size());
            std::transform(installed.begin(), installed.end(), names.begin(),
                           [](const std::wstring& name) { return detail::narrow(name); });
            return names;
        });
    // None: the font mapper takes the character set and the family from the request.
    return detail::widen(chosen.empty() ? preferredFaces(face).front() : chosen);
}

}  // namespace

const std::wstring& faceName(Face face) {
    static const std::wstring song = resolveFace(Face::Song);
    static const std::wstring hei = resolveFace(Face::Hei);
    return face == Face::Song ? song : hei;
}

namespace detail {

Fonts::~Fonts() {
    for (const auto& entry : fonts_) {
        DeleteObject(entry.second);
    }
}

HFONT Fonts::get(const FontSpec& settings, UINT dpi) {
    const Key key{settings.face, static_cast<int>(std::lround(settings.points * 4)), settings.bold,
                  dpi};
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        LOGFONTW font{};
        font.lfHeight = -emOf(settings.points, dpi);
        font.lfWeight = settings.bold ? FW_BOLD : FW_NORMAL;
        font.lfCharSet = GB2312_CHARSET;
        font.lfOutPrecision = OUT_TT_PRECIS;
        font.lfQuality = DEFAULT_QUALITY;
        font.lfPitchAndFamily =
            static_cast<BYTE>(settings.face == Face::Song ? FF_ROMAN : FF_SWISS);
        const std::wstring& face = faceName(settings.face);
        wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        found = fonts_.emplace(key, CreateFontIndirectW(&font)).first;
    }
    return found->second;
}

}  // namespace detail
}  // namespace forms::win32

// SPDX-License-Identifier: MIT
#include "fonts_win32.h"

#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "forms_win32.h"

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

std::wstring resolveFace(Face face) {
    // By preference: the layout's face by its Chinese and its English name, the faces that
    // come with Windows or Office in its place, then those of free systems.
    static const wchar_t* const song[] = {L"宋体",
                                          L"SimSun",
                                          L"新宋体",
                                          L"NSimSun",
                                          L"仿宋",
                                          L"FangSong",
                                          L"Noto Serif CJK SC",
                                          L"Source Han Serif SC",
                                          L"AR PL UMing CN",
                                          L"AR PL SungtiL GB"};
    static const wchar_t* const hei[] = {L"黑体",
                                         L"SimHei",
                                         L"微软雅黑",
                                         L"Microsoft YaHei",
                                         L"等线",
                                         L"DengXian",
                                         L"Noto Sans CJK SC",
                                         L"Source Han Sans SC",
                                         L"WenQuanYi Zen Hei",
                                         L"WenQuanYi Micro Hei"};
    const auto& wanted = face == Face::Song ? song : hei;
    if (const auto* name =
            std::find_if(std::begin(wanted), std::end(wanted), &isInstalledChineseFace);
        name != std::end(wanted)) {
        return *name;
    }
    // Any installed face whose name says it is of the kind.
    const std::vector<std::wstring> installed = installedChineseFaces();
    static const wchar_t* const songWords[] = {L"宋", L"Song", L"Ming", L"Serif"};
    static const wchar_t* const heiWords[] = {L"黑", L"Hei", L"Gothic", L"Sans"};
    for (const wchar_t* word : face == Face::Song ? songWords : heiWords) {
        const auto found = std::find_if(
            installed.begin(), installed.end(),
            [word](const std::wstring& name) { return name.find(word) != std::wstring::npos; });
        if (found != installed.end()) {
            return *found;
        }
    }
    // None: the font mapper takes the character set and the family from the request.
    return wanted[0];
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

// SPDX-License-Identifier: MIT
// Writes bridge_web.js, the JavaScript half's copy of what crosses between the page's two
// halves (bridge_web.h): each number a constant, named as the JavaScript uses it, and each
// structure a function that reads it from the WebAssembly's memory. Built for WebAssembly
// from the page's own headers and run by the build, under node, before the page is linked, it
// lays the structures out as the page does. A name the headers no longer have, a field of a
// type the JavaScript cannot read, or a field left out of its structure's reader fails its
// compilation.
//
//   bridge_web_js OUTPUT.js
#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>

#include "bridge_web.h"
#include "forms_runtime.h"
#include "native_form.h"

namespace {

using namespace forms::web::bridge;
using Key = forms::KeyPress::Name;

template <typename Enum>
void constant(std::FILE* out, const char* name, Enum value) {
    std::fprintf(out, "var %s = %d;\n", name, static_cast<int>(value));
}

// The JavaScript that reads a field of type T at address `at`, in the WebAssembly's memory.
template <typename T>
std::string read(const std::string& at) {
    // As WebAssembly has them, pointers of 32 bits among them.
    static_assert(sizeof(int) == 4);
    static_assert(sizeof(const char*) == 4);
    static_assert(sizeof(bool) == 1);
    if constexpr (std::is_same_v<T, int>) {
        return "HEAP32[" + at + " >> 2]";
    } else if constexpr (std::is_same_v<T, double>) {
        return "HEAPF64[" + at + " >> 3]";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "HEAPU8[" + at + "]";
    } else if constexpr (std::is_same_v<T, const char*>) {
        return "UTF8ToString(HEAPU32[" + at + " >> 2])";
    } else if constexpr (std::is_same_v<T, Font>) {
        return "readFont(" + at + ")";
    } else if constexpr (std::is_same_v<T, Size>) {
        return "readSize(" + at + ")";
    } else {
        static_assert(std::is_same_v<T, forms::PixelRect>,
                      "a field of a type the JavaScript cannot read");
        return "readPixelRect(" + at + ")";
    }
}

struct Field {
    const char* name;
    std::string read;
};

template <typename T>
Field field(const char* name, std::size_t offset) {
    return {name, read<T>(offset == 0 ? "p" : "p + " + std::to_string(offset))};
}
#define FIELD(Struct, member) field<decltype(Struct::member)>(#member, offsetof(Struct, member))

// A value of any type, to count the fields of a structure by how many it can be made from.
struct AnyField {
    template <typename T>
    operator T() const;  // only ever named, never called
};
template <typename Struct, typename... Fields>
constexpr std::size_t fieldCount() {
    if constexpr (requires { Struct{Fields{}..., AnyField{}}; }) {
        return fieldCount<Struct, Fields..., AnyField>();
    } else {
        return sizeof...(Fields);
    }
}

// function readFont(p) { return {face: ..., points: ..., bold: ...}; }
template <typename Struct, std::size_t count>
void reader(std::FILE* out, const char* name, const Field (&fields)[count]) {
    static_assert(fieldCount<Struct>() == count, "a field the reader leaves out");
    std::fprintf(out, "function %s(p) {\n    return {", name);
    const char* separator = "";
    for (const Field& f : fields) {
        std::fprintf(out, "%s\n        %s: %s", separator, f.name, f.read.c_str());
        separator = ",";
    }
    std::fputs("\n    };\n}\n", out);
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* out = argc == 2 ? std::fopen(argv[1], "w") : nullptr;
    if (out == nullptr) {
        std::fputs("usage: bridge_web_js OUTPUT.js\n", stderr);
        return 1;
    }
    std::fputs(
        "// The numbers and structures the page's JavaScript half shares with its C++ half,\n"
        "// written by the build from the C++ headers (forms/web/bridge_web_js.cpp).\n",
        out);
    constant(out, "FACE_SONG", forms::Face::Song);
    constant(out, "FACE_HEI", forms::Face::Hei);
    constant(out, "MESSAGE_BOX_PLAIN", forms::MessageBoxStyle::Plain);
    constant(out, "MESSAGE_BOX_CRITICAL", forms::MessageBoxStyle::Critical);
    constant(out, "REPORT_CHANGED", Report::Changed);
    constant(out, "REPORT_FOCUSED", Report::Focused);
    constant(out, "REPORT_CLICKED", Report::Clicked);
    constant(out, "REPORT_SELECTED", Report::Selected);
    constant(out, "FORM_PRESSED", FormReport::Pressed);
    constant(out, "FORM_SCROLLED", FormReport::Scrolled);
    constant(out, "FORM_MESSAGE_BOX_CLOSED", FormReport::MessageBoxClosed);
    constant(out, "FORM_ENDED", FormReport::Ended);
    constant(out, "KEY_TAB", Key::Tab);
    constant(out, "KEY_PAGE_UP", Key::PageUp);
    constant(out, "KEY_PAGE_DOWN", Key::PageDown);
    constant(out, "KEY_C", Key::C);
    constant(out, "KEY_INSERT", Key::Insert);
    constant(out, "KEY_ENTER", Key::Enter);
    constant(out, "KEY_OTHER", Key::Other);
    constant(out, "MODIFIER_SHIFT", Modifier::Shift);
    constant(out, "MODIFIER_CONTROL", Modifier::Control);
    constant(out, "MODIFIER_ALT", Modifier::Alt);
    constant(out, "MODIFIER_META", Modifier::Meta);
    constant(out, "FACE_OF_FORM", kFormFace);
    constant(out, "ARRANGEMENT_OWN", forms::Arrangement::Own);
    constant(out, "ARRANGEMENT_NARROW", forms::Arrangement::Narrow);
    reader<Font>(out, "readFont", {FIELD(Font, face), FIELD(Font, points), FIELD(Font, bold)});
    reader<Size>(out, "readSize", {FIELD(Size, width), FIELD(Size, height)});
    reader<forms::PixelRect>(out, "readPixelRect",
                             {FIELD(forms::PixelRect, left), FIELD(forms::PixelRect, top),
                              FIELD(forms::PixelRect, right), FIELD(forms::PixelRect, bottom)});
    reader<FormArgs>(out, "readFormArgs",
                     {FIELD(FormArgs, title), FIELD(FormArgs, songFaces), FIELD(FormArgs, heiFaces),
                      FIELD(FormArgs, size), FIELD(FormArgs, font)});
    reader<LayoutArgs>(out, "readLayoutArgs",
                       {FIELD(LayoutArgs, index), FIELD(LayoutArgs, fromWidth),
                        FIELD(LayoutArgs, size), FIELD(LayoutArgs, table)});
    reader<PlaceArgs>(out, "readPlaceArgs",
                      {FIELD(PlaceArgs, id), FIELD(PlaceArgs, layout), FIELD(PlaceArgs, rect),
                       FIELD(PlaceArgs, points)});
    reader<ControlArgs>(
        out, "readControlArgs",
        {FIELD(ControlArgs, id), FIELD(ControlArgs, inTable), FIELD(ControlArgs, header),
         FIELD(ControlArgs, left), FIELD(ControlArgs, width), FIELD(ControlArgs, font),
         FIELD(ControlArgs, selectable), FIELD(ControlArgs, shrinkToFit),
         FIELD(ControlArgs, status), FIELD(ControlArgs, elide)});
    reader<TableArgs>(
        out, "readTableArgs",
        {FIELD(TableArgs, wide), FIELD(TableArgs, growsWidth), FIELD(TableArgs, growsPoints)});
    return std::fclose(out) == 0 ? 0 : 1;
}

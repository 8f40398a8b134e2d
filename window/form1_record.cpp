// SPDX-License-Identifier: MIT
#include "form1_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace form1 {
namespace {

// A record of any other format is not read: a build that writes another gives it another name.
constexpr std::string_view kFormat = "weighted-score sheet 1\n";

void writeField(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// The field at the start of `text`, which is moved past it.
std::optional<std::string_view> readField(std::string_view& text) {
    const char* const end = text.data() + text.size();
    std::size_t size = 0;
    const auto [at, error] = std::from_chars(text.data(), end, size);
    if (error != std::errc{} || at == end || *at != ':' ||
        size > static_cast<std::size_t>(end - at - 1)) {
        return std::nullopt;
    }
    const std::string_view field(at + 1, size);
    text.remove_prefix(static_cast<std::size_t>(at + 1 + size - text.data()));
    return field;
}

// A field that is a whole number from 0 to `most`, and nothing else.
std::optional<std::size_t> readNumber(std::string_view& text, std::size_t most) {
    const auto field = readField(text);
    if (!field) {
        return std::nullopt;
    }
    const char* const end = field->data() + field->size();
    std::size_t value = 0;
    const auto [at, error] = std::from_chars(field->data(), end, value);
    if (error != std::errc{} || at != end || value > most) {
        return std::nullopt;
    }
    return value;
}

bool readText(std::string_view& text, std::string& into) {
    const auto field = readField(text);
    if (field) {
        into = *field;
    }
    return field.has_value();
}

}  // namespace

std::string writeRecord(const ws::CourseSheet& sheet, std::string_view focus, float scroll) {
    std::string out(kFormat);
    writeField(out, std::to_string(static_cast<int>(sheet.mode())));
    writeField(out, std::to_string(sheet.rows().size()));
    writeField(out, focus);
    // A view that bounces past its top (Safari's) has scrolled no rows.
    writeField(out, std::to_string(std::max(0L, std::lround(scroll))));
    writeField(out, sheet.countText());
    writeField(out, sheet.resultText());
    for (const ws::CourseRow& row : sheet.rows()) {
        writeField(out, row.entryText);
        writeField(out, row.captionText);
        writeField(out, row.creditText);
        writeField(out, row.gradePointText);
    }
    return out;
}

std::optional<Record> readRecord(std::string_view text) {
    if (!text.starts_with(kFormat)) {
        return std::nullopt;
    }
    text.remove_prefix(kFormat.size());
    Record record;
    const auto mode = readNumber(text, static_cast<std::size_t>(ws::SheetMode::ScoreEntry));
    // No more rows than a sheet has are read, however many the record says.
    const auto rows = readNumber(text, ws::kMostRows);
    if (!mode || !rows || !readText(text, record.focus)) {
        return std::nullopt;
    }
    const auto scroll = readNumber(text, 1u << 30);
    if (!scroll || !readText(text, record.sheet.countText) ||
        !readText(text, record.sheet.resultText)) {
        return std::nullopt;
    }
    record.sheet.mode = static_cast<ws::SheetMode>(*mode);
    record.scroll = static_cast<float>(*scroll);
    record.sheet.rows.resize(*rows);
    for (ws::SheetTexts::Row& row : record.sheet.rows) {
        if (!readText(text, row.entryText) || !readText(text, row.captionText) ||
            !readText(text, row.creditText) || !readText(text, row.gradePointText)) {
            return std::nullopt;
        }
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return record;
}

}  // namespace form1

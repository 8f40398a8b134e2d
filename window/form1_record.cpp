// SPDX-License-Identifier: MIT
#include "form1_record.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace form1 {
namespace {

// A record of any other format is not read: a build that writes another gives it another name.
constexpr std::string_view kFormat = "weighted-score sheet 1\n";

void writeField(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Digits alone, the number they write when it is no larger than `most`.
std::optional<std::size_t> readDigits(std::string_view digits, std::size_t most) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::size_t value = 0;
    for (const char digit : digits) {
        const auto next = static_cast<std::size_t>(digit - '0');
        if (digit < '0' || digit > '9' || next > most || value > (most - next) / 10) {
            return std::nullopt;
        }
        value = value * 10 + next;
    }
    return value;
}

// The field at the start of `text`, which is moved past it.
std::optional<std::string_view> readField(std::string_view& text) {
    const std::size_t colon = text.find(':');
    const auto size = colon == std::string_view::npos
                          ? std::nullopt
                          : readDigits(text.substr(0, colon), text.size() - colon - 1);
    if (!size) {
        return std::nullopt;
    }
    const std::string_view field = text.substr(colon + 1, *size);
    text.remove_prefix(colon + 1 + *size);
    return field;
}

// A field that is a whole number from 0 to `most`.
std::optional<std::size_t> readNumber(std::string_view& text, std::size_t most) {
    const auto field = readField(text);
    return field ? readDigits(*field, most) : std::nullopt;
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
    for (ws::CourseRow& row : record.sheet.rows) {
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

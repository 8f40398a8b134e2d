// SPDX-License-Identifier: MIT
#include "fonts_qt.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "font_faces.h"

namespace forms::qt {
namespace {

// The family that stands for a layout face here, or an empty name when none does.
QString familyFor(Face face) {
    const QStringList installed = QFontDatabase::families();
    const std::string family = chooseFace(
        face,
        [&](std::string_view name) {
            return installed.contains(QString::fromUtf8(name.data(), std::ssize(name)),
                                      Qt::CaseInsensitive);
        },
        [] {
            const QStringList names = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
            std::vector<std::string> chinese(static_cast<std::size_t>(names.size()));
            std::transform(names.begin(), names.end(), chinese.begin(),
                           [](const QString& name) { return name.toStdString(); });
            return chinese;
        });
    return QString::fromStdString(family);
}

}  // namespace

QFont font(const FontSpec& wanted) {
    // One family only: Qt 6.4's QFontInfo::exactMatch() reads past the matched engine's family
    // list when a font asks for several, and fontconfig falls back per character anyway, so a
    // second Chinese face in the request adds nothing. With none of them installed the style
    // hint lets fontconfig choose.
    static const QString song = familyFor(Face::Song);
    static const QString hei = familyFor(Face::Hei);
    QFont f;
    const QString& family = wanted.face == Face::Song ? song : hei;
    f.setFamilies(family.isEmpty() ? QStringList() : QStringList{family});
    f.setStyleHint(wanted.face == Face::Song ? QFont::Serif : QFont::SansSerif);
    f.setPointSizeF(wanted.points);
    f.setBold(wanted.bold);
    return f;
}

}  // namespace forms::qt

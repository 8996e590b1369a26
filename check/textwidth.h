#pragma once

#include <QString>
#include <QStringList>

namespace zuvka::check {

// Terminal columns of `text`: two for East Asian wide and full-width
// characters, none for combining marks, one for the rest.
int displayWidth(const QString& text);

// `text` cut to at most `width` columns, "…" marking a cut.
QString clipToWidth(const QString& text, int width);

// `text` followed by blanks to `width` columns.
QString padToWidth(const QString& text, int width);

// `text` in lines of at most `width` columns, broken between any two
// characters, as Japanese may be.
QStringList wrapToWidth(const QString& text, int width);

} // namespace zuvka::check

#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace zuvka {

// A field keeps no more than this many bytes of the file, from just after the
// separator before it to the separator after it, blanks and quotes included.
inline constexpr qsizetype maxFieldBytes = 64 * 1024;

// One field as the reader takes it from the file.
struct Field {
    enum class End { Comma, LineEnd, File };

    QByteArray value;    // CP932 bytes, without its quotes and outer blanks
    qsizetype begin = 0; // offset of its first byte in the file
    qsizetype end = 0;   // offset of the separator after it, or of the end
    End ends = End::File;
    bool quoted = false;
    bool unterminated = false; // an opening quote that no quote closes
    bool cut = false;          // longer than maxFieldBytes: the value is what lay within
};

// Splits bytes into comma- and line-separated fields. A field may be quoted:
// commas and line ends between the quotes belong to it, "" stands for one
// quote, and anything between the closing quote and the separator is dropped.
// Blanks around an unquoted field are dropped.
class FieldReader {
public:
    explicit FieldReader(QByteArrayView bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ == bytes_.size(); }
    qsizetype position() const { return pos_; }

    // Reads one field and the comma or line end after it (CR LF counts as one).
    Field next();

private:
    char at(qsizetype i) const { return bytes_[i]; }
    qsizetype findSeparator(qsizetype from) const;
    void readQuoted(Field& field, qsizetype keepUntil);
    void takeSeparator(Field& field);

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
};

} // namespace zuvka

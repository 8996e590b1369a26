// Files that are no CP932 text of commas: the saves that go wrong most often,
// named by what they are; and bytes that CP932 cannot read.
#include "check/fileview.h"
#include "check/problems.h"
#include "gasdata/cp932.h"
#include "gasdata/readdata.h"

#include <algorithm>

namespace zuvka::check {
namespace {

// Shared by both UTF-8 findings in wrongSave. It warns against Excel's "CSV UTF-8" because saving
// that way would give the same finding again.
const QString howToSave = QStringLiteral(
    "Shift_JIS で保存し直してください（メモ帳なら「名前を付けて保存」で文字コード「ANSI」、"
    "Excel なら「CSV UTF-8」ではなく「CSV (コンマ区切り)」）。");

// Builds the findings that condemn the file as a whole, so no offset is passed. The kind is
// Encoding, which makes checkBytes turn the preview off while the problem is one to fix.
Problem wholeFile(Code code, const QString& what, const QString& effect, const QString& fix)
{
    return {
        .code = code, .kind = Finding::Kind::Encoding, .what = what, .effect = effect, .fix = fix};
}

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isUtf8(QByteArrayView bytes)
{
    // Plain char may be signed, and then every byte from 80 up would be negative and pass the
    // ASCII test below.
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uchar low = 0x80, high = 0xBF; // of the byte after the first
        // C0 and C1 are left out because they could only begin overlong forms of ASCII. They end
        // in the last branch, together with stray continuation bytes and F5 to FF.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            // The second byte's range shuts out overlong forms and surrogates: E0 9F BF would be
            // U+07FF, which fits in two bytes, and ED A0 80 would be U+D800.
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            // In the same way F0 8F BF BF would be U+FFFF, which fits in three bytes, and F4 90 80
            // 80 would be U+110000, past the last code point.
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The character's last byte is at i + more, so a character cut off by the end of the bytes
        // makes the text invalid. This is why wrongSave passes the bytes through withoutCutUtf8
        // first.
        if (i + more >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            const uchar t = b[i + k];
            // Only the second byte has the narrowed range; the later ones need just the bit
            // pattern 10xxxxxx.
            if (k == 1 ? t < low || t > high : (t & 0xC0) != 0x80)
                return false;
        }
        i += more + 1;
    }
    return true;
}

// A read cut short by its limit may end inside a UTF-8 character.
QByteArrayView withoutCutUtf8(const FileView& file)
{
    QByteArrayView bytes = file.bytes();
    // The whole file was read, so a broken character at the end is really in the file and must
    // stay for isUtf8 to see.
    if (file.size() <= bytes.size())
        return bytes;
    qsizetype end = bytes.size();
    // Steps back over at most three continuation bytes, the most a character can have, and then
    // over its lead byte. An end of E3 81 loses both bytes. A complete last character is dropped
    // as well, which does no harm as the result only serves to judge validity.
    for (int back = 0; back < 3 && end > 0 && (uchar(bytes[end - 1]) & 0xC0) == 0x80; ++back)
        --end;
    if (end > 0 && (uchar(bytes[end - 1]) & 0xC0) == 0xC0)
        --end;
    return bytes.first(end);
}

// Pure ASCII is valid UTF-8 too, so without this test a file of plain ASCII would be reported as a
// wrong save.
bool hasNonAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
}

// Valid EUC-JP with at least a few double-byte characters, which as CP932
// read as half-width katakana or not at all.
bool looksLikeEucJp(QByteArrayView b)
{
    int pairs = 0, kana = 0;
    for (qsizetype i = 0; i < b.size();) {
        const uchar c = uchar(b[i]);
        const auto in = [&](qsizetype at, uchar lo, uchar hi) {
            return at < b.size() && uchar(b[at]) >= lo && uchar(b[at]) <= hi;
        };
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xA1 && c <= 0xFE && in(i + 1, 0xA1, 0xFE)) {
            ++pairs;
            // Adds 1 when the lead byte is A4 or A5, the two kana rows, and 0 otherwise.
            kana += c == 0xA4 || c == 0xA5; // hiragana and katakana
            i += 2;
        } else if (c == 0x8E && in(i + 1, 0xA1, 0xDF)) {
            // 8E introduces one half-width katakana. It is valid but is no evidence of double-byte
            // text, so it is not counted as a pair.
            i += 2;
        } else if (c == 0x8F && in(i + 1, 0xA1, 0xFE) && in(i + 2, 0xA1, 0xFE)) {
            ++pairs;
            i += 3;
        } else {
            return false;
        }
    }
    // Text of half-width katakana alone is CP932 too; Japanese in EUC-JP
    // has kana in it.
    if (pairs < 2 || kana == 0)
        return false;
    // Real CP932 Japanese is mostly double-byte; EUC-JP read as CP932 is
    // mostly half-width katakana (A1 to DF) or unreadable.
    int halfWidth = 0, doubles = 0, bad = 0;
    // Reads the same bytes again as CP932 and counts what comes out. Hiragana A4 A2 in EUC-JP
    // gives two half-width characters there and no double-byte one, which tips the balance towards
    // EUC-JP.
    for (qsizetype i = 0; i < b.size(); i += cp932CharWidth(b, i)) {
        const char16_t c = cp932CharAt(b, i);
        bad += c == u'\uFFFD';
        halfWidth += c >= 0xFF61 && c <= 0xFF9F;
        doubles += cp932CharWidth(b, i) == 2;
    }
    return bad > 0 || halfWidth > doubles;
}

// UTF-16 without its mark: text has no NUL bytes, but UTF-16 puts one in
// every ASCII character, all on even or all on odd offsets.
bool looksLikeUtf16(QByteArrayView b)
{
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\0')
            ++(i % 2 ? odd : even);
    }
    // At least two NULs, nine in ten of them on one side: 19 against 1 passes (190 >= 180), 8
    // against 2 does not (80 < 90). Multiplying keeps the test in whole numbers.
    return even + odd >= 2 && std::max(even, odd) * 10 >= (even + odd) * 9;
}

} // namespace

// The first match wins, and findProblems then reports it alone. The order matters: the workbook
// signatures are tested before the NUL count, since binary files hold NULs too, and the
// statistical EUC-JP test comes last.
std::optional<Problem> wrongSave(const FileView& file)
{
    const QByteArrayView b = file.bytes();
    // all_of is true for no bytes at all, so an empty file is caught here too. 1A is the
    // end-of-file mark of old DOS text files.
    if (std::all_of(b.begin(), b.end(), [](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1A';
        }))
        return wholeFile(
            Code::Empty,
            b.isEmpty() ? QStringLiteral("ファイルが空です。")
                        : QStringLiteral("ファイルが空です（空白と改行しかありません）。"),
            QStringLiteral("練習とクイズには、見出しも気体の値も何も表示されません。"), QString());
    const QString fromExcel = QStringLiteral(
        "Excel でこのファイルを開き、「名前を付けて保存」で「CSV (コンマ区切り)」を選んで"
        "保存し直してください。");
    if (b.startsWith("PK\x03\x04"))
        return wholeFile(Code::Workbook,
                         QStringLiteral("CSV ではなく、Excel のブック（.xlsx）の名前を .csv に"
                                        "変えたものです（LibreOffice の .ods も同じ形です）。"),
                         QStringLiteral("練習とクイズには、意味のない文字しか表示されません。"),
                         fromExcel);
    if (b.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return wholeFile(Code::Workbook,
                         QStringLiteral("CSV ではなく、古い形の Excel のブック（.xls）の名前を "
                                        ".csv に変えたものです。"),
                         QStringLiteral("練習とクイズには、意味のない文字しか表示されません。"),
                         fromExcel);
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF") || looksLikeUtf16(b))
        return wholeFile(Code::Utf16,
                         QStringLiteral("UTF-16 で保存されています（Excel の「Unicode テキスト」"
                                        "で保存したファイルです）。"),
                         QStringLiteral("練習とクイズには、意味のない文字しか表示されません。"),
                         fromExcel +
                             QStringLiteral("メモ帳なら、文字コード「ANSI」で保存します。"));
    const QString convert =
        QStringLiteral("「zuvka-check --to-cp932 元のファイル 新しいファイル」でも変換できます。");
    // The mark alone decides, even when the rest is plain ASCII or not valid UTF-8.
    if (b.startsWith("\xEF\xBB\xBF"))
        return wholeFile(Code::Utf8,
                         QStringLiteral("UTF-8 の BOM（EF BB BF）で始まっています。このファイルは "
                                        "UTF-8 で保存されています。"),
                         QStringLiteral("日本語はすべて文字化けします。"), howToSave + convert);
    if (hasNonAscii(b) && isUtf8(withoutCutUtf8(file)))
        return wholeFile(Code::Utf8, QStringLiteral("UTF-8 で保存されています。"),
                         QStringLiteral("日本語はすべて文字化けします。"), howToSave + convert);
    if (looksLikeEucJp(b))
        return wholeFile(
            Code::EucJp, QStringLiteral("EUC-JP で保存されています。"),
            QStringLiteral("日本語はすべて文字化けします。"),
            QStringLiteral("Shift_JIS で保存し直してください（「iconv -f EUC-JP -t "
                           "CP932 元のファイル > 新しいファイル」でも変換できます）。"));
    return std::nullopt;
}

// Runs only after wrongSave has found nothing. Problems are appended pass by pass, not in file
// order; findProblems sorts them afterwards.
void encodingProblems(const FileView& file, std::vector<Problem>& out)
{
    const QByteArrayView b = file.bytes();
    const auto kind = Finding::Kind::Encoding;

    // A line pasted from a UTF-8 page into a Shift_JIS file.
    std::vector<bool> utf8Line(std::size_t(file.lineCount()) + 1, false);
    // Kana and most kanji take three bytes in UTF-8. Asking for such a lead byte keeps out short
    // matches by chance: C3 A9 is valid UTF-8, but also two half-width katakana in CP932.
    const auto threeByte = [](char c) { return (uchar(c) & 0xF0) == 0xE0; };
    const bool anyThreeByte = std::any_of(b.begin(), b.end(), threeByte);
    for (int line = 1; anyThreeByte && line <= file.lineCount(); ++line) {
        const QByteArrayView bytes = file.line(line);
        const bool wide = std::any_of(bytes.begin(), bytes.end(), threeByte);
        if (!wide || !isUtf8(bytes))
            continue;
        // Lines count from 1, hence the extra element in the vector. The mark keeps the next pass
        // from reporting the line's bytes a second time.
        utf8Line[std::size_t(line)] = true;
        // The key is the line's own bytes, so same() in explain.cpp still recognises the problem
        // when a mend earlier in the file has moved the line.
        out.push_back({.code = Code::Utf8Line,
                       .kind = kind,
                       .offset = file.lineStart(line),
                       .what = QStringLiteral("この行だけ UTF-8 で書かれています（ほかの行は "
                                              "Shift_JIS です。ウェブページやほかのファイルから"
                                              "貼り付けたときに混ざったものです）。"),
                       .effect = QStringLiteral("この行の日本語は「%1」のように文字化けします。")
                                     .arg(quoted(decodeCp932(bytes), 16)),
                       .fix = QStringLiteral("この行を消して、打ち直してください。"),
                       .key = QString::fromLatin1(bytes.toByteArray().toHex())});
    }

    // Unreadable bytes side by side are one mistake.
    constexpr int listed = 10;
    // Counts runs, not bytes. With 12 runs, ten are listed and the closing problem says that there
    // are 2 more.
    int bad = 0;
    for (qsizetype i = 0; i < b.size();) {
        const auto unreadable = [&](qsizetype at) {
            return at < b.size() && cp932CharAt(b, at) == u'\uFFFD' &&
                   !utf8Line[std::size_t(file.lineOf(at))] &&
                   // The read's limit may fall between a character's two bytes.
                   !(at + 1 == b.size() && file.size() > b.size() && isCp932Lead(b[at]));
        };
        if (uchar(b[i]) < 0x80) { // ASCII is always read
            ++i;
            continue;
        }
        if (!unreadable(i)) {
            // Moving by whole characters keeps i on a character's first byte; a second byte judged
            // by itself could look unreadable.
            i += cp932CharWidth(b, i);
            continue;
        }
        const qsizetype from = i;
        while (unreadable(i))
            i += cp932CharWidth(b, i);
        // Later runs are still counted, and i already stands behind this one, so the loop can go
        // on.
        if (++bad > listed)
            continue;
        constexpr qsizetype shown = 8;
        const QByteArrayView run = b.sliced(from, i - from);
        const QString hex =
            QString::fromLatin1(run.first(std::min(run.size(), shown)).toByteArray().toHex(' '))
                .toUpper() +
            (run.size() > shown ? QStringLiteral(" …") : QString());
        QString what =
            run.size() > shown
                ? QStringLiteral(
                      "Shift_JIS（CP932）として読めないバイトが %1 個続いています（%2）。")
                      .arg(run.size())
                      .arg(hex)
                : QStringLiteral("Shift_JIS（CP932）として読めないバイト %1 があります。").arg(hex);
        // Searches the whole run, so the note can appear even when the A0 lies beyond the eight
        // bytes shown.
        if (run.contains('\xA0'))
            what += QStringLiteral("A0 は、ほかの文字コードでは NBSP（改行しないスペース）です。");
        out.push_back({.code = Code::BadBytes,
                       .kind = kind,
                       .offset = from,
                       .atCell = true,
                       .atCharacter = true,
                       .what = what,
                       .effect = QStringLiteral("画面には「\uFFFD」と出ます。"),
                       .fix = QStringLiteral("この文字を打ち直してください。")});
    }
    if (bad > listed)
        out.push_back(
            {.code = Code::MoreBadBytes,
             .kind = kind,
             .what =
                 QStringLiteral("読めないバイトはほかにも %1 か所あります。").arg(bad - listed)});

    if (file.size() > maxReadBytes) {
        // True when the shown records reach the end of what was read, so the limit cuts into them.
        const bool cutsShown = file.shownEnd() >= b.size();
        // When shown records are cut, the offset is the last byte read, and gatherBehindCut puts
        // what is to be fixed from there on under this problem. Otherwise -1 makes it a note on
        // the whole file that leaves the status alone. As its kind is Structure, it does not stop
        // findProblems from checking names and values.
        out.push_back(
            {.code = Code::ReadLimit,
             .kind = Finding::Kind::Structure,
             .offset = cutsShown ? b.size() - 1 : -1,
             .what = QStringLiteral("ファイルが大きすぎます（%1 バイト）。読まれるのは先頭"
                                    "の 1 MiB（%2 バイト）だけです。")
                         .arg(file.size())
                         .arg(maxReadBytes),
             .effect = cutsShown ? QStringLiteral("7 件目までの途中で切れるので、そこから"
                                                  "後の値は表示されません。")
                                 : QStringLiteral("7 件目までは、その中にあるので表示"
                                                  "には影響しません。"),
             .fix = cutsShown ? QStringLiteral("長すぎる値を短くしてください。") : QString(),
             .toFix = cutsShown});
    }
}

} // namespace zuvka::check

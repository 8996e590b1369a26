// One mistake, one finding: a mistake that shifts what follows is mended in a
// copy of the file and the copy checked again; what is gone in the copy
// follows from that mistake and is listed under it.
#include "check/datacheck.h"
#include "check/fileview.h"
#include "check/problems.h"
#include "check/textwidth.h"
#include "gasdata/readdata.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace zuvka::check {

QByteArray Repair::applied(QByteArrayView bytes) const
{
    QByteArray out;
    qsizetype at = 0;
    for (const Edit& e : edits) {
        out += bytes.sliced(at, e.from - at);
        out += e.with;
        at = e.to;
    }
    out += bytes.sliced(at);
    return out;
}

qsizetype Repair::growth() const
{
    qsizetype by = 0;
    for (const Edit& e : edits)
        by += e.with.size() - (e.to - e.from);
    return by;
}

qsizetype Repair::before(qsizetype offset) const
{
    if (offset < 0)
        return offset;
    qsizetype by = 0;
    for (const Edit& e : edits) {
        if (offset < e.from + by)
            break;
        if (offset < e.from + by + e.with.size())
            return e.from;
        by += e.with.size() - (e.to - e.from);
    }
    return offset - by;
}

QString Problem::text() const
{
    if (!toFix && !effect.isEmpty() && !repair)
        return what + effect;
    return what + effect + fix;
}

namespace {

// In the order of the file, the whole file's first.
void sortByPlace(std::vector<Problem>& problems)
{
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.offset < b.offset; });
}

} // namespace

std::vector<Problem> findProblems(const FileView& file)
{
    if (std::optional<Problem> save = wrongSave(file))
        return {std::move(*save)};
    std::vector<Problem> out;
    encodingProblems(file, out);
    structureProblems(file, out);
    // Names and values read with a wrong code page help nobody.
    const bool garbled = std::any_of(out.begin(), out.end(), [](const Problem& p) {
        return p.kind == Finding::Kind::Encoding && p.toFix;
    });
    if (!garbled) {
        gasRowProblems(file, out);
        boxProblems(file, out);
    }
    sortByPlace(out);
    return out;
}

namespace {

// Mends are tried one after another, each on the file the last left.
constexpr int deepestMend = 8;

// Whether `bytes` fill the cells the windows show as the file does.
bool sameOnScreen(const FileView& file, QByteArrayView bytes)
{
    auto table = std::make_unique<RecordTable>();
    qint16 records = 0;
    fillTable(*table, records, bytes);
    for (int row = 1; row <= lastShownRow; ++row) {
        for (int column = 1; column <= fieldsPerRecord; ++column) {
            if (file.table().cell(row, column) != table->cell(row, column))
                return false;
        }
    }
    return true;
}

bool same(const Problem& a, const Problem& b)
{
    return a.code == b.code && a.key == b.key && (!a.key.isEmpty() || a.offset == b.offset);
}

void moveBack(Problem& p, const Repair& repair)
{
    p.offset = repair.before(p.offset);
    for (Problem& f : p.follows)
        moveBack(f, repair);
}

// The problems of the mended file that the file has too, told as they
// stand in the file; `left` keeps those of the file that are gone. A problem
// of the mended file alone is not told: it is not true of the file yet.
std::vector<Problem> takeOriginals(std::vector<Problem>& mended, std::vector<Problem>& left)
{
    std::vector<Problem> out;
    for (Problem& p : mended) {
        std::vector<Problem> follows = takeOriginals(p.follows, left);
        const auto original =
            std::find_if(left.begin(), left.end(), [&](const Problem& o) { return same(o, p); });
        if (original == left.end()) {
            std::move(follows.begin(), follows.end(), std::back_inserter(out));
            continue;
        }
        out.push_back(std::move(*original));
        left.erase(original);
        out.back().follows = std::move(follows);
    }
    return out;
}

std::vector<Problem> explain(QByteArrayView bytes, qint64 size, int depth)
{
    const FileView file(bytes, size);
    std::vector<Problem> problems = findProblems(file);
    if (depth == 0)
        return problems;
    // A mistake whose mending changes nothing the learner sees is none.
    std::optional<std::size_t> first;
    QByteArray mendedBytes;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        Problem& p = problems[i];
        if (!p.repair || !p.toFix)
            continue;
        QByteArray mended = p.repair->applied(bytes);
        if (!sameOnScreen(file, mended)) {
            if (!first) {
                first = i;
                mendedBytes = std::move(mended);
            }
            continue;
        }
        p.toFix = false;
        p.effect = QStringLiteral("表示には影響しません。");
        p.fix.clear();
        p.repair.reset();
    }
    if (!first)
        return problems;

    Problem cause = std::move(problems[*first]);
    problems.erase(problems.begin() + qsizetype(*first));
    std::vector<Problem> mended = explain(mendedBytes, size + cause.repair->growth(), depth - 1);
    for (Problem& p : mended)
        moveBack(p, *cause.repair);
    mended = takeOriginals(mended, problems);
    // Notes that go with it were no mistakes of their own.
    std::copy_if(std::make_move_iterator(problems.begin()), std::make_move_iterator(problems.end()),
                 std::back_inserter(cause.follows), [](const Problem& p) { return p.toFix; });
    cause.repair.reset();
    mended.push_back(std::move(cause));
    sortByPlace(mended);
    return mended;
}

// When the read's limit cuts the shown records, what is missing beyond the
// cut follows from it.
void gatherBehindCut(std::vector<Problem>& problems)
{
    const auto cut = std::find_if(problems.begin(), problems.end(), [](const Problem& p) {
        return p.code == Code::ReadLimit && p.toFix;
    });
    if (cut == problems.end())
        return;
    Problem limit = std::move(*cut);
    problems.erase(cut);
    std::vector<Problem> rest;
    for (Problem& p : problems) {
        const bool behind =
            p.offset >= limit.offset || (p.offset < 0 && p.kind == Finding::Kind::Meaning);
        (behind && p.toFix ? limit.follows : rest).push_back(std::move(p));
    }
    rest.push_back(std::move(limit));
    sortByPlace(rest);
    problems = std::move(rest);
}

// What follows from another mistake is mended with it: its own fix is not said.
Finding toFinding(const FileView& file, const Problem& p, bool follows = false)
{
    Finding f{.kind = p.kind,
              .place = file.place(p.offset, p.atCell, p.atCharacter),
              .text = follows ? p.what + p.effect : p.text(),
              .toFix = p.toFix};
    for (const Problem& c : p.follows)
        f.follows.push_back(toFinding(file, c, true));
    return f;
}

} // namespace

CheckResult checkBytes(QByteArrayView bytes, qint64 size)
{
    CheckResult result;
    const FileView file(bytes, size);
    result.table = file.sharedTable();
    result.records = file.records();
    std::vector<Problem> problems = explain(bytes, size, deepestMend);
    gatherBehindCut(problems);
    for (const Problem& p : problems) {
        result.findings.push_back(toFinding(file, p));
        if (p.kind == Finding::Kind::Encoding && p.toFix)
            result.preview = false;
        if (p.toFix)
            result.status = CheckResult::ToFix;
    }
    return result;
}

CheckResult checkDataFile(const QString& path)
{
    const DataFileBytes file = loadDataFile(path);
    if (!file.result) {
        CheckResult result;
        result.path = path;
        result.status = CheckResult::CannotOpen;
        result.reason = file.result.reason;
        result.preview = false;
        return result;
    }
    CheckResult result = checkBytes(file.bytes, file.size);
    result.path = path;
    return result;
}

QString visible(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += u'↵';
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            out += u'<' +
                   QString::number(c.unicode(), 16)
                       .toUpper()
                       .rightJustified(c.unicode() < 0x100 ? 2 : 4, u'0') +
                   u'>';
        } else {
            out += c;
        }
    }
    return out;
}

QString quoted(const QString& text, int width)
{
    return clipToWidth(visible(text), width);
}

} // namespace zuvka::check

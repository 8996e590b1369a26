// zuvka-check [FILE]: says what the practice and the quiz will show of a data
// file, and what to fix in it. zuvka-check --to-cp932 IN OUT converts.
#include "check/console.h"
#include "check/datacheck.h"
#include "check/tocp932.h"
#include "gasdata/readdata.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// The exit codes promised here are the values that run returns, so the two have to change
// together.
const char usage[] =
    "使い方: zuvka-check [ファイル]\n"
    "        zuvka-check --to-cp932 元のファイル 新しいファイル\n"
    "\n"
    "zuvka のデータファイル（zuvkadata.csv）を、プログラムと同じ読み方で調べます。\n"
    "最初の行に結果を、続けて直すところ（✗）と気をつけること（・）を、行、列、\n"
    "文字の位置をつけて示し、最後に練習とクイズに表示される内容を表にします。\n"
    "ファイルを指定しないときは、プログラムと同じフォルダーにある zuvkadata.csv\n"
    "を調べます。プログラムと同じく、読むのは先頭の 1 MiB だけです。\n"
    "\n"
    "  --to-cp932 元 新   UTF-8 のファイルを Shift_JIS（CP932）にして、新しい\n"
    "                     ファイルに書きます（あれば置き換えます）。Shift_JIS に\n"
    "                     ない文字があれば、その場所と文字を示して何も書きません。\n"
    "  --help             この説明を出します。\n"
    "\n"
    "終了コード: 0 そのまま使えます（--to-cp932 では、書きました）\n"
    "            1 直すところがあります（--to-cp932 では、変換できない文字がある）\n"
    "            2 ファイルを開けない、書けない、または使い方が違います\n";

int run(const QStringList& args)
{
    // Looked for among all the arguments and before the conversion, so that asking for help never
    // writes a file.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        zuvka::check::writeText(stdout, QString::fromUtf8(usage));
        return 0;
    }
    // value(0) gives an empty string when there are no arguments, where args[0] would be out of
    // range.
    if (args.value(0) == QStringLiteral("--to-cp932")) {
        if (args.size() != 3) {
            zuvka::check::writeText(stderr, QString::fromUtf8(usage));
            return 2;
        }
        const auto result = zuvka::check::convertToCp932(args[1], args[2]);
        // The status picks the stream here and is also the exit code.
        zuvka::check::writeText(result.status == result.Written ? stdout : stderr,
                                result.messages.join(u'\n') + u'\n');
        return result.status;
    }
    // A lone "-" is passed on as a file name; another argument that starts with a dash is an
    // unknown option.
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-') && args[0] != u'-')) {
        zuvka::check::writeText(stderr, QString::fromUtf8(usage));
        return 2;
    }

    const QString path = args.isEmpty() ? zuvka::dataFilePath() : args[0];
    const auto result = zuvka::check::checkDataFile(path);
    // Only a file that cannot be opened goes to the error stream. A report with things to fix is
    // still the normal output and can be redirected.
    zuvka::check::writeText(result.status == result.CannotOpen ? stderr : stdout,
                            zuvka::check::reportText(result, zuvka::check::terminalWidth()));
    return result.status;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Needs the application object above, which supplies the arguments; the first is the program's
    // own name and is dropped.
    const int status = run(app.arguments().mid(1));
    // Comes after run, when the report has already been written, and leaves the exit code as it
    // is.
    zuvka::check::holdOwnConsole();
    return status;
}

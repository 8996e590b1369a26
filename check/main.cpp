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

const char usage[] =
    "使い方: zuvka-check [ファイル]\n"
    "        zuvka-check --to-cp932 元のファイル 新しいファイル\n"
    "\n"
    "zuvka のデータファイル（zuvkadata.csv）を、プログラムと同じ読み方で調べます。\n"
    "文字コード、ファイルの形（1 行に 8 個の値、空行、閉じていない「\"」、長すぎる値、\n"
    "22 件より多いレコード）、内容（2〜7 件目の気体名、空の値）を行の番号つきで示し、\n"
    "練習とクイズに表示される内容の見本を表にして出します。\n"
    "ファイルを指定しないときは、プログラムの横にある zuvkadata.csv を調べます。\n"
    "\n"
    "  --to-cp932 元 新   UTF-8 のファイルを Shift_JIS（CP932）にして書きます。\n"
    "                     Shift_JIS にない文字があれば、その場所と文字を示して何も\n"
    "                     書きません。元のファイルには上書きしません。\n"
    "  --help             この説明を出します。\n"
    "\n"
    "終了コード: 0 そのまま使えます / 1 直すところがあります /\n"
    "            2 ファイルを開けません（ない、フォルダー、普通のファイルでない）\n";

void print(std::FILE* to, const QString& text)
{
    zuvka::check::writeText(to, text);
}

int run(const QStringList& args)
{

    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        print(stdout, QString::fromUtf8(usage));
        return 0;
    }
    if (args.value(0) == QStringLiteral("--to-cp932")) {
        if (args.size() != 3) {
            print(stderr, QString::fromUtf8(usage));
            return 2;
        }
        const auto result = zuvka::check::convertToCp932(args[1], args[2]);
        print(result.status == result.Written ? stdout : stderr,
              result.messages.join(u'\n') + u'\n');
        return result.status;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-') && args[0] != u'-')) {
        print(stderr, QString::fromUtf8(usage));
        return 2;
    }

    const QString path = args.isEmpty() ? zuvka::dataFilePath() : args[0];
    const auto result = zuvka::check::checkDataFile(path);
    print(result.status == result.CannotOpen ? stderr : stdout, zuvka::check::reportText(result));
    return result.status;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int status = run(app.arguments().mid(1));
    zuvka::check::holdOwnConsole();
    return status;
}

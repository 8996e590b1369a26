#include "shell/reftable.h"

#include "shell/model/rows.h"

namespace zuvka {
namespace {

constexpr Style note = plainStyle.withBack(0xFFFFFF).withBorder(Border::Single).withMultiLine();

constexpr Style heading = plainStyle.withFore(0x00C000);
constexpr Style headingCentred = heading.withAlign(Align::Center);
constexpr Style headingLargeCentred = headingCentred.withPoints(9.75);
constexpr Style headingLeft = heading.withAutoSize();

// Left-aligned labels are as large as their text: the renderer sizes them.
constexpr Style gasName = plainStyle.withFore(0x0000C0).withPoints(11.25).withAutoSize();
constexpr Style longGasName = gasName.withPoints(9.75);
constexpr Style formula = gasName;
constexpr Style subscript = formula.withPoints(8.25);
constexpr Style cell = plainStyle.withFore(0x000000).withPoints(9.75).withAutoSize();

constexpr Style grid = plainStyle; // 1 px in the window-text colour

constexpr Style fill(std::uint32_t colour)
{
    Style s = plainStyle.withBack(colour);
    s.filled = true;
    return s;
}
constexpr Style ground = fill(0xFFFFFF);
constexpr Style grey = fill(0xE0E0E0);
constexpr Style yellow = fill(0xFFFFC0);
constexpr Style green = fill(0xC0FFC0);

constexpr const char* in = "Frame1";

// Everything here lies in the frame.
constexpr ElementDef label(const char* name, int left, int top, const Style& style,
                           const char* text)
{
    return zuvka::label(name, left, top, 0, 0, style, text).inFrame(in);
}
// A centred label keeps its box and centres its text in it.
constexpr ElementDef boxedLabel(const char* name, int left, int top, int width, int height,
                                const Style& style, const char* text)
{
    return zuvka::label(name, left, top, width, height, style, text).inFrame(in);
}
constexpr ElementDef line(const char* name, int x1, int y1, int x2, int y2)
{
    return zuvka::line(name, x1, y1, x2, y2, grid).inFrame(in);
}
constexpr ElementDef shade(const char* name, int left, int top, int width, int height,
                           const Style& style)
{
    return rectangle(name, left, top, width, height, style).inFrame(in);
}
constexpr ElementDef noteBox(const char* name, int rowTop, int tab, const char* text,
                             const char* role)
{
    return textBox(name, 8160, rowTop, 3015, 615, note, tab, role).withText(text).inFrame(in);
}

// Stacking order, top first. Grid lines lie on the cell boundaries; every
// shading rectangle and note box is 15 wider and higher than its cell so that
// its outline falls on the lines around it.
// clang-format off
constexpr ElementDef elements[] = {
    noteBox("Text6", 4080, 7, "漂白作用がある。さらし粉に塩酸を加えると発生する。\r\n",
            "塩素のその他の性質"),
    noteBox("Text5", 3480, 6, "空気の約８０％をしめる。\r\n", "窒素のその他の性質"),
    noteBox("Text4", 2880, 5,
            "水でしめらせた赤色リトマス紙を近づけると、青色に変わる。アルカリ性。"
            "アンモニア水を加熱すると発生する。\r\n",
            "アンモニアのその他の性質"),
    noteBox("Text3", 2280, 4,
            "石灰水を白くにごらせる。石灰石にうす\r\nい塩酸を加えると発生する。酸性。\r\n",
            "二酸化炭素のその他の性質"),
    noteBox("Text2", 1680, 3,
            "よく燃える。空気燃焼して水を生じる。空気と混じると爆発する。"
            "亜鉛にうすい塩酸を加えると発生する。\r\n",
            "水素のその他の性質"),
    noteBox("Text1", 1080, 2,
            "物質を燃やすはたらきがある。空気の約２０％をしめる。"
            "二酸化マンガンに過酸化水素水を加えると発生する。",
            "酸素のその他の性質"),

    // Column headings; the centred ones keep their boxes.
    boxedLabel("Label2", 1680, 720, 825, 195, headingLargeCentred, "化学式"),
    boxedLabel("Label4", 2760, 720, 675, 195, headingLargeCentred, "色"),
    boxedLabel("Label5", 3720, 720, 735, 180, headingCentred, "におい"),
    label("Label7", 4680, 720, headingLeft, "空気と比べた時"),
    label("Label8", 6120, 600, headingLeft, "水に対する"),
    label("Label46", 6120, 840, headingLeft, "溶け方"),
    boxedLabel("Label11", 7200, 720, 900, 180, headingCentred, "集め方"),
    boxedLabel("Label12", 8880, 720, 1785, 180, headingCentred, "その他の性質"),

    // One gas a row; a one-line text sits 240 below the row's top, two lines
    // at 120 and 360, a subscript 80 below its letters.
    label("Label13", 480, 1320, gasName, "酸　　素"),
    label("Label25", 1920, 1320, formula, "Ｏ"),
    label("Label26", 2160, 1400, subscript, "2"),
    label("Label29", 2880, 1320, cell, "無色"),
    label("Label35", 3840, 1320, cell, "なし"),
    label("Label6", 4800, 1320, cell, "少し重い"),
    label("Label9", 6120, 1200, cell, "ほとんど"),
    label("Label10", 6120, 1440, cell, "溶けない"),
    label("Label55", 7200, 1320, cell, "水上置換"),

    label("Label3", 480, 1920, gasName, "水　　素"),
    label("Label1", 1920, 1920, formula, "Ｈ"),
    label("Label14", 2160, 2000, subscript, "2"),
    label("Label30", 2880, 1920, cell, "無色"),
    label("Label36", 3840, 1920, cell, "なし"),
    label("Label41", 4800, 1920, cell, "とても軽い"),
    label("Label47", 6120, 1800, cell, "ほとんど"),
    label("Label48", 6120, 2040, cell, "溶けない"),
    label("Label56", 7200, 1920, cell, "水上置換"),

    label("Label15", 480, 2520, longGasName, "二酸化炭素"),
    label("Label19", 1920, 2520, formula, "ＣＯ"),
    label("Label20", 2280, 2600, subscript, "2"),
    label("Label31", 2880, 2520, cell, "無色"),
    label("Label37", 3840, 2520, cell, "なし"),
    label("Label42", 4800, 2520, cell, "重い"),
    label("Label49", 6120, 2520, cell, "少し溶ける"),
    label("Label57", 7200, 2400, cell, "水上置換"),
    label("Label58", 7200, 2640, cell, "下方置換"),

    label("Label16", 480, 3120, gasName, "アンモニア"),
    label("Label21", 1920, 3120, formula, "ＮＨ"),
    label("Label22", 2280, 3200, subscript, "3"),
    label("Label32", 2880, 3120, cell, "無色"),
    label("Label38", 3840, 3120, cell, "刺激臭"),
    label("Label43", 4800, 3120, cell, "軽い"),
    label("Label50", 6120, 3000, cell, "とても"),
    label("Label51", 6120, 3240, cell, "よく溶ける"),
    label("Label59", 7200, 3120, cell, "上方置換"),

    label("Label17", 480, 3720, gasName, "窒　　素"),
    label("Label27", 1920, 3720, formula, "Ｎ"),
    label("Label23", 2160, 3800, subscript, "2"),
    label("Label33", 2880, 3720, cell, "無色"),
    label("Label39", 3840, 3720, cell, "なし"),
    label("Label44", 4800, 3720, cell, "少し軽い"),
    label("Label52", 6120, 3600, cell, "ほとんど"),
    label("Label53", 6240, 3840, cell, "溶けない"),
    label("Label60", 7200, 3720, cell, "水上置換"),

    label("Label18", 480, 4320, gasName, "塩　　素"),
    label("Label28", 1920, 4320, formula, "Ｃｌ"),
    label("Label24", 2200, 4400, subscript, "2"),
    label("Label34", 2760, 4320, cell, "黄緑色"),
    label("Label40", 3840, 4320, cell, "刺激臭"),
    label("Label45", 4800, 4320, cell, "重い"),
    label("Label54", 6120, 4320, cell, "少し溶ける"),
    label("Label61", 7200, 4320, cell, "下方置換"),

    // Inner grid only: the outlines of Shape46, Shape21 and Shape22 draw the
    // outer border.
    line("Line1", 240, 1080, 11160, 1080),
    line("Line11", 240, 1680, 11160, 1680),
    line("Line12", 240, 2280, 11160, 2280),
    line("Line13", 240, 2880, 11160, 2880),
    line("Line14", 240, 3480, 11160, 3480),
    line("Line15", 240, 4080, 11160, 4080),
    line("Line2", 1560, 480, 1560, 4680),
    line("Line3", 2640, 480, 2640, 4680),
    line("Line4", 3600, 480, 3600, 4680),
    line("Line5", 4560, 480, 4560, 4680),
    line("Line7", 6000, 480, 6000, 4680),
    line("Line8", 7080, 480, 7080, 4680),
    line("Line10", 8160, 480, 8160, 4680),
    line("Line17", 240, 480, 1560, 1080),

    shade("Shape21", 240, 480, 10935, 615, grey),    // heading row
    shade("Shape19", 2640, 4080, 975, 615, green),   // 色 of chlorine
    shade("Shape22", 240, 1080, 1335, 3615, grey),   // row labels
    shade("Shape1", 3600, 2880, 975, 615, yellow),   // におい of ammonia
    shade("Shape2", 3600, 4080, 975, 615, yellow),   // におい of chlorine
    shade("Shape3", 6000, 2880, 1095, 615, yellow),  // 溶け方 of ammonia
    shade("Shape4", 4560, 1680, 1455, 615, yellow),  // 空気と比べた時 of hydrogen
    shade("Shape46", 240, 480, 10935, 4215, ground), // the white ground
};
// clang-format on

} // namespace

std::span<const ElementDef> referenceTable()
{
    return elements;
}

} // namespace zuvka

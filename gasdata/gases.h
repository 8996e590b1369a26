#pragma once

#include <QString>

#include <array>

namespace zuvka {

// Rows 2 to 7 of the data file hold the six gases in this order: each gas
// button of the practice shows its own row, and the quiz draws one of the
// rows and takes the answer button whose caption is the row's first value.
// No window shows a row after the gases.
inline constexpr int gasCount = 6;
inline constexpr int lastGasRow = 1 + gasCount;

// The row of gas `gas`, 1 to gasCount.
constexpr int gasRow(int gas)
{
    return 1 + gas;
}

// The gases' names: the captions of the practice's gas buttons and of the
// quiz's answer buttons.
namespace gas {
inline constexpr const char* oxygen = "酸素";
inline constexpr const char* hydrogen = "水素";
inline constexpr const char* carbonDioxide = "二酸化炭素";
inline constexpr const char* ammonia = "アンモニア";
inline constexpr const char* nitrogen = "窒素";
inline constexpr const char* chlorine = "塩素";
} // namespace gas

// The names in row order, as text.
inline std::array<QString, gasCount> gasNamesInRowOrder()
{
    return {QString::fromUtf8(gas::oxygen),        QString::fromUtf8(gas::hydrogen),
            QString::fromUtf8(gas::carbonDioxide), QString::fromUtf8(gas::ammonia),
            QString::fromUtf8(gas::nitrogen),      QString::fromUtf8(gas::chlorine)};
}

} // namespace zuvka

#pragma once

#include <QByteArray>

#include <mspack.h>

namespace zuvka {

// An mspack_system of our own: reads come from the bytes of the help file
// held in memory, writes go into a buffer with a size limit, and libmspack's
// messages go nowhere, as the program logs nothing. Only the two names below
// open anything, so libmspack never reaches the disk.
struct MemorySystem {
    MemorySystem();

    static constexpr char inputName[] = "<help file>"; // the help file's bytes
    static constexpr char outputName[] = "<object>";   // the object being extracted

    mspack_system base; // first, so libmspack's pointer is ours
    const QByteArray* input = nullptr;
    QByteArray* output = nullptr;
    qint64 outputLimit = 0;
};

} // namespace zuvka

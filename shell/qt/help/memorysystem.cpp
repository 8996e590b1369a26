/*
 * Lets libmspack work on byte arrays through its usual file calls. The constructor fills the table
 * of functions; memoryOpen gets the MemorySystem back from the table's address and returns a
 * MemoryFile, which the later calls cast back until memoryClose deletes it. The input, or the
 * output and its limit, must be set before the matching name is opened.
 */
#include "shell/qt/help/memorysystem.h"

#include <cstdlib>
#include <cstring>

namespace zuvka {

namespace {

struct MemoryFile {
    MemorySystem* system;
    bool writing;
    // Read position, kept between 0 and the input's size; writes append and leave it alone.
    qint64 at = 0;
};

MemoryFile* asFile(mspack_file* file)
{
    return reinterpret_cast<MemoryFile*>(file);
}

mspack_file* memoryOpen(mspack_system* self, const char* name, int mode)
{
    auto* system = reinterpret_cast<MemorySystem*>(self);
    bool writing = false;
    // Name, mode and a set buffer must all agree, so the input cannot be opened for writing.
    if (mode == MSPACK_SYS_OPEN_READ && std::strcmp(name, MemorySystem::inputName) == 0 &&
        system->input)
        writing = false;
    else if (mode == MSPACK_SYS_OPEN_WRITE && std::strcmp(name, MemorySystem::outputName) == 0 &&
             system->output)
        writing = true;
    else
        return nullptr;
    return reinterpret_cast<mspack_file*>(new MemoryFile{system, writing});
}

void memoryClose(mspack_file* file)
{
    delete asFile(file);
}

int memoryRead(mspack_file* file, void* buffer, int bytes)
{
    MemoryFile* f = asFile(file);
    const QByteArray& input = *f->system->input;
    if (f->writing || bytes < 0)
        return -1;
    // Cut to what is left: at 90 of 100 bytes, a request for 32 gives 10, and the next gives 0,
    // the end of the file.
    const qint64 count = qMin(qint64(bytes), qint64(input.size()) - f->at);
    if (count <= 0)
        return 0;
    std::memcpy(buffer, input.constData() + f->at, size_t(count));
    f->at += count;
    return int(count);
}

int memoryWrite(mspack_file* file, void* buffer, int bytes)
{
    MemoryFile* f = asFile(file);
    QByteArray& output = *f->system->output;
    // A write is taken whole or refused: with 90 bytes held and a limit of 100, 10 more fit and 11
    // fail.
    if (!f->writing || bytes < 0 || output.size() + qint64(bytes) > f->system->outputLimit)
        return -1;
    output.append(static_cast<const char*>(buffer), bytes);
    return bytes;
}

int memorySeek(mspack_file* file, off_t offset, int mode)
{
    MemoryFile* f = asFile(file);
    if (f->writing)
        return -1;
    const qint64 size = f->system->input->size();
    qint64 to = offset;
    if (mode == MSPACK_SYS_SEEK_CUR)
        to += f->at;
    else if (mode == MSPACK_SYS_SEEK_END)
        to += size;
    else if (mode != MSPACK_SYS_SEEK_START)
        return -1;
    // The very end is a valid position; a read there returns 0.
    if (to < 0 || to > size)
        return -1;
    f->at = to;
    return 0;
}

off_t memoryTell(mspack_file* file)
{
    return off_t(asFile(file)->at);
}

void memoryMessage(mspack_file*, const char*, ...)
{
}

void* memoryAlloc(mspack_system*, size_t bytes)
{
    return std::malloc(bytes);
}

void memoryFree(void* pointer)
{
    std::free(pointer);
}

void memoryCopy(void* source, void* destination, size_t bytes)
{
    // The source comes first here, the reverse of memmove's order.
    std::memmove(destination, source, bytes);
}

} // namespace

MemorySystem::MemorySystem()
    : base{memoryOpen,    memoryClose, memoryRead, memoryWrite, memorySeek, memoryTell,
           memoryMessage, memoryAlloc, memoryFree, memoryCopy,  nullptr}
{
}

} // namespace zuvka

/*
 * Hands the windows to one another by reference and lists them with each opener after what it
 * opens.
 */
#include "shell/program/program.h"

namespace zuvka {

Program::Program(Host& host)
    : practice_(host), quiz_(host), about_(host), splash_(host, main_),
      main_(host, splash_, practice_, quiz_, about_)
{
}

std::vector<Window*> Program::windows()
{
    return {&quiz_.atari(), &quiz_.hazure(), &quiz_, &practice_, &about_, &main_, &splash_};
}

} // namespace zuvka

#include "shell/program/program.h"

namespace zuvka {

Program::Program(Host& host)
    : practice_(host), quiz_(host), about_(host), splash_(host, main_),
      main_(host, splash_, practice_, quiz_, about_)
{
}

} // namespace zuvka

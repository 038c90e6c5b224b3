/*
 * The registry is built over the member services, which come first and so are initialised first.
 */
#include "program/Program.h"

namespace qor {

Program::Program(std::vector<WindowType> windows, Services services, std::function<void(int)> quit)
    : services(services), registry(std::move(windows), this->services, std::move(quit)) {}

} // namespace qor

#pragma once
// Real input through the X server (XTest) with xdotool, for the window tests.
#include <cstdlib>
#include <string>

namespace xdotool_prueba {

// A shell fragment that waits up to 20 s for the window of exactly that title and leaves its id in $W; it fails
// when no such window shows up.
inline std::string buscarVentana(const std::string& titulo)
{
    return "W=$(timeout 20 xdotool search --sync --name '^" + titulo + "$' | head -n 1) && [ -n \"$W\" ]";
}

// Runs a shell command line; true when it ended with status 0.
inline bool shell(const std::string& orden)
{
    return std::system(orden.c_str()) == 0;
}

} // namespace xdotool_prueba

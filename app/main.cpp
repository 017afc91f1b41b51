#include <string>

#include "app/inicio.h"

namespace {

// How the game window is first shown.
constexpr int kMostrarNormal = 1;

} // namespace

int main(int argc, char** argv)
{
    // The command line as one text, as the system hands it over; the words are split and kept, never acted on.
    std::string linea;
    for (int i = 1; i < argc; ++i) {
        if (!linea.empty())
            linea += ' ';
        linea += argv[i];
    }
    return WinMain(nullptr, nullptr, linea.c_str(), kMostrarNormal);
}

#include <cstdio>

int main(int, char**)
{
    std::puts("Rodalia: the libraries and the install folder are built; the game itself does not start yet.");
    return 0;
}

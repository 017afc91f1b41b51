#pragma once
// An X server of a test's own, for the game to lose: Xvfb started on a free display, which this process and
// everything it starts (the game, xdotool) use until it is stopped; then the display the test ran on is used again.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "juego_prueba.h"

namespace juego_prueba {

class ServidorPropio {
public:
    ServidorPropio() = default;
    ServidorPropio(const ServidorPropio&) = delete;
    ServidorPropio& operator=(const ServidorPropio&) = delete;
    ~ServidorPropio() { matar(); }

    // Starts Xvfb, waits until it takes connections and points DISPLAY at it; false when it never does.
    bool arrancar()
    {
        const char* antes = std::getenv("DISPLAY");
        habia_ = antes != nullptr;
        anterior_ = habia_ ? antes : "";
        int tubo[2];
        if (pipe(tubo) != 0)
            return false;
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            close(tubo[0]);
            const int nulo = open("/dev/null", O_WRONLY);
            dup2(nulo, 1);
            dup2(nulo, 2);
            // Xvfb writes the display number it took once it listens.
            const std::string fd = std::to_string(tubo[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
            _exit(127);
        }
        close(tubo[1]);
        std::string numero;
        pollfd p{tubo[0], POLLIN, 0};
        for (char c = 0; poll(&p, 1, 30000) > 0 && read(tubo[0], &c, 1) == 1 && c != '\n';)
            numero += c;
        close(tubo[0]);
        if (numero.empty())
            return false;
        display_ = ":" + numero;
        setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }

    // Ends the server as a logout does, with every client still connected, and uses the test's own display again.
    void matar()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            bool terminado = false;
            for (int i = 0; i < 100 && !terminado; ++i) {
                terminado = waitpid(pid_, nullptr, WNOHANG) == pid_;
                if (!terminado)
                    usleep(100000);
            }
            if (!terminado) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
            pid_ = -1;
        }
        if (!display_.empty()) {
            if (habia_)
                setenv("DISPLAY", anterior_.c_str(), 1);
            else
                unsetenv("DISPLAY");
            display_.clear();
        }
    }

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    bool habia_ = false;
    std::string anterior_;
};

// What the game does when its display goes: it ends by itself with status 2 and says so on standard error; no
// signal, no sanitizer's report.
inline void comprobarFinPorPantalla(int estado, const std::string& errores)
{
    EXPECT_EQ(estado, 2) << "(-1: still running; 1000 + n: killed by signal n)\n" << errores;
    EXPECT_NE(errores.find("the connection to the display was lost"), std::string::npos) << errores;
    for (const char* informe : {"AddressSanitizer", "LeakSanitizer", "runtime error", "Segmentation"})
        EXPECT_EQ(errores.find(informe), std::string::npos) << informe << "\n" << errores;
}

} // namespace juego_prueba

#pragma once
// The one error hook: impossible states, bad data and the race AI's trace blocks are handed to it as upper-case
// Spanish texts; the hook does nothing further and the caller carries on. By default nothing is installed; the game
// installs one at start-up that writes each text to standard error.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using GanchoError = std::function<void(std::string_view)>;

void reportarError(std::string_view texto);
// printf-style; the text is composed only when a hook is installed.
void reportarErrorFormato(const char* formato, ...) __attribute__((format(printf, 1, 2)));

// Installs a hook (an empty one removes it) and returns the previous one.
GanchoError instalarGanchoError(GanchoError gancho);
bool hayGanchoError();

// Records every reported text while it lives and puts the previous hook back when it goes (tests, tools).
class CRegistroErrores {
public:
    CRegistroErrores();
    ~CRegistroErrores();
    CRegistroErrores(const CRegistroErrores&) = delete;
    CRegistroErrores& operator=(const CRegistroErrores&) = delete;

    const std::vector<std::string>& textos() const { return textos_; }
    bool contiene(std::string_view parte) const;
    void vaciar() { textos_.clear(); }

private:
    std::vector<std::string> textos_;
    GanchoError anterior_;
};

/*
 * Before changing a variable, saves its earlier value or its absence. On destruction it replays
 * the saved entries newest first, so every variable goes back to its state from before the
 * object's first change to it.
 */
#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Environment variables set or removed for one test; each goes back to what it was when the object goes.
class EntornoTemporal {
public:
    EntornoTemporal() = default;
    ~EntornoTemporal()
    {
        // With the newest entries replayed first, a variable changed twice is restored last from
        // its oldest entry, which holds the original value.
        for (auto it = guardadas_.rbegin(); it != guardadas_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    EntornoTemporal(const EntornoTemporal&) = delete;
    EntornoTemporal& operator=(const EntornoTemporal&) = delete;

    void poner(const char* nombre, const std::string& valor)
    {
        guardar(nombre);
        setenv(nombre, valor.c_str(), 1);
    }
    void quitar(const char* nombre)
    {
        guardar(nombre);
        unsetenv(nombre);
    }

private:
    void guardar(const char* nombre)
    {
        // A null result means the variable was unset; it is stored as nullopt so that the
        // destructor unsets it again.
        const char* actual = std::getenv(nombre);
        guardadas_.emplace_back(nombre, actual ? std::optional<std::string>(actual) : std::nullopt);
    }

    // One entry is kept for each change, and repeated names are kept as well, in the order the
    // changes were made.
    std::vector<std::pair<std::string, std::optional<std::string>>> guardadas_;
};

#pragma once
// The race AI's tuning file ("key = value" lines, "//" comments): a table from key to value text with typed
// queries. A missing key is reported and answers -1, -1.0 or an empty text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

class CInitFile {
public:
    // The largest file read, some fifty times the default one: a bigger one is reported and read as missing.
    static constexpr std::uintmax_t kMaxTamano = 1024 * 1024;

    // Never fails: a missing or too big file gives an empty table and cargado() false.
    explicit CInitFile(const char* ruta);
    // A table given in code (tests, tools); cargado() true.
    explicit CInitFile(const std::map<std::string, std::string>& valores);

    // The file was read without a malformed line.
    bool cargado() const { return cargado_; }
    // No key at all: the file is missing, too big or holds none.
    bool vacio() const { return valores_.empty(); }
    bool existe(const char* clave) const
    {
        return valores_.find(std::string_view(clave ? clave : "")) != valores_.end();
    }

    // Leading blanks, sign and digits; the rest ignored ("2.5" is 2, letters are 0).
    int getInt(const char* clave) const;
    float getFloat(const char* clave) const;
    // The value text as it stands, trailing blanks included.
    std::string getString(const char* clave) const;
    // Different for every table made in this run: who reads a table once can tell a new one from it.
    std::uint64_t serie() const { return serie_; }

private:
    // The numbers are read once, when the key is stored: behaviours made mid-race read a dozen keys each.
    struct TValor {
        std::string texto;
        int entero = 0;
        float real = 0.0f;
    };
    struct HashTexto {
        using is_transparent = void;
        std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>()(t); }
    };

    void guardar(std::string clave, std::string valor);
    const TValor* buscar(const char* clave) const;

    // Looked up by the caller's text as it stands, without building a string.
    std::unordered_map<std::string, TValor, HashTexto, std::equal_to<>> valores_;
    bool cargado_ = false;
    std::uint64_t serie_;
};

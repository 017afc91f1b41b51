#pragma once
// The race AI's tuning file ("key = value" lines, "//" comments): a table from key to value text with typed
// queries. A missing key is reported and answers -1, -1.0 or an empty text.
#include <map>
#include <string>
#include <string_view>

class CInitFile {
public:
    // Never fails: a missing file gives an empty table and cargado() false.
    explicit CInitFile(const char* ruta);
    // A table given in code (tests, tools); cargado() true.
    explicit CInitFile(const std::map<std::string, std::string>& valores)
        : valores_(valores.begin(), valores.end()), cargado_(true)
    {
    }

    // The file was read without a malformed line.
    bool cargado() const { return cargado_; }
    bool existe(const char* clave) const
    {
        return valores_.find(std::string_view(clave ? clave : "")) != valores_.end();
    }

    // Leading blanks, sign and digits; the rest ignored ("2.5" is 2, letters are 0).
    int getInt(const char* clave) const;
    float getFloat(const char* clave) const;
    // The value text as it stands, trailing blanks included.
    std::string getString(const char* clave) const;

private:
    const std::string* buscar(const char* clave) const;

    // Looked up by the caller's text as it stands: behaviours made mid-race read their keys without allocating.
    std::map<std::string, std::string, std::less<>> valores_;
    bool cargado_ = false;
};

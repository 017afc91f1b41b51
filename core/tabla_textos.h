#pragma once
// Every text the player sees is fetched by a four-character code from one process-wide table loaded from
// "Strings.txt". A code without a text shows "?", and with no table at all "?" followed by the code, so a missing or
// incomplete file never stops the program.

// The first character goes into the most significant byte: codigoTexto("CSOV") == 0x43534F56.
constexpr unsigned codigoTexto(const char* cuatro)
{
    unsigned codigo = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = cuatro ? static_cast<unsigned char>(cuatro[i]) : 0;
        codigo = (codigo << 8) | c;
        if (c == 0) {
            codigo <<= 8 * (3 - i);
            break;
        }
    }
    return codigo;
}

class CTablaTextos {
public:
    // The name of the file in the install folder.
    static constexpr const char* kFichero = "Strings.txt";

    // Builds the table from the file of that full path; false only for a null path. A file that cannot be opened
    // leaves no table (lookups answer "?" and the code).
    static bool cargar(const char* ruta);
    // Never null. Valid until liberar; a placeholder is overwritten by the next lookup.
    static const char* getTexto(unsigned codigo);
    static void liberar();
};

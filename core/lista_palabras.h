#pragma once
// The command line split into words. Spaces separate words; a word that opens with '"' runs to the next '"'
// (blanks included, quotes dropped): `juego -x "mi carpeta" y` gives juego, -x, mi carpeta, y.
#include <string>
#include <vector>

class CListaPalabras {
public:
    // Only the first characters of the line are read, and only this many words are kept.
    static constexpr int kMaxCaracteres = 128;
    static constexpr int kMaxPalabras = 128;

    // False when the words were already made or linea is null; a second call keeps the first words.
    bool partir(const char* linea);
    void liberar();

    bool hecho() const { return hecho_; }
    int numero() const { return static_cast<int>(palabras_.size()); }
    // Word i; the empty text when out of range.
    const char* getPalabra(int i) const;

private:
    bool hecho_ = false;
    std::vector<std::string> palabras_;
};

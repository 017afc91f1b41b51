#pragma once
// The countries of the default game database, with the parts their invented names are built from. Texts are UTF-8
// here; the generator turns them into the game's Windows-1252 and refuses any character that code page lacks.
#include <string>
#include <vector>

// Parts shared by the countries of one language: a surname is a beginning and an ending, a place the same.
// Lists are separated by '|'. After a beginning that ends in a space, an apostrophe or a hyphen the ending is
// capitalised; otherwise it follows as written. calle is a street, with {p}
// standing for a place and {n} for a number.
struct IdiomaNombresBD {
    const char* apellidosInicio;
    const char* apellidosFinal;
    const char* lugaresInicio;
    const char* lugaresFinal;
    const char* calle;
};

struct PaisDefectoBD {
    int id;
    const char* nombre;
    const char* gentilicio;
    const IdiomaNombresBD* idioma;
    // Given names, '|'-separated.
    const char* nombres;
    // How often the country's riders turn up, relative to the others.
    int peso;
};

const std::vector<PaisDefectoBD>& paisesDefectoBD();
std::vector<std::string> partirLista(const char* lista);

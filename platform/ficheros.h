#pragma once
// Files and folders for the layers above: POSIX underneath, with the habits of the data files, which were
// authored for a case-insensitive system with '\' separators.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// Case folding of one Windows-1252 byte (ASCII and the accented capitals).
unsigned char plegarMayusculas(unsigned char c);
// Equality and ordering of two texts with case folded; '\' and '/' are not equal here.
bool igualesSinMayusculas(std::string_view a, std::string_view b);
int compararSinMayusculas(std::string_view a, std::string_view b);

// '\' becomes '/', and every component that exists on disk under another case is spelt as on disk.
// Components below the first one that does not exist are kept as given.
std::string rutaReal(std::string_view ruta);

enum class TipoEntrada { Ninguna, Fichero, Carpeta };
TipoEntrada tipoEntrada(std::string_view ruta);

// A plain file handle: -1 when closed or failed.
// crear: create or truncate; otherwise the file must exist. escritura: open for reading and writing.
int abrirFichero(std::string_view ruta, bool escritura, bool crear);
long leerFichero(int handle, void* buffer, unsigned long n);
long escribirFichero(int handle, const void* buffer, unsigned long n);
// origen 0 start, 1 current, 2 end; -1 on failure, else the new offset.
long long posicionarFichero(int handle, int origen, long long desplazamiento);
void cerrarFichero(int handle);

// The runtime's buffered file, opened on rutaReal(ruta) with an fopen mode.
std::FILE* abrirFicheroC(std::string_view ruta, const char* modo);
// The size on disk of an open one (its unflushed writes not counted), -1 on failure. Unlike a seek to the end, it
// keeps the stream's read buffer.
long long tamanoFicheroC(std::FILE* fichero);

// Names (not paths) of the entries of a folder that match a pattern with '*' and '?', case-insensitively.
std::vector<std::string> listarCarpeta(std::string_view carpeta, std::string_view patron);
bool coincidePatron(std::string_view nombre, std::string_view patron);

bool crearCarpeta(std::string_view ruta);
bool borrarFichero(std::string_view ruta);
// Replaces destino by origen in one step (for writes that must never leave a half-written file).
bool renombrarFichero(std::string_view origen, std::string_view destino);

} // namespace plataforma

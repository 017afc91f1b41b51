#pragma once
// The course's binary building blocks: counted texts, the road file (its segment block, then the road grid record),
// with a writer beside each reader. Every reader checks counts and sizes against the bytes the stream still holds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/flujo.h"
#include "core/vector3d.h"

// The class id that opens a road file's segment block.
inline constexpr CIdClase kIdBloqueSegmentos{8459, 0};

// Bytes left from the stream's position to its end; -1 when the stream cannot tell.
long long bytesRestantes(CFlujo& flujo);

// A text stored as its length n (int32) and n + 1 bytes ending in a NUL. Refused (false, with a reason) when n is
// negative, above maxLongitud, beyond the bytes left, or the last byte is not the NUL.
bool leerTextoContado(CFlujo& flujo, int maxLongitud, std::string& texto, std::string& error);
void escribirTextoContado(CFlujo& flujo, const std::string& texto);

// The most road points one road file may hold (a piece's road is a few hundred).
constexpr int kMaxPuntosCarretera = 1 << 20;

// One segment of a road file, as stored: points, turn and slope angle in radians.
struct SegmentoFichero {
    int puntos = 0;
    float giro = 0.0f;
    float pendiente = 0.0f;
};

// The segment block; leaves the stream at the block's end. Refused: a wrong class id, a block or count that the
// stream cannot hold, a segment of fewer than one point or an angle that is not a finite number, more than
// kMaxPuntosCarretera points in all.
bool leerBloqueSegmentos(CFlujo& flujo, std::vector<SegmentoFichero>& segmentos, std::string& error);
void escribirBloqueSegmentos(CFlujo& flujo, const std::vector<SegmentoFichero>& segmentos);

// The road grid: filas rows across the road by columnas points along it, a position and three orientation angles
// per point, row-major. Pieces of one road kind share the two arrays.
struct RejillaCarretera {
    static constexpr int kFilas = 13;

    std::shared_ptr<const std::vector<CVector3D>> puntos;
    std::shared_ptr<const std::vector<CVector3D>> angulos;
    int filas = 0;
    int columnas = 0;
    int numPuntos = 0;
    int primerPunto = 0;
    bool invertida = false;

    // The record: S, N, filas, columnas, N points, N angle triples; the stream is left S bytes after the S field.
    // Refused: filas other than 13, fewer than 2 or more than kMaxPuntosCarretera points a row, N other than
    // filas x columnas, S below 12 + 24 N or beyond the bytes left.
    bool leer(CFlujo& flujo, std::string& error);
    void escribir(CFlujo& flujo) const;
};

// A whole road file: the segment block, then the grid record.
void escribirFicheroCarretera(
    CFlujo& flujo, const std::vector<SegmentoFichero>& segmentos, const RejillaCarretera& rejilla);

// Opens a file of the file layer read-only as a stream and hands it to leer; false with error set when it does not
// open, or when leer fails (its error prefixed with the path).
bool leerFicheroFlujo(const char* ruta, const std::function<bool(CFlujo&)>& leer, std::string& error);

// Writes the bytes to a real path whole or not at all (beside it, then renamed over it).
bool guardarFicheroEntero(const std::string& ruta, const std::string& bytes);

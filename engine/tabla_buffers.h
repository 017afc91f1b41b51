#pragma once
// The device-object table: vertex buffers of the render device, made once by the 3D objects, filled through a lock
// and drawn from by index (an index is never reused while the table exists). Drawing feeds the frame statistics.
// Every operation answers -1, null, 0 or nothing while the table is missing or the render device is not ready.
#include <cstdint>

// Layouts of crearBuffer.
constexpr int BUFFER_VERTICE_TL = 0;
constexpr int BUFFER_VERTICE_COLOR = 1;
constexpr int BUFFER_VERTICE_NORMAL = 2;
// Flags of crearBuffer.
constexpr unsigned BUFFER_SOLO_ESCRITURA = 0x2;
// Flags of bloquearBuffer.
constexpr unsigned BLOQUEO_SOLO_LECTURA = 0x1;
constexpr unsigned BLOQUEO_SOLO_ESCRITURA = 0x2;
constexpr unsigned BLOQUEO_DESCARTAR = 0x4;

// Makes the table unless it exists.
void crearTablaBuffers();
// Releases every buffer, the last first, and the table.
void liberarTablaBuffers();

// A buffer of numVertices (a 16-bit count) in a layout; without recorte it is drawn unclipped. The index, or -1.
int crearBuffer(int numVertices, int formato, bool recorte, unsigned banderas);
// The whole buffer to read or write until desbloquearBuffer; null for an index crearBuffer never gave. With
// numVertices above 0 only vertices primerVertice .. primerVertice + numVertices - 1 are locked and the pointer is
// to the first of them (null for a range past the buffer). BLOQUEO_DESCARTAR gives up everything the buffer held:
// the caller writes what it draws next.
void* bloquearBuffer(int indice, unsigned banderas, int primerVertice = 0, int numVertices = 0);
// Sends what the lock covered, and only that, to the hardware.
void desbloquearBuffer(int indice);
// The layout (BUFFER_VERTICE_*) and vertex count crearBuffer gave the buffer; -1 for an index it never gave.
int formatoBuffer(int indice);
int verticesBuffer(int indice);
void optimizarBuffer(int indice);
// An indexed triangle list from vertices primerVertice .. primerVertice + numVertices - 1, the indices counting
// from primerVertice (counts as 16 bits). Adds one object, the vertices and numIndices / 3 polygons to the frame's
// statistics and answers those polygons. A range past the buffer, or an index past numVertices, draws nothing
// (answer 0): the numbers come from 3D files.
int dibujarBuffer(int indice, int primerVertice, int numVertices, const std::uint16_t* indices, int numIndices);

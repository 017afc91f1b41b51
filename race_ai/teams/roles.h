#pragma once
// A rider's race role in the AI, and the race context's own role codes, with the mapping both ways.

enum RolCiclista : int { R_NULO = 0, R_LIDER, R_MONTANIA, R_METAVOLANTE, R_SPRINTER, R_LIBRE, R_GREGARIO };
constexpr int NUM_ROLES_CICLISTA = 7;

// The race context's role codes (also those of a stage result).
enum class RolContexto : int { LIDER = 0, GREGARIO = 1, LIBRE = 2, SPRINTER = 3, ESCALADOR = 4, METAS_VOLANTES = 5 };
constexpr int NUM_ROLES_CONTEXTO = 6;

const char* nombreRol(int rol); // "R_NULO" .. "R_GREGARIO"; "?" out of range

// Context code -> AI role; false (rol untouched) for a code outside 0..5.
bool rolDesdeContexto(int codigo, RolCiclista& rol);
// AI role -> context code; false (codigo untouched) for R_NULO or a value outside the enum.
bool rolAContexto(int rol, int& codigo);

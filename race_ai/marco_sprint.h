#pragma once
// The sprint frame of a group approaching a sprint checkpoint; a plain value copied into events and behaviours.

class CGrupo;

struct CMarcoSprint {
    CGrupo* grupo = nullptr;
    int indice = -1; // checkpoint index in the stage watcher's list
    float velocidadMedia = 0.5f;
    int inicioFase = 0;
    int inicioSprint = 0;
    int distancia = 0;
    int numLanzadores = 0;
};

#pragma once
// Two services of the animated riders: the transition graph, which answers which animations to play, in order, to
// get from one animation to another when only some pairs may follow each other directly; and the level-of-detail
// set, which packs the meshes of every level of one model into one shared device buffer.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/nodo_geometria.h"

class CGrafoTransiciones {
public:
    // An entry that was never declared (every byte 0xFE); -1 a direct transition; -2 no route.
    static constexpr std::int32_t kSinDeclarar = std::int32_t(0xFEFEFEFEu);
    static constexpr std::int32_t kDirecta = -1;
    static constexpr std::int32_t kSinCamino = -2;

    CGrafoTransiciones() = default;
    void liberar();
    // n animations, none following another but itself. False for n below 0 (nothing then kept).
    bool crear(int n);
    // Declares a direct transition; the routes must be worked out again. False for an index outside 0..n-1.
    bool setTransicion(int desde, int hasta);
    // Shortest routes between all pairs, every transition costing 1; among routes of equal length the one whose
    // next animation is the lowest wins, at every step. Steps in proportion to n x (n + transitions).
    void calcular();
    // Appends to camino the animations to play after desde, in order: the intermediate ones, then hasta itself.
    // Nothing from an animation to itself. False (nothing appended) when there is no route, for an index outside
    // 0..n-1, or before calcular.
    bool getCamino(int desde, int hasta, std::deque<int>& camino) const;

    int getNumAnimaciones() const { return n_; }
    bool calculado() const { return calculado_; }
    // The table entry (row from, column to).
    std::int32_t getEntrada(int desde, int hasta) const { return tabla_[std::size_t(desde) * std::size_t(n_) + std::size_t(hasta)]; }

private:
    std::int32_t& entrada(int i, int j) { return tabla_[std::size_t(i) * std::size_t(n_) + std::size_t(j)]; }

    std::vector<std::int32_t> tabla_;
    int n_ = 0;
    bool calculado_ = false;
};

// The levels of detail of one model: nodes owned by their caller, in the order they were added.
class CGeometriaLOD {
public:
    void agregarNivel(CNodoGeometria* nodo) { niveles_.push_back(nodo); }
    std::size_t getNumNiveles() const { return niveles_.size(); }
    // Every mesh of every level has the format flags (colours, normals) of the first mesh found.
    bool formatosIguales() const;
    // One buffer for the meshes of every level, level by level and mesh by mesh, each at the running sum of the
    // vertices before it. False when the formats differ, the meshes have neither normals nor colours, the vertices
    // number 0 or more than 65,535, or the buffer cannot be made or written.
    bool crearBuffers();
    int getBuffer() const { return buffer_; }

private:
    std::vector<CNodoGeometria*> niveles_;
    int buffer_ = -1;
};

/*
 * Reads the points tables from a script tree into plain vectors and answers point lookups by kind
 * and place, giving 0 for anything outside them. Climb rows hold five values, one column per climb
 * category. Points-classification rows hold two values: the finish first, the intermediate sprint
 * second.
 */
#include "season/puntuaciones.h"

namespace {

std::vector<int> leerEnteros(const CNodoScript& lista)
{
    std::vector<int> v;
    for (int i = 0; i < lista.getNumElementos(); ++i)
        v.push_back(lista.getElemento(i).getEntero());
    return v;
}

// Each row always takes N values: the missing ones read as 0.
template <std::size_t N> std::vector<std::array<int, N>> leerFilas(const CNodoScript& lista)
{
    std::vector<std::array<int, N>> filas;
    for (int i = 0; i < lista.getNumElementos(); ++i) {
        const CNodoScript fila = lista.getElemento(i);
        std::array<int, N> valores{};
        for (std::size_t j = 0; j < N; ++j)
            valores[j] = fila.getElemento(static_cast<int>(j)).getEntero();
        filas.push_back(valores);
    }
    return filas;
}

template <typename T> bool dentro(const std::vector<T>& v, int i)
{
    // The negative check comes before the cast, which would otherwise turn -1 into a huge unsigned
    // index.
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

} // namespace

CPuntuaciones::CPuntuaciones(const CNodoScript& raiz)
{
    // SECUNDARIAS holds the three classification tables, while COPA_MUNDO sits at the root.
    const CNodoScript secundarias = raiz.getValor("SECUNDARIAS");
    montana_ = leerFilas<5>(secundarias.getValor("MONTANA"));
    metasVolantes_ = leerEnteros(secundarias.getValor("METAS_VOLANTES"));
    regularidad_ = leerFilas<2>(secundarias.getValor("REGULARIDAD"));
    copaMundo_ = leerEnteros(raiz.getValor("COPA_MUNDO"));
}

int CPuntuaciones::getPuntos(int tipo, int puesto) const
{
    // The kind picks the column: kind 3 at place 0 reads montana_[0][2].
    if (tipo >= 1 && tipo <= 5)
        return dentro(montana_, puesto) ? montana_[static_cast<std::size_t>(puesto)][static_cast<std::size_t>(tipo - 1)] : 0;
    switch (tipo) {
    case kMetaVolante:
        return dentro(metasVolantes_, puesto) ? metasVolantes_[static_cast<std::size_t>(puesto)] : 0;
    case kRegularidadMetaVolante:
        // Intermediate sprints read column 1 of a row; finishes, below, read column 0.
        return dentro(regularidad_, puesto) ? regularidad_[static_cast<std::size_t>(puesto)][1] : 0;
    case kRegularidadLlegada:
        return dentro(regularidad_, puesto) ? regularidad_[static_cast<std::size_t>(puesto)][0] : 0;
    default:
        return 0;
    }
}

int CPuntuaciones::getPuntosCopaMundo(int puesto) const
{
    return dentro(copaMundo_, puesto) ? copaMundo_[static_cast<std::size_t>(puesto)] : 0;
}

/*
 * Turns the layer's enums into what its implementations need: a vertex layout's byte size,
 * printable names of render and stage states, the value each state starts with, and whether a
 * value fits a stage state. The name tables are indexed by enum order, and a code outside the
 * enum's range gets "?" instead of a read past the table.
 */
#include "platform/capa_grafica.h"

namespace plataforma {

// Any code that is not TL or Color falls through to VerticeNormal's 32 bytes.
std::size_t tamanoVertice(FormatoVertice formato)
{
    switch (formato) {
    case FormatoVertice::TL:
        return sizeof(VerticeTL);
    case FormatoVertice::Color:
        return sizeof(VerticeColor);
    case FormatoVertice::Normal:
        break;
    }
    return sizeof(VerticeNormal);
}

const char* nombreEstado(EstadoCapa estado)
{
    // The names follow the enum's order: entry i names EstadoCapa(i).
    static constexpr const char* kNombres[kNumEstadosCapa] = {"Recorte", "Iluminacion", "Tramado", "ColorVertice",
        "LuzAmbiente", "Caras", "Mezcla", "FactorOrigen", "FactorDestino", "ReferenciaAlfa", "PruebaAlfa",
        "ComparacionAlfa", "PruebaProfundidad", "ComparacionProfundidad", "EscrituraProfundidad", "Relleno"};
    const int i = int(estado);
    return i >= 0 && i < kNumEstadosCapa ? kNombres[i] : "?";
}

// States not listed start at 0: the switches Tramado, Mezcla and PruebaAlfa off, LuzAmbiente black
// and ReferenciaAlfa 0.
std::uint32_t estadoInicial(EstadoCapa estado)
{
    switch (estado) {
    case EstadoCapa::Recorte:
    case EstadoCapa::Iluminacion:
    case EstadoCapa::ColorVertice:
    case EstadoCapa::PruebaProfundidad:
    case EstadoCapa::EscrituraProfundidad:
        return 1;
    case EstadoCapa::Caras:
        return kCarasAntihorarias;
    case EstadoCapa::FactorOrigen:
        return kFactorUno;
    case EstadoCapa::FactorDestino:
        return kFactorCero;
    case EstadoCapa::ComparacionAlfa:
        return kComparacionSiempre;
    case EstadoCapa::ComparacionProfundidad:
        return kComparacionMenorIgual;
    case EstadoCapa::Relleno:
        return kRellenoSolido;
    default:
        return 0;
    }
}

const char* nombreEstadoEtapa(EstadoEtapa estado)
{
    static constexpr const char* kNombres[kNumEstadosEtapa] = {"OperacionColor", "OperacionAlfa", "ArgColor1",
        "ArgColor2", "ArgAlfa1", "ArgAlfa2", "FiltroMag", "FiltroMin", "FiltroMip"};
    const int i = int(estado);
    return i >= 0 && i < kNumEstadosEtapa ? kNombres[i] : "?";
}

// FiltroMip breaks out of the switch, as does any code outside the enum, and gets kMipNinguno.
std::uint32_t estadoEtapaInicial(EstadoEtapa estado)
{
    switch (estado) {
    case EstadoEtapa::OperacionColor:
        return kOperacionModular;
    case EstadoEtapa::OperacionAlfa:
        return kOperacionArg1;
    case EstadoEtapa::ArgColor1:
    case EstadoEtapa::ArgAlfa1:
        return kArgTextura;
    case EstadoEtapa::ArgColor2:
    case EstadoEtapa::ArgAlfa2:
        return kArgDifuso;
    case EstadoEtapa::FiltroMag:
    case EstadoEtapa::FiltroMin:
        return kFiltroPunto;
    case EstadoEtapa::FiltroMip:
        break;
    }
    return kMipNinguno;
}

// Each group accepts one contiguous run of codes, e.g. FiltroMag takes 1..3 and refuses 0.
// FiltroMip has only an upper bound, 2, because kMipNinguno is 0 and the value is unsigned.
bool valorEtapaValido(EstadoEtapa estado, std::uint32_t valor)
{
    switch (estado) {
    case EstadoEtapa::OperacionColor:
    case EstadoEtapa::OperacionAlfa:
        return valor >= kOperacionDesactivar && valor <= kOperacionRestar;
    case EstadoEtapa::ArgColor1:
    case EstadoEtapa::ArgColor2:
    case EstadoEtapa::ArgAlfa1:
    case EstadoEtapa::ArgAlfa2:
        return valor >= kArgDifuso && valor <= kArgFactor;
    case EstadoEtapa::FiltroMag:
    case EstadoEtapa::FiltroMin:
        return valor >= kFiltroPunto && valor <= kFiltroAnisotropico;
    case EstadoEtapa::FiltroMip:
        return valor <= kMipLineal;
    }
    // A code outside the enum matches no case and is refused.
    return false;
}

} // namespace plataforma

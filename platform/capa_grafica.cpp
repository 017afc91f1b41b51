#include "platform/capa_grafica.h"

namespace plataforma {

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
    static constexpr const char* kNombres[kNumEstadosCapa] = {"Recorte", "Iluminacion", "Tramado", "ColorVertice",
        "LuzAmbiente", "Caras", "Mezcla", "FactorOrigen", "FactorDestino", "ReferenciaAlfa", "PruebaAlfa",
        "ComparacionAlfa", "PruebaProfundidad", "ComparacionProfundidad", "EscrituraProfundidad", "Relleno"};
    const int i = int(estado);
    return i >= 0 && i < kNumEstadosCapa ? kNombres[i] : "?";
}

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

} // namespace plataforma
